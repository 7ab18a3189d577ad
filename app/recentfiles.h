// SPDX-License-Identifier: GPL-3.0-or-later
// CRecentFileList: the most recently opened or saved knot files, newest
// first, kept in the application's INI settings file.
#pragma once
#include <QString>
#include <QStringList>

class CRecentFileList {
public:
    explicit CRecentFileList(int nSize);

    // Reads and writes the "Recent File List" section of the settings.
    void ReadList();
    void WriteList() const;

    // Puts a path first; an entry already in the list moves up, and the
    // oldest entry falls off when the list is full.
    void Add(const QString& path);
    void Remove(int index);

    int GetSize() const { return m_nSize; }
    int Count() const { return int(m_files.size()); }
    bool IsEmpty() const { return m_files.isEmpty(); }
    const QString& operator[](int index) const { return m_files[index]; }
    const QStringList& Files() const { return m_files; }

    // The menu item text of an entry: "&1 /path/name.knot".
    QString MenuText(int index) const;

private:
    int m_nSize;
    QStringList m_files;
};
