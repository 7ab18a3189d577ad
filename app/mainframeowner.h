// SPDX-License-Identifier: GPL-3.0-or-later
// CMainFrameOwner: what the main window asks of the application that owns
// it: the registry of every command, the application's own commands (where
// the routing of a command ends), the recent-file list the File menus show,
// and opening files. The main window knows the application only through
// this, so the application's header stays out of the main window's files.
#pragma once
#include <QStringList>

class CCommandRegistry;
class CRecentFileList;

class CMainFrameOwner {
public:
    // Every command of the editor: the owner's, the main window's and the
    // knot view's, from which the main window makes its actions.
    virtual const CCommandRegistry& Registry() const = 0;
    // The owner's own commands (scope Application).
    virtual bool IsAppCommandEnabled(int id) const = 0;
    virtual bool IsAppCommandChecked(int id) const = 0;
    virtual void OnAppCommand(int id) = 0;
    // The recent files, newest first, and the choice of one of them.
    virtual const CRecentFileList& RecentFiles() const = 0;
    virtual void OnOpenRecentFile(int index) = 0;
    // Knot files dropped on the main window, each opened in its own window.
    virtual void OpenDroppedFiles(const QStringList& paths) = 0;

protected:
    ~CMainFrameOwner() = default;
};
