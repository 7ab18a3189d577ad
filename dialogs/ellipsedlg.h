// SPDX-License-Identifier: GPL-3.0-or-later
// CEllipseDlg: "Ellipse Projection Properties", the major and minor axis
// factors of the elliptic projection, each 0.001 to 100.
#pragma once

#include "dialogs/dataexchange.h"

class QLineEdit;

class CEllipseDlg : public CDataDialog {
    Q_OBJECT
public:
    explicit CEllipseDlg(QWidget* parent = nullptr);

    double m_dMajorAxis = 0.0;
    double m_dMinorAxis = 0.0;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    QLineEdit* m_pMajorEdit;
    QLineEdit* m_pMinorEdit;
};
