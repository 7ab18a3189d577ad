// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/common/docinternals.h"
#include "tests/common/testdoc.h"

#include "model/drawnbands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The default frame gives cell = 332 / 12 / 4.
const double kDefaultCell = 332.0 / 12.0 * 0.25;

// The geometry at cell size `cell`, neither moved nor transformed.
KnotGeometry GeometryAt(const CPlexoraDoc& doc, double cell)
{
    GeometryLayout layout;
    layout.layout.cell = cell;
    return ComputeKnotGeometry(doc, layout);
}

int CountMarks(const KnotGeometry::Band& band)
{
    int marks = 0;
    for (const BandStep& r : band.records)
        marks += r.mark == MARK_OVER;
    return marks;
}

} // namespace

TEST(Geometry, ElevenByElevenCrossingsInTheDefaultFrame)
{
    auto doc = MakeTestDoc();
    doc->FillGrid(11, 11, VS_CROSSING, 1, 1);
    std::vector<KnotPoint> pts(3601);
    int length = 0;
    ASSERT_EQ(doc->GetBandPoints(kDefaultCell, pts.data(), 3601, &length, 0), 529);
    EXPECT_EQ(length, 528);
    EXPECT_EQ(pts[528], pts[0]);
    const KnotGeometry geometry = GeometryAt(*doc, kDefaultCell);
    ASSERT_EQ(geometry.BandCount(), 1);
    const KnotGeometry::Band& band = geometry.GetBand(0);
    ASSERT_EQ(band.records.size(), 529u);
    EXPECT_EQ(band.steps, 528);
    EXPECT_EQ(CountMarks(band), 241);
    EXPECT_EQ(band.records[528].mark, 0);
    // Without an offset or a transformation the points drawn are the
    // records' own, and those GetBandPoints gives.
    for (size_t j = 0; j < band.records.size(); ++j)
        ASSERT_EQ(band.points[j], (KnotPoint{band.records[j].px, band.records[j].py})) << j;
    EXPECT_TRUE(std::equal(band.points.begin(), band.points.end(), pts.begin()));
    // The document's records keep no drawing positions.
    EXPECT_EQ(doc->StepList(0).At(1).px, 0);
    EXPECT_EQ(doc->StepList(0).At(1).mark, 0);

    auto [minX, maxX] = std::minmax_element(pts.begin(), pts.begin() + 529, [](auto a, auto b) { return a.x < b.x; });
    auto [minY, maxY] = std::minmax_element(pts.begin(), pts.begin() + 529, [](auto a, auto b) { return a.y < b.y; });
    EXPECT_EQ(minX->x, 20);
    EXPECT_EQ(maxX->x, 311);
    EXPECT_EQ(minY->y, 6);
    EXPECT_EQ(maxY->y, 325);

    struct Expect {
        int j, px, py, mark;
    };
    const Expect expected[] = {{0, 48, 48, 0}, {1, 34, 34, MARK_OVER}, {2, 20, 20, 0},
                               {3, 20, 6, 0},  {4, 34, 6, 0},          {5, 48, 20, MARK_OVER}};
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.j);
        const BandStep& r = band.records[size_t(e.j)];
        EXPECT_EQ(r.px, e.px);
        EXPECT_EQ(r.py, e.py);
        EXPECT_EQ(pts[e.j], (KnotPoint{e.px, e.py}));
        EXPECT_EQ(r.mark, e.mark);
    }
}

TEST(Geometry, MarkCountOfACompleteTrace)
{
    // Crossings + (columns - 1)(rows - 1) square centres + 2(columns - 1)
    // loop pairs, whatever the states.
    auto doc = MakeTestDoc();
    SharedRandom::Seed(77);
    for (int round = 0; round < 20; ++round) {
        const int columns = 3 + round % 9, rows = 3 + (round * 5) % 11;
        doc->FillGrid(columns, rows, VS_CROSSING, 1, 1);
        int crossings = 0;
        for (int x = 0; x < columns; ++x)
            for (int y = 0; y < rows; ++y) {
                PlexoraDocInternals::Grid(*doc).cells[x][y] = SharedRandom::Next() % 3;
                crossings += doc->Grid().cells[x][y] == VS_CROSSING;
            }
        doc->SetStartVertex(1, 1);
        if (doc->SumBandSteps(19) != doc->StepCapacity())
            continue; // only complete traces have the full count
        int marks = 0;
        const KnotGeometry geometry = GeometryAt(*doc, 6.0);
        EXPECT_EQ(geometry.BandCount(), doc->DrawnBandCount());
        for (int k = 0; k < geometry.BandCount(); ++k)
            marks += CountMarks(geometry.GetBand(k));
        EXPECT_EQ(marks, crossings + (columns - 1) * (rows - 1) + 2 * (columns - 1)) << columns << "x" << rows;
    }
}

TEST(Geometry, LongestBandFitsAndCapacityIsRespected)
{
    auto doc = MakeTestDoc();
    doc->FillGrid(29, 29, VS_CROSSING, 2, 2);
    std::vector<KnotPoint> pts(3601);
    int length = 0;
    EXPECT_EQ(doc->GetBandPoints(5.0, pts.data(), 3601, &length, 0), 3481);
    EXPECT_EQ(length, 3480);
    // A short buffer is never written past.
    std::vector<KnotPoint> small(11, KnotPoint{-1, -1});
    EXPECT_EQ(doc->GetBandPoints(5.0, small.data(), 10, &length, 0), 10);
    EXPECT_EQ(small[10], (KnotPoint{-1, -1}));
}

// A print far larger than any page makes cells of millions of pixels: the
// points pin to the ends of the int32 range instead of overflowing.
TEST(Geometry, HugeCellsSaturateThePoints)
{
    const struct {
        double in;
        int32_t out;
    } conversions[] = {{1.9, 1},          {-1.9, -1},         {2147483646.5, 2147483646}, {3e9, INT32_MAX},
                       {-3e9, INT32_MIN}, {1e300, INT32_MAX}, {-HUGE_VAL, INT32_MIN},     {NAN, 0}};
    for (const auto& c : conversions)
        EXPECT_EQ(SaturateToInt32(c.in), c.out) << c.in;

    auto doc = MakeTestDoc();
    doc->FillGrid(30, 29, VS_CROSSING, 2, 2);
    std::vector<KnotPoint> pts(3601);
    int length = 0;
    const int n = doc->GetBandPoints(2140000000.0 / 30 / 4, pts.data(), 3601, &length, 0);
    ASSERT_GT(n, 0);
    bool pinned = false;
    for (int i = 0; i < n; ++i)
        pinned = pinned || pts[i].x == INT32_MAX || pts[i].y == INT32_MAX;
    EXPECT_TRUE(pinned);
}

namespace {

double DistanceToPolyline(KnotPointF p, const std::vector<KnotPointF>& line)
{
    double best = HUGE_VAL;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const KnotPointF a = line[i], b = line[i + 1];
        const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        const double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)));
    }
    return best;
}

} // namespace

// The curved style adds smooth closed curves beside the records; the
// classic geometry, which hit tests and the classic pictures use, stays
// as it was, and the exact points truncate to it.
TEST(Geometry, CurvedBandsAreSmoothClosedCurvesBesideTheClassicPoints)
{
    for (int mode : {TM_NONE, TM_ELLIPTIC, TM_POLAR_EXP}) {
        SCOPED_TRACE(mode);
        auto doc = MakeTestDoc();
        CKnotTransform transform(332.0, 332.0);
        transform.SetMode(mode);
        GeometryLayout classic = PictureLayout(*doc, 332, 332, transform);
        GeometryLayout curved = classic;
        curved.style = BandStyle::Curved;
        const KnotGeometry a = ComputeKnotGeometry(*doc, classic);
        const KnotGeometry b = ComputeKnotGeometry(*doc, curved);
        ASSERT_EQ(a.BandCount(), b.BandCount());
        ASSERT_GT(b.BandCount(), 0);
        for (int k = 0; k < b.BandCount(); ++k) {
            const KnotGeometry::Band& band = b.GetBand(k);
            EXPECT_EQ(band.points.size(), a.GetBand(k).points.size());
            EXPECT_TRUE(std::equal(band.points.begin(), band.points.end(), a.GetBand(k).points.begin()));
            EXPECT_TRUE(a.GetBand(k).curve.empty());
            if (mode == TM_NONE)
                for (size_t j = 0; j < band.points.size(); ++j) {
                    EXPECT_EQ(static_cast<int32_t>(std::floor(band.exact[j].x)), band.points[j].x);
                    EXPECT_EQ(static_cast<int32_t>(std::floor(band.exact[j].y)), band.points[j].y);
                }
            // Closed, and each section leaves in the direction the one
            // before arrived: continuous tangents.
            ASSERT_EQ(band.sections.size() + 1, band.records.size());
            EXPECT_NEAR(band.curve.front().x, band.curve.back().x, 1e-9);
            EXPECT_NEAR(band.curve.front().y, band.curve.back().y, 1e-9);
            for (size_t i = 0; i < band.sections.size(); ++i) {
                const QuadCurve& s = band.sections[i];
                const QuadCurve& next = band.sections[(i + 1) % band.sections.size()];
                EXPECT_EQ(s.p2.x, next.p0.x);
                EXPECT_EQ(s.p2.y, next.p0.y);
                const double inX = s.p2.x - s.p1.x, inY = s.p2.y - s.p1.y;
                const double outX = next.p1.x - next.p0.x, outY = next.p1.y - next.p0.y;
                EXPECT_NEAR(inX * outY - inY * outX, 0.0, 1e-6);
                EXPECT_GE(inX * outX + inY * outY, 0.0);
            }
            // Every over-crossing has its piece, and a piece lies on the
            // band's own flattened curve, so it covers what the band drew.
            ASSERT_EQ(band.curvedCrossings.size(), band.crossings.size());
            for (const auto& piece : band.curvedCrossings)
                for (const auto* run : {&piece.edge, &piece.colour}) {
                    ASSERT_GE(run->size(), 2u);
                    for (const KnotPointF& p : *run)
                        EXPECT_LT(DistanceToPolyline(p, band.curve), 1e-6);
                }
        }
    }
}

// The flattened curve stays within the flatness of the true one, mapped
// or not, at the frame size and enlarged 8 times (a zoomed window), on
// every section of every band: the chords follow the curve, sharp turns of
// a mapping included, with no facet to see.
TEST(Geometry, FlattenedCurveFollowsTheCurve)
{
    for (int mode : {TM_NONE, TM_ELLIPTIC, TM_POLAR_EXP, TM_POLAR_LINEAR})
        for (int scale : {1, 8}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " scale " << scale);
            auto doc = MakeTestDoc();
            CKnotTransform transform(332.0, 332.0);
            transform.SetMode(mode);
            GeometryLayout layout = PictureLayout(*doc, 332 * scale, 332 * scale, transform);
            layout.style = BandStyle::Curved;
            const KnotGeometry g = ComputeKnotGeometry(*doc, layout);
            CKnotTransform map = g.Layout().transform;
            ASSERT_GT(g.BandCount(), 0);
            double worst = 0.0;
            for (int k = 0; k < g.BandCount(); ++k) {
                const KnotGeometry::Band& band = g.GetBand(k);
                // Along the band, near where the last sample was: a band
                // that crosses itself must not lend a sample its other
                // strand.
                size_t at = 0;
                for (const QuadCurve& section : band.sections)
                    for (int j = 0; j < 32; ++j) {
                        const KnotPointF p = section.At(j / 32.0);
                        double x = p.x - map.GetOffsetX(), y = p.y - map.GetOffsetY();
                        map.TransformPointExact(x, y, g.Layout().scale);
                        const size_t from = at, to = std::min(band.curve.size(), at + 64);
                        double best = HUGE_VAL;
                        for (size_t i = from; i + 1 < to; ++i) {
                            const double d = DistanceToPolyline(KnotPointF{x, y}, {band.curve[i], band.curve[i + 1]});
                            if (d < best) {
                                best = d;
                                at = i;
                            }
                        }
                        worst = std::max(worst, best);
                    }
            }
            EXPECT_LE(worst, KnotGeometry::kFlatness + 1e-6);
        }
}
