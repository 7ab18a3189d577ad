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
    m_pMajorEdit = new QLineEdit(this);
    m_pMajorEdit->setObjectName(QStringLiteral("edit1062"));
    m_pMinorEdit = new QLineEdit(this);
    m_pMinorEdit->setObjectName(QStringLiteral("edit1063"));
    for (QLineEdit* edit : {m_pMajorEdit, m_pMinorEdit}) {
        edit->setValidator(new QRegularExpressionValidator(number, edit));
        edit->setFixedWidth(DluX(51));
    }

    auto* majorLabel = new QLabel(QStringLiteral("Major Axis"), this);
    majorLabel->setObjectName(QStringLiteral("label1062"));
    majorLabel->setBuddy(m_pMajorEdit);
    auto* minorLabel = new QLabel(QStringLiteral("Minor Axis"), this);
    minorLabel->setObjectName(QStringLiteral("label1063"));
    minorLabel->setBuddy(m_pMinorEdit);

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
