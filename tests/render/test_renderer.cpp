// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "geometry/knotlayout.h"
#include "model/drawnbands.h"
#include "model/plexoradoc.h"
#include "model/sharedrandom.h"
#include "tests/common/docinternals.h"
#include "tests/common/samegeometry.h"
#include "tests/common/testdoc.h"
#include "render/drawsurface.h"
#include "render/knotpicture.h"

namespace {

QRgb Rgb(COLORREF c) { return qRgb(RedOf(c), GreenOf(c), BlueOf(c)); }

} // namespace

TEST(Renderer, LayoutNumbers)
{
    struct Case {
        int columns, rows, w, h;
        double thickness;
        double spacing, cell;
        int outer, inner;
        int offsetX, offsetY; // the knot centred in the picture
    };
    const Case cases[] = {
        {11, 11, 332, 332, 1.0, 27.667, 6.917, 8, 6, 0, 0},      // the default knot, drawn as ever
        {11, 11, 1000, 1000, 1.0, 83.333, 20.833, 23, 20, 0, 0}, // cell * 0.125 wins above 16
        {11, 11, 332, 332, 1.6, 27.667, 6.917, 14, 11, 0, 0},       {11, 11, 332, 332, 0.5, 27.667, 6.917, 4, 3, 0, 0},
        {30, 29, 332, 332, 1.0, 10.710, 2.677, 4, 2, 0, 5},         // width-limited: 31 spacings across
        {20, 8, 332, 332, 1.0, 15.810, 3.952, 5, 3, 0, 94},         // width-limited, a wide knot
        {8, 20, 332, 332, 1.0, 15.810, 3.952, 5, 3, 94, 0},         // height-limited, a tall one
        {20, 8, 4500, 4500, 1.0, 214.286, 53.571, 60, 53, 0, 1285}, // a print of the wide one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << "x" << c.rows << " " << c.w << " t" << c.thickness);
        const KnotLayout l = ComputeKnotLayout(c.columns, c.rows, c.w, c.h, c.thickness);
        EXPECT_NEAR(l.spacing, c.spacing, 0.001);
        EXPECT_NEAR(l.cell, c.cell, 0.001);
        EXPECT_EQ(l.outerWidth, c.outer);
        EXPECT_EQ(l.innerWidth, c.inner);
        EXPECT_EQ(l.offsetX, c.offsetX);
        EXPECT_EQ(l.offsetY, c.offsetY);
        if (c.thickness == 1.0) {
            EXPECT_GE(l.outerWidth - l.innerWidth, 2);
        }
    }
}

// Both styles: the curved bands' exact picture is as crisp as the classic
// one, and every crossing shows the band on top.
TEST(Renderer, DrawsOnlyTheKnotsColoursAndOverCrossingsOnTop)
{
    for (const BandStyle style : {BandStyle::Classic, BandStyle::Curved}) {
        SCOPED_TRACE(style == BandStyle::Curved ? "curved" : "classic");
        auto doc = TwoBandTestDoc();                 // two bands of 16 records
        PlexoraDocInternals::FrameWidth(*doc) = 400; // height-limited, so the whole knot is inside
        CKnotPicture picture;
        picture.m_style = style;
        ASSERT_TRUE(picture.CreateImage(400, 332));
        picture.RenderKnot(*doc);
        const QImage& image = picture.Image();

        // No anti-aliasing: every pixel is the frame, the edge or a band colour.
        const std::set<QRgb> allowed = {Rgb(doc->FrameColor()), Rgb(doc->EdgeColor()), Rgb(doc->BandColor(0)),
                                        Rgb(doc->BandColor(1))};
        std::set<QRgb> seen;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                seen.insert(image.pixel(x, y) | 0xff000000u);
        for (QRgb c : seen)
            EXPECT_TRUE(allowed.count(c)) << std::hex << c;
        EXPECT_EQ(seen.size(), allowed.size());
        EXPECT_EQ(image.pixel(0, 0) | 0xff000000u, Rgb(doc->FrameColor()));

        // At every Crossing vertex the band whose falling diagonal (NW to SE)
        // passes there lies on top.
        const double d = picture.m_lastLayout.spacing;
        const int ox = picture.m_lastLayout.offsetX, oy = picture.m_lastLayout.offsetY;
        int checked = 0;
        for (int band = 0; band < 2; ++band) {
            const BandStepList& list = doc->StepList(band);
            for (int j = 0; j < doc->BandLength(band); ++j) {
                const BandStep& r = list.At(j);
                const BandStep& q = list.At(j + 1);
                if (r.dir == DIR_NW && q.dir == DIR_SE && r.x == q.x && r.y == q.y) {
                    const int cx = ox + static_cast<int>(d * (r.x + 1)), cy = oy + static_cast<int>(d * (r.y + 1));
                    EXPECT_EQ(image.pixel(cx, cy) | 0xff000000u, Rgb(doc->BandColor(band)))
                        << "vertex " << r.x << "," << r.y;
                    ++checked;
                }
            }
        }
        EXPECT_GT(checked, 4);
    }
}

// A curved piece runs along its band's own flattened curve: drawn with the
// band's pen over the band alone it changes no pixel of the exact picture
// and none of the smooth one by more than rounding, so no seam or halo
// shows where it ends: at the frame size and in the middle of pictures
// enlarged 4 and 8 times, plain and through each mapping.
TEST(Renderer, CurvedPiecesTakeTheirBandsOwnPixels)
{
    auto doc = MakeTestDoc();
    for (int mode : {TM_NONE, TM_ELLIPTIC, TM_POLAR_EXP, TM_POLAR_LINEAR})
        for (int scale : {1, 4, 8}) {
            CKnotTransform transform(332.0, 332.0);
            transform.SetMode(mode);
            GeometryLayout layout = PictureLayout(*doc, 332 * scale, 332 * scale, transform);
            layout.style = BandStyle::Curved;
            const KnotGeometry g = ComputeKnotGeometry(*doc, layout);
            // The part of the picture a window of 664 x 664 shows around its
            // middle (all of it at the frame size).
            const int size = std::min(664, 332 * scale);
            const QPoint origin((332 * scale - size) / 2, (332 * scale - size) / 2);
            for (const bool smooth : {false, true})
                for (int k = 0; k < g.BandCount(); ++k)
                    for (const bool edge : {true, false}) {
                        SCOPED_TRACE(testing::Message() << "mode " << mode << " scale " << scale << " band " << k
                                                        << (edge ? " edge" : " colour") << (smooth ? " smooth" : ""));
                        const KnotGeometry::Band& band = g.GetBand(k);
                        std::vector<KnotPointF> points;
                        std::vector<int> counts;
                        for (const auto& piece : band.curvedCrossings) {
                            const std::vector<KnotPointF>& run = edge ? piece.edge : piece.colour;
                            points.insert(points.end(), run.begin(), run.end());
                            counts.push_back(static_cast<int>(run.size()));
                        }
                        QImage alone(size, size, QImage::Format_RGB32), covered(size, size, QImage::Format_RGB32);
                        for (QImage* image : {&alone, &covered}) {
                            image->fill(Qt::black);
                            DrawOptions options;
                            options.smooth = smooth;
                            CDrawSurface surface(image, false, options);
                            surface.Painter().translate(-origin);
                            ASSERT_TRUE(surface.SelectPen(edge ? layout.layout.outerWidth : layout.layout.innerWidth,
                                                          MakeRGB(255, 255, 255)));
                            surface.Polyline(band.curve.data(), static_cast<int>(band.curve.size()));
                            if (image == &covered)
                                surface.Polylines(points.data(), counts.data(), static_cast<int>(counts.size()));
                        }
                        int differ = 0;
                        for (int y = 0; y < size; ++y) {
                            const QRgb* a = reinterpret_cast<const QRgb*>(alone.constScanLine(y));
                            const QRgb* b = reinterpret_cast<const QRgb*>(covered.constScanLine(y));
                            for (int x = 0; x < size; ++x)
                                differ += std::abs(qGreen(a[x]) - qGreen(b[x])) > (smooth ? 8 : 0);
                        }
                        EXPECT_EQ(differ, 0);
                    }
        }
}

TEST(Renderer, BandListRules)
{
    // Bands stop at the first band without points.
    auto doc = MakeTestDoc();
    doc->FillGrid(30, 29, VS_CROSSING); // 20 bands traced
    PlexoraDocInternals::BandPath(*doc, 3).Clear();
    CKnotPicture picture;
    ASSERT_TRUE(picture.CreateImage(400, 400));
    picture.RenderKnot(*doc);
    EXPECT_GT(picture.Geometry().PointCount(2), 0);
    EXPECT_EQ(picture.Geometry().PointCount(3), 0);
    EXPECT_EQ(picture.Geometry().PointCount(4), 0);

    // Once the bands before hold the whole step capacity, later slots are
    // not computed; no render writes into the records.
    auto full = MakeTestDoc();
    full->FillGrid(5, 5, VS_CROSSING);             // one band of 120 = the capacity
    PlexoraDocInternals::BandLength(*full, 1) = 7; // a stale slot after a complete trace
    PlexoraDocInternals::BandPath(*full, 1).m_nLength = 7;
    PlexoraDocInternals::StepList(*full, 1).Mutable(0).px = 12345;
    CKnotPicture p2;
    ASSERT_TRUE(p2.CreateImage(332, 332));
    p2.RenderKnot(*full);
    EXPECT_EQ(p2.Geometry().PointCount(0), 121);
    EXPECT_EQ(p2.Geometry().PointCount(1), 0);
    EXPECT_EQ(full->StepList(1).At(0).px, 12345);
}

TEST(Renderer, LongestBandAndShrinkSegment)
{
    auto doc = MakeTestDoc();
    doc->FillGrid(29, 29, VS_CROSSING);
    CKnotPicture picture;
    ASSERT_TRUE(picture.CreateImage(600, 600));
    picture.RenderKnot(*doc);
    EXPECT_EQ(picture.Geometry().PointCount(0), 3481);

    KnotPoint a{0, 0}, b{10, 21};
    ShrinkSegment(a, b, 0.5);
    EXPECT_EQ(a, (KnotPoint{2, 5})); // 5 - 2.5, 10.5 - 5.25 truncated
    EXPECT_EQ(b, (KnotPoint{7, 15}));
}

TEST(Renderer, PrinterTargetUsesThePrintSizeButTheFrameForTheTransform)
{
    auto doc = MakeTestDoc();
    CKnotPicture picture;
    picture.m_nPrintWidth = 600;
    picture.m_nPrintHeight = 600;
    QImage page(800, 800, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        CDrawSurface surface(&page, true);
        picture.RenderKnot(*doc, surface);
    }
    EXPECT_EQ(page.pixel(599, 599) | 0xff000000u, Rgb(doc->FrameColor()));
    EXPECT_EQ(page.pixel(600, 600) | 0xff000000u, qRgb(255, 255, 255));
    EXPECT_NEAR(picture.m_lastLayout.spacing, 600.0 / 12.0, 1e-9);
    EXPECT_EQ(picture.m_transform.GetWidth(), 332.0);
}

TEST(Renderer, PrintingKeepsTheFrameGeometry)
{
    // The right-click hit test reads the frame-size geometry: a print at
    // another scale draws its own and leaves that one as it was.
    auto doc = MakeTestDoc();
    CKnotPicture picture;
    ASSERT_TRUE(picture.CreateImage(332, 332));
    picture.RenderKnot(*doc);
    const KnotGeometry before = picture.Geometry();
    ASSERT_EQ(before.PointCount(0), doc->BandLength(0) + 1);
    picture.m_nPrintWidth = 1200;
    picture.m_nPrintHeight = 1200;
    QImage page(1300, 1300, QImage::Format_RGB32);
    {
        CDrawSurface surface(&page, true);
        picture.RenderKnot(*doc, surface);
    }
    EXPECT_TRUE(SameGeometry(picture.Geometry(), before));
    EXPECT_TRUE(SameGeometry(picture.FrameGeometry(*doc), before));
    EXPECT_NEAR(picture.m_lastLayout.spacing, 1200.0 / 12.0, 1e-9);
}

// The hit tests ask the picture for its frame-size geometry at every pointer
// move: it is the one its last render made until the document's revision or
// the transformation says otherwise, and then it is made again.
TEST(Renderer, FrameGeometryIsKeptUntilTheDocumentOrTheTransformationChanges)
{
    auto doc = MakeTestDoc();
    CKnotPicture picture;
    ASSERT_TRUE(picture.CreateImage(332, 332));
    picture.RenderKnot(*doc);
    const KnotGeometry drawn = picture.Geometry();
    EXPECT_TRUE(SameGeometry(drawn, ComputeFrameGeometry(*doc)));

    // A change behind the document's back (a test's own) keeps no revision:
    // the geometry stays the one drawn.
    PlexoraDocInternals::FrameWidth(*doc) = 600;
    EXPECT_TRUE(SameGeometry(picture.FrameGeometry(*doc), drawn));

    // An operation of the document does, and so does another mapping.
    doc->SetFrameSize(600, 300);
    const KnotGeometry wider = picture.FrameGeometry(*doc);
    EXPECT_FALSE(SameGeometry(wider, drawn));
    EXPECT_TRUE(SameGeometry(wider, ComputeFrameGeometry(*doc)));
    EXPECT_GT(wider.Layout().layout.offsetX, 0);
    picture.m_transform.SetMode(TM_POLAR_LINEAR);
    EXPECT_TRUE(SameGeometry(picture.FrameGeometry(*doc), ComputeFrameGeometry(*doc, picture.m_transform)));
    EXPECT_FALSE(SameGeometry(picture.FrameGeometry(*doc), wider));

    // The points a hit test compares with are the ones drawn: moved by the
    // centring offset, then mapped.
    const KnotGeometry& mapped = picture.FrameGeometry(*doc);
    CKnotTransform transform = picture.m_transform;
    transform.SetImageSize(600, 300);
    transform.SetGeometryOffset(wider.Layout().layout.offsetX, wider.Layout().layout.offsetY);
    const BandStep& r = mapped.GetBand(0).records[7];
    KnotPoint p{r.px, r.py};
    transform.TransformPoint(p);
    EXPECT_EQ(mapped.GetBand(0).points[7], p);
    const DrawnHit hit = mapped.FindNearest(p);
    EXPECT_EQ(hit.distance, 0.0);
    EXPECT_EQ(hit.band, 0);
}

// A picture drawn again draws the geometry it kept (at the frame size and
// enlarged) only while that is the one it would make now: after a change
// of the document, by an operation or behind its back, of the band style
// or of the transformation, both pictures are those a new picture draws.
TEST(Renderer, KeptGeometryIsDrawnOnlyWhileItFits)
{
    const struct {
        const char* name;
        std::function<void(CPlexoraDoc&, CKnotPicture&)> change;
    } changes[] = {
        {"nothing", [](CPlexoraDoc&, CKnotPicture&) {}},
        {"thickness", [](CPlexoraDoc& doc, CKnotPicture&) { doc.SetThickness(1.4); }},
        {"edge colour", [](CPlexoraDoc& doc, CKnotPicture&) { doc.SetEdgeColor(MakeRGB(200, 0, 0)); }},
        {"vertex", [](CPlexoraDoc& doc, CKnotPicture&) { doc.SetVertexAt(3, 4, VS_HORIZONTAL); }},
        {"frame behind its back", [](CPlexoraDoc& doc, CKnotPicture&) { PlexoraDocInternals::FrameWidth(doc) = 400; }},
        {"thickness behind its back",
         [](CPlexoraDoc& doc, CKnotPicture&) { PlexoraDocInternals::Thickness(doc) = 0.7; }},
        {"style", [](CPlexoraDoc&, CKnotPicture& picture) { picture.m_style = BandStyle::Classic; }},
        {"mapping", [](CPlexoraDoc&, CKnotPicture& picture) { picture.m_transform.SetMode(TM_POLAR_EXP); }},
        {"ellipse", [](CPlexoraDoc&, CKnotPicture& picture) { picture.m_transform.SetEllipseAxes(1.0, 2.5); }},
    };
    for (const auto& c : changes)
        for (const bool smooth : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (smooth ? " smooth" : ""));
            auto doc = MakeTestDoc();
            CKnotPicture picture;
            picture.m_style = BandStyle::Curved;
            picture.m_bSmooth = smooth;
            picture.m_transform.SetMode(TM_ELLIPTIC);
            ASSERT_TRUE(picture.CreateImage(332, 332));
            QImage zoomed(500, 400, QImage::Format_RGB32);
            ASSERT_TRUE(picture.RenderKnot(*doc));
            picture.RenderKnotScaled(*doc, zoomed, 2.0, QPoint(80, 120));
            c.change(*doc, picture);
            ASSERT_TRUE(picture.RenderKnot(*doc));
            picture.RenderKnotScaled(*doc, zoomed, 2.0, QPoint(80, 120));

            CKnotPicture fresh;
            fresh.m_style = picture.m_style;
            fresh.m_bSmooth = smooth;
            fresh.m_transform = picture.m_transform;
            ASSERT_TRUE(fresh.CreateImage(332, 332));
            ASSERT_TRUE(fresh.RenderKnot(*doc));
            QImage freshZoomed(500, 400, QImage::Format_RGB32);
            fresh.RenderKnotScaled(*doc, freshZoomed, 2.0, QPoint(80, 120));
            EXPECT_TRUE(picture.Image() == fresh.Image());
            EXPECT_TRUE(zoomed == freshZoomed);
            EXPECT_TRUE(SameGeometry(picture.Geometry(), fresh.Geometry()));
        }
}

// The knot stands in the middle of every picture it is drawn in: the margins
// of its ribbons are equal left and right, top and bottom, in the frame, a
// zoomed picture and a print, plain and through the elliptic projection.
TEST(Renderer, KnotsAreCentredInEveryPicture)
{
    const struct {
        int columns, rows, w, h;
    } knots[] = {{20, 8, 332, 332},  {8, 20, 332, 332},  {30, 29, 332, 332},
                 {11, 11, 332, 332}, {11, 11, 600, 200}, {3, 3, 200, 500}};
    enum Target { Frame, Zoomed, Print };
    for (const auto& k : knots) {
        for (int mode : {TM_NONE, TM_ELLIPTIC}) {
            for (Target target : {Frame, Zoomed, Print}) {
                SCOPED_TRACE(testing::Message() << k.columns << "x" << k.rows << " at " << k.w << "x" << k.h << " mode "
                                                << mode << " target " << target);
                auto doc = MakeTestDoc();
                doc->FillGrid(k.columns, k.rows, VS_CROSSING);
                PlexoraDocInternals::FrameWidth(*doc) = k.w;
                PlexoraDocInternals::FrameHeight(*doc) = k.h;
                CKnotPicture picture;
                picture.m_transform.SetMode(mode);
                QImage image;
                if (target == Frame) {
                    ASSERT_TRUE(picture.CreateImage(k.w, k.h));
                    picture.RenderKnot(*doc);
                    image = picture.Image();
                } else if (target == Zoomed) {
                    image = QImage(k.w * 5 / 2, k.h * 5 / 2, QImage::Format_RGB32);
                    picture.RenderKnotScaled(*doc, image, 2.5, QPoint(0, 0));
                } else {
                    // A print keeps the picture's aspect.
                    picture.m_nPrintWidth = k.w * 3;
                    picture.m_nPrintHeight = k.h * 3;
                    image = QImage(k.w * 3, k.h * 3, QImage::Format_RGB32);
                    CDrawSurface surface(&image, true);
                    picture.RenderKnot(*doc, surface);
                }
                const QRgb frame = Rgb(doc->FrameColor());
                QRect ribbons;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        if ((image.pixel(x, y) | 0xff000000u) != frame)
                            ribbons |= QRect(x, y, 1, 1);
                ASSERT_FALSE(ribbons.isEmpty());
                const int left = ribbons.left(), right = image.width() - 1 - ribbons.right();
                const int top = ribbons.top(), bottom = image.height() - 1 - ribbons.bottom();
                // Every coordinate is truncated toward the top-left corner;
                // the projection truncates once more (the default knot,
                // whose offset is 0, stands 2 pixels off through it).
                const int slack = mode == TM_NONE ? 2 : 4;
                EXPECT_NEAR(left, right, slack);
                EXPECT_NEAR(top, bottom, slack);
                EXPECT_GE(std::min({left, right, top, bottom}), 0);
            }
        }
    }
}

TEST(Renderer, FailedPensAreReportedAndRefusedImagesFail)
{
    auto doc = MakeTestDoc();
    PlexoraDocInternals::Thickness(*doc) = 1e12; // beyond any pen the surface takes
    CKnotPicture picture;
    ASSERT_TRUE(picture.CreateImage(332, 332));
    int reports = 0;
    picture.m_report = [&](const QString& text) {
        EXPECT_EQ(text, QStringLiteral(" 0 returned by CreatePen"));
        ++reports;
    };
    picture.RenderKnot(*doc);
    EXPECT_EQ(reports, 4); // edge and colour pens of both passes for the one band
    EXPECT_FALSE(picture.CreateImage(5001, 5001 * 10));
    EXPECT_FALSE(picture.CreateImage(0, 10));
    EXPECT_TRUE(picture.HasImage());
}

// A print is the view's picture enlarged, also through a transformation:
// the transformed knot covers twice the area's sides at twice the size.
TEST(Renderer, TransformedPrintIsTheViewEnlarged)
{
    auto bounds = [](const QImage& image, QRgb frame) {
        QRect r;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) | 0xff000000u) != frame)
                    r |= QRect(x, y, 1, 1);
        return r;
    };
    for (int mode : {TM_ELLIPTIC, TM_POLAR_EXP, TM_POLAR_LINEAR}) {
        SCOPED_TRACE(mode);
        auto doc = MakeTestDoc();
        CKnotPicture picture;
        ASSERT_TRUE(picture.CreateImage(332, 332));
        picture.RenderKnot(*doc);
        picture.m_transform.SetMode(mode);
        picture.RenderKnot(*doc);
        const QRect view = bounds(picture.Image(), Rgb(doc->FrameColor()));

        picture.m_nPrintWidth = picture.m_nPrintHeight = 664;
        QImage page(664, 664, QImage::Format_RGB32);
        {
            CDrawSurface surface(&page, true);
            picture.RenderKnot(*doc, surface);
        }
        const QRect print = bounds(page, Rgb(doc->FrameColor()));
        EXPECT_NEAR(print.left(), 2 * view.left(), 6);
        EXPECT_NEAR(print.top(), 2 * view.top(), 6);
        EXPECT_NEAR(print.width(), 2 * view.width(), 8);
        EXPECT_NEAR(print.height(), 2 * view.height(), 8);
    }
}
