// SPDX-License-Identifier: GPL-3.0-or-later
// CBandColorsDlg: "Knot Band Colors", one swatch per band slot; a click on a
// swatch picks that band's colour, OK hands all 20 back to the caller.
#pragma once

#include "bands/knottypes.h"
#include "dialogs/dataexchange.h"

class CColorButton;

class CBandColorsDlg : public CDataDialog {
    Q_OBJECT
public:
    explicit CBandColorsDlg(QWidget* parent = nullptr);

    // Takes the caller's table of MAX_BANDS colours: the dialog works on a
    // copy and writes it back only on OK.
    void SetBandColors(COLORREF* pBandColors);

    // Opens the colour chooser for band slot `slot` (0..19).
    void OnColorButton(int slot);

    COLORREF* m_pBandColors = nullptr; // the caller's, not owned
    COLORREF m_colors[MAX_BANDS] = {};
    CColorButton* m_buttons[MAX_BANDS] = {};

protected:
    void OnOK() override;
};
