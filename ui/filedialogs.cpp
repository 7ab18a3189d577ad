// File dialogs.
#include "ui/filedialogs.h"

#include "ui/fileiconprovider.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "ui/dialogsize.h"
#include "ui/helppage.h"

QFileDialog::Options FileDialogOptions()
{
    QFileDialog::Options options;
    if (qEnvironmentVariableIsSet("PLEXORA_NO_NATIVE_DIALOGS"))
        options |= QFileDialog::DontUseNativeDialog;
    return options;
}

void PrepareFileDialog(QFileDialog& dialog)
{
    dialog.setOptions(FileDialogOptions());
    dialog.setIconProvider(CFileIconProvider::Instance());
}

QString DesktopFilter(const QString& pipeFilter)
{
    // Pairs of display name and pattern, separated by '|', ended by "||".
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        if (!parts[i].isEmpty())
            filters << parts[i];
    return filters.join(QStringLiteral(";;"));
}

QString AskExportPath(QWidget* parent, const QString& pipeFilter, const QString& initialName,
                      const QString& defaultSuffix)
{
    QFileDialog dialog(parent);
    PrepareFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(DesktopFilter(pipeFilter));
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.selectFile(initialName);
    dialog.setObjectName(QStringLiteral("exportDialog"));
    SetHelpPage(&dialog, QStringLiteral("export.html"));
    const int result = ExecLargeDialog(dialog, QStringLiteral("File"));
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
}
