// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's entry point.
#include <QApplication>

#include "app/commandline.h"
#include "app/plexoraapp.h"
#include "export/localpath.h"
#include "plexora_version.h"

int main(int argc, char** argv)
{
    // --help and --version answer on the terminal, with no display needed.
    const int terminalExit = HandleTerminalOptions(argc, argv);
    if (terminalExit >= 0)
        return terminalExit;

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Plexora"));
    QApplication::setOrganizationName(QStringLiteral("Plexora"));
    QApplication::setApplicationVersion(QStringLiteral(PLEXORA_VERSION_STRING));

    // File names are bytes: the arguments Qt leaves (its own options are
    // removed from argv) are taken as given, so a name that is not UTF-8
    // still opens.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << PathFromLocalBytes(QByteArray(argv[i]));
    CPlexoraApp app;
    if (!app.InitInstance(args))
        return 1;
    return QApplication::exec();
}
