// SPDX-License-Identifier: GPL-3.0-or-later
// The ellipse projection dialog.
#include "dialogs/ellipsedlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "services/helppage.h"

CEllipseDlg::CEllipseDlg(QWidget* parent) : CDataDialog(parent)
{
    setWindowTitle(QStringLiteral("Ellipse Projection Properties"));
    SetHelpPage(this, QStringLiteral("transformations.html"));

    // The factors are real numbers from 0.001, so the boxes take digits and
    // one decimal point; a digits-only box could never hold the lower part of
    // the range.
    static const QRegularExpression number(QStringLiteral("[0-9]*\\.?[0-9]*"));
    m_pMajorEdit = CreateEdit(QStringLiteral("edit1062"), 51);
    m_pMinorEdit = CreateEdit(QStringLiteral("edit1063"), 51);
    for (QLineEdit* edit : {m_pMajorEdit, m_pMinorEdit})
        edit->setValidator(new QRegularExpressionValidator(number, edit));

    QLabel* majorLabel = CreateLabel(QStringLiteral("Major Axis"), QStringLiteral("label1062"), m_pMajorEdit);
    QLabel* minorLabel = CreateLabel(QStringLiteral("Minor Axis"), QStringLiteral("label1063"), m_pMinorEdit);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(DluX(14), DluY(7), DluX(9), DluY(9));
    grid->setHorizontalSpacing(DluX(9));
    grid->setVerticalSpacing(DluY(3));
    grid->addWidget(majorLabel, 0, 0, 1, 2);
    grid->addWidget(CreateOkButton(), 0, 2);
    grid->addWidget(m_pMajorEdit, 1, 1);
    grid->addWidget(CreateCancelButton(), 1, 2, Qt::AlignTop);
    grid->setRowMinimumHeight(2, DluY(6));
    grid->addWidget(minorLabel, 3, 0, 1, 2);
    grid->addWidget(m_pMinorEdit, 4, 1);
    // The edits sit a little to the right of their labels.
    grid->setColumnMinimumWidth(0, DluX(2));
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

void CEllipseDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Text(m_pMajorEdit, m_dMajorAxis, 0.001, 100.0);
    dx.Text(m_pMinorEdit, m_dMinorAxis, 0.001, 100.0);
}
