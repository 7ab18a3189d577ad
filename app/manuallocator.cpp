// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the user manual and its pages.
#include "app/manuallocator.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const char kIndex[] = "index.html";
// Both an installed tree (bin/ beside share/) and the build tree (whose
// build copies the manual to share/ beside bin/) look alike from the program.
const char kBesideProgram[] = "../share/doc/plexora/manual/index.html";

} // namespace

QStringList ManualIndexCandidates(const QString& programDir)
{
    QStringList candidates;
    candidates << QDir::cleanPath(QDir(programDir).absoluteFilePath(QLatin1String(kBesideProgram)));
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        candidates << QDir::cleanPath(data + QStringLiteral("/doc/plexora/manual/") + QLatin1String(kIndex));
    candidates.removeDuplicates();
    return candidates;
}

QString FindManualIndex(const QStringList& candidates)
{
    for (const QString& candidate : candidates) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isReadable())
            return info.absoluteFilePath();
    }
    return QString();
}

QString ManualPageForContext(quint32 context)
{
    switch (context) {
    case HELP_CONTEXT_KNOT_WINDOW: return QStringLiteral("editing.html");
    case HELP_CONTEXT_MAIN_FRAME: return QStringLiteral("window.html");
    default: return QLatin1String(kIndex);
    }
}

QUrl ManualPageUrl(const QString& index, const QString& page)
{
    return QUrl::fromLocalFile(QFileInfo(index).absolutePath() + QLatin1Char('/') + page);
}
