// SPDX-License-Identifier: GPL-3.0-or-later
// The recent-file list and its place in the settings file.
#include "app/recentfiles.h"

#include <QFileInfo>

#include "services/appsettings.h"

namespace {

// Keys File1, File2 and so on in this group follow the list's order, newest first.
const QString kSection = QStringLiteral("Recent File List");

// Two spellings of one file are one entry.
QString Normalised(const QString& path)
{
    const QFileInfo info(path);
    // Resolves symbolic links and dots, but is empty for a file that does not exist, hence the
    // fallback to the absolute path.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

CRecentFileList::CRecentFileList(int nSize) : m_nSize(nSize) {}

void CRecentFileList::ReadList()
{
    QSettings settings = OpenAppSettings();
    settings.beginGroup(kSection);
    m_files.clear();
    for (int i = 1; i <= m_nSize; ++i) {
        const QString path = settings.value(QStringLiteral("File%1").arg(i)).toString();
        // Gaps in the numbering are skipped; duplicates are matched here by exact text only.
        if (!path.isEmpty() && !m_files.contains(path))
            m_files << path;
    }
}

void CRecentFileList::WriteList() const
{
    QSettings settings = OpenAppSettings();
    // Clears the old keys first: after shrinking from five entries to four, File5 would otherwise
    // come back at the next read.
    settings.remove(kSection);
    settings.beginGroup(kSection);
    for (int i = 0; i < m_files.size(); ++i)
        settings.setValue(QStringLiteral("File%1").arg(i + 1), m_files[i]);
    settings.endGroup();
    settings.sync();
}

void CRecentFileList::Add(const QString& path)
{
    if (path.isEmpty())
        return;
    const QString entry = Normalised(path);
    // Stored entries are normalised again, as those read from the settings may be spelled
    // differently.
    for (int i = 0; i < m_files.size(); ++i)
        if (Normalised(m_files[i]) == entry) {
            m_files.removeAt(i);
            break;
        }
    m_files.prepend(entry);
    while (m_files.size() > m_nSize)
        m_files.removeLast();
}

void CRecentFileList::Remove(int index)
{
    // An index of -1, as indexOf gives for a missing path, is ignored.
    if (index >= 0 && index < m_files.size())
        m_files.removeAt(index);
}

QString CRecentFileList::MenuText(int index) const
{
    // An ampersand in a path must not turn into a mnemonic.
    QString path = m_files.value(index);
    path.replace(QLatin1Char('&'), QLatin1String("&&"));
    // The path goes in last, so a "%1" inside it stays literal.
    return QStringLiteral("&%1 %2").arg(index + 1).arg(path);
}
