// SPDX-License-Identifier: GPL-3.0-or-later
// Dialog data exchange: moving member values in and out of a dialog's
// controls, with the standard validation messages, and CDataDialog, the
// dialog base that runs the exchange on show and on OK.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

// The standard validation messages, one source for dialogs and tests.
namespace DdxMessage {
QString EnterInteger();         // "Please enter an integer."
QString EnterNumber();          // "Please enter a number."
QString EnterPositiveInteger(); // "Please enter a positive integer."
QString IntegerBetween(int32_t min, int32_t max);
QString NumberBetween(double min, double max);
} // namespace DdxMessage

// Text forms of the values. Blanks around the text are allowed, anything
// else after the number is not.
bool ParseInt(const QString& text, int64_t& value);
bool ParseUnsigned(const QString& text, uint32_t& value);
bool ParseDouble(const QString& text, double& value);
// 15 significant digits, shortest form: 1.0 -> "1", 1.05 -> "1.05".
QString FormatDouble(double value);

// One pass over a dialog's fields. Reading (bSaveAndValidate) stops at the
// first field that fails: its message is shown, the field gets the focus with
// its text selected, and every later call does nothing.
class CDataExchange {
public:
    CDataExchange(QWidget* pDialog, bool bSaveAndValidate);

    bool Failed() const { return m_bFailed; }

    void Text(QLineEdit* pEdit, int32_t& value);
    void Text(QLineEdit* pEdit, int32_t& value, int32_t min, int32_t max);
    void Text(QLineEdit* pEdit, uint32_t& value);
    void Text(QLineEdit* pEdit, uint32_t& value, uint32_t min, uint32_t max);
    void Text(QLineEdit* pEdit, double& value);
    void Text(QLineEdit* pEdit, double& value, double min, double max);
    // Check box state: 1 checked, 0 not.
    void Check(QAbstractButton* pButton, int32_t& value);
    // A radio button alone in its group: 0 when selected, -1 when not.
    void Radio(QAbstractButton* pButton, int32_t& value);

    const bool m_bSaveAndValidate;

private:
    // False after a failure, and when the members are being shown (then
    // `shown` goes into the field): true when the field is to be read.
    bool ReadsField(QLineEdit* pEdit, const QString& shown);
    // Fails the field with `message` unless ok; returns ok.
    bool Require(QLineEdit* pEdit, bool ok, const QString& message);
    void Fail(QLineEdit* pEdit, const QString& message);

    QWidget* m_pDialog;
    bool m_bFailed = false;
};

class CDataDialog : public QDialog {
    Q_OBJECT
public:
    explicit CDataDialog(QWidget* parent = nullptr);

    // true: read and check every field into the members (false when one was
    // refused); false: show the members in the controls.
    bool UpdateData(bool bSaveAndValidate = true);

    // Pixels of a length in dialog units of this dialog's font.
    int DluX(int units) const;
    int DluY(int units) const;

    void accept() override;
    void reject() override;

protected:
    virtual void DoDataExchange(CDataExchange& dx);
    // Runs each time the dialog is shown; by default shows the members.
    virtual void OnInitDialog();
    // By default reads the fields and closes with Accepted when all are good.
    virtual void OnOK();
    virtual void OnCancel();

    // "OK" (the default button) and "Cancel", wired to accept and reject.
    QPushButton* CreateOkButton();
    QPushButton* CreateCancelButton();
    // A push button of the standard 50 x 14 size.
    QPushButton* CreateButton(const QString& text, const QString& name);
    // A text field named after its control ("edit1000"), `width` dialog
    // units wide.
    QLineEdit* CreateEdit(const QString& name, int width);
    // A label whose mnemonic gives `buddy` the focus.
    QLabel* CreateLabel(const QString& text, const QString& name, QWidget* buddy);

    void showEvent(QShowEvent* event) override;

private:
    void SelectFocusedField();
};
