// SPDX-License-Identifier: GPL-3.0-or-later
// The swatch button.
#include "dialogs/colorbutton.h"

#include "services/colorref.h"

#include <QPainter>
#include <QPen>

// Draws a colour swatch as a button whose look depends on its stored colour and the keyboard
// focus, which Tab or a click can give it.
CColorButton::CColorButton(QWidget* parent) : QAbstractButton(parent) { setFocusPolicy(Qt::StrongFocus); }

QSize CColorButton::sizeHint() const { return QSize(42, 15); }

void CColorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor color = ColorFromColorRef(m_crColor);
    painter.fillRect(rect(), color);
    if (!hasFocus())
        return;
    const QColor ring = color.lightness() < 128 ? Qt::white : Qt::black;
    painter.setPen(QPen(ring, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // A 1-pixel outline reaches one pixel past the width and height, so 3 here leaves 2 clear.
    painter.drawRect(rect().adjusted(2, 2, -3, -3));
}
