// SPDX-License-Identifier: GPL-3.0-or-later
// Test helpers that answer a modal window or popup menu opened by the code
// under test: arm one before the call that blocks in exec().
#pragma once
#include <QString>
#include <QWidget>
#include <functional>

enum class Watch {
    Required, // no window within five seconds fails the test
    Optional, // the window may not come: the watch ends with `outer`
    Patient,  // the window may not come: the watch ends after five seconds
};

// Calls `action` with the next modal window other than `outer` as soon as it
// shows. Whatever the action leaves open is rejected, and so is a window
// that comes too late, so that no test can hang.
void WhenModal(std::function<void(QWidget*)> action, QWidget* outer = nullptr, Watch watch = Watch::Required);
inline void WhenModal(std::function<void(QWidget*)> action, QWidget* outer, bool required)
{
    WhenModal(std::move(action), outer, required ? Watch::Required : Watch::Optional);
}

// The same for the next popup menu; a menu left open is closed.
void WhenPopup(std::function<void(QWidget*)> action);
// Picks the item with this text from the next popup menu; fails the test
// if the menu has none.
void ChoosePopupItem(const QString& text);

// Ends every watch still waiting, so that none outlives its test.
void StopWatchers();
