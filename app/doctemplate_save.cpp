// SPDX-License-Identifier: GPL-3.0-or-later
// The document template: asking to save changes, Save and Save As.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "app/doctemplate.h"
#include "export/localpath.h"
#include "model/plexoradoc.h"
#include "services/appmessage.h"
#include "dialogs/filedialogs.h"
#include "dialogs/dialogsize.h"
#include "services/helppage.h"

namespace {

QString FromLocalPath(const std::string& path) { return PathFromLocalString(path); }

} // namespace

bool CDocTemplate::SaveModified(CPlexoraDoc* pDoc)
{
    if (!pDoc || !pDoc->IsModified())
        return true;
    const QString name = FromLocalPath(pDoc->GetTitle());
    switch (AppMessage::AskYesNoCancel(DialogParent(), QStringLiteral("Save changes to %1?").arg(name))) {
    case QMessageBox::Yes: return DoFileSave(pDoc);
    case QMessageBox::No: return true;
    default: return false;
    }
}

bool CDocTemplate::DoFileSave(CPlexoraDoc* pDoc)
{
    const QString path = FromLocalPath(pDoc->GetPathName());
    // A document without a file, or whose file may not be written, goes
    // through Save As.
    const QFileInfo info(path);
    if (path.isEmpty() || (info.exists() && !info.isWritable()))
        return DoSave(pDoc, QString());
    // Another program may have written the file since it was opened or
    // saved here; overwriting that is the user's decision.
    if (pDoc->FileChangedOnDisk() &&
        AppMessage::AskYesNo(DialogParent(), QStringLiteral("The file %1 has been changed by another program. "
                                                            "Overwrite it?")
                                                 .arg(FromLocalPath(pDoc->GetTitle()))) != QMessageBox::Yes)
        return false;
    return DoSave(pDoc, path);
}

bool CDocTemplate::DoSave(CPlexoraDoc* pDoc, const QString& path)
{
    QString target = path;
    if (target.isEmpty()) {
        // The proposal: the document's file, or its title with the knot
        // extension in the folder a file dialog starts in.
        const QString file = FromLocalPath(pDoc->GetPathName());
        QString proposal = FromLocalPath(pDoc->GetTitle());
        if (!file.isEmpty())
            proposal = QFileInfo(file).fileName();
        else if (!proposal.contains(QLatin1Char('.')))
            proposal += GetDocString(filterExt);
        proposal = QDir(StartFolder(file)).absoluteFilePath(proposal);
        QFileDialog dialog(DialogParent(), QString());
        dialog.setObjectName(QStringLiteral("saveKnotDialog"));
        SetHelpPage(&dialog, QStringLiteral("menu-file.html"));
        PrepareFileDialog(dialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(GetDocString(filterName));
        dialog.setDefaultSuffix(DefaultSuffix());
        dialog.setDirectory(QFileInfo(proposal).absolutePath());
        dialog.selectFile(QFileInfo(proposal).fileName());
        const int result = ExecLargeDialog(dialog, QStringLiteral("File"));
        if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        target = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
        RememberFolder(target);
    }

    std::string error;
    if (!pDoc->OnSaveDocument(LocalPathString(target), &error)) {
        Report(FromLocalPath(error));
        return false;
    }
    // Saved, but not atomically or not confirmed on disk: the document is
    // saved (the file holds it), and the user is told what to check.
    if (!error.empty())
        AppMessage::Warn(DialogParent(), FromLocalPath(error));
    emit pathUsed(target);
    return true;
}
