// SPDX-License-Identifier: GPL-3.0-or-later
// The print size dialog.
#include "dialogs/printsizedlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

#include "services/helppage.h"

namespace {

// A size field that reports losing the focus after it has handled the loss
// itself, so a conversion that refuses the text can still leave it selected.
class CSizeEdit : public QLineEdit {
public:
    CSizeEdit(QWidget* parent, std::function<void(Qt::FocusReason)> onFocusLost)
        : QLineEdit(parent), m_onFocusLost(std::move(onFocusLost))
    {
    }

protected:
    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        m_onFocusLost(event->reason());
    }

private:
    std::function<void(Qt::FocusReason)> m_onFocusLost;
};

} // namespace

CPrintSizeDlg::CPrintSizeDlg(QWidget* parent) : CDataDialog(parent)
{
    setWindowTitle(QStringLiteral("Set print size"));
    SetHelpPage(this, QStringLiteral("printing.html"));

    auto* text = new QLabel(QStringLiteral("Set one of the printing values below in the apropriate "
                                           "unit or else check the 'use largest size that fits' box."),
                            this);
    text->setObjectName(QStringLiteral("instructions"));
    text->setWordWrap(true);
    text->setFixedWidth(DluX(185));

    auto* sizes = new QGridLayout;
    sizes->setHorizontalSpacing(DluX(8));
    sizes->setVerticalSpacing(DluY(5));
    auto sizeEdit = [&](int row, int id, const char* label) {
        QLineEdit* edit = new CSizeEdit(this, [this, id](Qt::FocusReason reason) { OnKillFocus(id, reason); });
        edit->setObjectName(QStringLiteral("edit%1").arg(id));
        edit->setFixedWidth(DluX(40));
        auto* caption = new QLabel(QString::fromLatin1(label), this);
        caption->setObjectName(QStringLiteral("label%1").arg(id));
        caption->setBuddy(edit);
        sizes->addWidget(edit, row, 0);
        sizes->addWidget(caption, row, 1);
        return edit;
    };
    m_pWidth = sizeEdit(0, 1033, "Print using this width (in pixels)");
    m_pHeight = sizeEdit(1, 1038, "Print using this height in pixels");
    m_pWidthMm = sizeEdit(2, 1034, "Print using this width in milimeters");
    m_pHeightMm = sizeEdit(3, 1037, "Print using this height in milimeters");
    m_pWidthInches = sizeEdit(4, 1035, "Print using this width in inches");
    m_pHeightInches = sizeEdit(5, 1036, "Print using this height in inches");

    m_pLargest = new QCheckBox(QStringLiteral("Use largest size that fits"), this);
    m_pLargest->setObjectName(QStringLiteral("check1032"));
    m_pMargin = new QCheckBox(QStringLiteral("Allow margin"), this);
    m_pMargin->setObjectName(QStringLiteral("check1039"));
    connect(m_pLargest, &QCheckBox::clicked, this, &CPrintSizeDlg::OnLargestClicked);
    connect(m_pMargin, &QCheckBox::clicked, this, &CPrintSizeDlg::OnMarginClicked);
    auto* checks = new QHBoxLayout;
    checks->setSpacing(DluX(12));
    checks->addWidget(m_pLargest);
    checks->addWidget(m_pMargin);
    checks->addStretch(1);

    auto* left = new QVBoxLayout;
    left->setSpacing(DluY(5));
    left->addWidget(text);
    left->addSpacing(DluY(6));
    left->addLayout(sizes);
    left->addSpacing(DluY(4));
    left->addLayout(checks);
    left->addStretch(1);

    auto pageEdit = [&](int id, const char* label, QVBoxLayout* column) {
        auto* caption = new QLabel(QString::fromLatin1(label), this);
        caption->setObjectName(QStringLiteral("label%1").arg(id));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edit%1").arg(id));
        edit->setReadOnly(true);
        edit->setFixedWidth(DluX(40));
        caption->setBuddy(edit);
        column->addWidget(caption);
        column->addWidget(edit, 0, Qt::AlignRight);
        return edit;
    };

    // "Recalk" has no work of its own: taking the focus makes the size field
    // being typed in convert its value.
    QPushButton* recalk = CreateButton(QStringLiteral("Recalk"), QStringLiteral("recalk1042"));
    recalk->setAutoDefault(false);
    m_pCancel = CreateCancelButton();

    auto* right = new QVBoxLayout;
    right->setSpacing(DluY(4));
    m_pOk = CreateOkButton();
    right->addWidget(m_pOk, 0, Qt::AlignRight);
    right->addWidget(m_pCancel, 0, Qt::AlignRight);
    right->addWidget(recalk, 0, Qt::AlignRight);
    right->addSpacing(DluY(5));
    m_pPageWidth = pageEdit(1040, "Page width (in pixels)", right);
    right->addSpacing(DluY(14));
    m_pPageHeight = pageEdit(1041, "Page height (in pixels)", right);
    right->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(DluX(15), DluY(8), DluX(7), DluY(8));
    layout->setSpacing(DluX(12));
    layout->addLayout(left);
    layout->addLayout(right);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

uint32_t CPrintSizeDlg::MaxPrintPixels(uint32_t page)
{
    return page == 0 || page > kMaxPrintPixels ? kMaxPrintPixels : page;
}

void CPrintSizeDlg::SetPrintState(const PrintMetrics& metrics, bool bPrintSizeSet, const PrintSizeSettings& saved)
{
    m_calc.SetPrintState(metrics, bPrintSizeSet, saved);
}

PrintSize CPrintSizeDlg::GetPrintSize(bool& bPrintSizeSet, PrintSizeSettings& saved) const
{
    return m_calc.GetPrintSize(bPrintSizeSet, saved);
}

void CPrintSizeDlg::DoDataExchange(CDataExchange& dx)
{
    PrintSizeSettings& s = m_calc.m_settings;
    dx.Check(m_pLargest, s.bLargest);
    dx.Text(m_pPageHeight, s.nPageHeight);
    dx.Text(m_pPageWidth, s.nPageWidth);
    // A print cannot be larger than the page holds at the printer's
    // resolution, and never more than kMaxPrintPixels a side: beyond that the
    // drawing coordinates leave the range the printer's pens can use.
    dx.Text(m_pHeight, s.nHeight, 0, MaxPrintPixels(s.nPageHeight));
    dx.Text(m_pWidth, s.nWidth, 0, MaxPrintPixels(s.nPageWidth));
    dx.Check(m_pMargin, s.bMargin);
    dx.Text(m_pHeightInches, s.dHeightInches);
    dx.Text(m_pWidthInches, s.dWidthInches);
    dx.Text(m_pHeightMm, s.dHeightMm);
    dx.Text(m_pWidthMm, s.dWidthMm);
    if (!dx.m_bSaveAndValidate) {
        // Fifteen digits are wider than a field: each shows where its value
        // starts, not its last digits.
        for (QLineEdit* edit : {m_pPageHeight, m_pPageWidth, m_pHeight, m_pWidth, m_pHeightInches, m_pWidthInches,
                                m_pHeightMm, m_pWidthMm})
            if (!edit->hasFocus())
                edit->setCursorPosition(0);
    }
}

bool CPrintSizeDlg::Convert(void (CPrintSizeCalc::*conversion)())
{
    // A refused field shows a message and takes the focus back; neither may
    // start another conversion.
    m_bConverting = true;
    const bool ok = UpdateData(true);
    if (ok) {
        (m_calc.*conversion)();
        UpdateData(false);
    }
    m_bConverting = false;
    return ok;
}

QLineEdit* CPrintSizeDlg::SizeEdit(int id) const
{
    switch (id) {
    case 1033: return m_pWidth;
    case 1038: return m_pHeight;
    case 1035: return m_pWidthInches;
    case 1036: return m_pHeightInches;
    case 1034: return m_pWidthMm;
    case 1037: return m_pHeightMm;
    default: return nullptr;
    }
}

void CPrintSizeDlg::OnKillFocus(int id, Qt::FocusReason reason)
{
    if (m_bConverting || m_bClosing || !isVisible())
        return;
    // The focus leaving with the window or for the edit's own context menu
    // comes back to the same field: no conversion yet. Heading for Cancel
    // must not be stopped by a field that does not parse.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
        QApplication::focusWidget() == m_pCancel)
        return;
    // On the way to OK only a field the user typed in converts: converting
    // a derived value back would move the size by rounding.
    QLineEdit* edit = SizeEdit(id);
    if (QApplication::focusWidget() == m_pOk && edit && !edit->isModified())
        return;
    Convert(id);
}

bool CPrintSizeDlg::Convert(int id)
{
    switch (id) {
    case 1033: return Convert(&CPrintSizeCalc::FromWidthPixels);
    case 1038: return Convert(&CPrintSizeCalc::FromHeightPixels);
    case 1035: return Convert(&CPrintSizeCalc::FromWidthInches);
    case 1036: return Convert(&CPrintSizeCalc::FromHeightInches);
    case 1034: return Convert(&CPrintSizeCalc::FromWidthMm);
    case 1037: return Convert(&CPrintSizeCalc::FromHeightMm);
    default: return true;
    }
}

void CPrintSizeDlg::OnLargestClicked() { Convert(&CPrintSizeCalc::OnLargestClicked); }

void CPrintSizeDlg::OnMarginClicked()
{
    m_bConverting = true;
    if (UpdateData(true) && m_calc.OnMarginClicked())
        UpdateData(false);
    m_bConverting = false;
}

// OK (or Enter, which leaves the focus where it is) first takes what is
// being typed, as leaving the field would.
void CPrintSizeDlg::OnOK()
{
    for (int id : {1033, 1038, 1035, 1036, 1034, 1037}) {
        QLineEdit* edit = SizeEdit(id);
        if (edit->hasFocus() && edit->isModified()) {
            if (!Convert(id))
                return;
            break;
        }
    }
    CDataDialog::OnOK();
}

void CPrintSizeDlg::done(int result)
{
    // Hiding the dialog moves the focus away from a field; that is no edit.
    m_bClosing = true;
    CDataDialog::done(result);
    m_bClosing = false;
}
