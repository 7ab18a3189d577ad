// SPDX-License-Identifier: GPL-3.0-or-later
// Smooth strokes drawn from the geometry: how much of each pixel they
// cover, overlaps covered once, pieces drawn again over their own band
// without a seam, and geometry far outside the picture; hard-edged strokes
// through points that are not whole pixels, and the joints of such runs.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "render/drawsurface.h"

namespace {

const COLORREF kWhite = MakeRGB(255, 255, 255);

struct Stroke {
    int width;
    COLORREF colour;
    std::vector<KnotPoint> points;
    bool pieces = false; // separate segments instead of a polyline
};

QImage Draw(const std::vector<Stroke>& strokes, int size = 120, COLORREF background = MakeRGB(0, 0, 0))
{
    QImage image(size, size, QImage::Format_RGB32);
    DrawOptions options;
    options.smooth = true;
    CDrawSurface surface(&image, false, options);
    surface.FillRect(0, 0, size, size, background);
    for (const Stroke& s : strokes) {
        EXPECT_TRUE(surface.SelectPen(s.width, s.colour));
        if (s.pieces)
            surface.Segments(s.points.data(), static_cast<int>(s.points.size() / 2));
        else
            surface.Polyline(s.points.data(), static_cast<int>(s.points.size()));
    }
    surface.Flush();
    return image;
}

// Pixels whose colours differ in any channel by more than `tolerance`.
int Differences(const QImage& a, const QImage& b, int tolerance = 0)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            n += std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                 std::abs(qBlue(p) - qBlue(q)) > tolerance;
        }
    }
    return n;
}

// White on black through points that are not whole pixels, as runs of
// `runs` points each (all of them one run when empty), smooth or hard.
QImage DrawRuns(const std::vector<KnotPointF>& points, int width, bool smooth, std::vector<int> runs = {})
{
    if (runs.empty())
        runs.push_back(static_cast<int>(points.size()));
    QImage image(120, 120, QImage::Format_RGB32);
    DrawOptions options;
    options.smooth = smooth;
    CDrawSurface surface(&image, false, options);
    surface.FillRect(0, 0, 120, 120, MakeRGB(0, 0, 0));
    EXPECT_TRUE(surface.SelectPen(width, kWhite));
    surface.Polylines(points.data(), runs.data(), static_cast<int>(runs.size()));
    surface.Flush();
    return image;
}

double DistanceToRun(double x, double y, const std::vector<KnotPointF>& points)
{
    double best = HUGE_VAL;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const KnotPointF a = points[i], b = points[i + 1];
        const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        const double t = len2 > 0.0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(x - a.x - t * dx, y - a.y - t * dy));
    }
    return best;
}

// Runs like a flattened curve's: a fine circle, a zigzag of sharp turns, a
// U-turn back over itself, a tight spiral of steps much shorter than the
// pen (a polar view's middle), repeated and collinear points.
struct CurveRun {
    const char* name;
    int width;
    std::vector<KnotPointF> points;
};

std::vector<CurveRun> CurveRuns()
{
    std::vector<CurveRun> runs;
    CurveRun circle{"fine circle", 10, {}};
    for (int k = 0; k <= 150; ++k)
        circle.points.push_back({60.3 + 35.0 * std::cos(k * 0.042), 58.1 + 35.0 * std::sin(k * 0.042)});
    runs.push_back(circle);
    runs.push_back({"zigzag", 12, {{15.2, 20.1}, {40.4, 90.3}, {65.1, 25.7}, {80.9, 95.2}, {104.3, 30.6}}});
    runs.push_back({"u-turn", 8, {{20.1, 30.3}, {100.2, 30.3}, {20.1, 33.4}}});
    CurveRun spiral{"tight spiral", 9, {}};
    for (int k = 0; k <= 120; ++k)
        spiral.points.push_back(
            {60.2 + (2.0 + k * 0.1) * std::cos(k * 0.3), 60.7 + (2.0 + k * 0.1) * std::sin(k * 0.3)});
    runs.push_back(spiral);
    runs.push_back({"repeats", 6, {{10.5, 10.3}, {10.5, 10.3}, {40.5, 40.3}, {70.5, 70.3}, {70.5, 70.3}}});
    return runs;
}

} // namespace

// An exact picture's wide strokes through such points are hard-edged: a
// pixel is the pen's wholly when its centre lies within half the width of
// the path, and untouched otherwise.
TEST(SmoothRaster, HardStrokesTakeThePixelsWithinHalfTheirWidth)
{
    for (const CurveRun& run : CurveRuns()) {
        SCOPED_TRACE(run.name);
        const QImage image = DrawRuns(run.points, run.width, false);
        const double r = run.width / 2.0;
        int wrong = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const double d = DistanceToRun(x + 0.5, y + 0.5, run.points);
                if (std::fabs(d - r) < 1e-6)
                    continue; // on the outline: either way
                wrong += (image.pixel(x, y) == qRgb(255, 255, 255)) != (d < r) ||
                         (image.pixel(x, y) != qRgb(255, 255, 255) && image.pixel(x, y) != qRgb(0, 0, 0));
            }
        EXPECT_EQ(wrong, 0);
    }
}

// A run's joints are each drawn round once (by the capsule that starts
// there), and a band's pieces go in one call: the picture is the one its
// segments give, each whole with both round ends, as one stroke.
TEST(SmoothRaster, RunsAreTheUnionOfTheirSegments)
{
    for (const bool smooth : {false, true})
        for (const CurveRun& run : CurveRuns()) {
            SCOPED_TRACE(testing::Message() << run.name << (smooth ? " smooth" : " hard"));
            std::vector<KnotPointF> segments;
            for (size_t i = 0; i + 1 < run.points.size(); ++i) {
                segments.push_back(run.points[i]);
                segments.push_back(run.points[i + 1]);
            }
            const std::vector<int> pairs(segments.size() / 2, 2);
            EXPECT_EQ(Differences(DrawRuns(run.points, run.width, smooth), DrawRuns(segments, run.width, smooth, pairs),
                                  smooth ? 1 : 0),
                      0);
        }
}

// White on black, the grey of each pixel is the share of it the stroke
// covers: over the picture they add up to the stroke's area, and an edge
// along the pixel grid halfway through a row leaves it half covered.
TEST(SmoothRaster, PixelsTakeTheShareOfThemTheStrokeCovers)
{
    const double pi = std::acos(-1.0);
    const struct {
        const char* name;
        int width;
        KnotPoint a, b;
    } cases[] = {
        {"level", 9, {20, 60}, {100, 60}},     {"steep", 12, {37, 10}, {52, 110}},
        {"diagonal", 7, {15, 15}, {100, 100}}, {"shallow", 20, {20, 40}, {100, 61}},
        {"one pixel", 1, {10, 30}, {110, 77}}, {"dot", 16, {60, 60}, {60, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = Draw({{c.width, kWhite, {c.a, c.b}}});
        double sum = 0.0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += qGreen(image.pixel(x, y)) / 255.0;
        const double r = std::max(c.width, 1) / 2.0;
        const double area = pi * r * r + 2.0 * r * std::hypot(c.b.x - c.a.x, c.b.y - c.a.y);
        EXPECT_NEAR(sum, area, 0.005 * area + 1.0);
    }
    // A 9 pixel stroke along y = 60 covers rows 56 to 63 and half of 55 and 64.
    const QImage level = Draw({{9, kWhite, {{20, 60}, {100, 60}}}});
    EXPECT_EQ(qGreen(level.pixel(60, 54)), 0);
    EXPECT_NEAR(qGreen(level.pixel(60, 55)), 128, 1);
    for (int y = 56; y <= 63; ++y)
        EXPECT_EQ(qGreen(level.pixel(60, y)), 255) << y;
    EXPECT_NEAR(qGreen(level.pixel(60, 64)), 128, 1);
}

// A stroke is one shape: where it passes twice (back over itself, or
// crossing itself) its edge is blended in once.
TEST(SmoothRaster, AStrokeCoversItsOverlapsOnce)
{
    const COLORREF red = MakeRGB(200, 30, 30);
    const QImage once = Draw({{9, red, {{20, 30}, {90, 80}}}});
    EXPECT_EQ(Differences(Draw({{9, red, {{20, 30}, {90, 80}, {34, 40}, {90, 80}}}}), once), 0);
    // Points along the way make no joints.
    EXPECT_EQ(Differences(Draw({{9, red, {{20, 30}, {34, 40}, {34, 40}, {55, 55}, {90, 80}}}}), once), 0);
}

// The over-crossing pass draws a piece of a band again over the band it
// crosses. Where the piece lies on its own band the picture stays as it
// was (no seam across the ribbon where the piece ends); where it crosses
// the other band it lies whole on top, as if that band were drawn first.
TEST(SmoothRaster, APieceDrawnAgainOverItsBandLeavesNoSeam)
{
    const COLORREF edge = MakeRGB(240, 240, 40), red = MakeRGB(200, 30, 30), blue = MakeRGB(30, 30, 200);
    const std::vector<KnotPoint> band = {{10, 20}, {60, 60}, {110, 100}};
    const std::vector<KnotPoint> other = {{10, 100}, {110, 20}};
    const std::vector<KnotPoint> edgePiece = {{50, 52}, {70, 68}}, colourPiece = {{40, 44}, {80, 76}};
    // Each band as the knot draws it: an edge pen under a colour pen.
    auto ribbon = [&](const std::vector<KnotPoint>& points, COLORREF colour) {
        return std::vector<Stroke>{{14, edge, points}, {10, colour, points}};
    };
    auto join = [](std::vector<Stroke> a, const std::vector<Stroke>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<Stroke> pieces = {{14, edge, edgePiece, true}, {10, red, colourPiece, true}};

    const QImage alone = Draw(ribbon(band, red));
    EXPECT_EQ(Differences(Draw(join(ribbon(band, red), pieces)), alone), 0);

    const QImage over = Draw(join(ribbon(other, blue), ribbon(band, red)));
    const QImage crossed = Draw(join(join(ribbon(band, red), ribbon(other, blue)), pieces));
    EXPECT_EQ(Differences(crossed, over, 2), 0);
}

// Points saturated far outside the picture and the widest pen the surface
// accepts: the part inside the picture is drawn, nothing else is touched.
TEST(SmoothRaster, GeometryFarOutsideThePictureIsDrawnWhereItLies)
{
    const QImage line = Draw({{3, kWhite, {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}}}}, 64);
    EXPECT_EQ(qGreen(line.pixel(32, 32)), 255);
    EXPECT_EQ(qGreen(line.pixel(5, 60)), 0);

    const QImage wide = Draw({{CDrawSurface::kMaxPenWidth, kWhite, {{INT_MAX, 0}, {INT_MIN, 5}}}}, 64);
    EXPECT_EQ(wide.pixel(0, 0) | 0xff000000u, 0xffffffffu);
    EXPECT_EQ(wide.pixel(63, 63) | 0xff000000u, 0xffffffffu);

    const QImage gone = Draw({{9, kWhite, {{-500, -500}, {-400, INT_MAX}}, true},
                              {CDrawSurface::kMaxPenWidth, kWhite, {{INT_MIN, INT_MIN}, {INT_MIN, INT_MIN}}}},
                             64);
    EXPECT_EQ(gone, Draw({}, 64));
}
