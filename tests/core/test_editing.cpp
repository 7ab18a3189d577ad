// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/common/docinternals.h"
#include "tests/common/mirrorcases.h"
#include "tests/common/testdoc.h"

#include <gtest/gtest.h>

#include "model/drawnbands.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// A grid with no symmetry of its own, outside the counts too.
void Pattern(CPlexoraDoc& doc)
{
    uint32_t state = 12345;
    for (int x = 0; x < MAX_GRID; ++x)
        for (int y = 0; y < MAX_GRID; ++y) {
            state = state * 1103515245u + 12345u;
            PlexoraDocInternals::Grid(doc).cells[x][y] = static_cast<VertexState>((state >> 16) % 3);
        }
}

} // namespace

TEST(Editing, MirrorsMakeTheKnotSymmetricInsideTheCounts)
{
    for (const MirrorSize& size : kMirrorSizes)
        for (const MirrorCommand& mirror : kMirrorCommands) {
            SCOPED_TRACE(testing::Message() << size.columns << "x" << size.rows << " " << mirror.name);
            auto doc = MakeTestDoc();
            doc->FillGrid(size.columns, size.rows, VS_CROSSING);
            Pattern(*doc);
            doc->TraceBands();
            doc->OnNewDocument(); // not modified
            const KnotGrid before = doc->Grid();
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
                    ASSERT_EQ(doc->Grid().cells[x][y], expected) << x << "," << y;
                }
            EXPECT_TRUE(doc->IsModified());
            // The snapshot is taken before the change: Undo takes the mirror back.
            EXPECT_EQ(doc->UndoGrid(), before);
            doc->OnEditUndo();
            EXPECT_EQ(doc->Grid(), before);
        }
}

TEST(Editing, UndoAfterSymmetryAndAfterVertexChanges)
{
    auto doc = MakeTestDoc();
    Pattern(*doc);
    doc->TraceBands();
    const KnotGrid g0 = doc->Grid();
    const KnotGrid u1 = doc->UndoGrid();
    doc->OnSymmetryLeftRight();
    doc->OnEditUndo();
    EXPECT_EQ(doc->Grid(), g0); // first undo: the knot before the mirror
    doc->OnEditUndo();
    EXPECT_EQ(doc->Grid(), u1); // second: the undo grid from before the mirror

    // Two vertex changes, then three undos.
    auto ed = MakeTestDoc();
    PlexoraDocInternals::FrameWidth(*ed) = PlexoraDocInternals::FrameHeight(*ed) = 332;
    const KnotGrid start = ed->Grid();
    const BandStep target = ComputeFrameGeometry(*ed).GetBand(0).records[5];
    const VertexState other = (start.cells[target.x][target.y] + 1) % 3;
    ed->SetVertexNearest(KnotPoint{target.px, target.py}, other);
    EXPECT_EQ(ed->Grid().cells[target.x][target.y], other);
    const KnotGrid afterFirst = ed->Grid();
    const BandStep second = ComputeFrameGeometry(*ed).GetBand(0).records[9];
    ed->SetVertexNearest(KnotPoint{second.px, second.py}, VS_CROSSING);
    ed->PopUndo();
    EXPECT_EQ(ed->Grid(), afterFirst);
    ed->PopUndo();
    EXPECT_EQ(ed->Grid(), start);
    ed->PopUndo();
    EXPECT_EQ(ed->Grid(), start);
}

TEST(Editing, HitTestPicksExactHitsAndLowerBandsOnTies)
{
    // 4 x 3 crossings in a 200 x 160 frame, at cell size 10 and without a
    // margin: two bands of 16 steps. Band 0 has a record at (50, 50) on
    // vertex (0, 0) going in direction 1, band 1 one at (30, 50) on the same
    // vertex going in direction 2.
    auto doc = MakeTestDoc();
    PlexoraDocInternals::FrameWidth(*doc) = 200;
    PlexoraDocInternals::FrameHeight(*doc) = 160;
    doc->FillGrid(4, 3, VS_CROSSING);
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

// A list keeps the records of a longer band traced before past the closing
// record of the band it now holds. They are not drawn: a point where one of
// them was drawn picks a vertex of the knot as it is, near the point.
TEST(Editing, HitTestFindsOnlyDrawnRecords)
{
    auto doc = MakeTestDoc();
    doc->FillGrid(11, 11, VS_CROSSING);
    const BandStep stale = ComputeFrameGeometry(*doc).GetBand(0).records[300];
    ASSERT_TRUE(stale.x >= 4 || stale.y >= 3);
    doc->FillGrid(4, 3, VS_CROSSING);
    ASSERT_EQ(doc->BandLength(0), 16);
    ASSERT_EQ(doc->StepList(0).At(300).x, stale.x); // still held, past the closing record
    ASSERT_EQ(doc->StepList(0).At(300).y, stale.y);

    const KnotPoint p{stale.px, stale.py};
    const KnotGeometry geometry = ComputeFrameGeometry(*doc);
    double nearest = 1e9;
    for (int k = 0; k < geometry.BandCount(); ++k)
        for (const KnotPoint& q : geometry.GetBand(k).points)
            nearest = std::min(nearest, std::hypot(double(p.x - q.x), double(p.y - q.y)));
    const DrawnHit hit = geometry.FindNearest(p);
    ASSERT_TRUE(hit.valid);
    EXPECT_EQ(hit.distance, nearest);
    const BandStep r = doc->HitTestStep(p);
    EXPECT_LT(r.x, 4);
    EXPECT_LT(r.y, 3);
    EXPECT_EQ(r.x, hit.step.x);
    EXPECT_EQ(r.y, hit.step.y);
}

TEST(Editing, CrossingCountsShrinkAndGrowBack)
{
    auto doc = MakeTestDoc();
    const KnotGrid grid = doc->Grid();
    PlexoraDocInternals::StartX(*doc) = 9;
    PlexoraDocInternals::StartY(*doc) = 2;
    // The start x is moved inside with one draw (2 for this document's
    // shared source); y = 2 stays.
    EXPECT_TRUE(doc->ApplyCrossingCounts(5, 5));
    EXPECT_EQ(doc->Columns(), 5);
    EXPECT_EQ(doc->StepList(0).At(0).x, 2);
    EXPECT_EQ(doc->StepList(0).At(0).y, 2);
    EXPECT_TRUE(doc->ApplyCrossingCounts(11, 11));
    EXPECT_EQ(doc->Grid(), grid);
    // Unchanged or out-of-range counts change nothing.
    const int sx = doc->StartX(), sy = doc->StartY();
    EXPECT_FALSE(doc->ApplyCrossingCounts(11, 11));
    EXPECT_FALSE(doc->ApplyCrossingCounts(31, 11));
    EXPECT_FALSE(doc->ApplyCrossingCounts(11, 30));
    EXPECT_EQ(doc->StartX(), sx);
    EXPECT_EQ(doc->StartY(), sy);
}

namespace {

// Counts the updates a document sends and what it looked like at each.
struct UpdateCounter : CDocObserver {
    explicit UpdateCounter(CPlexoraDoc& doc) : doc(doc) { doc.AddView(this); }
    ~UpdateCounter() override { doc.RemoveView(this); }
    void OnDocumentUpdate(CDocObserver*, long) override
    {
        ++updates;
        modifiedAtUpdate = doc.IsModified();
        gridAtUpdate = doc.Grid();
        band0AtUpdate = doc.BandLength(0);
        canUndoAtUpdate = doc.CanUndo();
    }
    CPlexoraDoc& doc;
    int updates = 0;
    bool modifiedAtUpdate = false;
    bool canUndoAtUpdate = false;
    KnotGrid gridAtUpdate;
    int band0AtUpdate = -1;
};

} // namespace

// Every change that changes something is one undo step, kept before the
// views hear of it; it traces, marks the document modified and updates the
// views once, in that order. Undo puts back the whole state before it.
TEST(Editing, EveryChangeIsOneUndoStepTracedMarkedAndUpdatedOnce)
{
    using Doc = CPlexoraDoc;
    const COLORREF colors[MAX_BANDS] = {MakeRGB(1, 2, 3), MakeRGB(4, 5, 6)};
    struct Case {
        const char* name;
        std::function<void(Doc&)> change;
        bool step;
        bool modified;
    };
    const Case cases[] = {
        {"set vertex", [](Doc& d) { d.SetVertexAt(3, 4, (d.Grid().cells[3][4] + 1) % 3); }, true, true},
        {"set vertex nearest",
         [](Doc& d) {
             const BandStep r = d.HitTestStep(KnotPoint{0, 0});
             d.SetVertexNearest(KnotPoint{0, 0}, (d.Grid().cells[r.x][r.y] + 1) % 3);
         },
         true, true},
        {"begin drag", [](Doc& d) { d.BeginVertexDrag(3, 4, (d.Grid().cells[3][4] + 1) % 3); }, true, true},
        {"top-bottom", [](Doc& d) { d.OnSymmetryTopBottom(); }, true, true},
        {"left-right", [](Doc& d) { d.OnSymmetryLeftRight(); }, true, true},
        {"all axes", [](Doc& d) { d.OnSymmetryAllAxes(); }, true, true},
        {"random knot", [](Doc& d) { d.RandomKnot(); }, true, true},
        {"crossing counts", [](Doc& d) { d.ApplyCrossingCounts(7, 6); }, true, true},
        {"start vertex", [](Doc& d) { d.SetStartVertex(2, 3); }, true, true},
        {"frame size", [](Doc& d) { d.SetFrameSize(400, 300); }, true, true},
        {"same frame size", [](Doc& d) { d.SetFrameSize(d.FrameWidth(), d.FrameHeight()); }, false, false},
        {"thickness", [](Doc& d) { d.SetThickness(1.25); }, true, true},
        {"same thickness", [](Doc& d) { d.SetThickness(d.Thickness()); }, false, true},
        {"edge color", [](Doc& d) { d.SetEdgeColor(MakeRGB(9, 9, 9)); }, true, true},
        {"frame color", [](Doc& d) { d.SetFrameColor(MakeRGB(9, 9, 9)); }, true, true},
        {"background color", [](Doc& d) { d.SetBackgroundColor(MakeRGB(9, 9, 9)); }, true, true},
        {"band color", [](Doc& d) { d.SetBandColor(4, MakeRGB(9, 9, 9)); }, true, true},
        {"band colors", [&](Doc& d) { d.SetBandColors(colors); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = MakeTestDoc();
        const KnotState before = doc->State();
        UpdateCounter counter(*doc);
        c.change(*doc);
        EXPECT_EQ(counter.updates, 1);
        EXPECT_EQ(doc->IsModified(), c.modified);
        EXPECT_EQ(counter.modifiedAtUpdate, c.modified);
        EXPECT_EQ(counter.gridAtUpdate, doc->Grid());
        EXPECT_EQ(counter.band0AtUpdate, doc->BandLength(0));
        EXPECT_EQ(counter.canUndoAtUpdate, c.step);
        EXPECT_EQ(doc->UndoSteps(), c.step ? 1 : 0);
        EXPECT_EQ(doc->State() != before, c.step);
        doc->OnEditUndo();
        EXPECT_EQ(doc->State(), before);
        EXPECT_EQ(counter.updates, c.step ? 2 : 1);
        EXPECT_EQ(counter.band0AtUpdate, doc->BandLength(0));
    }

    // Settings land where they belong.
    auto doc = MakeTestDoc();
    doc->SetFrameSize(400, 300);
    doc->SetThickness(1.3);
    doc->SetEdgeColor(MakeRGB(1, 1, 1));
    doc->SetFrameColor(MakeRGB(2, 2, 2));
    doc->SetBackgroundColor(MakeRGB(3, 3, 3));
    doc->SetBandColors(colors);
    doc->SetBandColor(2, MakeRGB(4, 4, 4));
    doc->SetBandColor(MAX_BANDS, MakeRGB(5, 5, 5)); // no such band: ignored
    EXPECT_EQ(doc->FrameWidth(), 400);
    EXPECT_EQ(doc->FrameHeight(), 300);
    EXPECT_EQ(doc->Thickness(), 1.3);
    EXPECT_EQ(doc->EdgeColor(), MakeRGB(1, 1, 1));
    EXPECT_EQ(doc->FrameColor(), MakeRGB(2, 2, 2));
    EXPECT_EQ(doc->BackgroundColor(), MakeRGB(3, 3, 3));
    EXPECT_EQ(doc->BandColor(0), colors[0]);
    EXPECT_EQ(doc->BandColor(1), colors[1]);
    EXPECT_EQ(doc->BandColor(2), MakeRGB(4, 4, 4));
    EXPECT_EQ(doc->BandColor(3), 0u);
}

// A drag paints the state of its first vertex over every vertex it passes;
// the snapshot of the first vertex covers the stroke, and the views of a
// batch of vertices hear of them once.
TEST(Editing, DragIsOneUndoStep)
{
    auto doc = MakeTestDoc();
    const KnotGrid before = doc->Grid();
    const VertexState state = (before.cells[2][5] + 1) % 3;
    UpdateCounter counter(*doc);
    doc->BeginVertexDrag(2, 5, state);
    EXPECT_TRUE(doc->IsVertexDrag());
    EXPECT_EQ(doc->UndoGrid(), before);
    {
        CUpdateBatch batch(*doc);
        for (int x = 3; x <= 6; ++x) {
            const bool differs = doc->Grid().cells[x][5] != state;
            EXPECT_EQ(doc->DragVertex(x, 5), differs) << x;
            EXPECT_EQ(doc->Grid().cells[x][5], state);
        }
        EXPECT_FALSE(doc->DragVertex(4, 5)); // already painted
        EXPECT_FALSE(doc->DragVertex(MAX_GRID, 5));
        EXPECT_EQ(counter.updates, 1);
    }
    EXPECT_EQ(counter.updates, 2);
    EXPECT_EQ(counter.gridAtUpdate, doc->Grid());
    EXPECT_EQ(doc->UndoGrid(), before);
    doc->EndVertexDrag();
    EXPECT_FALSE(doc->IsVertexDrag());
    const KnotGrid painted = doc->Grid();
    EXPECT_FALSE(doc->DragVertex(8, 8)); // after the drag: nothing
    EXPECT_EQ(doc->Grid(), painted);
    doc->OnEditUndo();
    EXPECT_EQ(doc->Grid(), before);
}

// Redo goes forward again over the steps Undo took back; a change after
// them cuts them off, and a refused Redo changes nothing.
TEST(Editing, RedoPutsBackWhatUndoTookBack)
{
    auto doc = MakeTestDoc();
    const KnotState s0 = doc->State();
    doc->SetVertexAt(3, 3, (s0.grid.cells[3][3] + 1) % 3);
    const KnotState s1 = doc->State();
    doc->SetEdgeColor(MakeRGB(1, 2, 3));
    const KnotState s2 = doc->State();
    doc->ApplyCrossingCounts(9, 8);
    const KnotState s3 = doc->State();
    EXPECT_FALSE(doc->CanRedo());
    EXPECT_FALSE(doc->Redo());
    EXPECT_EQ(doc->State(), s3);

    doc->OnEditUndo();
    doc->OnEditUndo();
    doc->OnEditUndo();
    EXPECT_EQ(doc->State(), s0);
    EXPECT_FALSE(doc->CanUndo());
    UpdateCounter counter(*doc);
    ASSERT_TRUE(doc->CanRedo());
    EXPECT_TRUE(doc->Redo());
    EXPECT_EQ(doc->State(), s1);
    EXPECT_EQ(counter.updates, 1);
    EXPECT_EQ(counter.band0AtUpdate, doc->BandLength(0));
    EXPECT_TRUE(doc->Redo());
    EXPECT_EQ(doc->State(), s2);
    EXPECT_EQ(doc->UndoSteps(), 2);
    EXPECT_EQ(doc->RedoSteps(), 1);

    // A change after the undos cuts off the steps still to redo; Undo goes
    // back over it and then the steps before it.
    doc->OnSymmetryLeftRight();
    const KnotState mirrored = doc->State();
    EXPECT_FALSE(doc->CanRedo());
    const int updates = counter.updates;
    EXPECT_FALSE(doc->Redo());
    EXPECT_EQ(doc->State(), mirrored);
    EXPECT_EQ(counter.updates, updates);
    doc->OnEditUndo();
    EXPECT_EQ(doc->State(), s2);
    doc->OnEditUndo();
    EXPECT_EQ(doc->State(), s1);
    EXPECT_TRUE(doc->Redo());
    EXPECT_TRUE(doc->Redo());
    EXPECT_EQ(doc->State(), mirrored);
    EXPECT_FALSE(doc->CanRedo());

    // A change that changes nothing leaves what can be redone.
    doc->OnEditUndo();
    doc->SetThickness(doc->Thickness());
    doc->SetFrameSize(doc->FrameWidth(), doc->FrameHeight());
    EXPECT_TRUE(doc->Redo());
    EXPECT_EQ(doc->State(), mirrored);
}
