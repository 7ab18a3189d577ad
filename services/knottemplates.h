// SPDX-License-Identifier: GPL-3.0-or-later
// The knot templates that come with the program: .knot files in a folder
// installed beside it (share/plexora/templates), listed with a name, a
// line of description and their band count in the folder's index.json.
#pragma once
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

struct KnotTemplate {
    QString path; // absolute path of the .knot file
    QString name;
    QString description;
    int bands = 0; // the band count the index promises
};

namespace KnotTemplates {

// The index files to look for, most specific first, for a program in
// `programDir`: beside it (an installed tree, and the build tree, which
// copies the templates there), then the desktop's data folders.
QStringList IndexCandidates(const QString& programDir);
// The first candidate that exists, or empty.
QString FindIndex(const QStringList& candidates);
// Reads an index. False, with the reason in *error, when it cannot be
// read, is not a list of templates, or names a file that is not there.
bool ReadIndex(const QString& indexPath, QList<KnotTemplate>* templates, QString* error);
// A picture of the template's knot that fits a box of `size` pixels (a
// null image when the file cannot be read).
QImage Thumbnail(const QString& path, const QSize& size);

} // namespace KnotTemplates
