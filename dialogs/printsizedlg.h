// SPDX-License-Identifier: GPL-3.0-or-later
// CPrintSizeDlg: "Set print size", the size of the printed knot in printer
// pixels, millimetres or inches, or the largest size that fits the page.
// The arithmetic is CPrintSizeCalc's; this dialog moves it in and out of the
// fields and runs a conversion whenever a size field loses the focus.
#pragma once

#include "dialogs/dataexchange.h"
#include "dialogs/printsizecalc.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class CPrintSizeDlg : public CDataDialog {
    Q_OBJECT
public:
    explicit CPrintSizeDlg(QWidget* parent = nullptr);

    // The view's remembered state, before the dialog runs.
    void SetPrintState(const PrintMetrics& metrics, bool bPrintSizeSet, const PrintSizeSettings& saved);
    void ComputeLargest() { m_calc.ComputeLargest(); }
    // After OK: the print size, and the state the view keeps.
    PrintSize GetPrintSize(bool& bPrintSizeSet, PrintSizeSettings& saved) const;

    const PrintSizeSettings& Settings() const { return m_calc.m_settings; }

    void done(int result) override;

    // The largest print size a side may have: the page's size in printer
    // pixels, at most kMaxPrintPixels (also when the page size is unknown).
    static constexpr uint32_t kMaxPrintPixels = 100000;
    static uint32_t MaxPrintPixels(uint32_t page);

protected:
    void DoDataExchange(CDataExchange& dx) override;
    void OnOK() override;

private:
    // Size field `id` lost the focus.
    void OnKillFocus(int id, Qt::FocusReason reason);
    // The conversion from size field `id`.
    bool Convert(int id);
    QLineEdit* SizeEdit(int id) const;
    void OnLargestClicked();
    void OnMarginClicked();
    // Reads the fields, lets the calculation derive the others, shows them;
    // false when a field was refused.
    bool Convert(void (CPrintSizeCalc::*conversion)());

    CPrintSizeCalc m_calc;
    QCheckBox* m_pLargest;
    QCheckBox* m_pMargin;
    QLineEdit* m_pPageHeight;
    QLineEdit* m_pPageWidth;
    QLineEdit* m_pHeight;
    QLineEdit* m_pWidth;
    QLineEdit* m_pHeightInches;
    QLineEdit* m_pWidthInches;
    QLineEdit* m_pHeightMm;
    QLineEdit* m_pWidthMm;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
    bool m_bConverting = false;
    bool m_bClosing = false;
};
