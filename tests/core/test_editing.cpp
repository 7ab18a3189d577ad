// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/common/docinternals.h"
#include "tests/common/testdoc.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A grid with no symmetry of its own, outside the counts too.
void Pattern(CPlexoraDoc& doc)
{
    uint32_t state = 12345;
    for (int x = 0; x < MAX_GRID; ++x)
        for (int y = 0; y < MAX_GRID; ++y) {
            state = state * 1103515245u + 12345u;
            doc.m_grid.cells[x][y] = static_cast<VertexState>((state >> 16) % 3);
        }
}

} // namespace

TEST(Editing, MirrorsMakeTheKnotSymmetricInsideTheCounts)
{
    struct Size {
        int columns, rows;
    };
    const Size sizes[] = {{11, 11}, {6, 9}, {30, 29}, {3, 4}};
    struct Mirror {
        const char* name;
        void (CPlexoraDoc::*command)();
        bool flipX, flipY;
    };
    const Mirror mirrors[] = {{"top-bottom", &CPlexoraDoc::OnSymmetryTopBottom, false, true},
                              {"left-right", &CPlexoraDoc::OnSymmetryLeftRight, true, false},
                              {"all axes", &CPlexoraDoc::OnSymmetryAllAxes, true, true}};
    for (const Size& size : sizes)
        for (const Mirror& mirror : mirrors) {
            SCOPED_TRACE(testing::Message() << size.columns << "x" << size.rows << " " << mirror.name);
            auto doc = MakeTestDoc();
            doc->FillGrid(size.columns, size.rows, VS_CROSSING);
            Pattern(*doc);
            doc->TraceBands();
            doc->OnNewDocument(); // not modified
            const KnotGrid before = doc->m_grid;
            (doc.get()->*mirror.command)();
            // The first half (with the middle row or column of an odd count)
            // stays and is mirrored onto the other; nothing outside the counts
            // changes.
            const int C = size.columns, R = size.rows;
            for (int x = 0; x < MAX_GRID; ++x)
                for (int y = 0; y < MAX_GRID; ++y) {
                    int expected = before.cells[x][y];
                    if (x < C && y < R) {
                        const int sx = mirror.flipX ? std::min(x, C - 1 - x) : x;
                        const int sy = mirror.flipY ? std::min(y, R - 1 - y) : y;
                        expected = before.cells[sx][sy];
                    }
                    ASSERT_EQ(doc->m_grid.cells[x][y], expected) << x << "," << y;
                }
            EXPECT_TRUE(doc->IsModified());
            // The snapshot is taken before the change: Undo takes the mirror back.
            EXPECT_EQ(doc->UndoGrid(), before);
            doc->OnEditUndo();
            EXPECT_EQ(doc->m_grid, before);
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
    doc->OnEditUndo();
    EXPECT_EQ(doc->m_grid, g0); // first undo: the knot before the mirror
    doc->OnEditUndo();
    EXPECT_EQ(doc->m_grid, u1); // second: the undo grid from before the mirror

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
