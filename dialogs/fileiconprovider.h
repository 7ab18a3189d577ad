// SPDX-License-Identifier: GPL-3.0-or-later
// CFileIconProvider: icons and type names for the file dialogs, decided by a
// file's name and type (from stat) alone. Qt's own provider asks the MIME
// database, which reads a file whose name says nothing: on a FIFO or on
// /proc/kmsg that read never returns and the editor freezes.
#pragma once
#include <QAbstractFileIconProvider>

class CFileIconProvider : public QAbstractFileIconProvider {
public:
    using QAbstractFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

    // The one provider every file dialog of the application uses.
    static CFileIconProvider* Instance();
};
