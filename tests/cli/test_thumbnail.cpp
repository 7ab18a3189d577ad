// SPDX-License-Identifier: GPL-3.0-or-later
// plexora-cli thumbnail, run as a file manager runs it: the picture fits
// the square, is drawn at its final size, is always PNG, and damaged or
// foreign input is handled without harm.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "tests/common/docinternals.h"
#include "model/plexoradoc.h"

namespace {

int RunCli(const QStringList& args, QByteArray* err = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(PLEXORA_CLI_PATH), args);
    p.waitForFinished(60000);
    if (err)
        *err = p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

class Thumbnail : public testing::Test {
protected:
    QTemporaryDir m_dir;
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QString Fixture(const char* name) const
    {
        return QStringLiteral(PLEXORA_TEST_DATA) + QLatin1Char('/') + QLatin1String(name);
    }
    // A knot whose frame is `w` x `h` pixels.
    QString KnotWithFrame(int w, int h)
    {
        CPlexoraDoc doc;
        PlexoraDocInternals::FrameWidth(doc) = w;
        PlexoraDocInternals::FrameHeight(doc) = h;
        const QString path = Path(QStringLiteral("frame-%1x%2.knot").arg(w).arg(h));
        std::string error;
        EXPECT_TRUE(doc.OnSaveDocument(QFile::encodeName(path).toStdString(), &error)) << error;
        return path;
    }
};

} // namespace

TEST_F(Thumbnail, FitsTheSquareKeepingTheShape)
{
    const struct {
        int frameW, frameH, size, expectW, expectH;
    } cases[] = {
        {332, 332, 128, 128, 128}, {400, 200, 100, 100, 50}, {200, 400, 256, 128, 256},
        {332, 332, 16, 16, 16},    {3000, 30, 100, 100, 1},  {100, 100, 640, 640, 640},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameW << "x" << c.frameH << " at " << c.size);
        const QString out = Path(QStringLiteral("t%1.png").arg(c.size));
        QByteArray err;
        ASSERT_EQ(RunCli({"thumbnail", KnotWithFrame(c.frameW, c.frameH), out, QString::number(c.size)}, &err), 0)
            << err.toStdString();
        const QImage image(out);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(c.expectW, c.expectH));
    }
}

TEST_F(Thumbnail, IsDrawnSmoothAtItsSizeNotScaledDown)
{
    // The same pixels as the knot rendered smooth with that frame size.
    const QString knot = Fixture("default-11x11.knot");
    ASSERT_EQ(RunCli({"thumbnail", knot, Path("thumb.png"), "166"}), 0);
    ASSERT_EQ(RunCli({"render", knot, "-o", Path("render.png"), "--frame", "166x166", "--smooth", "--start", "1,1"}),
              0);
    const QImage thumb = QImage(Path("thumb.png")).convertToFormat(QImage::Format_RGB32);
    const QImage render = QImage(Path("render.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(thumb.isNull());
    EXPECT_EQ(thumb, render);
}

TEST_F(Thumbnail, WritesPngWhateverTheName)
{
    // File managers pick the output name; it need not end in .png.
    const QString out = Path("gnome-thumbnail-XXXX");
    ASSERT_EQ(RunCli({"thumbnail", Fixture("small-3x3.knot"), out, "64"}), 0);
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
}

TEST_F(Thumbnail, DamagedKnotGivesWhatOpened)
{
    const QString out = Path("damaged.png");
    ASSERT_EQ(RunCli({"thumbnail", Fixture("truncated-500.knot"), out, "128"}), 0);
    EXPECT_FALSE(QImage(out).isNull());
}

TEST_F(Thumbnail, BadInputGivesStatusOneAndNoPicture)
{
    QFile empty(Path("empty.knot"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    QFile text(Path("notes.knot"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("HVC are the letters of a knot, but this is a text file.\n");
    text.close();
    QImage(8, 8, QImage::Format_RGB32).save(Path("picture.png"));

    const QString knot = Fixture("small-3x3.knot");
    const struct {
        const char* name;
        QStringList args;
    } cases[] = {
        {"a picture", {Path("picture.png"), "128"}},
        {"a text file", {Path("notes.knot"), "128"}},
        {"an empty file", {Path("empty.knot"), "128"}},
        {"a missing file", {Path("missing.knot"), "128"}},
        {"a folder", {m_dir.path(), "128"}},
        {"size 0", {knot, "0"}},
        {"size too large", {knot, "5001"}},
        {"size not a number", {knot, "12x"}},
        {"no size", {knot}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = Path("out.png");
        QStringList args{"thumbnail"};
        args << c.args.mid(0, 1) << out << c.args.mid(1);
        QByteArray err;
        EXPECT_EQ(RunCli(args, &err), 1);
        EXPECT_FALSE(err.isEmpty());
        EXPECT_FALSE(QFile::exists(out));
    }
}

// Tumbler hands over an existing (empty) file and reads that same file
// afterwards: it is written in place, keeping its inode, and holds the
// complete picture. A new name is written by the safe write, with nothing
// left beside it.
TEST_F(Thumbnail, ExistingOutputIsWrittenInPlace)
{
    const QString out = Path("tumbler-XXXXXX.png");
    QFile handed(out);
    ASSERT_TRUE(handed.open(QIODevice::WriteOnly));
    handed.close();
    struct stat before {};
    ASSERT_EQ(stat(QFile::encodeName(out).constData(), &before), 0);
    QByteArray err;
    ASSERT_EQ(RunCli({"thumbnail", Fixture("default-11x11.knot"), out, "128"}, &err), 0) << err.toStdString();
    struct stat after {};
    ASSERT_EQ(stat(QFile::encodeName(out).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(QImage(out).size(), QSize(128, 128));

    ASSERT_EQ(RunCli({"thumbnail", Fixture("default-11x11.knot"), Path("fresh.png"), "128"}), 0);
    QFile written(out), fresh(Path("fresh.png"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly) && fresh.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), fresh.readAll());
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// Whatever the file asks for, the drawing is bounded: the band thickness at
// the editor's largest, and at most 1024 pixels drawn, enlarged beyond. The
// bands are traced from vertex (1, 1), so a file always gives the same
// thumbnail.
TEST_F(Thumbnail, HeavyFilesAreDrawnWithinBounds)
{
    CPlexoraDoc doc;
    std::string error;
    ASSERT_TRUE(doc.OnOpenDocument(QFile::encodeName(Fixture("large-30x29.knot")).toStdString(), &error));
    PlexoraDocInternals::FrameWidth(doc) = PlexoraDocInternals::FrameHeight(doc) = 5000;
    PlexoraDocInternals::Thickness(doc) = 100.0;
    const QString heavy = Path("heavy.knot");
    ASSERT_TRUE(doc.OnSaveDocument(QFile::encodeName(heavy).toStdString(), &error)) << error;

    const struct {
        int size, drawn;
    } cases[] = {{256, 256}, {1500, 1024}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const QString thumb = Path(QStringLiteral("t%1.png").arg(c.size));
        const QString render = Path(QStringLiteral("r%1.png").arg(c.size));
        QByteArray err;
        ASSERT_EQ(RunCli({"thumbnail", heavy, thumb, QString::number(c.size)}, &err), 0) << err.toStdString();
        ASSERT_EQ(RunCli({"render", heavy, "-o", render, "--frame", QStringLiteral("%1x%1").arg(c.drawn), "--thickness",
                          "1.6", "--smooth", "--start", "1,1"}),
                  0);
        QImage expected = QImage(render).convertToFormat(QImage::Format_RGB32);
        if (c.drawn != c.size)
            expected = expected.scaled(c.size, c.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_TRUE(QImage(thumb).convertToFormat(QImage::Format_RGB32) == expected);
    }
}
