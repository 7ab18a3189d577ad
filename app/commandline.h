// SPDX-License-Identifier: GPL-3.0-or-later
// CCommandLineInfo: what the editor's command line asks for: knot files to
// open, whether the start-up picture may show, and the terminal-only
// answers (--help, --version).
#pragma once
#include <QString>
#include <QStringList>

class CCommandLineInfo {
public:
    enum ShellCommand { FileNew, FileOpen };

    // Fills the fields from the arguments, program name excluded. Qt's own
    // options must already be removed (QCoreApplication::arguments()).
    void ParseCommandLine(const QStringList& args);

    bool m_bShowSplash = true;
    bool m_bHelp = false;
    bool m_bVersion = false;
    ShellCommand m_nShellCommand = FileNew;
    QStringList m_files;          // absolute paths, in command-line order
    QStringList m_unknownOptions; // options the editor does not know

    // "Embedding" and "Automation", with a leading '-' or '/', any case.
    static bool IsAutomationSwitch(const QString& arg);
};

// The text of --help and of --version.
QString CommandLineUsage();
QString CommandLineVersion();

// Answers --help and --version on the terminal before any window system is
// needed. Returns the exit code when the program should stop, else -1.
int HandleTerminalOptions(int argc, char** argv);
