// SPDX-License-Identifier: GPL-3.0-or-later
// Knot files dropped on the main window from a file manager.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

#include "app/mainframe.h"
#include "app/mainframeowner.h"

QStringList CMainFrame::KnotFilesIn(const QList<QUrl>& urls)
{
    QStringList files;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (QFileInfo(path).suffix().compare(QLatin1String("knot"), Qt::CaseInsensitive) == 0)
            files << path;
    }
    return files;
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls() && !KnotFilesIn(event->mimeData()->urls()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CMainFrame::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls() && !KnotFilesIn(event->mimeData()->urls()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    const QStringList files = KnotFilesIn(event->mimeData()->urls());
    if (files.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Opened after the drop has finished: a message about a file that cannot
    // be read must not hold the file manager's drag open.
    QPointer<CMainFrame> self(this);
    QTimer::singleShot(0, this, [self, files] {
        if (self)
            self->m_pOwner->OpenDroppedFiles(files);
    });
}
