// SPDX-License-Identifier: GPL-3.0-or-later
// CWaitCursor: the wait cursor for the life of the object, so a command
// that draws cannot leave it behind on an early return.
#pragma once
#include <QApplication>

class CWaitCursor {
public:
    CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
