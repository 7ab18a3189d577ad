// SPDX-License-Identifier: GPL-3.0-or-later
// CColorButton: a swatch button, a plain rectangle filled with its colour.
#pragma once

#include "bands/knottypes.h"

#include <QAbstractButton>

class CColorButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CColorButton(QWidget* parent = nullptr);

    // Stores the colour; the owner repaints.
    void SetColor(COLORREF color) { m_crColor = color; }
    COLORREF GetColor() const { return m_crColor; }

    QSize sizeHint() const override;

    COLORREF m_crColor = 0;

protected:
    // The whole button in its colour: no frame or pressed look. The button
    // with the keyboard focus shows a dotted ring inside its edge, in black
    // or white, whichever stands out on its colour.
    void paintEvent(QPaintEvent* event) override;
};
