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
