// The editor's entry point.
#include <QApplication>

#include "app/commandline.h"
#include "app/plexoraapp.h"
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

    CPlexoraApp app;
    if (!app.InitInstance(QApplication::arguments().mid(1)))
        return 1;
    return QApplication::exec();
}
