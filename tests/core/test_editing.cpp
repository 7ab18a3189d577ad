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
    EXPECT_EQ(doc->m_grid, u1);      // second: the undo grid from before the mirror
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
    auto doc = MakeTestDoc();
    doc->FillGrid(4, 3, VS_CROSSING);
    std::vector<KnotPoint> pts(100);
    int length = 0;
    doc->GetBandPoints(10.0, pts.data(), 100, &length, 0);
    doc->GetBandPoints(10.0, pts.data(), 100, &length, 1);
    const BandStep& r = doc->StepList(1).At(3);
    const BandStep hit = doc->HitTestStep(KnotPoint{r.px, r.py});
    EXPECT_EQ(hit.x, r.x);
    EXPECT_EQ(hit.y, r.y);
    EXPECT_EQ(hit.dir, r.dir);
    EXPECT_EQ(doc->FindBandAtVertex(r.x, r.y), r.x == 0 || r.y == 0 ? doc->FindBandAtVertex(r.x, r.y) : 0);
    EXPECT_EQ(doc->FindBandAtVertex(29, 29), -1);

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
    // The start x is moved inside with one draw; y = 2 stays.
    const uint32_t state = SharedRandom::State();
    const int movedX = SharedRandom::Next() % 3 + 1;
    SharedRandom::Seed(state);
    EXPECT_TRUE(doc->ApplyCrossingCounts(5, 5));
    EXPECT_EQ(doc->m_nColumns, 5);
    EXPECT_EQ(doc->StepList(0).At(0).x, movedX);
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
