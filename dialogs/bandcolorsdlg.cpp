// SPDX-License-Identifier: GPL-3.0-or-later
// The band colours dialog and its decoration picture.
#include "dialogs/bandcolorsdlg.h"

#include "dialogs/colorbutton.h"
#include "dialogs/colorchooser.h"
#include "services/helppage.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Control ids of the swatches, by band slot: the left column holds slots
// 0 to 9 from the top, the right column 10 to 19.
const int kSwatchIds[MAX_BANDS] = {1053, 1073, 1074, 1075, 1076, 1077, 1078, 1079, 1080, 1081,
                                   1092, 1093, 1094, 1095, 1096, 1097, 1098, 1099, 1100, 1101};

void DrawBand(QPainter& painter, const QRectF& ellipse, const QColor& color)
{
    QPainterPath path;
    path.addEllipse(ellipse);
    painter.strokePath(path, QPen(QColor(0, 0, 0), 9));
    painter.strokePath(path, QPen(color, 6));
}

// A small two-band knot: a green and a blue ring woven over and under each
// other on a dark blue ground.
QPixmap Decoration()
{
    QPixmap pixmap(100, 100);
    pixmap.fill(QColor(16, 24, 88));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF wide(12, 30, 76, 40);
    const QRectF tall(30, 12, 40, 76);
    const QColor green(40, 170, 70);
    const QColor blue(60, 120, 230);
    DrawBand(painter, tall, blue);
    DrawBand(painter, wide, green);
    // The rings cross at (50 +- 17.7, 50 +- 17.7); the blue ring goes over
    // at two opposite crossings so the bands alternate.
    for (const QPointF& crossing : {QPointF(67.7, 32.3), QPointF(32.3, 67.7)}) {
        painter.save();
        painter.setClipRect(QRectF(crossing - QPointF(9, 9), QSizeF(18, 18)));
        DrawBand(painter, tall, blue);
        painter.restore();
    }
    return pixmap;
}

} // namespace

CBandColorsDlg::CBandColorsDlg(QWidget* parent) : CDataDialog(parent)
{
    setWindowTitle(QStringLiteral("Knot Band Colors"));
    SetHelpPage(this, QStringLiteral("colors.html"));

    auto* swatches = new QGridLayout;
    swatches->setHorizontalSpacing(DluX(7));
    swatches->setVerticalSpacing(DluY(4));
    for (int slot = 0; slot < MAX_BANDS; ++slot) {
        auto* button = new CColorButton(this);
        button->setObjectName(QStringLiteral("swatch%1").arg(kSwatchIds[slot]));
        button->setFixedSize(DluX(28), DluY(9));
        connect(button, &CColorButton::clicked, this, [this, slot] { OnColorButton(slot); });
        m_buttons[slot] = button;
        swatches->addWidget(button, slot % 10, slot / 10);
    }

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("decoration"));
    picture->setPixmap(Decoration());

    auto* right = new QVBoxLayout;
    right->setSpacing(DluY(4));
    right->addWidget(CreateOkButton());
    right->addWidget(CreateCancelButton());
    right->addStretch(1);
    right->addWidget(picture, 0, Qt::AlignHCenter);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(DluX(4), DluY(14), DluX(7), DluY(7));
    layout->setHorizontalSpacing(DluX(12));
    layout->addLayout(swatches, 0, 0, Qt::AlignTop);
    layout->addLayout(right, 0, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CBandColorsDlg::SetBandColors(COLORREF* pBandColors)
{
    m_pBandColors = pBandColors;
    if (!m_pBandColors)
        return;
    for (int slot = 0; slot < MAX_BANDS; ++slot) {
        m_colors[slot] = m_pBandColors[slot];
        m_buttons[slot]->SetColor(m_colors[slot]);
    }
}

void CBandColorsDlg::OnColorButton(int slot)
{
    if (slot < 0 || slot >= MAX_BANDS)
        return;
    UpdateData(true);
    COLORREF color = m_colors[slot];
    if (!ChooseColor(this, &color, true))
        return;
    m_colors[slot] = color;
    m_buttons[slot]->SetColor(color);
    UpdateData(false);
    // Show the new colour at once, not at the next idle repaint.
    repaint();
    m_buttons[slot]->repaint();
}

void CBandColorsDlg::OnOK()
{
    if (m_pBandColors) {
        for (int slot = 0; slot < MAX_BANDS; ++slot)
            m_pBandColors[slot] = m_colors[slot];
    }
    QDialog::accept();
}
