// SPDX-License-Identifier: GPL-3.0-or-later
// The band thickness dialog.
#include "dialogs/bandthicknessdlg.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

#include "services/helppage.h"

CBandThicknessDlg::CBandThicknessDlg(QWidget* parent) : CDataDialog(parent)
{
    setWindowTitle(QStringLiteral("Band Thickness"));
    SetHelpPage(this, QStringLiteral("thickness.html"));

    m_pThicknessEdit = CreateEdit(QStringLiteral("edit1055"), 59);
    connect(m_pThicknessEdit, &QLineEdit::textEdited, this, &CBandThicknessDlg::OnThicknessEdited);

    m_pSlider = new QSlider(Qt::Horizontal, this);
    m_pSlider->setObjectName(QStringLiteral("slider1054"));
    m_pSlider->setRange(0, 100);
    m_pSlider->setSingleStep(4);
    m_pSlider->setPageStep(10);
    m_pSlider->setFocusPolicy(Qt::StrongFocus);
    m_pSlider->setMinimumWidth(DluX(124));
    // Moving by key, page, drag or to an end changes the value; a release of
    // the thumb where it was pressed still counts as a move.
    connect(m_pSlider, &QSlider::valueChanged, this, &CBandThicknessDlg::OnHScroll);
    connect(m_pSlider, &QSlider::sliderReleased, this, &CBandThicknessDlg::OnHScroll);

    QPushButton* ok = CreateOkButton();
    QPushButton* cancel = CreateCancelButton();

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(DluX(17), DluY(12), DluX(17), DluY(12));
    grid->setHorizontalSpacing(DluX(22));
    grid->setVerticalSpacing(DluY(4));
    grid->addWidget(ok, 0, 0);
    grid->addWidget(m_pThicknessEdit, 0, 1, Qt::AlignLeft);
    grid->addWidget(cancel, 1, 0);
    grid->setRowMinimumHeight(2, DluY(10));
    grid->addWidget(m_pSlider, 3, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

void CBandThicknessDlg::SetThickness(double t)
{
    m_dBandThickness = t;
    m_nPos = static_cast<int32_t>((t - 0.5) * 100);
    m_dScale = 0.011;
}

// As the box shows them at the slider's ends (and OK reads them back):
// 100 x 0.011 + 0.5 is a hair below 1.6 in binary, which the box shows as 1.6.
double CBandThicknessDlg::MinThickness() const
{
    return FormatDouble(m_pSlider->minimum() * m_dScale + 0.5).toDouble();
}

double CBandThicknessDlg::MaxThickness() const
{
    return FormatDouble(m_pSlider->maximum() * m_dScale + 0.5).toDouble();
}

// A typed value must lie in the slider's range. The value the dialog was
// given stays acceptable as it is, even beyond the slider (a knot file may
// hold any thickness up to 100): OK at once changes nothing.
void CBandThicknessDlg::DoDataExchange(CDataExchange& dx)
{
    double shown = 0.0;
    if (dx.m_bSaveAndValidate && ParseDouble(m_pThicknessEdit->text(), shown) && shown == m_dBandThickness)
        dx.Text(m_pThicknessEdit, m_dBandThickness);
    else
        dx.Text(m_pThicknessEdit, m_dBandThickness, MinThickness(), MaxThickness());
}

void CBandThicknessDlg::OnInitDialog()
{
    CDataDialog::OnInitDialog();
    m_bTyped = false;
    // Placing the slider is not a move: the thickness stays exactly as given
    // even though the start position maps to a slightly different value.
    const QSignalBlocker block(m_pSlider);
    m_pSlider->setValue(m_nPos);
}

// The slider's value replaces whatever the box holds, typed text too (so
// nothing is read from the box here, and no half-typed value is refused
// while the slider moves).
void CBandThicknessDlg::OnHScroll()
{
    const int p = m_pSlider->value();
    m_dBandThickness = p * m_dScale + 0.5;
    m_bTyped = false;
    UpdateData(false);
}

// The slider shows where the typed value lies on its own scale; the value
// itself stays as typed until OK reads it.
void CBandThicknessDlg::OnThicknessEdited(const QString& text)
{
    m_bTyped = true;
    double t = 0.0;
    if (!ParseDouble(text, t) || t < MinThickness() || t > MaxThickness())
        return;
    const QSignalBlocker block(m_pSlider);
    m_pSlider->setValue(static_cast<int>(std::lround((t - 0.5) / m_dScale)));
}

// A release on the dialog's surface reads the slider again, unless that
// would throw away what the user has just typed.
void CBandThicknessDlg::mouseReleaseEvent(QMouseEvent* event)
{
    CDataDialog::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && !m_bTyped)
        OnHScroll();
}
