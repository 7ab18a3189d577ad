// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the templates, reading their index and drawing their thumbnails.
#include "services/knottemplates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include "export/localpath.h"
#include "model/plexoradoc.h"
#include "render/knotpicture.h"

namespace {

// Finds the index of the knot templates, reads it into a list and draws a picture of a single
// template. The functions share no state and hand paths to each other: IndexCandidates() lists
// where an index may be, FindIndex() picks one, ReadIndex() turns its entries into absolute paths,
// and Thumbnail() opens such a path.
const char kIndex[] = "index.json";
// An installed tree and the build tree look alike from the program: the
// build copies the templates to share/ beside bin/.
const char kBesideProgram[] = "../share/plexora/templates/";

} // namespace

QStringList KnotTemplates::IndexCandidates(const QString& programDir)
{
    QStringList candidates;
    candidates << QDir::cleanPath(QDir(programDir).absoluteFilePath(QLatin1String(kBesideProgram) + kIndex));
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        candidates << QDir::cleanPath(data + QStringLiteral("/plexora/templates/") + QLatin1String(kIndex));
    // Both sources can name the same file: a program in /usr/bin and the data folder /usr/share
    // both lead to /usr/share/plexora/templates/index.json. cleanPath() has removed the ".." by
    // now, so the texts match; the first one stays and the order is kept.
    candidates.removeDuplicates();
    return candidates;
}

QString KnotTemplates::FindIndex(const QStringList& candidates)
{
    for (const QString& candidate : candidates) {
        const QFileInfo info(candidate);
        // A folder of that name or an unreadable file is passed over, so a later candidate still
        // gets its turn.
        if (info.isFile() && info.isReadable())
            return info.absoluteFilePath();
    }
    return QString();
}

// All or nothing: the list is emptied at the start and again when an entry fails, so false always
// comes with an empty list. *error is written only on failure, and both pointers must be valid. An
// empty array is a valid index without templates.
bool KnotTemplates::ReadIndex(const QString& indexPath, QList<KnotTemplate>* templates, QString* error)
{
    templates->clear();
    QFile file(indexPath);
    // The index is a few kilobytes; anything much larger is not one.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 1024 * 1024) {
        *error = QStringLiteral("The template list %1 cannot be read.").arg(indexPath);
        return false;
    }
    QJsonParseError parse{};
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll(), &parse);
    if (parse.error != QJsonParseError::NoError || !json.isArray()) {
        *error = QStringLiteral("The template list %1 is damaged.").arg(indexPath);
        return false;
    }
    const QDir folder = QFileInfo(indexPath).absoluteDir();
    for (const QJsonValue& value : json.array()) {
        // An array element that is not an object becomes an empty one here, and its missing file
        // name then fails the check below. A missing band count is no error and reads as 0.
        const QJsonObject entry = value.toObject();
        KnotTemplate t;
        const QString fileName = entry.value(QStringLiteral("file")).toString();
        t.name = entry.value(QStringLiteral("name")).toString();
        t.description = entry.value(QStringLiteral("description")).toString();
        t.bands = entry.value(QStringLiteral("bands")).toInt();
        // Only a plain file name in the index's own folder.
        if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || t.name.isEmpty()) {
            *error = QStringLiteral("The template list %1 is damaged.").arg(indexPath);
            templates->clear();
            return false;
        }
        t.path = folder.absoluteFilePath(fileName);
        if (!QFileInfo(t.path).isFile()) {
            *error = QStringLiteral("The template %1 is missing.").arg(t.path);
            templates->clear();
            return false;
        }
        templates->append(t);
    }
    return true;
}

QImage KnotTemplates::Thumbnail(const QString& path, const QSize& size)
{
    CPlexoraDoc doc;
    std::string error;
    if (!doc.OnOpenDocument(LocalPathString(path), &error))
        return QImage();
    // The knot is drawn at the document's own frame size and only then scaled down or up, so the
    // thumbnail shows the proportions of the full picture.
    CKnotPicture picture;
    picture.m_bSmooth = true;
    if (!picture.CreateImage(doc.FrameWidth(), doc.FrameHeight()) || !picture.RenderKnot(doc))
        return QImage();
    // The result may be smaller than the box on one side: a 400 by 200 frame in a 100 by 100 box
    // gives 100 by 50.
    return picture.Image().scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
