// SPDX-License-Identifier: GPL-3.0-or-later
// The frame size dialog: two pixel counts, each 30 to 5000.
#include "dialogs/framesizedlg.h"

#include "bands/knottypes.h"
#include "services/helppage.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Lays out two labelled number fields with OK and Cancel beside them, and ties each field to a
// member. The caller fills m_nHeight and m_nWidth before showing the dialog and reads them back
// once it is accepted. The base class runs DoDataExchange in both directions, on show and on OK.
CFrameSizeDlg::CFrameSizeDlg(QWidget* parent) : CDataDialog(parent)
{
    setWindowTitle(QStringLiteral("Knot Frame Size"));
    SetHelpPage(this, QStringLiteral("image-size.html"));
    // No system menu: a title bar without the window buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // The fields are created before their labels because CreateLabel needs the field it gives the
    // focus to.
    m_pHeightEdit = CreateEdit(QStringLiteral("edit1015"), 40);
    m_pWidthEdit = CreateEdit(QStringLiteral("edit1016"), 40);

    QLabel* heightLabel =
        CreateLabel(QStringLiteral("Frame height in pixels"), QStringLiteral("label1015"), m_pHeightEdit);
    QLabel* widthLabel =
        CreateLabel(QStringLiteral("Frame width in pixels"), QStringLiteral("label1016"), m_pWidthEdit);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(DluX(6), DluY(6), DluX(6), DluY(6));
    grid->setHorizontalSpacing(DluX(10));
    grid->setVerticalSpacing(DluY(8));
    grid->addWidget(heightLabel, 0, 0);
    grid->addWidget(m_pHeightEdit, 0, 1);
    grid->addWidget(CreateOkButton(), 0, 2);
    grid->addWidget(widthLabel, 1, 0);
    grid->addWidget(m_pWidthEdit, 1, 1);
    grid->addWidget(CreateCancelButton(), 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

void CFrameSizeDlg::DoDataExchange(CDataExchange& dx)
{
    // Height goes first: if both entries are bad, its message is shown and the width is not read.
    dx.Text(m_pHeightEdit, m_nHeight, MIN_FRAME_SIZE, MAX_FRAME_SIZE);
    dx.Text(m_pWidthEdit, m_nWidth, MIN_FRAME_SIZE, MAX_FRAME_SIZE);
}
