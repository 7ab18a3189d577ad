// SPDX-License-Identifier: GPL-3.0-or-later
// File dialog icons without reading any file.
#include "dialogs/fileiconprovider.h"

#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>

#include <sys/stat.h>

#include "export/localpath.h"

namespace {

// The kind of a file as stat sees it, without following it further.
mode_t FileType(const QFileInfo& info)
{
    struct stat st {};
    if (stat(LocalPathBytes(info.absoluteFilePath()).constData(), &st) != 0)
        return 0;
    return st.st_mode & S_IFMT;
}

} // namespace

QIcon CFileIconProvider::icon(const QFileInfo& info) const
{
    switch (FileType(info)) {
    case S_IFDIR: return icon(info.isRoot() ? Drive : Folder);
    case S_IFREG: break;
    default: return icon(File); // FIFOs, sockets, devices, what is gone
    }
    // A regular file: the icon its name's MIME type has, never its contents.
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    const QIcon themed = QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName()));
    return themed.isNull() ? icon(File) : themed;
}

QString CFileIconProvider::type(const QFileInfo& info) const
{
    switch (FileType(info)) {
    case S_IFDIR: return QStringLiteral("Folder");
    case S_IFIFO: return QStringLiteral("FIFO");
    case S_IFSOCK: return QStringLiteral("Socket");
    case S_IFCHR: return QStringLiteral("Character device");
    case S_IFBLK: return QStringLiteral("Block device");
    case S_IFREG: break;
    default: return QStringLiteral("File");
    }
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    return mime.isDefault() ? QStringLiteral("File") : mime.comment();
}

CFileIconProvider* CFileIconProvider::Instance()
{
    static CFileIconProvider provider;
    return &provider;
}
