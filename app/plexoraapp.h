// SPDX-License-Identifier: GPL-3.0-or-later
// CPlexoraApp: the application object: start-up, the recent-file list, the
// application's own commands (new, open, print setup, about, exit, help)
// and the event filter that lets the start-up picture see every press.
#pragma once
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

#include "app/recentfiles.h"

class CCommandLineInfo;
template <class Target>
class CCommandTable;
class CDocTemplate;
class CHelpWindow;
class CMainFrame;
class CPlexoraDoc;

class CPlexoraApp : public QObject {
    Q_OBJECT
public:
    CPlexoraApp();
    ~CPlexoraApp() override;

    static CPlexoraApp* Instance() { return s_pApp; }

    // The start-up; `args` are the command-line arguments after the program
    // name, with Qt's own options removed. False ends the application.
    bool InitInstance(const QStringList& args);

    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }
    CDocTemplate* DocTemplate() const { return m_pTemplate.get(); }
    CRecentFileList& RecentFiles() { return m_recentFiles; }

    // Opens a knot file, or activates its window when it is open already.
    // A file that cannot be read is reported, or described in `error`.
    CPlexoraDoc* OpenDocumentFile(const QString& path, QString* error = nullptr);
    // Opens each file in its own window (or activates the one showing it)
    // and puts every file that opened on the recent-file list.
    void OpenDroppedFiles(const QStringList& paths);
    // A new knot, or the files named on the command line; the reasons files
    // could not be opened go to `failures`, for the main window to show.
    bool ProcessShellCommand(const CCommandLineInfo& cmdInfo, QStringList* failures = nullptr);

    // The application's commands: its entries of the command registry.
    static CCommandTable<CPlexoraApp> Commands();
    void OnFileNew();
    void OnFileNewFromTemplate();
    void OnFileOpen();
    void OnFilePrintSetup();
    void OnAppAbout();
    void OnOpenRecentFile(int index);

    // Help: commands 1 (context: the page of help context `dwData`), 3
    // (index), 11 (finder) and 258 (command: the contents page) open the
    // manual in the help window; any other does nothing. Without a manual
    // a message says where it belongs.
    enum HelpCommand : unsigned { HELP_CONTEXT = 1, HELP_INDEX = 3, HELP_FINDER = 11, HELP_COMMAND = 258 };
    void WinHelp(quint32 dwData, unsigned nCmd);
    // Opens `page` of the manual (a file name inside its folder; the contents
    // page when there is no such page) in the help window.
    void ShowHelpPage(const QString& page);
    // The help context of the active window: a knot window or the bare frame.
    quint32 ActiveHelpContext() const;
    // The manual's contents page, the first candidate that exists, or empty.
    QString HelpFile() const;
    QStringList m_helpFileCandidates;
    // Where the templates' index is looked for, most specific first.
    QStringList m_templateIndexCandidates;
    // The help window once help has been shown, else null.
    CHelpWindow* HelpWindow() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnPathUsed(const QString& path);

    static CPlexoraApp* s_pApp;
    CRecentFileList m_recentFiles{7};
    QPointer<CHelpWindow> m_pHelpWindow; // owned by the main frame
    std::unique_ptr<CDocTemplate> m_pTemplate;
    std::unique_ptr<CMainFrame> m_pMainFrame;
};
