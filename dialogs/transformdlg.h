// SPDX-License-Identifier: GPL-3.0-or-later
// CTransformDlg: "Transformations", the choice of the view's transformation
// and the ellipse configuration.
#pragma once

#include "dialogs/dataexchange.h"

#include <cstdint>

class CKnotTransform;
class QRadioButton;

class CTransformDlg : public CDataDialog {
    Q_OBJECT
public:
    explicit CTransformDlg(QWidget* parent = nullptr);

    CKnotTransform* m_pTransform = nullptr; // the view's, not owned
    // 0 for the selected choice, -1 for the others.
    int32_t m_nRandomFunctional = -1;
    int32_t m_nNone = -1;
    int32_t m_nElliptic = -1;
    int32_t m_nPolarExp = -1;
    int32_t m_nPolarLinear = -1;

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    void OnRadioNone();
    void OnRadioElliptic();
    void OnRadioPolarExp();
    void OnRadioPolarLinear();
    void OnRadioRandomFunctional();
    // Makes `chosen` the only selected choice and shows it.
    void Choose(int32_t& chosen);
    void OnConfigureEllipse();
    void OnConfigureNothing();

    QRadioButton* m_pRandomFunctional;
    QRadioButton* m_pNone;
    QRadioButton* m_pElliptic;
    QRadioButton* m_pPolarExp;
    QRadioButton* m_pPolarLinear;
};
