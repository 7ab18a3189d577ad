// The swatch button.
#include "ui/colorbutton.h"

#include "ui/colorref.h"

#include <QPainter>

// Paints a flat swatch: each paint event fills the whole widget with m_color, converted by
// ColorFromColorRef, over a preferred 42 by 15.
CColorButton::CColorButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

QSize CColorButton::sizeHint() const
{
    return QSize(42, 15);
}

void CColorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ColorFromColorRef(m_color));
}
