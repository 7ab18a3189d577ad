// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/knotsearch.h"
#include "tests/common/docinternals.h"
#include "tests/common/testdoc.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const KnotSymmetry kSymmetries[] = {KnotSymmetry::None, KnotSymmetry::LeftRight, KnotSymmetry::TopBottom,
                                    KnotSymmetry::BothAxes, KnotSymmetry::HalfTurn};

// A random grid with the symmetry: each vertex takes the state of the
// first of its images in x-major order.
KnotGrid SymmetricGrid(int columns, int rows, KnotSymmetry symmetry, uint32_t& state)
{
    KnotGrid grid;
    for (int x = 0; x < MAX_GRID; ++x)
        for (int y = 0; y < MAX_GRID; ++y) {
            state = state * 1103515245u + 12345u;
            grid.cells[x][y] = static_cast<VertexState>((state >> 16) % 3);
        }
    const bool mx = symmetry == KnotSymmetry::LeftRight || symmetry == KnotSymmetry::BothAxes;
    const bool my = symmetry == KnotSymmetry::TopBottom || symmetry == KnotSymmetry::BothAxes;
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y) {
            int sx = x, sy = y;
            if (mx)
                sx = std::min(x, columns - 1 - x);
            if (my)
                sy = std::min(y, rows - 1 - y);
            if (symmetry == KnotSymmetry::HalfTurn && (columns - 1 - x) * rows + (rows - 1 - y) < x * rows + y) {
                sx = columns - 1 - x;
                sy = rows - 1 - y;
            }
            grid.cells[x][y] = grid.cells[sx][sy];
        }
    return grid;
}

} // namespace

// The search counts bands on its own graph of the grid: it must agree with
// the tracer on every grid the tracer draws whole, and know the grids it
// does not (more than 20 bands, or a band that starts at no inner NW point).
TEST(KnotSearch, BandCountAgreesWithTheTracer)
{
    struct Size {
        int columns, rows;
    };
    const Size sizes[] = {{3, 3}, {4, 3}, {3, 4}, {5, 5}, {6, 5}, {11, 11}, {10, 7}, {30, 29}, {29, 3}};
    auto doc = MakeTestDoc();
    uint32_t state = 99;
    int whole = 0, partial = 0;
    for (const Size& size : sizes)
        for (int i = 0; i < 60; ++i) {
            SCOPED_TRACE(testing::Message() << size.columns << "x" << size.rows << " grid " << i);
            // Every third grid all crossings but a few cells: few, long bands.
            KnotGrid grid = SymmetricGrid(size.columns, size.rows, KnotSymmetry::None, state);
            if (i % 3 == 0)
                for (int x = 0; x < size.columns; ++x)
                    for (int y = 0; y < size.rows; ++y)
                        if ((x * 7 + y * 3 + i) % 11 != 0)
                            grid.cells[x][y] = VS_CROSSING;
            PlexoraDocInternals::Grid(*doc) = grid;
            PlexoraDocInternals::Columns(*doc) = size.columns;
            PlexoraDocInternals::Rows(*doc) = size.rows;
            doc->SetStartVertex(1, 1);
            const KnotBandCount count = CountKnotBands(grid, size.columns, size.rows);
            const bool traced = doc->SumBandSteps(MAX_BANDS - 1) == doc->StepCapacity();
            ASSERT_EQ(count.Complete(), traced);
            if (traced) {
                ASSERT_EQ(count.bands, doc->DrawnBandCount());
                ++whole;
            } else {
                ASSERT_LT(doc->DrawnBandCount(), count.bands);
                ++partial;
            }
        }
    EXPECT_GT(whole, 100);
    EXPECT_GT(partial, 10);

    // All crossings: 6 x 5 has 6 bands, two of which never pass an inner NW
    // point; 30 x 29 has 30, ten more than the tracer's slots.
    for (const Size& size : {Size{6, 5}, Size{30, 29}}) {
        doc->FillGrid(size.columns, size.rows, VS_CROSSING);
        const KnotBandCount count = CountKnotBands(doc->Grid(), size.columns, size.rows);
        EXPECT_EQ(count.bands, size.columns);
        EXPECT_FALSE(count.Complete());
    }
}

// The rule the search stops early by: over random grids with the symmetry,
// of every size, the band count has the parity the rule gives, and grids
// of both parities occur where the rule gives none.
TEST(KnotSearch, SymmetryFixesTheParityWhereTheRuleSaysSo)
{
    uint32_t state = 7;
    for (int columns = MIN_COLUMNS; columns <= MAX_COLUMNS; ++columns)
        for (int rows = MIN_ROWS; rows <= MAX_ROWS; rows += (rows < 12 ? 1 : 5))
            for (KnotSymmetry symmetry : kSymmetries) {
                SCOPED_TRACE(testing::Message() << columns << "x" << rows << " " << KnotSymmetryName(symmetry));
                const int parity = KnotBandParity(columns, rows, symmetry);
                bool seen[2] = {false, false};
                for (int i = 0; i < 40; ++i) {
                    const KnotGrid grid = SymmetricGrid(columns, rows, symmetry, state);
                    ASSERT_TRUE(HasSymmetry(grid, columns, rows, symmetry));
                    seen[CountKnotBands(grid, columns, rows).bands % 2] = true;
                }
                if (parity >= 0) {
                    ASSERT_TRUE(seen[parity]);
                    ASSERT_FALSE(seen[1 - parity]);
                } else {
                    ASSERT_TRUE(seen[0] && seen[1]);
                }
            }
}

// The search's promise: the symmetry always, exactly, and the band count
// asked whenever it says so, as the document's tracer counts them; one
// Undo takes the knot back, and the cells outside the counts stay.
TEST(KnotSearch, ResultHasTheSymmetryAndTheBandsItReports)
{
    struct Case {
        int columns, rows, bands;
    };
    const Case cases[] = {{6, 6, 1}, {6, 6, 3}, {7, 5, 2},   {11, 11, 1},  {11, 11, 4},
                          {3, 3, 1}, {9, 4, 5}, {30, 29, 2}, {30, 29, 20}, {15, 8, 7}};
    for (const Case& c : cases)
        for (KnotSymmetry symmetry : kSymmetries)
            for (uint32_t seed : {1u, 2u, 3u}) {
                SCOPED_TRACE(testing::Message() << c.columns << "x" << c.rows << " " << KnotSymmetryName(symmetry)
                                                << " bands " << c.bands << " seed " << seed);
                auto doc = MakeTestDoc();
                doc->ApplyCrossingCounts(c.columns, c.rows);
                doc->OnNewDocument();
                const KnotGrid before = doc->Grid();
                KnotAims aims;
                aims.symmetry = symmetry;
                aims.bands = c.bands;
                const KnotSearchResult result = RandomKnotWithAims(*doc, aims, seed);
                ASSERT_TRUE(HasSymmetry(doc->Grid(), c.columns, c.rows, symmetry));
                ASSERT_TRUE(doc->Grid() == result.grid);
                for (int x = 0; x < MAX_GRID; ++x)
                    for (int y = 0; y < MAX_GRID; ++y) {
                        if (x >= c.columns || y >= c.rows) {
                            ASSERT_EQ(doc->Grid().cells[x][y], before.cells[x][y]);
                        }
                    }
                EXPECT_TRUE(doc->IsModified());
                const bool possible = KnotBandParity(c.columns, c.rows, symmetry) != 1 - c.bands % 2;
                // Every case here that the symmetry allows is reached.
                ASSERT_EQ(result.reached, possible);
                if (result.reached) {
                    ASSERT_EQ(doc->DrawnBandCount(), c.bands);
                    ASSERT_EQ(doc->SumBandSteps(MAX_BANDS - 1), doc->StepCapacity());
                    ASSERT_EQ(KnotSearchShortfall(result, aims, c.columns, c.rows), "");
                } else {
                    // One band off is as close as it gets.
                    ASSERT_EQ(std::abs(result.bands - c.bands), 1);
                    ASSERT_NE(KnotSearchShortfall(result, aims, c.columns, c.rows).find("number of bands"),
                              std::string::npos);
                }
                doc->OnEditUndo();
                ASSERT_TRUE(doc->Grid() == before);
            }
}

TEST(KnotSearch, SameSeedSameKnotAndTheShareOfCrossings)
{
    KnotAims aims;
    aims.symmetry = KnotSymmetry::LeftRight;
    aims.bands = 4;
    const KnotSearchResult a = SearchKnot(12, 9, aims, 41), b = SearchKnot(12, 9, aims, 41);
    const KnotSearchResult other = SearchKnot(12, 9, aims, 42);
    EXPECT_TRUE(a.grid == b.grid);
    EXPECT_FALSE(a.grid == other.grid);

    // The share asked is kept roughly; none and all are kept exactly (all
    // crossings leave the search nothing to change: the aim is their count).
    KnotGrid crossings;
    for (auto& column : crossings.cells)
        std::fill(std::begin(column), std::end(column), VS_CROSSING);
    for (double share : {0.0, 0.3, 0.6, 0.9, 1.0}) {
        SCOPED_TRACE(share);
        aims.crossingShare = share;
        aims.bands = share == 1.0 ? CountKnotBands(crossings, 12, 9).bands : 4;
        const KnotSearchResult r = SearchKnot(12, 9, aims, 5);
        EXPECT_TRUE(r.reached);
        EXPECT_NEAR(r.crossingShare, share, share == 0.0 || share == 1.0 ? 0.0 : 0.12);
    }
}

TEST(KnotSearch, ShortfallTextsAndSymmetryNames)
{
    KnotSearchResult result;
    KnotAims aims;
    struct Case {
        int found, drawn, asked;
        KnotSymmetry symmetry;
        int columns, rows;
        const char* text;
    };
    const Case cases[] = {
        {3, 3, 2, KnotSymmetry::None, 11, 11, "Found 3 bands; 2 were asked for."},
        {1, 1, 2, KnotSymmetry::TopBottom, 11, 11, "Found 1 band; 2 were asked for."},
        {2, 2, 1, KnotSymmetry::LeftRight, 30, 29,
         "Found 2 bands; 1 was asked for. With left-right symmetry a knot of 30 x 29 crossing points always has an "
         "even number of bands."},
        {2, 2, 3, KnotSymmetry::HalfTurn, 5, 6, "Found 2 bands; 3 were asked for."},
        {2, 2, 1, KnotSymmetry::HalfTurn, 4, 3,
         "Found 2 bands; 1 was asked for. With half-turn symmetry a knot of 4 x 3 crossing points always has an even "
         "number of bands."},
        {22, 20, 19, KnotSymmetry::None, 30, 29, "Found 22 bands, of which 20 can be drawn; 19 were asked for."},
    };
    for (const Case& c : cases) {
        result.bands = c.found;
        result.drawnBands = c.drawn;
        aims.bands = c.asked;
        aims.symmetry = c.symmetry;
        EXPECT_EQ(KnotSearchShortfall(result, aims, c.columns, c.rows), c.text);
    }
    result.reached = true;
    EXPECT_EQ(KnotSearchShortfall(result, aims, 11, 11), "");

    for (KnotSymmetry symmetry : kSymmetries) {
        KnotSymmetry parsed = KnotSymmetry::None;
        EXPECT_TRUE(ParseKnotSymmetry(KnotSymmetryName(symmetry), &parsed));
        EXPECT_EQ(parsed, symmetry);
    }
    KnotSymmetry untouched = KnotSymmetry::BothAxes;
    EXPECT_FALSE(ParseKnotSymmetry("diagonal", &untouched));
    EXPECT_EQ(untouched, KnotSymmetry::BothAxes);
}
