// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/common/docinternals.h"
#include "tests/common/testdoc.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using Rec = std::tuple<int, int, int, int>; // x, y, dir, state

// Copies a band's records 0 to m_nLength inclusive: the extra one is the closing record, which
// repeats the start. An untraced band has length 0 and still gives record 0, so its list must hold
// at least one record.
std::vector<Rec> Records(const CPlexoraDoc& doc, int band)
{
    std::vector<Rec> out;
    const int L = doc.BandPath(band).m_nLength;
    for (int j = 0; j <= L; ++j) {
        const BandStep& r = doc.StepList(band).At(j);
        out.emplace_back(r.x, r.y, r.dir, r.state);
    }
    return out;
}

constexpr int E = DIR_LOOP_E, W = DIR_LOOP_W, TOP = LOOP_TOP, BOT = LOOP_BOTTOM;

} // namespace

TEST(Tracer, FourByThreeCrossingsFromOneOne)
{
    auto doc = MakeTestDoc();
    doc->FillGrid(4, 3, VS_CROSSING);
    // Record 0 leaves the start vertex; after it, odd records enter a vertex and even ones leave
    // it. At a border loop the pair keeps the vertex's position, but its state slot holds LOOP_TOP
    // or LOOP_BOTTOM instead of the vertex state: records 3 and 4 lead from (0, 0) over the top to
    // (1, 0). Record 16 equals record 0 and closes the band.
    const std::vector<Rec> expected = {{1, 1, DIR_NW, 2}, {0, 0, DIR_SE, 2}, {0, 0, DIR_NW, 2}, {0, 0, W, TOP},
                                       {0, 0, E, TOP},    {1, 0, DIR_NW, 2}, {1, 0, DIR_SE, 2}, {2, 1, DIR_NW, 2},
                                       {2, 1, DIR_SE, 2}, {3, 2, DIR_NW, 2}, {3, 2, DIR_SE, 2}, {3, 2, E, BOT},
                                       {3, 2, W, BOT},    {2, 2, DIR_SE, 2}, {2, 2, DIR_NW, 2}, {1, 1, DIR_SE, 2},
                                       {1, 1, DIR_NW, 2}};
    EXPECT_EQ(Records(*doc, 0), expected);
    EXPECT_EQ(doc->BandLength(0), 16);
    EXPECT_EQ(doc->BandLength(1), 16);
    EXPECT_EQ(doc->StepList(1).At(0).x, 0);
    EXPECT_EQ(doc->StepList(1).At(0).y, 1);
    // Band 0 passes six of the twelve vertices and band 1 starts on one of the others. No third
    // band follows, although half of the step capacity is still free.
    EXPECT_EQ(doc->BandPath(2).m_nLength, 0);
    // 32 of 64 records traced; the start vertex is the last band's.
    EXPECT_EQ(doc->SumBandSteps(19), 32);
    EXPECT_EQ(doc->StepCapacity(), 64);
    EXPECT_EQ(doc->StartX(), 0);
    EXPECT_EQ(doc->StartY(), 1);
    EXPECT_TRUE(doc->IsModified());
}

TEST(Tracer, AllCrossingGrids)
{
    struct Case {
        int columns, rows, bands, length;
    };
    // On the odd squares the single band has 4 * n * (n + 1) steps: 4 * 5 * 6 = 120, 4 * 11 * 12 =
    // 528 and 4 * 29 * 30 = 3480.
    const Case cases[] = {{5, 5, 1, 120}, {11, 11, 1, 528}, {29, 29, 1, 3480}, {30, 29, 20, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << "x" << c.rows);
        auto doc = MakeTestDoc();
        doc->FillGrid(c.columns, c.rows, VS_CROSSING, 2, 2);
        EXPECT_EQ(doc->DrawnBandCount(), c.bands);
        for (int k = 0; k < doc->DrawnBandCount(); ++k)
            EXPECT_EQ(doc->BandLength(k), c.length) << "band " << k;
        // With one band, band 0 alone must reach every vertex.
        if (c.bands == 1) {
            EXPECT_EQ(doc->CountUncovered(0), 0);
        }
    }
}

TEST(Tracer, TurnsAndBorderRuns)
{
    auto doc = MakeTestDoc();
    // A Horizontal vertex joins NE with NW: entering through SE (from the
    // NW diagonal) leaves through SW, entering NW leaves NE.
    doc->FillGrid(5, 5, VS_CROSSING, 2, 2);
    PlexoraDocInternals::Grid(*doc).cells[1][1] = VS_HORIZONTAL;
    // The cell was written straight into the grid, so the steps read below come from the trace
    // this call runs. It starts at (2, 2) going NW, which makes record 1 the entry into (1, 1) and
    // record 2 the exit.
    doc->SetStartVertex(2, 2);
    const BandStep& entry = doc->StepList(0).At(1);
    const BandStep& exit = doc->StepList(0).At(2);
    ASSERT_EQ(entry.x, 1);
    ASSERT_EQ(entry.y, 1);
    EXPECT_EQ(entry.dir, DIR_SE);
    EXPECT_EQ(exit.dir, DIR_SW);
    EXPECT_EQ(doc->BandPath(0).m_turn[VS_HORIZONTAL][DIR_NW], DIR_NE);

    // On the right column a band going NE runs straight up.
    doc->FillGrid(5, 5, VS_CROSSING, 2, 2);
    const BandStepList& list = doc->StepList(0);
    bool sawSlide = false;
    for (int j = 0; j + 1 < doc->BandLength(0); ++j) {
        const BandStep& r = list.At(j);
        // Even records are exits, so the next record is the entry into the following vertex. From
        // (4, 3) going NE the band enters (4, 2) through SE. Row 0 is left out because there is no
        // vertex above it.
        if (r.x == 4 && r.dir == DIR_NE && r.y > 0 && (j % 2) == 0) {
            EXPECT_EQ(list.At(j + 1).x, 4);
            EXPECT_EQ(list.At(j + 1).y, r.y - 1);
            EXPECT_EQ(list.At(j + 1).dir, DIR_SE);
            sawSlide = true;
        }
    }
    // Without this the test would also pass if the loop never met such a step.
    EXPECT_TRUE(sawSlide);
}

TEST(Tracer, RecordsBeyondTheClosingRecord)
{
    auto doc = MakeTestDoc();
    doc->FillGrid(11, 11, VS_CROSSING, 2, 2);
    ASSERT_EQ(doc->BandLength(0), 528);
    // A smaller knot: band 0 keeps the records of the longer trace after its
    // closing record, bands 1..19 hold zeroed records there.
    doc->FillGrid(4, 3, VS_CROSSING);
    EXPECT_EQ(doc->StepList(0).Count(), 4600);
    // Index 100 lies past the new closing record at 16 but within the 528 steps of the earlier
    // trace.
    const BandStep& stale = doc->StepList(0).At(100);
    EXPECT_TRUE(stale.x != 0 || stale.y != 0 || stale.dir != 0);
    const BandStepList& one = doc->StepList(1);
    // Band 1 is given twice the steps left after band 0, plus 100: 2 * (64 - 16) + 100 = 196
    // records. Its own closing record is at 16, so the zeroed part begins at 17.
    EXPECT_EQ(one.Count(), 2 * (64 - 16) + 100);
    for (int j = 17; j < one.Count(); ++j) {
        const BandStep& r = one.At(j);
        ASSERT_EQ(r.x | r.y | r.dir | r.state | r.px | r.py | r.mark, 0) << j;
    }
    // Band 5 is never started and keeps the 30 records that each later band is given before
    // tracing.
    EXPECT_EQ(doc->StepList(5).Count(), 30);
}

TEST(Tracer, SecondTraceStartsWhereTheFirstStartedItsLastBand)
{
    auto doc = MakeTestDoc();
    doc->FillGrid(4, 3, VS_CROSSING);
    const auto firstBand1 = Records(*doc, 1);
    // The start vertex is both input and result of a trace: the first one left it at the start of
    // its last band, (0, 1).
    doc->TraceBands();
    // Band 0 now starts at (0, 1), where band 1 started before.
    EXPECT_EQ(Records(*doc, 0), firstBand1);
}

// The tracer keeps its counts incrementally; this recomputes every step the
// long way with the public operations and compares everything observable.
TEST(Tracer, MatchesTheLiteralTraceOnRandomGrids)
{
    auto doc = MakeTestDoc();
    auto ref = MakeTestDoc();
    // A fixed seed gives the same grids on each run, so a failing round can be repeated.
    SharedRandom::Seed(12345);
    const int sizes[][2] = {{3, 3}, {4, 7}, {11, 11}, {17, 5}, {30, 29}, {3, 29}, {30, 3}};
    for (int round = 0; round < 60; ++round) {
        const int columns = sizes[round % 7][0], rows = sizes[round % 7][1];
        for (int x = 0; x < MAX_GRID; ++x)
            for (int y = 0; y < MAX_GRID; ++y)
                PlexoraDocInternals::Grid(*doc).cells[x][y] = SharedRandom::Next() % 3;
        // Every fifth round replaces the random cells with a regular pattern, Horizontal where the
        // sum divides by 4. In round 0, (0, 0) gives 0 and is Horizontal, while (1, 0) gives 7 and
        // is Crossing.
        if (round % 5 == 0)
            for (int x = 0; x < MAX_GRID; ++x)
                for (int y = 0; y < MAX_GRID; ++y)
                    PlexoraDocInternals::Grid(*doc).cells[x][y] = (x * 7 + y * 3 + round) % 4 == 0 ? VS_HORIZONTAL
                                                                                                   : VS_CROSSING;
        PlexoraDocInternals::Columns(*doc) = PlexoraDocInternals::Columns(*ref) = columns;
        PlexoraDocInternals::Rows(*doc) = PlexoraDocInternals::Rows(*ref) = rows;
        PlexoraDocInternals::StartX(*doc) = PlexoraDocInternals::StartX(*ref) = SharedRandom::Next() % columns;
        PlexoraDocInternals::StartY(*doc) = PlexoraDocInternals::StartY(*ref) = SharedRandom::Next() % rows;
        // Both documents must agree in counts, start and cells before either is traced, as tracing
        // moves the start vertex.
        PlexoraDocInternals::Grid(*ref) = PlexoraDocInternals::Grid(*doc);
        SCOPED_TRACE(testing::Message() << "round " << round << " " << columns << "x" << rows);

        doc->TraceBands();

        // The literal trace.
        const int C = ref->StepCapacity();
        using In = PlexoraDocInternals;
        // Bands 1 and up are reset first, so that a band not reached in this round has length 0
        // and a zeroed record 0 to compare.
        for (int k = 1; k < MAX_BANDS; ++k) {
            In::BandLength(*ref, k) = 0;
            In::StepList(*ref, k).Empty();
            In::StepList(*ref, k).GrowTo(30);
            In::BandPath(*ref, k).Clear();
        }
        In::BandLength(*ref, 0) = In::BandPath(*ref, 0).Trace(ref->StartX(), ref->StartY(), DIR_NW, columns, rows);
        for (int i = 1; i < MAX_BANDS; ++i) {
            // The index is inclusive: the count and the sum cover bands 0 to i - 1. A new band
            // needs an uncovered vertex, steps left in the capacity and a start that was found.
            if (ref->CountUncovered(i - 1) == 0)
                break;
            const int left = C - ref->SumBandSteps(i - 1);
            if (left <= 0)
                break;
            const KnotVertex v = ref->FindBandStart(i - 1);
            if (!v.found)
                break;
            // The start is stored for each band, so the last one traced decides the values
            // compared below.
            PlexoraDocInternals::StartX(*ref) = v.x;
            PlexoraDocInternals::StartY(*ref) = v.y;
            In::StepList(*ref, i).GrowTo(2 * left + 100);
            In::BandLength(*ref, i) = In::BandPath(*ref, i).Trace(v.x, v.y, DIR_NW, columns, rows);
        }

        EXPECT_EQ(doc->StartX(), ref->StartX());
        EXPECT_EQ(doc->StartY(), ref->StartY());
        for (int k = 0; k < MAX_BANDS; ++k) {
            // Lengths come first and stop the test on a difference, since Records walks as many
            // records as the path's length says.
            ASSERT_EQ(doc->BandLength(k), ref->BandLength(k)) << "band " << k;
            ASSERT_EQ(Records(*doc, k), Records(*ref, k)) << "band " << k;
        }
        for (int x = 0; x < columns; ++x)
            for (int y = 0; y < rows; ++y)
                ASSERT_EQ(doc->Coverage(x, y), ref->Coverage(x, y)) << x << "," << y;
    }
}

TEST(StepList, WritingPastTheEndGrowsWithZeroedRecords)
{
    BandStepList list;
    list.GrowTo(5);
    // The arguments are the index, then x, y, direction and state. Writing index 10 into five
    // records also creates 5 to 9, which must read as zero.
    list.WriteAt(10, 1, 2, 3, 1);
    EXPECT_EQ(list.Count(), 11);
    EXPECT_EQ(list.Room(), 600); // room never shrinks below the first reservation
    for (int j = 0; j < 10; ++j)
        EXPECT_EQ(list.At(j).x | list.At(j).y | list.At(j).dir, 0);
    EXPECT_EQ(list.At(10).y, 2);
}

TEST(StepList, NewBandPathHoldsNoBand)
{
    BandStepList list;
    KnotGrid grid;
    CBandPath path(&list, grid.cells);
    EXPECT_EQ(path.m_nLength, 0);
    // The -1 shows that the length is written even when there is no band, while the points keep
    // their old values.
    int length = -1;
    KnotPoint pts[2] = {{7, 7}, {7, 7}};
    auto doc = MakeTestDoc();
    PlexoraDocInternals::BandPath(*doc, 7).Clear();
    EXPECT_EQ(doc->GetBandPoints(6.9, pts, 2, &length, 7), 0);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(pts[0], (KnotPoint{7, 7}));
}
