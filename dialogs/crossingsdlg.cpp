// SPDX-License-Identifier: GPL-3.0-or-later
// The crossing points dialog.
#include "dialogs/crossingsdlg.h"

#include "bands/knottypes.h"
#include "services/helppage.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Asks for a knot's column and row counts in two edit boxes. The constructor builds and lays out
// the widgets, and DoDataExchange ties each box to its member and limits, so m_nXCount and
// m_nYCount carry the values in and out of the dialog.
CCrossingsDlg::CCrossingsDlg(QWidget* parent) : CDataDialog(parent)
{
    setWindowTitle(QStringLiteral("Knot Crossing Points"));
    SetHelpPage(this, QStringLiteral("crossings.html"));

    m_pXEdit = CreateEdit(QStringLiteral("edit1000"), 40);
    m_pYEdit = CreateEdit(QStringLiteral("edit1001"), 40);

    // The column count sits beside "Vertical", the row count beside "Horizontal".
    QLabel* xLabel = CreateLabel(QStringLiteral("Vertical"), QStringLiteral("label1000"), m_pXEdit);
    QLabel* yLabel = CreateLabel(QStringLiteral("Horizontal"), QStringLiteral("label1001"), m_pYEdit);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(DluX(7), DluY(7), DluX(7), DluY(7));
    grid->setHorizontalSpacing(DluX(10));
    grid->setVerticalSpacing(DluY(6));
    grid->addWidget(xLabel, 0, 0);
    grid->addWidget(m_pXEdit, 0, 1);
    grid->addWidget(CreateOkButton(), 0, 2);
    grid->addWidget(yLabel, 1, 0);
    grid->addWidget(m_pYEdit, 1, 1);
    grid->addWidget(CreateCancelButton(), 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

void CCrossingsDlg::DoDataExchange(CDataExchange& dx)
{
    // The two limits differ, so the boxes must keep their own constants: by the header's ranges 30
    // is a valid column count but one row too many.
    dx.Text(m_pXEdit, m_nXCount, MIN_COLUMNS, MAX_COLUMNS);
    dx.Text(m_pYEdit, m_nYCount, MIN_ROWS, MAX_ROWS);
}
