// SPDX-License-Identifier: GPL-3.0-or-later
// The transformation dialog: five exclusive choices, one working "Configure".
#include "dialogs/transformdlg.h"

#include "dialogs/ellipsedlg.h"
#include "geometry/knottransform.h"
#include "services/helppage.h"

#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Each radio button has its own integer member, 0 when chosen and -1 when not, instead of one
// shared index. A click goes through its handler to Choose(), which sets all five members and then
// refreshes the buttons.
CTransformDlg::CTransformDlg(QWidget* parent) : CDataDialog(parent)
{
    setWindowTitle(QStringLiteral("Transformations"));
    SetHelpPage(this, QStringLiteral("transformations.html"));

    auto radio = [this](const char* text, const char* name) {
        auto* button = new QRadioButton(QString::fromLatin1(text), this);
        button->setObjectName(QString::fromLatin1(name));
        // Each choice stands alone; the handlers keep exactly one selected.
        button->setAutoExclusive(false);
        return button;
    };
    m_pNone = radio("No Transformation", "radio1056");
    m_pElliptic = radio("Eliptic Projection", "radio1060");
    m_pPolarExp = radio("Polar Exponential", "radio1057");
    m_pPolarLinear = radio("Polar Linear", "radio1058");
    m_pRandomFunctional = radio("Random Fuctional", "radio1059");
    // clicked comes from the user's action and not from setChecked(), so refreshing the buttons in
    // code does not run these handlers again.
    connect(m_pNone, &QRadioButton::clicked, this, &CTransformDlg::OnRadioNone);
    connect(m_pElliptic, &QRadioButton::clicked, this, &CTransformDlg::OnRadioElliptic);
    connect(m_pPolarExp, &QRadioButton::clicked, this, &CTransformDlg::OnRadioPolarExp);
    connect(m_pPolarLinear, &QRadioButton::clicked, this, &CTransformDlg::OnRadioPolarLinear);
    connect(m_pRandomFunctional, &QRadioButton::clicked, this, &CTransformDlg::OnRadioRandomFunctional);

    auto configure = [this](const char* name) {
        QPushButton* button = CreateButton(QStringLiteral("Configure"), QString::fromLatin1(name));
        // Otherwise a Configure button holding the focus would become the default button, and
        // Enter would press it instead of OK.
        button->setAutoDefault(false);
        button->setMinimumSize(DluX(35), DluY(14));
        return button;
    };
    // Button i belongs to choice i + 1, because "No Transformation" in row 0 has none. The grid
    // loop below therefore places configureButtons[row - 1] beside each later row.
    QPushButton* configureButtons[4] = {configure("configure1061"), configure("configure1062"),
                                        configure("configure1063"), configure("configure1064")};
    connect(configureButtons[0], &QPushButton::clicked, this, &CTransformDlg::OnConfigureEllipse);
    // The polar and random transformations have nothing to configure.
    for (int i = 1; i < 4; ++i)
        connect(configureButtons[i], &QPushButton::clicked, this, &CTransformDlg::OnConfigureNothing);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(DluX(13), DluY(10), DluX(7), DluY(10));
    grid->setHorizontalSpacing(DluX(2));
    grid->setVerticalSpacing(DluY(5));
    QRadioButton* choices[5] = {m_pNone, m_pElliptic, m_pPolarExp, m_pPolarLinear, m_pRandomFunctional};
    for (int row = 0; row < 5; ++row) {
        grid->addWidget(choices[row], row, 0);
        if (row > 0)
            grid->addWidget(configureButtons[row - 1], row, 1);
    }

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(DluY(3));
    buttons->addWidget(CreateOkButton());
    buttons->addWidget(CreateCancelButton());
    buttons->addStretch(1);
    grid->setColumnMinimumWidth(2, DluX(12));
    // OK and Cancel span all five rows in column 3; column 2 stays empty as the gap before them.
    grid->addLayout(buttons, 0, 3, 5, 1);
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

// Each button is exchanged as a group of its own, which works because automatic exclusivity is
// off. This order is independent of the order on screen.
void CTransformDlg::DoDataExchange(CDataExchange& dx)
{
    dx.Radio(m_pRandomFunctional, m_nRandomFunctional);
    dx.Radio(m_pNone, m_nNone);
    dx.Radio(m_pElliptic, m_nElliptic);
    dx.Radio(m_pPolarExp, m_nPolarExp);
    dx.Radio(m_pPolarLinear, m_nPolarLinear);
}

// The argument is a reference to one of the five members, so the reset must come first; the other
// way round it would wipe the choice just made. The refresh also matters when the chosen button is
// clicked again: without automatic exclusivity that click unchecks it, and the members put the
// mark back.
void CTransformDlg::Choose(int32_t& chosen)
{
    m_nRandomFunctional = m_nNone = m_nElliptic = m_nPolarExp = m_nPolarLinear = -1;
    chosen = 0;
    UpdateData(false);
}

void CTransformDlg::OnRadioNone() { Choose(m_nNone); }
void CTransformDlg::OnRadioElliptic() { Choose(m_nElliptic); }
void CTransformDlg::OnRadioPolarExp() { Choose(m_nPolarExp); }
void CTransformDlg::OnRadioPolarLinear() { Choose(m_nPolarLinear); }
void CTransformDlg::OnRadioRandomFunctional() { Choose(m_nRandomFunctional); }

// Edits the transform's axes directly and leaves the radio buttons alone, so configuring the
// ellipse does not select the elliptic projection.
void CTransformDlg::OnConfigureEllipse()
{
    // Without a transform there are no axes to show or to store, so the click does nothing.
    if (!m_pTransform)
        return;
    CEllipseDlg dlg(this); // centred over this dialog
    // The axes are loaded before the dialog runs and written back only when it is accepted;
    // cancelling leaves the transform as it was.
    dlg.m_dMajorAxis = m_pTransform->GetMajorAxis();
    dlg.m_dMinorAxis = m_pTransform->GetMinorAxis();
    // Takes effect at once, whatever becomes of this dialog.
    if (dlg.exec() == QDialog::Accepted)
        m_pTransform->SetEllipseAxes(dlg.m_dMajorAxis, dlg.m_dMinorAxis);
}

// The three buttons connected here stay enabled, but a click changes neither the choice nor the
// transform.
void CTransformDlg::OnConfigureNothing() {}
