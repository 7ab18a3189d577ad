// SPDX-License-Identifier: GPL-3.0-or-later
// The modal-dialog driver and menu lookups for GUI tests.
#include "helpers/modaldriver.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>

namespace {
// Both the timer interval and the amount OnPoll takes off the remaining time at each tick.
constexpr int kPollMs = 20;
}

// Must be created before the call that opens the dialog: exec() blocks the test, but its event
// loop still runs this timer. The timeout counts polls, not clock time, so 1000 ms means 50 ticks.
CModalDriver::CModalDriver(Match match, Action action, int timeoutMs)
    : m_match(std::move(match)), m_action(std::move(action)), m_nRemainingMs(timeoutMs)
{
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &CModalDriver::OnPoll);
    m_poll.start();
}

CModalDriver::~CModalDriver() { m_poll.stop(); }

// Acts on the first visible modal window that matches, once; others are left alone until time runs
// out. An empty match accepts any window.
void CModalDriver::OnPoll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible() && (!m_match || m_match(modal))) {
        // Stopped first: the action may open a nested loop of its own.
        m_poll.stop();
        // Flag, title and text are recorded before the action, which may close the window.
        m_bHandled = true;
        m_strTitle = modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            m_strText = box->text();
        if (m_action)
            m_action(modal);
        return;
    }
    m_nRemainingMs -= kPollMs;
    if (m_nRemainingMs > 0)
        return;
    m_poll.stop();
    // Closing whatever modal window is still open lets the blocked exec() return, so the test can
    // report the timeout instead of hanging.
    m_bTimedOut = true;
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else if (modal)
        modal->close();
}

CModalDriver::Match CModalDriver::IsMessageBox()
{
    return [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; };
}

// The whole text must be equal; part of it is not enough.
CModalDriver::Match CModalDriver::IsMessageBoxWithText(const QString& text)
{
    return [text](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        return box && box->text() == text;
    };
}

// If the box lacks the button, it is rejected so that its exec() still ends. Other windows are
// left untouched.
CModalDriver::Action CModalDriver::ClickButton(QMessageBox::StandardButton button)
{
    return [button](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        QAbstractButton* b = box ? box->button(button) : nullptr;
        if (b)
            b->click();
        else if (box)
            box->reject();
    };
}

CModalDriver::Match CModalDriver::IsFileDialog()
{
    return [](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; };
}

// proposedName, if given, must outlive the returned action. It is read first, because the lines
// after it change the selection.
CModalDriver::Action CModalDriver::AcceptFile(const QString& path, QString* proposedName)
{
    return [path, proposedName](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog)
            return;
        if (proposedName) {
            const QStringList selected = dialog->selectedFiles();
            *proposedName = selected.isEmpty() ? QString() : QFileInfo(selected.first()).fileName();
        }
        // Otherwise an existing file would bring up a second modal question.
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
        dialog->setDirectory(QFileInfo(path).absolutePath());
        dialog->selectFile(QFileInfo(path).fileName());
        TypeFileName(dialog, QFileInfo(path).fileName());
        // accept() is protected in QFileDialog.
        static_cast<QDialog*>(dialog)->accept();
    };
}

CModalDriver::Match CModalDriver::IsAnyModal()
{
    return [](QWidget*) { return true; };
}

CModalDriver::Action CModalDriver::Reject()
{
    return [](QWidget* w) {
        if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->reject();
        else
            w->close();
    };
}

// Finds the name field by the object name used in Qt's own file dialog; false means there was
// none.
bool TypeFileName(QFileDialog* dialog, const QString& text)
{
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name)
        return false;
    name->setText(text);
    return true;
}

// Compares the full text, including any & mnemonic, and does not search submenus.
QAction* FindMenuAction(const QMenu* menu, const QString& text)
{
    if (!menu)
        return nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

QStringList MenuTexts(const QMenu* menu)
{
    QStringList texts;
    if (!menu)
        return texts;
    for (const QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Carries out pending deleteLater() calls at once, for every object, without returning to the
// event loop.
void ProcessDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
