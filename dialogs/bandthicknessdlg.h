// SPDX-License-Identifier: GPL-3.0-or-later
// CBandThicknessDlg: "Band Thickness", a slider from 0.5 to 1.6 with the
// value shown in a box that also takes a typed value in the slider's range.
#pragma once

#include "dialogs/dataexchange.h"

#include <cstdint>

class QLineEdit;
class QMouseEvent;
class QSlider;

class CBandThicknessDlg : public CDataDialog {
    Q_OBJECT
public:
    explicit CBandThicknessDlg(QWidget* parent = nullptr);

    void SetThickness(double t);
    double GetThickness() const { return m_dBandThickness; }

    QSlider* m_pSlider;
    double m_dBandThickness = 1.0;
    int32_t m_nPos = 50;
    double m_dScale = 0.011;

protected:
    void DoDataExchange(CDataExchange& dx) override;
    void OnInitDialog() override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Any slider notification: thickness from the slider position.
    void OnHScroll();
    // A value typed in the box moves the slider to where it lies.
    void OnThicknessEdited(const QString& text);
    // The thickness at the slider's ends.
    double MinThickness() const;
    double MaxThickness() const;

    QLineEdit* m_pThicknessEdit;
    // The box holds typed text the slider has not replaced since.
    bool m_bTyped = false;
};
