// SPDX-License-Identifier: GPL-3.0-or-later
// CFrameSizeDlg: "Knot Frame Size", the knot image's height and width in pixels.
#pragma once

#include "dialogs/dataexchange.h"

#include <cstdint>

class QLineEdit;

class CFrameSizeDlg : public CDataDialog {
    Q_OBJECT
public:
    explicit CFrameSizeDlg(QWidget* parent = nullptr);

    int32_t m_nHeight = 0;
    int32_t m_nWidth = 0;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    QLineEdit* m_pHeightEdit;
    QLineEdit* m_pWidthEdit;
};
