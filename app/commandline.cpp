// SPDX-License-Identifier: GPL-3.0-or-later
// Command-line parsing of the editor.
#include "app/commandline.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "plexora_version.h"

bool CCommandLineInfo::IsAutomationSwitch(const QString& arg)
{
    if (arg.size() < 2 || (arg[0] != QLatin1Char('-') && arg[0] != QLatin1Char('/')))
        return false;
    const QString name = arg.mid(1);
    return name.compare(QLatin1String("Embedding"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("Automation"), Qt::CaseInsensitive) == 0;
}

void CCommandLineInfo::ParseCommandLine(const QStringList& args)
{
    bool bOptionsEnded = false;
    for (const QString& arg : args) {
        if (!bOptionsEnded) {
            // Checked before anything else: on this system "/Embedding" could
            // also be read as a path, but no knot lives at the root under
            // that name, and the switch is what a launcher means.
            if (IsAutomationSwitch(arg)) {
                m_bShowSplash = false;
                continue;
            }
            if (arg == QLatin1String("--")) {
                bOptionsEnded = true;
                continue;
            }
            if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
                m_bHelp = true;
                continue;
            }
            if (arg == QLatin1String("--version")) {
                m_bVersion = true;
                continue;
            }
            // A lone "-" is not an option, and paths start with '/' here, so
            // only '-' introduces one.
            if (arg.size() > 1 && arg[0] == QLatin1Char('-')) {
                m_unknownOptions << arg;
                continue;
            }
        }
        if (arg.isEmpty())
            continue;
        m_files << QFileInfo(arg).absoluteFilePath();
    }
    m_nShellCommand = m_files.isEmpty() ? FileNew : FileOpen;
}

QString CommandLineUsage()
{
    return QStringLiteral(
        "Usage: plexora [options] [file.knot ...]\n"
        "Plexora, an editor for interlaced knotwork.\n"
        "\n"
        "Opens each named knot file in a window of its own; with no file names a\n"
        "new random knot opens.\n"
        "\n"
        "Options:\n"
        "  -h, --help              show this help and exit\n"
        "      --version           show the version and exit\n"
        "  -Embedding, -Automation start without the start-up picture\n"
        "                          (also written /Embedding, /Automation)\n"
        "  --                      treat every further argument as a file name\n");
}

QString CommandLineVersion() { return QStringLiteral("plexora " PLEXORA_VERSION_STRING "\n"); }

int HandleTerminalOptions(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // Only the two terminal answers count here; everything else waits for
    // the application object, which removes Qt's own options first.
    bool bHelp = false, bVersion = false;
    for (const QString& arg : args) {
        if (arg == QLatin1String("--"))
            break;
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help"))
            bHelp = true;
        else if (arg == QLatin1String("--version"))
            bVersion = true;
    }
    if (bHelp) {
        std::fputs(CommandLineUsage().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (bVersion) {
        std::fputs(CommandLineVersion().toLocal8Bit().constData(), stdout);
        return 0;
    }
    return -1;
}
