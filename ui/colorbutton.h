// CColorButton: a swatch button, a plain rectangle filled with its colour.
#pragma once

#include "bands/knottypes.h"

#include <QAbstractButton>

class CColorButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CColorButton(QWidget* parent = nullptr);

    // Stores the colour; the owner repaints.
    void SetColor(COLORREF color) { m_color = color; }
    COLORREF GetColor() const { return m_color; }

    QSize sizeHint() const override;

    COLORREF m_color = 0;

protected:
    // The whole button in its colour: no frame, focus mark or pressed look.
    void paintEvent(QPaintEvent* event) override;
};
