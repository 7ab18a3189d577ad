// SPDX-License-Identifier: GPL-3.0-or-later
// SVG and PDF pictures, checked the way other programs see them: rasterised
// by librsvg (rsvg-convert) and poppler (pdftoppm) and compared with the
// exact BMP picture after mapping each pixel to the nearest colour of the
// knot's palette; pdfinfo and pdfimages read the page.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <set>

#include "tests/common/docinternals.h"
#include "model/plexoradoc.h"
#include "render/knotexport.h"
#include "render/knotpicture.h"
#include "tests/common/testdoc.h"

namespace {

QRgb Rgb(COLORREF c) { return qRgb(RedOf(c), GreenOf(c), BlueOf(c)); }

struct ToolRun {
    int status = -1;
    QByteArray out;
};

ToolRun Tool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted())
        return ToolRun{};
    p.waitForFinished(60000);
    return ToolRun{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput()};
}

bool HaveTool(const char* name) { return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty(); }

// The share of pixels of `other` whose nearest colour of the exact
// picture's palette is the exact picture's pixel.
double PaletteMatch(const QImage& exact, const QImage& other)
{
    if (exact.size() != other.size())
        return 0.0;
    const QImage a = exact.convertToFormat(QImage::Format_RGB32);
    const QImage b = other.convertToFormat(QImage::Format_RGB32);
    std::set<QRgb> palette;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            palette.insert(a.pixel(x, y));
    qint64 same = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb c = b.pixel(x, y);
            QRgb best = 0;
            int bestDistance = 1 << 30;
            for (QRgb p : palette) {
                const int dr = qRed(p) - qRed(c), dg = qGreen(p) - qGreen(c), db = qBlue(p) - qBlue(c);
                const int d = dr * dr + dg * dg + db * db;
                if (d < bestDistance) {
                    bestDistance = d;
                    best = p;
                }
            }
            same += best == a.pixel(x, y);
        }
    }
    return double(same) / (double(a.width()) * a.height());
}

// A knot as a new window shows it, then (optionally) transformed.
struct Knot {
    const char* name;
    std::function<std::unique_ptr<CPlexoraDoc>()> make;
    int mode;
    // The least share of matching pixels of the PDF page. Poppler always
    // anti-aliases; a blend of a one-pixel black border with a band colour
    // lies nearer the frame colour than either, so pictures with many
    // slanted one-pixel borders (dense knots, the polar views) match a
    // little less than the SVG, which asks for crisp edges.
    double pdfMatch;
};

std::unique_ptr<CPlexoraDoc> DefaultKnot() { return MakeTestDoc(); }

std::unique_ptr<CPlexoraDoc> LargeKnot()
{
    auto doc = MakeTestDoc();
    std::string error;
    EXPECT_TRUE(doc->OnOpenDocument(PLEXORA_TEST_DATA "/large-30x29.knot", &error)) << error;
    PlexoraDocInternals::FrameWidth(*doc) = PlexoraDocInternals::FrameHeight(*doc) = 1000;
    return doc;
}

std::unique_ptr<CPlexoraDoc> TwoBands()
{
    auto doc = TwoBandTestDoc();
    PlexoraDocInternals::FrameWidth(*doc) = 400;
    PlexoraDocInternals::FrameHeight(*doc) = 250;
    return doc;
}

const Knot kKnots[] = {
    {"default", DefaultKnot, TM_NONE, 0.97},        {"30x29 at 1000", LargeKnot, TM_NONE, 0.96},
    {"two bands 400x250", TwoBands, TM_NONE, 0.97}, {"elliptic", DefaultKnot, TM_ELLIPTIC, 0.97},
    {"polar-exp", DefaultKnot, TM_POLAR_EXP, 0.96}, {"polar-linear", DefaultKnot, TM_POLAR_LINEAR, 0.95},
};

class VectorPictures : public testing::Test {
protected:
    QTemporaryDir m_dir;
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // Renders the exact picture into `picture` as the view would.
    static void Exact(CKnotPicture& picture, CPlexoraDoc& doc, int mode)
    {
        ASSERT_TRUE(picture.CreateImage(doc.FrameWidth(), doc.FrameHeight()));
        picture.m_transform.SetMode(mode);
        picture.RenderKnot(doc);
    }

    void Save(const QString& name, const QByteArray& bytes)
    {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
};

} // namespace

TEST_F(VectorPictures, SvgDocumentShape)
{
    for (const Knot& k : kKnots) {
        SCOPED_TRACE(k.name);
        auto doc = k.make();
        CKnotPicture picture;
        Exact(picture, *doc, k.mode);
        const QString svg = QString::fromUtf8(RenderKnotSvg(picture, *doc, {}, QStringLiteral("a & b")));
        const QString size = QStringLiteral("width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\"")
                                 .arg(doc->FrameWidth())
                                 .arg(doc->FrameHeight());
        EXPECT_TRUE(svg.contains(QStringLiteral("version=\"1.1\" "))) << svg.left(300).toStdString();
        EXPECT_TRUE(svg.contains(size)) << svg.left(300).toStdString();
        EXPECT_TRUE(svg.contains("<title>a &amp; b</title>"));
        EXPECT_FALSE(svg.contains("<image"));
        EXPECT_FALSE(svg.contains("font-size=\"-1\""));
        EXPECT_TRUE(svg.contains("stroke-linecap=\"round\" stroke-linejoin=\"round\""));

        // Groups in drawing order: the frame, each band, each band's
        // over-crossing pieces.
        QStringList ids;
        const QRegularExpression group(QStringLiteral("<g id=\"([^\"]+)\">"));
        for (auto it = group.globalMatch(svg); it.hasNext();)
            ids << it.next().captured(1);
        int bands = 0;
        while (bands < MAX_BANDS && picture.Geometry().PointCount(bands) != 0)
            ++bands;
        QStringList expected{"frame"};
        for (int i = 0; i < bands; ++i)
            expected << QStringLiteral("band-%1").arg(i);
        for (int i = 0; i < bands; ++i)
            expected << QStringLiteral("band-%1-over").arg(i);
        EXPECT_EQ(ids, expected);
        // A band's group holds its two polylines (edge, colour); each
        // over-crossing piece is a straight two-point line.
        for (int i = 0; i < bands; ++i) {
            const qsizetype start = svg.indexOf(QStringLiteral("<g id=\"band-%1\">").arg(i));
            const qsizetype end = svg.indexOf(QStringLiteral("<g id="), start + 1);
            EXPECT_EQ(svg.mid(start, end - start).count("<polyline"), 2) << i;
        }
        const QRegularExpression piece(
            QStringLiteral("<g id=\"band-0-over\">.*?<polyline fill=\"none\" points=\"(-?[0-9.]+,-?[0-9.]+ ){2}\" />"),
            QRegularExpression::DotMatchesEverythingOption);
        EXPECT_TRUE(piece.match(svg).hasMatch());
        EXPECT_TRUE(svg.contains("shape-rendering=\"crispEdges\""));
        EXPECT_TRUE(svg.contains(QStringLiteral("fill=\"%1\"").arg(QColor(Rgb(doc->FrameColor())).name())));
    }
}

TEST_F(VectorPictures, SvgRasterisedByLibrsvgMatchesTheBitmap)
{
    if (!HaveTool("rsvg-convert"))
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    for (const Knot& k : kKnots) {
        SCOPED_TRACE(k.name);
        auto doc = k.make();
        CKnotPicture picture;
        Exact(picture, *doc, k.mode);
        Save("knot.svg", RenderKnotSvg(picture, *doc, {}));
        const QString w = QString::number(doc->FrameWidth()), h = QString::number(doc->FrameHeight());
        ASSERT_EQ(Tool("rsvg-convert", {"-w", w, "-h", h, Path("knot.svg"), "-o", Path("svg.png")}).status, 0);
        const QImage rasterised(Path("svg.png"));
        ASSERT_EQ(rasterised.size(), picture.Image().size());
        EXPECT_GE(PaletteMatch(picture.Image(), rasterised), 0.97);
        // Smooth: no crisp-edges hint, the same shapes, anti-aliased.
        DrawOptions smooth;
        smooth.smooth = true;
        Save("smooth.svg", RenderKnotSvg(picture, *doc, smooth));
        ASSERT_EQ(Tool("rsvg-convert", {"-w", w, "-h", h, Path("smooth.svg"), "-o", Path("smooth.png")}).status, 0);
        EXPECT_GE(PaletteMatch(picture.Image(), QImage(Path("smooth.png"))), k.pdfMatch - 0.03);
    }
}

TEST_F(VectorPictures, PdfPageIsThePictureInVector)
{
    if (!HaveTool("pdfinfo") || !HaveTool("pdfimages") || !HaveTool("pdftoppm"))
        GTEST_SKIP() << "poppler-utils is not installed";
    for (const Knot& k : kKnots) {
        SCOPED_TRACE(k.name);
        auto doc = k.make();
        CKnotPicture picture;
        Exact(picture, *doc, k.mode);
        // 180 mm wide; the height follows the aspect.
        const double width = 180.0 * 72.0 / 25.4;
        Save("knot.pdf", RenderKnotPdf(picture, *doc, width, {}, QStringLiteral("knot")));
        const ToolRun info = Tool("pdfinfo", {Path("knot.pdf")});
        ASSERT_EQ(info.status, 0);
        const QRegularExpression pageSize(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
        const QRegularExpressionMatch m = pageSize.match(QString::fromUtf8(info.out));
        ASSERT_TRUE(m.hasMatch()) << info.out.toStdString();
        EXPECT_NEAR(m.captured(1).toDouble(), 510.24, 0.005);
        EXPECT_NEAR(m.captured(2).toDouble(), 510.24 * doc->FrameHeight() / doc->FrameWidth(), 0.005);
        EXPECT_TRUE(QString::fromUtf8(info.out).contains(QRegularExpression("Pages:\\s+1\\n")))
            << info.out.toStdString();

        // pdfimages prints its two header lines and one line per image.
        const ToolRun images = Tool("pdfimages", {"-list", Path("knot.pdf")});
        ASSERT_EQ(images.status, 0);
        EXPECT_EQ(images.out.trimmed().count('\n'), 1) << images.out.toStdString();

        const QString w = QString::number(doc->FrameWidth()), h = QString::number(doc->FrameHeight());
        ASSERT_EQ(Tool("pdftoppm",
                       {"-png", "-singlefile", "-scale-to-x", w, "-scale-to-y", h, Path("knot.pdf"), Path("page")})
                      .status,
                  0);
        const QImage page(Path("page.png"));
        ASSERT_EQ(page.size(), picture.Image().size());
        EXPECT_GE(PaletteMatch(picture.Image(), page), k.pdfMatch);
    }
}

TEST_F(VectorPictures, PdfWithoutASizeIs96PixelsToTheInch)
{
    auto doc = TwoBands();
    CKnotPicture picture;
    Exact(picture, *doc, TM_NONE);
    const QByteArray pdf = RenderKnotPdf(picture, *doc, 0.0, {});
    // 400 x 250 pixels are 300 x 187.5 points, written exactly.
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 300.000000 187.500000]")) << pdf.left(2000).toStdString();
}

// Transparent pictures leave the frame out: in SVG no frame group, in PDF no
// frame fill (the page shows white around the bands).
TEST_F(VectorPictures, TransparentVectorPicturesHaveNoFrame)
{
    auto doc = TwoBands();
    CKnotPicture picture;
    Exact(picture, *doc, TM_NONE);
    DrawOptions transparent;
    transparent.transparent = true;
    const QByteArray svg = RenderKnotSvg(picture, *doc, transparent);
    EXPECT_FALSE(svg.contains("id=\"frame\""));
    EXPECT_FALSE(svg.contains("<rect"));
    EXPECT_TRUE(svg.contains("id=\"band-0\""));
    if (!HaveTool("pdftoppm"))
        GTEST_SKIP() << "poppler-utils is not installed";
    Save("t.pdf", RenderKnotPdf(picture, *doc, 0.0, transparent));
    ASSERT_EQ(
        Tool("pdftoppm", {"-png", "-singlefile", "-scale-to-x", "400", "-scale-to-y", "250", Path("t.pdf"), Path("t")})
            .status,
        0);
    const QImage page(Path("t.png"));
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.pixel(0, 0), qRgb(255, 255, 255));
}
