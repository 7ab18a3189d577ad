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
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>
#include <limits>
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

// The share of pixels of `other` that equal the exact picture's pixel at
// the same place or at one of its eight neighbours: a drawing of the same
// shapes whose edges fall at most one pixel otherwise.
double NeighbourMatch(const QImage& exact, const QImage& other)
{
    if (exact.size() != other.size() || exact.isNull())
        return 0.0;
    const QImage a = exact.convertToFormat(QImage::Format_RGB32);
    const QImage b = other.convertToFormat(QImage::Format_RGB32);
    const int w = a.width(), h = a.height();
    qint64 same = 0;
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            bool found = false;
            for (int yy = std::max(0, y - 1); yy <= std::min(h - 1, y + 1) && !found; ++yy) {
                const QRgb* near = reinterpret_cast<const QRgb*>(a.constScanLine(yy));
                for (int xx = std::max(0, x - 1); xx <= std::min(w - 1, x + 1) && !found; ++xx)
                    found = near[xx] == row[x];
            }
            same += found;
        }
    }
    return double(same) / (double(w) * h);
}

// An element of a parsed XML document: attributes by qualified name, the
// text it holds directly, its child elements.
struct Element {
    QString name;
    QMap<QString, QString> attributes;
    QString text;
    std::vector<Element> children;

    QString Attr(const QString& key) const { return attributes.value(key); }
    const Element* Child(const QString& childName) const
    {
        for (const Element& c : children)
            if (c.name == childName)
                return &c;
        return nullptr;
    }
    const Element* Find(const QString& id) const
    {
        for (const Element& c : children)
            if (c.Attr("id") == id)
                return &c;
        return nullptr;
    }
    // Elements of that name at any depth.
    int Count(const QString& childName) const
    {
        int n = 0;
        for (const Element& c : children)
            n += (c.name == childName) + c.Count(childName);
        return n;
    }
};

Element ReadElement(QXmlStreamReader& reader)
{
    Element e;
    e.name = reader.name().toString();
    for (const QXmlStreamAttribute& a : reader.attributes())
        e.attributes.insert(a.qualifiedName().toString(), a.value().toString());
    while (reader.readNext() != QXmlStreamReader::EndElement && !reader.atEnd()) {
        if (reader.isStartElement())
            e.children.push_back(ReadElement(reader));
        else if (reader.isCharacters())
            e.text += reader.text();
    }
    return e;
}

// The document element; a parse error fails the test.
Element ParseXml(const QByteArray& bytes)
{
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd() && !reader.isStartElement())
        reader.readNext();
    Element root = ReadElement(reader);
    while (!reader.atEnd())
        reader.readNext();
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString() << " at line " << reader.lineNumber();
    return root;
}

// A knot as a new window shows it, then (optionally) transformed.
struct Knot {
    const char* name;
    std::function<std::unique_ptr<CPlexoraDoc>()> make;
    int mode;
    // The least shares of pixels that are exactly the bitmap's (after
    // mapping to the nearest colour of its palette). The vector pictures
    // draw the exact positions, the bitmap whole pixels: a slanted edge of
    // the one falls up to a pixel beside the other's, and, through a
    // mapping, the bitmap's straight runs between the mapped records lie
    // inside the curves the vector picture follows. So these shares say
    // only that it is the same drawing; the share within a pixel
    // (CrispRasterisationsAreTheBitmapWithinAPixel) says how well it
    // agrees. Poppler always anti-aliases; a blend of a one-pixel black
    // border with a band colour lies nearer the frame colour than either,
    // so the PDF page matches a little less than the crisp SVG.
    double pdfMatch;
    double svgMatch;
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
    {"default", DefaultKnot, TM_NONE, 0.90, 0.93},        {"30x29 at 1000", LargeKnot, TM_NONE, 0.89, 0.94},
    {"two bands 400x250", TwoBands, TM_NONE, 0.98, 0.98}, {"elliptic", DefaultKnot, TM_ELLIPTIC, 0.93, 0.94},
    {"polar-exp", DefaultKnot, TM_POLAR_EXP, 0.85, 0.86}, {"polar-linear", DefaultKnot, TM_POLAR_LINEAR, 0.82, 0.84},
};

class VectorPictures : public testing::Test {
protected:
    QTemporaryDir m_dir;
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // Renders the exact picture into `picture` as the view would.
    static void Exact(CKnotPicture& picture, CPlexoraDoc& doc, int mode, BandStyle style = BandStyle::Classic)
    {
        ASSERT_TRUE(picture.CreateImage(doc.FrameWidth(), doc.FrameHeight()));
        picture.m_transform.SetMode(mode);
        picture.m_style = style;
        picture.RenderKnot(doc);
    }

    void Save(const QString& name, const QByteArray& bytes)
    {
        QFile f(Path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    // The SVG drawn by librsvg at its size in pixels (the viewBox's).
    QImage Rasterise(const QByteArray& svg, const QString& name)
    {
        Save(name + ".svg", svg);
        const ToolRun run = Tool("rsvg-convert", {Path(name + ".svg"), "-o", Path(name + ".png")});
        EXPECT_EQ(run.status, 0);
        return QImage(Path(name + ".png")).convertToFormat(QImage::Format_RGB32);
    }
};

} // namespace

// The SVG as an XML parser reads it: the frame, one Inkscape layer per band
// (its strands and its over-crossing pieces) and a last layer showing the
// pieces again above every band; colours only in the style sheet.
TEST_F(VectorPictures, SvgHasOneLayerPerBandAndItsColoursInTheStyleSheet)
{
    for (const Knot& k : kKnots) {
        SCOPED_TRACE(k.name);
        auto doc = k.make();
        CKnotPicture picture;
        Exact(picture, *doc, k.mode);
        const QByteArray bytes = RenderKnotSvg(picture, *doc, {}, QStringLiteral("a & b"));
        const Element svg = ParseXml(bytes);
        ASSERT_EQ(svg.name, "svg") << bytes.left(300).toStdString();
        EXPECT_EQ(svg.Attr("version"), "1.1");
        EXPECT_EQ(svg.Attr("width"), QString::number(doc->FrameWidth()));
        EXPECT_EQ(svg.Attr("height"), QString::number(doc->FrameHeight()));
        EXPECT_EQ(svg.Attr("viewBox"), QStringLiteral("0 0 %1 %2").arg(doc->FrameWidth()).arg(doc->FrameHeight()));
        // Smooth unless asked for crisp edges.
        EXPECT_FALSE(bytes.contains("shape-rendering"));
        EXPECT_FALSE(bytes.contains("<image"));
        EXPECT_FALSE(bytes.contains("font-size"));
        ASSERT_NE(svg.Child("title"), nullptr);
        EXPECT_EQ(svg.Child("title")->text, "a & b");

        int bands = 0;
        while (bands < MAX_BANDS && picture.Geometry().PointCount(bands) != 0)
            ++bands;
        const auto colour = [](COLORREF c) { return QColor(Rgb(c)).name(); };
        QStringList rules{QStringLiteral(".frame { fill: %1 }").arg(colour(doc->FrameColor())),
                          QStringLiteral(".edge { stroke: %1 }").arg(colour(doc->EdgeColor()))};
        QStringList ids{"frame"}, uses;
        for (int i = 0; i < bands; ++i) {
            rules << QStringLiteral(".band-%1 { stroke: %2 }").arg(i).arg(colour(doc->BandColor(i)));
            ids << QStringLiteral("band-%1").arg(i);
            uses << QStringLiteral("#band-%1-over").arg(i);
        }
        ids << "over-crossings";
        ASSERT_NE(svg.Child("style"), nullptr);
        EXPECT_EQ(svg.Child("style")->text.trimmed().split('\n'), rules);

        QStringList topIds;
        for (const Element& g : svg.children)
            if (g.name == "g")
                topIds << g.Attr("id");
        ASSERT_EQ(topIds, ids);
        for (const Element& layer : svg.children) {
            if (layer.name != "g")
                continue;
            const QString id = layer.Attr("id");
            SCOPED_TRACE(id.toStdString());
            EXPECT_EQ(layer.Attr("inkscape:groupmode"), "layer");
            ASSERT_NE(layer.Child("title"), nullptr);
            EXPECT_EQ(layer.Child("title")->text, layer.Attr("inkscape:label"));
            if (id == "frame") {
                EXPECT_EQ(layer.Attr("inkscape:label"), "Frame (" + colour(doc->FrameColor()) + ")");
                EXPECT_EQ(layer.Count("rect"), 1);
            } else if (id == "over-crossings") {
                EXPECT_EQ(layer.Attr("sodipodi:insensitive"), "true");
                QStringList hrefs;
                for (const Element& use : layer.children)
                    if (use.name == "use")
                        hrefs << use.Attr("xlink:href");
                EXPECT_EQ(hrefs, uses);
            } else {
                const int i = id.mid(5).toInt();
                EXPECT_EQ(layer.Attr("inkscape:label"),
                          QStringLiteral("Band %1 (%2)").arg(i + 1).arg(colour(doc->BandColor(i))));
                const Element* strands = layer.Find(id + "-strands");
                const Element* over = layer.Find(id + "-over");
                ASSERT_TRUE(strands && over);
                // Edge then colour: one shape each along the whole band, a
                // polyline through the records and the over-crossing pieces
                // as straight two-point lines; through a mapping, which
                // bends the runs, one path each of lines and curves, the
                // pieces of each pen together.
                const QStringList classes{"edge", id};
                for (const Element* part : {strands, over}) {
                    QStringList seen;
                    for (const Element& g : part->children)
                        seen << g.Attr("class");
                    EXPECT_EQ(seen, classes);
                }
                if (k.mode == TM_NONE) {
                    EXPECT_EQ(strands->Count("polyline"), 2);
                    EXPECT_GT(over->Count("polyline"), 0);
                    for (const Element& g : over->children)
                        for (const Element& piece : g.children)
                            EXPECT_EQ(piece.Attr("points").split(' ').size(), 2);
                } else {
                    EXPECT_EQ(strands->Count("path"), 2);
                    EXPECT_EQ(over->Count("path"), 2);
                    EXPECT_EQ(strands->Count("polyline") + over->Count("polyline"), 0);
                    EXPECT_TRUE(bytes.contains(" C"));
                }
            }
        }
        // Only the style sheet gives colours: no element names one. The
        // coordinates have at most two decimals.
        static const QRegularExpression longNumber(QStringLiteral("[0-9]*\\.[0-9]{3}"));
        std::function<void(const Element&)> noColour = [&](const Element& e) {
            EXPECT_FALSE(e.Attr("stroke").startsWith('#')) << e.name.toStdString();
            EXPECT_FALSE(e.Attr("fill").startsWith('#')) << e.name.toStdString();
            EXPECT_FALSE(e.Attr("points").contains(longNumber)) << e.Attr("points").left(200).toStdString();
            EXPECT_FALSE(e.Attr("d").contains(longNumber)) << e.Attr("d").left(200).toStdString();
            for (const Element& c : e.children)
                noColour(c);
        };
        noColour(svg);
    }

    // A width with its unit; the viewBox stays in pixels. Crisp on request.
    auto doc = TwoBands();
    CKnotPicture picture;
    Exact(picture, *doc, TM_NONE);
    SvgOptions sized;
    sized.width = 180;
    sized.unit = QStringLiteral("mm");
    sized.crisp = true;
    const Element svg = ParseXml(RenderKnotSvg(picture, *doc, {}, QString(), sized));
    EXPECT_EQ(svg.Attr("width"), "180mm");
    EXPECT_EQ(svg.Attr("height"), "112.5mm");
    EXPECT_EQ(svg.Attr("viewBox"), "0 0 400 250");
    EXPECT_EQ(svg.Attr("shape-rendering"), "crispEdges");
    EXPECT_EQ(svg.Child("title"), nullptr);

    // A band in the edge's colour: the wider pen is still the edge.
    doc->SetBandColor(0, doc->EdgeColor());
    Exact(picture, *doc, TM_NONE);
    const Element same = ParseXml(RenderKnotSvg(picture, *doc, {}));
    const Element* layer = same.Find("band-0");
    ASSERT_NE(layer, nullptr);
    for (const char* part : {"band-0-strands", "band-0-over"}) {
        ASSERT_NE(layer->Find(part), nullptr);
        QStringList seen;
        for (const Element& g : layer->Find(part)->children)
            seen << g.Attr("class");
        EXPECT_EQ(seen, (QStringList{"edge", "band-0"})) << part;
    }
}

TEST_F(VectorPictures, SvgRasterisedByLibrsvgMatchesTheBitmap)
{
    if (!HaveTool("rsvg-convert"))
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    SvgOptions crisp;
    crisp.crisp = true;
    for (const Knot& k : kKnots) {
        SCOPED_TRACE(k.name);
        auto doc = k.make();
        CKnotPicture picture;
        Exact(picture, *doc, k.mode);
        const QImage crispPicture = Rasterise(RenderKnotSvg(picture, *doc, {}, QString(), crisp), "crisp");
        ASSERT_EQ(crispPicture.size(), picture.Image().size());
        EXPECT_GE(PaletteMatch(picture.Image(), crispPicture), k.svgMatch);
        // By default: the same shapes, anti-aliased.
        const QImage smooth = Rasterise(RenderKnotSvg(picture, *doc, {}), "smooth");
        EXPECT_GE(PaletteMatch(picture.Image(), smooth), k.pdfMatch - 0.03);
    }
}

// One rule of the style sheet recolours a band everywhere, its
// over-crossing pieces above the other bands included, and nothing else.
TEST_F(VectorPictures, RecolouringOneClassChangesOnlyItsPixels)
{
    if (!HaveTool("rsvg-convert"))
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    const struct {
        const char* name;
        std::function<std::unique_ptr<CPlexoraDoc>()> make;
        const char* cls;
    } cases[] = {{"two bands, band 0", TwoBands, "band-0"},
                 {"two bands, edge", TwoBands, "edge"},
                 {"30x29, band 6", LargeKnot, "band-6"}};
    SvgOptions crisp;
    crisp.crisp = true;
    const QRgb recoloured = qRgb(255, 0, 255);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = c.make();
        CKnotPicture picture;
        Exact(picture, *doc, TM_NONE);
        const QByteArray svg = RenderKnotSvg(picture, *doc, {}, QString(), crisp);
        const QByteArray cls(c.cls);
        const COLORREF before = cls == "edge" ? doc->EdgeColor() : doc->BandColor(cls.mid(5).toInt());
        // The colour is this class's alone, so its pixels are known.
        int sharing = (doc->EdgeColor() == before) + (doc->FrameColor() == before);
        for (int i = 0; i < MAX_BANDS && picture.Geometry().PointCount(i) != 0; ++i)
            sharing += doc->BandColor(i) == before;
        ASSERT_EQ(sharing, 1);
        const QByteArray rule = "." + cls + " { stroke: " + QColor(Rgb(before)).name().toLatin1() + " }";
        QByteArray copy = svg;
        copy.replace(rule, "." + cls + " { stroke: #ff00ff }");
        ASSERT_NE(copy, svg);
        const QImage original = Rasterise(svg, "original"), changed = Rasterise(copy, "changed");
        ASSERT_EQ(original.size(), changed.size());
        qint64 changedPixels = 0, wrong = 0;
        for (int y = 0; y < original.height(); ++y)
            for (int x = 0; x < original.width(); ++x) {
                const QRgb was = original.pixel(x, y), now = changed.pixel(x, y);
                if (was == Rgb(before)) {
                    ++changedPixels;
                    wrong += now != recoloured;
                } else {
                    wrong += now != was;
                }
            }
        EXPECT_GT(changedPixels, 1000);
        EXPECT_EQ(wrong, 0);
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

// Drawn without anti-aliasing at the picture's size, the crisp SVG (by
// librsvg) and the PDF (by poppler) are the bitmap, every edge within a
// pixel of where it lies there: both styles, every mapping. Two fall a
// little short: poppler's fill without anti-aliasing takes every pixel a
// shape touches along its row, so its slanted edges lie up to a pixel
// further out than Qt's and librsvg's, and through the polar mappings the
// bitmap's straight runs between the mapped records lie up to two pixels
// inside the curves the vector picture follows (along the rim, and the thin
// borders between strands pressed together near the centre), so on about
// one and a half per cent of those PDF pages' pixels the two together come
// to more than a pixel.
TEST_F(VectorPictures, CrispRasterisationsAreTheBitmapWithinAPixel)
{
    if (!HaveTool("rsvg-convert") || !HaveTool("pdftoppm"))
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) or pdftoppm (poppler-utils) is not installed";
    SvgOptions crisp;
    crisp.crisp = true;
    for (const BandStyle style : {BandStyle::Classic, BandStyle::Curved}) {
        for (const Knot& k : kKnots) {
            SCOPED_TRACE(testing::Message() << k.name << (style == BandStyle::Curved ? ", curved" : ", classic"));
            auto doc = k.make();
            CKnotPicture picture;
            Exact(picture, *doc, k.mode, style);
            const QImage svg = Rasterise(RenderKnotSvg(picture, *doc, {}, QString(), crisp), "crisp");
            Save("crisp.pdf", RenderKnotPdf(picture, *doc, 0.0, {}));
            const QString w = QString::number(doc->FrameWidth()), h = QString::number(doc->FrameHeight());
            ASSERT_EQ(Tool("pdftoppm", {"-png", "-singlefile", "-aa", "no", "-aaVector", "no", "-scale-to-x", w,
                                        "-scale-to-y", h, Path("crisp.pdf"), Path("crisp-page")})
                          .status,
                      0);
            const bool polarClassic = style == BandStyle::Classic &&
                                      (k.mode == TM_POLAR_EXP || k.mode == TM_POLAR_LINEAR);
            EXPECT_GE(NeighbourMatch(picture.Image(), svg), 0.99);
            EXPECT_GE(NeighbourMatch(picture.Image(), QImage(Path("crisp-page.png"))), polarClassic ? 0.98 : 0.99);
        }
    }
}

// The largest knot at 1000 x 1000 in either style, through any mapping:
// the SVG stays under a megabyte.
TEST_F(VectorPictures, LargestKnotsSvgStaysUnderAMegabyte)
{
    for (const BandStyle style : {BandStyle::Classic, BandStyle::Curved}) {
        for (const int mode : {TM_NONE, TM_ELLIPTIC, TM_POLAR_EXP, TM_POLAR_LINEAR}) {
            SCOPED_TRACE(testing::Message()
                         << (style == BandStyle::Curved ? "curved" : "classic") << ", mode " << mode);
            auto doc = MakeTestDoc();
            doc->FillGrid(30, 29, VS_CROSSING);
            doc->SetFrameSize(1000, 1000);
            CKnotPicture picture;
            picture.m_style = style;
            picture.m_transform.SetMode(mode);
            const QByteArray svg = RenderKnotSvg(picture, *doc, {});
            EXPECT_GT(svg.size(), 100000);
            EXPECT_LT(svg.size(), 1000000);
        }
    }
}

// Ellipse axes the dialog and the command line refuse can still reach the
// renderer (a program's own settings): the mapping then sends points to
// infinity or nowhere, and the vector pictures are still made, of a
// bounded size.
TEST_F(VectorPictures, AnyEllipseAxesMakeABoundedPicture)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double hostile[] = {
        0.0,  -1.0, std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::quiet_NaN(), inf,
        -inf, 1e300};
    for (const BandStyle style : {BandStyle::Classic, BandStyle::Curved}) {
        for (const double axis : hostile) {
            for (const auto& axes : {std::make_pair(axis, 1.5), std::make_pair(0.001, axis)}) {
                SCOPED_TRACE(testing::Message() << (style == BandStyle::Curved ? "curved" : "classic") << ", axes "
                                                << axes.first << ", " << axes.second);
                auto doc = MakeTestDoc();
                CKnotPicture picture;
                picture.m_style = style;
                picture.m_transform.SetEllipseAxes(axes.first, axes.second);
                picture.m_transform.SetMode(TM_ELLIPTIC);
                const QByteArray svg = RenderKnotSvg(picture, *doc, {});
                EXPECT_TRUE(svg.startsWith("<?xml"));
                EXPECT_LT(svg.size(), 2000000);
                // Numbers a file can hold: no infinities, none beyond ten
                // million pixels.
                EXPECT_FALSE(svg.contains("inf") || svg.contains("nan") || svg.contains("e+"));
                EXPECT_TRUE(RenderKnotPdf(picture, *doc, 0.0, {}).startsWith("%PDF"));
            }
        }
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
    EXPECT_FALSE(svg.contains(".frame"));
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
