// SPDX-License-Identifier: GPL-3.0-or-later
// Test helpers for the editor's GUI tests: a driver that answers the next
// modal dialog or message box, so a test can run code that calls exec()
// without hanging, and small lookups of menu items.
#pragma once
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>

class QAction;
class QFileDialog;
class QMenu;
class QWidget;

// Polls for a modal widget that `match` accepts and runs `action` on it,
// once. If none appears within the time-out, whatever modal widget is open
// then is rejected (so a test cannot hang) and TimedOut() is true. Create
// it before the call that opens the dialog; it lives on the stack.
// (No Q_OBJECT: it has no signals, and the helpers are built into every
// GUI test without a moc step of their own.)
class CModalDriver : public QObject {
public:
    using Match = std::function<bool(QWidget*)>;
    using Action = std::function<void(QWidget*)>;

    CModalDriver(Match match, Action action, int timeoutMs = 5000);
    ~CModalDriver() override;

    bool Handled() const { return m_bHandled; }
    bool TimedOut() const { return m_bTimedOut; }
    // Window title and (for message boxes) text of the widget it handled.
    const QString& Title() const { return m_strTitle; }
    const QString& Text() const { return m_strText; }

    // Drivers for the common cases.
    // Clicks `button` of the next message box.
    static Match IsMessageBox();
    static Match IsMessageBoxWithText(const QString& text);
    static Action ClickButton(QMessageBox::StandardButton button);
    // Fills a file dialog with `path` and accepts it (no overwrite question).
    static Match IsFileDialog();
    static Action AcceptFile(const QString& path, QString* proposedName = nullptr);
    // Any modal widget; rejects it.
    static Match IsAnyModal();
    static Action Reject();

private:
    void OnPoll();

    Match m_match;
    Action m_action;
    QTimer m_poll;
    int m_nRemainingMs;
    bool m_bHandled = false;
    bool m_bTimedOut = false;
    QString m_strTitle;
    QString m_strText;
};

// Types `text` into a file dialog's name box, as a user does: selectFile()
// leaves the box alone while it has the keyboard focus, which the dialog
// gives it as it opens. False if the dialog has no name box.
bool TypeFileName(QFileDialog* dialog, const QString& text);

// The action of `menu` whose text is `text` (mnemonics included), or null.
QAction* FindMenuAction(const QMenu* menu, const QString& text);
// Texts of a menu's items, "-" for a separator.
QStringList MenuTexts(const QMenu* menu);
// Runs the deletions that deleteLater() queued (closed windows).
void ProcessDeferredDeletes();
