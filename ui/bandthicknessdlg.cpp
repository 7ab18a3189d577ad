// SPDX-License-Identifier: GPL-3.0-or-later
// The band thickness dialog.
#include "ui/bandthicknessdlg.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

CBandThicknessDlg::CBandThicknessDlg(QWidget* parent) : CDataDialog(parent)
{
    setWindowTitle(QStringLiteral("Band Thickness"));

    m_pThicknessEdit = new QLineEdit(this);
    m_pThicknessEdit->setObjectName(QStringLiteral("edit1055"));
    m_pThicknessEdit->setReadOnly(true);
    m_pThicknessEdit->setFixedWidth(DluX(59));

    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("slider1054"));
    m_slider->setRange(0, 100);
    m_slider->setSingleStep(4);
    m_slider->setPageStep(10);
    m_slider->setFocusPolicy(Qt::StrongFocus);
    m_slider->setMinimumWidth(DluX(124));
    // Moving by key, page, drag or to an end changes the value; a release of
    // the thumb where it was pressed still counts as a move.
    connect(m_slider, &QSlider::valueChanged, this, &CBandThicknessDlg::OnHScroll);
    connect(m_slider, &QSlider::sliderReleased, this, &CBandThicknessDlg::OnHScroll);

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
    grid->addWidget(m_slider, 3, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

void CBandThicknessDlg::SetThickness(double t)
{
    m_dBandThickness = t;
    m_nPos = static_cast<int32_t>((t - 0.5) * 100);
    m_dScale = 0.011;
}

void CBandThicknessDlg::DoDataExchange(CDataExchange& dx) { dx.Text(m_pThicknessEdit, m_dBandThickness); }

void CBandThicknessDlg::OnInitDialog()
{
    CDataDialog::OnInitDialog();
    // Placing the slider is not a move: the thickness stays exactly as given
    // even though the start position maps to a slightly different value.
    const QSignalBlocker block(m_slider);
    m_slider->setValue(m_nPos);
}

void CBandThicknessDlg::OnHScroll()
{
    UpdateData(true);
    const int p = m_slider->value();
    m_dBandThickness = p * m_dScale + 0.5;
    UpdateData(false);
}

void CBandThicknessDlg::mouseReleaseEvent(QMouseEvent* event)
{
    CDataDialog::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        OnHScroll();
}
