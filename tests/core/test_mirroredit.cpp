// SPDX-License-Identifier: GPL-3.0-or-later
// Mirrored editing: every vertex edit also sets its mirror images, in one
// undo step, so a symmetric knot stays symmetric.
#include "tests/common/docinternals.h"
#include "tests/common/testdoc.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct Mode {
    const char* name;
    MirrorMode mode;
    bool flipX, flipY; // what the mode maps a vertex to (both: the half turn)
};
const Mode kModes[] = {{"off", MirrorMode::Off, false, false},
                       {"left-right", MirrorMode::LeftRight, true, false},
                       {"top-bottom", MirrorMode::TopBottom, false, true},
                       {"both axes", MirrorMode::BothAxes, true, true},
                       {"half turn", MirrorMode::HalfTurn, true, true}};

// Whether every vertex inside the counts has the state of its images.
bool IsSymmetric(const KnotGrid& g, int columns, int rows, MirrorMode mode)
{
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y) {
            const int mx = columns - 1 - x, my = rows - 1 - y;
            const VertexState v = g.cells[x][y];
            switch (mode) {
            case MirrorMode::Off: break;
            case MirrorMode::LeftRight:
                if (g.cells[mx][y] != v)
                    return false;
                break;
            case MirrorMode::TopBottom:
                if (g.cells[x][my] != v)
                    return false;
                break;
            case MirrorMode::BothAxes:
                if (g.cells[mx][y] != v || g.cells[x][my] != v)
                    return false;
                break;
            case MirrorMode::HalfTurn:
                if (g.cells[mx][my] != v)
                    return false;
                break;
            }
        }
    return true;
}

// The knot made symmetric: by the mirror command of the mode, and for the
// half turn (which has none) by turning the first half of the vertices,
// in column order, onto the rest.
void MakeSymmetric(CPlexoraDoc& doc, MirrorMode mode)
{
    switch (mode) {
    case MirrorMode::Off: break;
    case MirrorMode::LeftRight: doc.OnSymmetryLeftRight(); break;
    case MirrorMode::TopBottom: doc.OnSymmetryTopBottom(); break;
    case MirrorMode::BothAxes: doc.OnSymmetryAllAxes(); break;
    case MirrorMode::HalfTurn: {
        const int C = doc.Columns(), R = doc.Rows();
        KnotGrid& g = PlexoraDocInternals::Grid(doc);
        for (int i = 0; i < C * R / 2; ++i)
            g.cells[C - 1 - i / R][R - 1 - i % R] = g.cells[i / R][i % R];
        doc.TraceBands();
        break;
    }
    }
}

// What an edit of (x, y) must give: the vertex and, inside the counts, the
// vertices the mode maps it to.
void Paint(KnotGrid& g, const Mode& m, int x, int y, int columns, int rows, VertexState state)
{
    g.cells[x][y] = state;
    if (x >= columns || y >= rows)
        return;
    const int mx = columns - 1 - x, my = rows - 1 - y;
    if (m.mode == MirrorMode::HalfTurn) {
        g.cells[mx][my] = state;
        return;
    }
    if (m.flipX)
        g.cells[mx][y] = state;
    if (m.flipY)
        g.cells[x][my] = state;
    if (m.flipX && m.flipY)
        g.cells[mx][my] = state;
}

struct UpdateCounter : CDocObserver {
    explicit UpdateCounter(CPlexoraDoc& doc) : doc(doc) { doc.AddView(this); }
    ~UpdateCounter() override { doc.RemoveView(this); }
    void OnDocumentUpdate(CDocObserver*, long) override { ++updates; }
    CPlexoraDoc& doc;
    int updates = 0;
};

} // namespace

// Random sequences of single edits and drags, in every mode and on counts
// even and odd: each edit sets exactly the vertex and its images, the knot
// keeps the symmetry it was given, and one Undo takes the edit or the whole
// stroke back (an edit that changes nothing is no step).
TEST(MirrorEdit, SymmetricKnotStaysSymmetricUnderRandomEdits)
{
    struct Size {
        int columns, rows;
    };
    const Size sizes[] = {{3, 3}, {6, 6}, {7, 5}, {4, 9}, {11, 11}, {30, 29}};
    for (const Mode& m : kModes)
        for (const Size& size : sizes)
            for (uint32_t seed = 1; seed <= 12; ++seed) {
                SCOPED_TRACE(testing::Message()
                             << m.name << " " << size.columns << "x" << size.rows << " seed " << seed);
                const int C = size.columns, R = size.rows;
                std::mt19937 random(seed);
                auto doc = MakeTestDoc();
                doc->FillGrid(C, R, VS_CROSSING);
                KnotGrid& raw = PlexoraDocInternals::Grid(*doc);
                for (auto& column : raw.cells)
                    for (auto& cell : column)
                        cell = static_cast<VertexState>(random() % 3);
                doc->TraceBands();
                MakeSymmetric(*doc, m.mode);
                ASSERT_TRUE(IsSymmetric(doc->Grid(), C, R, m.mode));

                auto vertex = [&] { return std::make_pair(int(random() % C), int(random() % R)); };
                for (int edit = 0; edit < 24; ++edit) {
                    const KnotGrid before = doc->Grid();
                    KnotGrid expected = before;
                    const VertexState state = static_cast<VertexState>(random() % 3);
                    const auto [x, y] = vertex();
                    if (random() % 3 != 0) {
                        doc->SetVertexAt(x, y, state, m.mode);
                        Paint(expected, m, x, y, C, R, state);
                    } else {
                        // A stroke over a few vertices, not all of them
                        // neighbours (a quick drag skips none, a slow one
                        // may come back).
                        doc->BeginVertexDrag(x, y, state, m.mode);
                        Paint(expected, m, x, y, C, R, state);
                        for (int n = int(random() % 6); n > 0; --n) {
                            // Plain copies: a lambda may not capture a structured binding.
                            const auto next = vertex();
                            const int dx = next.first, dy = next.second;
                            const bool differs = [&] {
                                KnotGrid g = expected;
                                Paint(g, m, dx, dy, C, R, state);
                                return g != expected;
                            }();
                            EXPECT_EQ(doc->DragVertex(dx, dy), differs);
                            Paint(expected, m, dx, dy, C, R, state);
                        }
                        doc->EndVertexDrag();
                    }
                    ASSERT_EQ(doc->Grid(), expected) << "edit " << edit;
                    ASSERT_TRUE(IsSymmetric(doc->Grid(), C, R, m.mode)) << "edit " << edit;
                    // An edit that changes nothing adds no step.
                    if (expected == before)
                        continue;
                    EXPECT_EQ(doc->UndoGrid(), before);
                    // Now and then the edit is taken back, and the sequence
                    // goes on from there.
                    if (random() % 4 == 0) {
                        doc->OnEditUndo();
                        ASSERT_EQ(doc->Grid(), before) << "undo of edit " << edit;
                    }
                }
            }
}

// The images themselves: each once (a vertex on a mirror axis is its own
// image), none outside the counts; a mirrored edit or stroke is one update
// of the views, and a drag over a vertex already painted still paints its
// images where they differ.
TEST(MirrorEdit, ImagesAndUpdates)
{
    struct Case {
        MirrorMode mode;
        int x, y;
        int count;
    };
    const Case cases[] = {
        {MirrorMode::Off, 2, 1, 1},       {MirrorMode::LeftRight, 2, 1, 1}, {MirrorMode::LeftRight, 0, 1, 2},
        {MirrorMode::TopBottom, 0, 2, 1}, {MirrorMode::TopBottom, 0, 0, 2}, {MirrorMode::BothAxes, 2, 2, 1},
        {MirrorMode::BothAxes, 2, 0, 2},  {MirrorMode::BothAxes, 1, 1, 4},  {MirrorMode::HalfTurn, 2, 2, 1},
        {MirrorMode::HalfTurn, 2, 0, 2},  {MirrorMode::BothAxes, 5, 1, 1},  {MirrorMode::HalfTurn, 1, 5, 1},
    };
    for (const Case& c : cases) {
        // 5 columns and 5 rows: column and row 2 are the axes; (5, 1) and
        // (1, 5) lie outside the counts.
        const MirrorImages images = MirrorImagesOf(c.mode, c.x, c.y, 5, 5);
        EXPECT_EQ(images.count, c.count) << int(c.mode) << " " << c.x << "," << c.y;
        EXPECT_EQ(images.x[0], c.x);
        EXPECT_EQ(images.y[0], c.y);
    }
    EXPECT_EQ(MirrorModeFromInt(4), MirrorMode::HalfTurn);
    EXPECT_EQ(MirrorModeFromInt(5), MirrorMode::Off);
    EXPECT_EQ(MirrorModeFromInt(-1), MirrorMode::Off);

    auto doc = MakeTestDoc();
    doc->FillGrid(6, 5, VS_HORIZONTAL);
    UpdateCounter counter(*doc);
    doc->SetVertexAt(1, 1, VS_CROSSING, MirrorMode::BothAxes);
    EXPECT_EQ(counter.updates, 1);
    for (auto [x, y] : {std::pair{1, 1}, {4, 1}, {1, 3}, {4, 3}})
        EXPECT_EQ(doc->Grid().cells[x][y], VS_CROSSING) << x << "," << y;

    // Only (1, 2)'s image differs from the stroke's state.
    PlexoraDocInternals::Grid(*doc).cells[1][2] = VS_VERTICAL;
    doc->BeginVertexDrag(0, 0, VS_VERTICAL, MirrorMode::LeftRight);
    {
        CUpdateBatch batch(*doc);
        EXPECT_TRUE(doc->DragVertex(1, 2));
        EXPECT_EQ(doc->Grid().cells[4][2], VS_VERTICAL);
        EXPECT_FALSE(doc->DragVertex(1, 2));
        EXPECT_FALSE(doc->DragVertex(MAX_GRID, 2));
    }
    doc->EndVertexDrag();
    EXPECT_EQ(counter.updates, 3);
    EXPECT_EQ(doc->Grid().cells[5][0], VS_VERTICAL);
}
