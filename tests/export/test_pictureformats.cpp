// SPDX-License-Identifier: GPL-3.0-or-later
// The picture format table: every row names its file and writes it, and the
// raster rows write the picture at the frame size.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>

#include "export/pictureformats.h"
#include "model/plexoradoc.h"
#include "render/knotpicture.h"
#include "tests/common/picturefilecases.h"
#include "tests/common/testdoc.h"

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(PictureFormats, EveryRowIsFoundByItsSuffixesAndWritesItsFormat)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto doc = TwoBandTestDoc();
    CKnotPicture picture;
    ASSERT_TRUE(picture.CreateImage(doc->FrameWidth(), doc->FrameHeight()));
    ASSERT_TRUE(picture.RenderKnot(*doc));
    QSet<QString> suffixes;
    int rows = 0;
    for (const PictureFormatEntry& entry : PictureFormats()) {
        SCOPED_TRACE(entry.name);
        ++rows;
        // Exactly one producer, and a filter offering the suffix.
        EXPECT_NE(entry.encode == nullptr, entry.draw == nullptr);
        EXPECT_EQ(entry.draw != nullptr, (entry.flags & kFormatVector) != 0);
        EXPECT_TRUE(QString::fromLatin1(entry.filter).contains(QStringLiteral("*.") + QLatin1String(entry.suffix)));
        EXPECT_EQ(&FindPictureFormat(entry.format), &entry);
        for (const char* suffix : {entry.suffix, entry.otherSuffix}) {
            if (!suffix)
                continue;
            EXPECT_FALSE(suffixes.contains(QLatin1String(suffix))) << suffix;
            suffixes.insert(QLatin1String(suffix));
            EXPECT_EQ(PictureFormatOfSuffix(QString::fromLatin1(suffix).toUpper()), &entry);
        }
        const QString path = dir.filePath(QStringLiteral("knot.") + QLatin1String(entry.suffix));
        QString error;
        bool drawn = false;
        ASSERT_TRUE(
            WritePicture(entry, PictureSource{picture, *doc, DrawOptions{}, QString()}, path, &error, nullptr, &drawn))
            << error.toStdString();
        EXPECT_TRUE(drawn);
        for (const PictureFileCase& c : PictureFileCases()) {
            if (c.format == entry.format) {
                EXPECT_TRUE(ReadAll(path).startsWith(c.magic));
                EXPECT_STREQ(entry.suffix, c.suffix);
            }
        }
    }
    EXPECT_EQ(rows, int(PictureFileCases().size()));
    EXPECT_EQ(PictureFormatOfSuffix(QStringLiteral("gif")), nullptr);
}

// A picture still at an old size (its new one could not be had) is written
// at the document's frame size, as the window shows it.
TEST(PictureFormats, RasterIsTheFrameSize)
{
    auto doc = TwoBandTestDoc();
    CKnotPicture picture;
    ASSERT_TRUE(picture.CreateImage(doc->FrameWidth() + 40, doc->FrameHeight() - 20));
    picture.RenderKnot(*doc);
    for (PictureFormat format : {PictureFormat::Bitmap, PictureFormat::Png}) {
        const QImage raster =
            PictureRaster(FindPictureFormat(format), PictureSource{picture, *doc, DrawOptions{}, QString()});
        EXPECT_EQ(raster.size(), QSize(doc->FrameWidth(), doc->FrameHeight()));
        EXPECT_EQ(raster.pixel(5, 5), picture.Image().pixel(5, 5));
    }
}
