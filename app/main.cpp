// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's entry point.
#include <QApplication>
#include <malloc.h>

#include "app/commandline.h"
#include "app/plexoraapp.h"
#include "export/localpath.h"
#include "plexora_version.h"

int main(int argc, char** argv)
{
    // Pictures, their enlarged copies and the encoders' buffers are blocks
    // of megabytes that come and go with every edit, zoom and export. glibc
    // raises its mmap threshold to the size of each such block freed, so
    // the next ones are carved from the heap, whose free space it then keeps
    // (up to twice the threshold, 64 MB) instead of giving it back: over a
    // long session the editor grew by tens of megabytes with no more knots
    // open. A fixed threshold gives every block of 1 MB or more a mapping of
    // its own, returned to the system as soon as it is freed.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);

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
