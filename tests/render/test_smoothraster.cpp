// SPDX-License-Identifier: GPL-3.0-or-later
// Smooth strokes drawn from the geometry: how much of each pixel they
// cover, overlaps covered once, pieces drawn again over their own band
// without a seam, and geometry far outside the picture.
#include <gtest/gtest.h>

#include <QImage>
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

} // namespace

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
