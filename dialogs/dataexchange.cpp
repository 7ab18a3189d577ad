// SPDX-License-Identifier: GPL-3.0-or-later
// Dialog data exchange and validation, and the dialog base that uses it.
#include "dialogs/dataexchange.h"

#include "services/appmessage.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <QShowEvent>

#include <cmath>
#include <limits>

namespace DdxMessage {

// Moves values between a dialog's variables and its controls, with the same list of calls serving
// both directions. UpdateData hands DoDataExchange a CDataExchange whose flag sets the direction:
// false fills the controls when the dialog is shown, true parses and checks them on OK. The first
// field that fails shows its message, takes the focus and turns the remaining exchange calls of
// that pass into no-ops, and the dialog stays open. A variable is written only after its own field
// has passed every check.
QString EnterInteger() { return QStringLiteral("Please enter an integer."); }
QString EnterNumber() { return QStringLiteral("Please enter a number."); }
QString EnterPositiveInteger() { return QStringLiteral("Please enter a positive integer."); }

QString IntegerBetween(int32_t min, int32_t max)
{
    return QStringLiteral("Please enter an integer between %1 and %2.").arg(QString::number(min), QString::number(max));
}

QString NumberBetween(double min, double max)
{
    return QStringLiteral("Please enter a number between %1 and %2.").arg(FormatDouble(min), FormatDouble(max));
}

} // namespace DdxMessage

namespace {

// The text without the blanks around it when all of that has the form;
// a null string when not.
QString WellFormed(const QString& text, const QRegularExpression& form)
{
    const QString t = text.trimmed();
    // Null can stand for "no match" because the patterns used here all demand at least one digit,
    // so matching text is never empty.
    return form.match(t).hasMatch() ? t : QString();
}

} // namespace

// Succeeds for any well-formed integer, however long, by clamping to the 64-bit limits. The
// caller's range check then rejects it, so the user is told about the range and not that the text
// is no integer.
bool ParseInt(const QString& text, int64_t& value)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?[0-9]+$"));
    const QString t = WellFormed(text, re);
    if (t.isNull())
        return false;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    if (ok)
        value = v;
    else // well formed but beyond 64 bits: certainly out of any range
        value = t.startsWith(QLatin1Char('-')) ? std::numeric_limits<int64_t>::min()
                                               : std::numeric_limits<int64_t>::max();
    return true;
}

// Unlike ParseInt, a number that is too large fails here: 4294967296 returns false and leaves the
// value untouched.
bool ParseUnsigned(const QString& text, uint32_t& value)
{
    // No minus sign: "-5" is not quietly turned into four billion.
    static const QRegularExpression re(QStringLiteral("^[+]?[0-9]+$"));
    const QString t = WellFormed(text, re);
    if (t.isNull())
        return false;
    bool ok = false;
    const qulonglong v = t.toULongLong(&ok);
    if (!ok || v > std::numeric_limits<uint32_t>::max())
        return false;
    value = static_cast<uint32_t>(v);
    return true;
}

// Accepts "1.", ".5" and "1e3", but not a lone "." or "1e999", which is well formed yet has no
// finite value.
bool ParseDouble(const QString& text, double& value)
{
    // Plain decimal notation only: no "inf", "nan" or hexadecimal forms,
    // which would slip past any range check.
    static const QRegularExpression re(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    const QString t = WellFormed(text, re);
    if (t.isNull())
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// Fifteen significant digits show 0.1 as "0.1", where seventeen would show 0.10000000000000001.
QString FormatDouble(double value) { return QString::asprintf("%.15g", value); }

CDataExchange::CDataExchange(QWidget* pDialog, bool bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDialog(pDialog)
{
}

// The flag is what stops the Text, Check and Radio calls that follow, so a pass with several bad
// fields reports just the first.
void CDataExchange::Fail(QLineEdit* pEdit, const QString& message)
{
    m_bFailed = true;
    AppMessage::Show(m_pDialog, message);
    pEdit->setFocus(Qt::OtherFocusReason);
    pEdit->selectAll();
}

// True only when the caller should go on to parse the field. When filling the dialog it does the
// whole job itself and returns false, which ends the caller's condition.
bool CDataExchange::ReadsField(QLineEdit* pEdit, const QString& shown)
{
    if (m_bFailed)
        return false;
    if (!m_bSaveAndValidate) {
        pEdit->setText(shown);
        return false;
    }
    return true;
}

bool CDataExchange::Require(QLineEdit* pEdit, bool ok, const QString& message)
{
    if (!ok)
        Fail(pEdit, message);
    return ok;
}

// Parsing in 64 bits lets 3000000000 be seen as too large instead of wrapping to a negative
// number.
void CDataExchange::Text(QLineEdit* pEdit, int32_t& value)
{
    int64_t v = 0;
    if (ReadsField(pEdit, QString::number(value)) &&
        Require(pEdit,
                ParseInt(pEdit->text(), v) && v >= std::numeric_limits<int32_t>::min() &&
                    v <= std::numeric_limits<int32_t>::max(),
                DdxMessage::EnterInteger()))
        value = static_cast<int32_t>(v);
}

// The order of the two checks matters: the first fills v, the second tests it. For the range 1 to
// 10, "abc" asks for an integer and "50" names the limits.
void CDataExchange::Text(QLineEdit* pEdit, int32_t& value, int32_t min, int32_t max)
{
    int64_t v = 0;
    if (ReadsField(pEdit, QString::number(value)) &&
        Require(pEdit, ParseInt(pEdit->text(), v), DdxMessage::EnterInteger()) &&
        Require(pEdit, v >= min && v <= max, DdxMessage::IntegerBetween(min, max)))
        value = static_cast<int32_t>(v);
}

void CDataExchange::Text(QLineEdit* pEdit, uint32_t& value)
{
    uint32_t v = 0;
    if (ReadsField(pEdit, QString::number(value)) &&
        Require(pEdit, ParseUnsigned(pEdit->text(), v), DdxMessage::EnterPositiveInteger()))
        value = v;
}

void CDataExchange::Text(QLineEdit* pEdit, uint32_t& value, uint32_t min, uint32_t max)
{
    uint32_t v = 0;
    if (ReadsField(pEdit, QString::number(value)) &&
        Require(pEdit, ParseUnsigned(pEdit->text(), v), DdxMessage::EnterPositiveInteger()) &&
        Require(pEdit, v >= min && v <= max,
                DdxMessage::IntegerBetween(static_cast<int32_t>(std::min<uint32_t>(min, INT32_MAX)),
                                           static_cast<int32_t>(std::min<uint32_t>(max, INT32_MAX)))))
        value = v;
}

void CDataExchange::Text(QLineEdit* pEdit, double& value)
{
    double v = 0.0;
    if (ReadsField(pEdit, FormatDouble(value)) &&
        Require(pEdit, ParseDouble(pEdit->text(), v), DdxMessage::EnterNumber()))
        value = v;
}

void CDataExchange::Text(QLineEdit* pEdit, double& value, double min, double max)
{
    double v = 0.0;
    if (ReadsField(pEdit, FormatDouble(value)) &&
        Require(pEdit, ParseDouble(pEdit->text(), v), DdxMessage::EnterNumber()) &&
        Require(pEdit, v >= min && v <= max, DdxMessage::NumberBetween(min, max)))
        value = v;
}

// Any nonzero value checks the button, but saving stores exactly 1 or 0.
void CDataExchange::Check(QAbstractButton* pButton, int32_t& value)
{
    if (m_bFailed)
        return;
    if (m_bSaveAndValidate)
        value = pButton->isChecked() ? 1 : 0;
    else
        pButton->setChecked(value != 0);
}

// Here 0 means selected and -1 not selected, the reverse of what Check's values might suggest.
void CDataExchange::Radio(QAbstractButton* pButton, int32_t& value)
{
    if (m_bFailed)
        return;
    if (m_bSaveAndValidate)
        value = pButton->isChecked() ? 0 : -1;
    else
        pButton->setChecked(value == 0);
}

CDataDialog::CDataDialog(QWidget* parent) : QDialog(parent) { setModal(true); }

// Returns false if a field failed. Fields exchanged before the failing one have already been
// stored, so the variables may then be partly updated.
bool CDataDialog::UpdateData(bool bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(dx);
    return !dx.Failed();
}

int CDataDialog::DluX(int units) const
{
    // Dialog units: a quarter of the average character width across and an
    // eighth of the character height down.
    const QFontMetrics fm(font());
    const int sample = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The sample holds 52 letters, so dividing by 26 gives twice the average and the rest halves
    // it with rounding. A width of 364 gives 14, then 7, and 50 units become (350 + 2) / 4 = 88
    // pixels.
    const int average = (sample / 26 + 1) / 2;
    return (units * average + 2) / 4;
}

int CDataDialog::DluY(int units) const
{
    const QFontMetrics fm(font());
    // Adding 4 before dividing by 8 rounds to the nearest pixel.
    return (units * fm.height() + 4) / 8;
}

void CDataDialog::accept() { OnOK(); }

// QDialog also calls this for Escape, so that key takes the same path as the Cancel button.
void CDataDialog::reject() { OnCancel(); }

void CDataDialog::DoDataExchange(CDataExchange&) {}

void CDataDialog::OnInitDialog() { UpdateData(false); }

// The base class call must stay qualified: a plain accept() would come back here through the
// override and recurse.
void CDataDialog::OnOK()
{
    if (UpdateData(true))
        QDialog::accept();
}

void CDataDialog::OnCancel() { QDialog::reject(); }

QPushButton* CDataDialog::CreateButton(const QString& text, const QString& name)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    button->setMinimumSize(DluX(50), DluY(14));
    return button;
}

QLineEdit* CDataDialog::CreateEdit(const QString& name, int width)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setFixedWidth(DluX(width));
    return edit;
}

QLabel* CDataDialog::CreateLabel(const QString& text, const QString& name, QWidget* buddy)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

QPushButton* CDataDialog::CreateOkButton()
{
    QPushButton* button = CreateButton(QStringLiteral("OK"), QStringLiteral("okButton"));
    // Makes Enter press OK.
    button->setDefault(true);
    connect(button, &QPushButton::clicked, this, &CDataDialog::accept);
    return button;
}

QPushButton* CDataDialog::CreateCancelButton()
{
    QPushButton* button = CreateButton(QStringLiteral("Cancel"), QStringLiteral("cancelButton"));
    connect(button, &QPushButton::clicked, this, &CDataDialog::reject);
    return button;
}

void CDataDialog::showEvent(QShowEvent* event)
{
    // A window restored by the system is not a new run of the dialog.
    if (!event->spontaneous()) {
        // Runs before the selection below, because setting a field's text afterwards would drop
        // it. Showing a hidden dialog again reloads the fields from the variables.
        OnInitDialog();
    }
    QDialog::showEvent(event);
    if (!event->spontaneous())
        SelectFocusedField();
}

void CDataDialog::SelectFocusedField()
{
    // The field that has the focus when the dialog opens shows its text
    // selected, so typing replaces it. Before the window is active no
    // widget may hold the focus yet: the first in the tab order is the one
    // that will.
    QWidget* first = focusWidget();
    if (!first) {
        // The focus chain is circular, so coming back to the dialog itself ends the search.
        // Widgets that take focus only by a click are passed over.
        for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
            if (w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                first = w;
                break;
            }
    }
    // The cast also gives null when no widget was found or the first one is not a line edit; the
    // focus is then left as it is.
    auto* edit = qobject_cast<QLineEdit*>(first);
    if (!edit)
        return;
    if (!edit->hasFocus())
        edit->setFocus(Qt::TabFocusReason);
    // Needed for a field that already had the focus, where setFocus is skipped and selects
    // nothing.
    edit->selectAll();
}
