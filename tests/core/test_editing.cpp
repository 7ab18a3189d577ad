// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/common/docinternals.h"
#include "tests/common/testdoc.h"

#include <gtest/gtest.h>

namespace {

// A grid whose every cell is distinguishable by its position.
void Pattern(CPlexoraDoc& doc)
{
    for (int x = 0; x < MAX_GRID; ++x)
        for (int y = 0; y < MAX_GRID; ++y)
            doc.m_grid.cells[x][y] = (x * 31 + y * 17) % 3;
}

} // namespace

TEST(Editing, TopBottomMirrorsIntoTheRowBelowTheKnot)
{
    auto doc = MakeTestDoc();
    Pattern(*doc);
    const KnotGrid before = doc->m_grid;
    doc->OnSymmetryTopBottom();
    for (int x = 0; x < MAX_GRID; ++x)
        for (int y = 0; y < MAX_GRID; ++y) {
            int expected = before.cells[x][y];
            if (x < 11 && y >= 7 && y <= 11)
                expected = before.cells[x][11 - y];
            ASSERT_EQ(doc->m_grid.cells[x][y], expected) << x << "," << y;
        }
    EXPECT_TRUE(doc->IsModified());
    // The snapshot is taken after the change.
    EXPECT_EQ(doc->UndoGrid(), doc->m_grid);
}

TEST(Editing, AllAxesLeavesTheOppositeQuarter)
{
    auto doc = MakeTestDoc();
    Pattern(*doc);
    const KnotGrid before = doc->m_grid;
    doc->OnSymmetryAllAxes();
    for (int x = 0; x < MAX_GRID; ++x)
        for (int y = 0; y < MAX_GRID; ++y) {
            int expected = before.cells[x][y];
            if (x >= 7 && x <= 11 && y <= 4)
                expected = before.cells[11 - x][y];
            else if (x <= 4 && y >= 7 && y <= 11)
                expected = before.cells[x][11 - y];
            ASSERT_EQ(doc->m_grid.cells[x][y], expected) << x << "," << y;
        }
}

TEST(Editing, LeftRightWithThirtyColumnsSkipsTheMissingColumn)
{
    auto doc = MakeTestDoc();
    Pattern(*doc);
    doc->m_nColumns = 30;
    doc->m_nRows = 29;
    const KnotGrid before = doc->m_grid;
    doc->OnSymmetryLeftRight();
    for (int x = 0; x < MAX_GRID; ++x)
        for (int y = 0; y < MAX_GRID; ++y) {
            int expected = before.cells[x][y];
            if (x >= 16 && y < 29)
                expected = before.cells[30 - x][y];
            ASSERT_EQ(doc->m_grid.cells[x][y], expected) << x << "," << y;
        }
}

TEST(Editing, UndoAfterSymmetryAndAfterVertexChanges)
{
    auto doc = MakeTestDoc();
    Pattern(*doc);
    doc->TraceBands();
    const KnotGrid g0 = doc->m_grid;
    const KnotGrid u1 = doc->UndoGrid();
    doc->OnSymmetryLeftRight();
    const KnotGrid mirrored = doc->m_grid;
    doc->OnEditUndo();
    EXPECT_EQ(doc->m_grid, mirrored); // first undo: as the mirror made it
    doc->OnEditUndo();
    EXPECT_EQ(doc->m_grid, u1); // second: the undo grid from before the mirror
    (void)g0;

    // Two vertex changes, then three undos.
    auto ed = MakeTestDoc();
    ed->m_nFrameWidth = ed->m_nFrameHeight = 332;
    std::vector<KnotPoint> pts(3601);
    int length = 0;
    const double cell = 332.0 / 12.0 * 0.25;
    ed->GetBandPoints(cell, pts.data(), 3601, &length, 0);
    const KnotGrid start = ed->m_grid;
    const BandStep target = ed->StepList(0).At(5);
    const VertexState other = (start.cells[target.x][target.y] + 1) % 3;
    ed->SetVertexNearest(KnotPoint{target.px, target.py}, other);
    EXPECT_EQ(ed->m_grid.cells[target.x][target.y], other);
    const KnotGrid afterFirst = ed->m_grid;
    ed->GetBandPoints(cell, pts.data(), 3601, &length, 0);
    const BandStep second = ed->StepList(0).At(9);
    ed->SetVertexNearest(KnotPoint{second.px, second.py}, VS_CROSSING);
    ed->PopUndo();
    EXPECT_EQ(ed->m_grid, afterFirst);
    ed->PopUndo();
    EXPECT_EQ(ed->m_grid, start);
    ed->PopUndo();
    EXPECT_EQ(ed->m_grid, start);
}

TEST(Editing, HitTestPicksExactHitsAndLowerBandsOnTies)
{
    // 4 x 3 crossings at cell size 10: two bands of 16 steps. Band 0 has a
    // record at (50, 50) on vertex (0, 0) going in direction 1, band 1 one at
    // (30, 50) on the same vertex going in direction 2.
    auto doc = MakeTestDoc();
    doc->FillGrid(4, 3, VS_CROSSING);
    std::vector<KnotPoint> pts(100);
    int length = 0;
    doc->GetBandPoints(10.0, pts.data(), 100, &length, 0);
    doc->GetBandPoints(10.0, pts.data(), 100, &length, 1);
    ASSERT_EQ(doc->BandPath(0).m_nLength, 16);
    ASSERT_EQ(doc->BandPath(1).m_nLength, 16);
    ASSERT_EQ(doc->BandPath(2).m_nLength, 0);

    struct Case {
        KnotPoint p;
        int x, y, dir;
    };
    const Case hits[] = {
        {{30, 50}, 0, 0, 2},   // exactly on band 1's record
        {{31, 50}, 0, 0, 2},   // nearer band 1
        {{40, 50}, 0, 0, 1},   // 10 from both: the lower band wins
        {{150, 70}, 3, 1, 3},  // band 1 only
        {{171, 151}, 3, 2, 4}, // band 0's corner
    };
    for (const Case& c : hits) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        const BandStep hit = doc->HitTestStep(c.p);
        EXPECT_EQ(hit.x, c.x);
        EXPECT_EQ(hit.y, c.y);
        EXPECT_EQ(hit.dir, c.dir);
    }

    // Vertices that both bands pass belong to band 0.
    struct Vertex {
        int x, y, band;
    };
    const Vertex vertices[] = {{0, 0, 0}, {1, 0, 0}, {3, 2, 0}, {2, 0, 1}, {0, 1, 1}, {3, 0, -1}, {29, 29, -1}};
    for (const Vertex& v : vertices)
        EXPECT_EQ(doc->FindBandAtVertex(v.x, v.y), v.band) << v.x << "," << v.y;

    // No band at all: vertex (0, 0).
    for (int k = 0; k < MAX_BANDS; ++k)
        PlexoraDocInternals::BandPath(*doc, k).Clear();
    const BandStep none = doc->HitTestStep(KnotPoint{200, 200});
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, 0);
}

TEST(Editing, CrossingCountsShrinkAndGrowBack)
{
    auto doc = MakeTestDoc();
    const KnotGrid grid = doc->m_grid;
    doc->m_nStartX = 9;
    doc->m_nStartY = 2;
    // The start x is moved inside with one draw (2 for this document's
    // shared source); y = 2 stays.
    EXPECT_TRUE(doc->ApplyCrossingCounts(5, 5));
    EXPECT_EQ(doc->m_nColumns, 5);
    EXPECT_EQ(doc->StepList(0).At(0).x, 2);
    EXPECT_EQ(doc->StepList(0).At(0).y, 2);
    EXPECT_TRUE(doc->ApplyCrossingCounts(11, 11));
    EXPECT_EQ(doc->m_grid, grid);
    // Unchanged or out-of-range counts change nothing.
    const int sx = doc->m_nStartX, sy = doc->m_nStartY;
    EXPECT_FALSE(doc->ApplyCrossingCounts(11, 11));
    EXPECT_FALSE(doc->ApplyCrossingCounts(31, 11));
    EXPECT_FALSE(doc->ApplyCrossingCounts(11, 30));
    EXPECT_EQ(doc->m_nStartX, sx);
    EXPECT_EQ(doc->m_nStartY, sy);
}
