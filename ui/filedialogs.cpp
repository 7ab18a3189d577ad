// SPDX-License-Identifier: GPL-3.0-or-later
// File dialogs.
#include "ui/filedialogs.h"

#include "ui/fileiconprovider.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include "ui/appsettings.h"
#include "ui/dialogsize.h"
#include "ui/helppage.h"

// Sets up file dialogs and chooses the folder they open in. AskExportPath shows the full sequence:
// prepare the dialog, set its filter and start folder, run it, then pass the accepted path to
// RememberFolder. StartFolder later falls back on that stored folder when a document has no
// existing folder of its own.
QFileDialog::Options FileDialogOptions()
{
    QFileDialog::Options options;
    if (qEnvironmentVariableIsSet("PLEXORA_NO_NATIVE_DIALOGS"))
        options |= QFileDialog::DontUseNativeDialog;
    return options;
}

void PrepareFileDialog(QFileDialog& dialog)
{
    // Options go in before other properties, because they decide whether Qt uses a native dialog.
    dialog.setOptions(FileDialogOptions());
    dialog.setIconProvider(CFileIconProvider::Instance());
}

QString DesktopFilter(const QString& pipeFilter)
{
    // Pairs of display name and pattern, separated by '|', ended by "||".
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList filters;
    // "Name (*.ext)|*.ext||" splits into four parts: i = 0 keeps the name, and i = 2 meets an
    // empty part and skips it. The separate pattern is dropped, as Qt reads the one in
    // parentheses.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        if (!parts[i].isEmpty())
            filters << parts[i];
    return filters.join(QStringLiteral(";;"));
}

namespace {

const QString kLastFolderKey = QStringLiteral("File Dialogs/Last Folder");

bool IsFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

} // namespace

QString StartFolder(const QString& documentPath)
{
    if (!documentPath.isEmpty()) {
        // Only the folder has to exist, not the document file.
        const QString folder = QFileInfo(documentPath).absolutePath();
        if (IsFolder(folder))
            return folder;
    }
    const QString last = OpenAppSettings().value(kLastFolderKey).toString();
    // A relative path would resolve against the working folder, so it is refused.
    if (QDir::isAbsolutePath(last) && IsFolder(last))
        return QDir::cleanPath(last);
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (IsFolder(pictures))
        return pictures;
    return QDir::homePath();
}

void RememberFolder(const QString& chosenFile)
{
    if (chosenFile.isEmpty())
        return;
    QSettings settings = OpenAppSettings();
    settings.setValue(kLastFolderKey, QFileInfo(chosenFile).absolutePath());
}

QString AskExportPath(QWidget* parent, const QString& pipeFilter, const QString& initialName,
                      const QString& defaultSuffix, const QString& documentPath)
{
    QFileDialog dialog(parent);
    PrepareFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(DesktopFilter(pipeFilter));
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.setDirectory(StartFolder(documentPath));
    dialog.selectFile(initialName);
    dialog.setObjectName(QStringLiteral("exportDialog"));
    SetHelpPage(&dialog, QStringLiteral("export.html"));
    const int result = ExecLargeDialog(dialog, QStringLiteral("File"));
    // Leaving here on Cancel keeps the remembered folder unchanged.
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString path = QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
    RememberFolder(path);
    return path;
}
