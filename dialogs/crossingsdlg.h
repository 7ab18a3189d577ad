// SPDX-License-Identifier: GPL-3.0-or-later
// CCrossingsDlg: "Knot Crossing Points", the number of crossing points across
// (3 to 30) and down (3 to 29).
#pragma once

#include "dialogs/dataexchange.h"

#include <cstdint>

class QLineEdit;

class CCrossingsDlg : public CDataDialog {
    Q_OBJECT
public:
    explicit CCrossingsDlg(QWidget* parent = nullptr);

    int32_t m_nXCount = 0; // columns, edit "Vertical"
    int32_t m_nYCount = 0; // rows, edit "Horizontal"

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    QLineEdit* m_pXEdit;
    QLineEdit* m_pYEdit;
};
