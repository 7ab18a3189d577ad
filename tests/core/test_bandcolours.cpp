// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/bandcolourmatch.h"
#include "model/knotsearch.h"
#include "tests/common/docinternals.h"
#include "tests/common/testdoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <vector>

namespace {

// A band by the quadrant points it passes: (x, y, points) with one bit per
// point, NE = 1, SE = 2, SW = 4, NW = 8 (two points a pass).
struct Pass {
    int x, y, points;
};
using Band = std::vector<Pass>;

CBandVisits Visits(const std::vector<Band>& bands)
{
    CBandVisits visits(static_cast<int>(bands.size()));
    for (size_t k = 0; k < bands.size(); ++k)
        for (const Pass& p : bands[k])
            for (int dir = DIR_NE; dir <= DIR_NW; ++dir)
                if (p.points & (1 << dir))
                    visits.AddPoint(static_cast<int>(k), p.x, p.y, dir);
    return visits;
}

// Passes NE-SW through (x, 0) for x in [from, to).
Band Row(int from, int to, int points = 5)
{
    Band band;
    for (int x = from; x < to; ++x)
        band.push_back({x, 0, points});
    return band;
}

Band Join(Band a, const Band& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

COLORREF Colour(int k) { return MakeRGB(10 + 11 * k, 200 - 7 * k, 3 * k); }

void FillTable(COLORREF table[MAX_BANDS])
{
    for (int k = 0; k < MAX_BANDS; ++k)
        table[k] = Colour(k);
}

// Every band of a document by its quadrant points, with its colour.
using Points = std::vector<std::array<int, 3>>;
std::map<Points, COLORREF> ColourByBand(const CPlexoraDoc& doc)
{
    std::map<Points, COLORREF> bands;
    for (int k = 0; k < doc.DrawnBandCount(); ++k) {
        Points points;
        for (int j = 0; j < doc.BandLength(k); ++j) {
            const BandStep& r = doc.StepList(k).At(j);
            if (r.dir <= DIR_NW)
                points.push_back({r.x, r.y, r.dir});
        }
        std::sort(points.begin(), points.end());
        bands[points] = doc.BandColor(k);
    }
    return bands;
}

// Whether every band of the knot is traced: the tracer keeps at most 20
// and may miss some, and then another start can give other bands.
bool Complete(const CPlexoraDoc& doc) { return doc.SumBandSteps(MAX_BANDS - 1) == doc.StepCapacity(); }

std::vector<COLORREF> Table(const CPlexoraDoc& doc)
{
    return std::vector<COLORREF>(std::begin(doc.BandColors()), std::end(doc.BandColors()));
}

std::vector<COLORREF> Sorted(std::vector<COLORREF> colours)
{
    std::sort(colours.begin(), colours.end());
    return colours;
}

// A knot of several bands: a random grid of `columns` x `rows`, each band
// slot in a colour of its own.
std::unique_ptr<CPlexoraDoc> ManyBands(int columns, int rows, uint32_t seed)
{
    auto doc = MakeTestDoc();
    doc->FillGrid(columns, rows, VS_CROSSING);
    for (int x = 0; x < MAX_GRID; ++x)
        for (int y = 0; y < MAX_GRID; ++y) {
            seed = seed * 1103515245u + 12345u;
            PlexoraDocInternals::Grid(*doc).cells[x][y] = static_cast<VertexState>((seed >> 16) % 3);
        }
    doc->TraceBands();
    for (int k = 0; k < MAX_BANDS; ++k)
        PlexoraDocInternals::BandColor(*doc, k) = Colour(k);
    return doc;
}

} // namespace

TEST(BandColours, MatchRules)
{
    struct Case {
        const char* name;
        std::vector<Band> before, after;
        std::vector<int> match;        // for each band after
        std::vector<COLORREF> colours; // the table's first entries afterwards
    };
    const Case cases[] = {
        // Band 0 breaks in two: the larger part keeps its colour, the other
        // takes the first colour no band is drawn in.
        {"split",
         {Row(0, 10), Row(20, 23)},
         {Row(20, 23), Row(0, 4), Row(4, 10)},
         {1, -1, 0},
         {Colour(1), Colour(2), Colour(0), Colour(3)}},
        // Two bands become one: it keeps the larger one's colour, and the
        // other's comes first among the free colours.
        {"join",
         {Row(0, 3), Row(3, 10), Row(20, 22)},
         {Row(20, 22), Join(Row(0, 3), Row(3, 10))},
         {2, 1},
         {Colour(2), Colour(1), Colour(0), Colour(3)}},
        // Equal parts: the lower numbers win.
        {"tie", {Row(0, 4)}, {Row(2, 4), Row(0, 2)}, {0, -1}, {Colour(0), Colour(1)}},
        // A vertex passed twice counts twice: band 1 after shares two visits
        // with band 0 before at (0, 0), band 0 after only one at (1, 0).
        {"twice",
         {Join({{0, 0, 15}}, Row(1, 2))},
         {Join(Row(1, 2), Row(5, 7)), {{0, 0, 15}}},
         {-1, 0},
         {Colour(1), Colour(0)}},
        // Bands through the same vertices: the one through the same points
        // is the same band, whatever the numbers.
        {"same vertices", {Row(0, 5, 5), Row(0, 5, 10)}, {Row(0, 5, 10), Row(0, 5, 5)}, {1, 0}, {Colour(1), Colour(0)}},
        // Sharing nothing is no match; what is left goes in table order.
        {"nothing shared", {Row(0, 3), Row(5, 8)}, {Row(9, 12), Row(0, 3)}, {-1, 0}, {Colour(1), Colour(0), Colour(2)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> match = MatchBands(Visits(c.before), Visits(c.after));
        EXPECT_EQ(match, c.match);
        COLORREF table[MAX_BANDS];
        FillTable(table);
        KeepBandColours(match, table);
        EXPECT_EQ(std::vector<COLORREF>(table, table + c.colours.size()), c.colours);
        // Every colour stays in the table, once.
        COLORREF all[MAX_BANDS];
        FillTable(all);
        EXPECT_EQ(Sorted(std::vector<COLORREF>(table, table + MAX_BANDS)),
                  Sorted(std::vector<COLORREF>(all, all + MAX_BANDS)));
    }
}

// Every one-vertex edit of a few knots of many bands: the bands it leaves
// alone keep their colours, a split band's colour stays on its larger
// part, a join keeps the larger band's colour, and Undo gives every band its
// colour back.
TEST(BandColours, EditsKeepColoursAndUndoGivesThemBack)
{
    int splits = 0, joins = 0;
    for (uint32_t seed : {3u, 11u, 29u}) {
        auto doc = ManyBands(9, 8, seed);
        for (int x = 0; x < doc->Columns(); ++x)
            for (int y = 0; y < doc->Rows(); ++y)
                for (int step : {1, 2}) {
                    SCOPED_TRACE(testing::Message() << "seed " << seed << " vertex " << x << "," << y << " +" << step);
                    auto edited = doc->Snapshot();
                    const auto before = ColourByBand(*edited);
                    const std::vector<COLORREF> table = Table(*edited);
                    const int bandsBefore = edited->DrawnBandCount();
                    edited->SetVertexAt(x, y, (doc->Grid().cells[x][y] + step) % 3);
                    const auto after = ColourByBand(*edited);
                    EXPECT_EQ(Sorted(Table(*edited)), Sorted(table));

                    std::vector<std::pair<Points, COLORREF>> gone, come;
                    for (const auto& band : before) {
                        const auto same = after.find(band.first);
                        if (same == after.end())
                            gone.push_back(band);
                        else
                            EXPECT_EQ(same->second, band.second);
                    }
                    for (const auto& band : after)
                        if (!before.count(band.first))
                            come.push_back(band);
                    if (gone.size() == 1 && come.size() == 2) {
                        ++splits;
                        // The new band takes the first colour no band was
                        // drawn in; equal parts go by their numbers.
                        const COLORREF fresh = table[size_t(bandsBefore)];
                        if (come[0].first.size() == come[1].first.size()) {
                            EXPECT_EQ(Sorted({come[0].second, come[1].second}), Sorted({gone[0].second, fresh}));
                        } else {
                            const bool firstLarger = come[0].first.size() > come[1].first.size();
                            EXPECT_EQ((firstLarger ? come[0] : come[1]).second, gone[0].second);
                            EXPECT_EQ((firstLarger ? come[1] : come[0]).second, fresh);
                        }
                    } else if (gone.size() == 2 && come.size() == 1) {
                        ++joins;
                        const bool firstLarger = gone[0].first.size() >= gone[1].first.size();
                        const COLORREF larger = (firstLarger ? gone[0] : gone[1]).second;
                        const COLORREF smaller = (firstLarger ? gone[1] : gone[0]).second;
                        if (gone[0].first.size() != gone[1].first.size()) {
                            EXPECT_EQ(come[0].second, larger);
                        }
                        // The colour set free is the first the next new band takes.
                        EXPECT_EQ(edited->BandColor(edited->DrawnBandCount()),
                                  come[0].second == larger ? smaller : larger);
                    }

                    edited->OnEditUndo();
                    EXPECT_EQ(ColourByBand(*edited), before);
                }
    }
    EXPECT_GT(splits, 20);
    EXPECT_GT(joins, 20);
}

// A random knot and a run of random edits: after each, the colours are a
// rearrangement of the table, every band that did not change keeps its
// colour and each band that keeps one says whose; Undo and Redo give back
// the colours they had.
TEST(BandColours, RandomKnotsAndEditsKeepTheTable)
{
    struct Knot {
        int columns, rows;
        uint32_t seed;
    };
    for (const Knot& knot : {Knot{11, 10, 7}, Knot{7, 6, 17}, Knot{14, 12, 54}}) {
        SCOPED_TRACE(knot.seed);
        auto doc = ManyBands(knot.columns, knot.rows, knot.seed);
        const std::vector<COLORREF> all = Sorted(Table(*doc));
        uint32_t seed = knot.seed * 31u;
        auto next = [&seed](int n) {
            seed = seed * 1103515245u + 12345u;
            return static_cast<int>((seed >> 16) % uint32_t(n));
        };
        for (int step = 0; step < 120; ++step) {
            SCOPED_TRACE(step);
            const auto before = ColourByBand(*doc);
            const std::vector<COLORREF> table = Table(*doc);
            const KnotGrid grid = doc->Grid();
            const bool whole = Complete(*doc);
            const int kind = next(10);
            bool traced = true;
            if (kind == 0) {
                doc->RandomKnot();
            } else if (kind == 1) {
                // Only the numbering changes: every band keeps its colour.
                const BandStep start = doc->StepList(doc->DrawnBandCount() - 1).At(0);
                doc->SetStartVertex(start.x, start.y);
                if (whole && Complete(*doc)) {
                    EXPECT_EQ(ColourByBand(*doc), before);
                }
            } else if (kind == 2) {
                doc->OnSymmetryAllAxes();
            } else if (kind == 3) {
                traced = doc->ApplyCrossingCounts(6 + next(8), 6 + next(8));
            } else {
                doc->SetVertexAt(next(doc->Columns()), next(doc->Rows()), next(3));
            }
            EXPECT_EQ(Sorted(Table(*doc)), all);
            const auto after = ColourByBand(*doc);
            for (const auto& band : after) {
                const auto same = before.find(band.first);
                if (same != before.end()) {
                    EXPECT_EQ(band.second, same->second);
                }
            }
            for (int k = 0; k < doc->DrawnBandCount() && traced; ++k)
                if (doc->BandBeforeChange(k) >= 0) {
                    EXPECT_EQ(doc->BandColor(k), table[size_t(doc->BandBeforeChange(k))]);
                }
            if ((kind == 0 || kind == 4) && doc->Grid() != grid) {
                doc->OnEditUndo();
                if (whole && Complete(*doc)) {
                    EXPECT_EQ(ColourByBand(*doc), before);
                }
                ASSERT_TRUE(doc->Redo());
                EXPECT_EQ(ColourByBand(*doc), after);
            }
        }
    }
}

// A change that sets many vertices in one step (a mirrored edit, a mirror,
// a random knot of either search, new counts) is matched once, with the
// knot as it was before the step: the colour table is the one the rules
// make of the bands before and after, and Undo and Redo bring back each
// side's table exactly.
TEST(BandColours, ChangesOfManyVerticesAreMatchedOnce)
{
    using Doc = CPlexoraDoc;
    struct Change {
        const char* name;
        std::function<void(Doc&)> apply;
    };
    auto mirrored = [](MirrorMode mode) {
        return [mode](Doc& d) { d.SetVertexAt(1, 2, (d.Grid().cells[1][2] + 1) % 3, mode); };
    };
    const Change changes[] = {
        {"mirrored edit, left-right", mirrored(MirrorMode::LeftRight)},
        {"mirrored edit, top-bottom", mirrored(MirrorMode::TopBottom)},
        {"mirrored edit, both axes", mirrored(MirrorMode::BothAxes)},
        {"mirrored edit, half turn", mirrored(MirrorMode::HalfTurn)},
        {"left-right symmetry", [](Doc& d) { d.OnSymmetryLeftRight(); }},
        {"top-bottom symmetry", [](Doc& d) { d.OnSymmetryTopBottom(); }},
        {"symmetry on all axes", [](Doc& d) { d.OnSymmetryAllAxes(); }},
        {"random new knot", [](Doc& d) { d.RandomKnot(); }},
        {"random knot with aims",
         [](Doc& d) {
             KnotAims aims;
             aims.bands = 4;
             RandomKnotWithAims(d, aims, 77);
         }},
        {"crossing counts", [](Doc& d) { d.ApplyCrossingCounts(d.Columns() - 2, d.Rows() + 1); }},
    };
    for (uint32_t seed : {5u, 23u}) {
        for (const Change& c : changes) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ": " << c.name);
            auto doc = ManyBands(10, 9, seed);
            const CBandVisits visitsBefore = CBandVisits::Of(*doc);
            const std::vector<COLORREF> tableBefore = Table(*doc);
            const auto shownBefore = ColourByBand(*doc);
            c.apply(*doc);
            ASSERT_TRUE(doc->CanUndo());

            const std::vector<int> match = MatchBands(visitsBefore, CBandVisits::Of(*doc));
            COLORREF expected[MAX_BANDS];
            std::copy(tableBefore.begin(), tableBefore.end(), expected);
            KeepBandColours(match, expected);
            EXPECT_EQ(Table(*doc), std::vector<COLORREF>(expected, expected + MAX_BANDS));
            for (int k = 0; k < doc->DrawnBandCount(); ++k)
                EXPECT_EQ(doc->BandBeforeChange(k), match[size_t(k)]);

            const std::vector<COLORREF> tableAfter = Table(*doc);
            const auto shownAfter = ColourByBand(*doc);
            doc->OnEditUndo();
            EXPECT_EQ(Table(*doc), tableBefore);
            EXPECT_EQ(ColourByBand(*doc), shownBefore);
            ASSERT_TRUE(doc->Redo());
            EXPECT_EQ(Table(*doc), tableAfter);
            EXPECT_EQ(ColourByBand(*doc), shownAfter);
        }
    }
}

// Where nothing was edited the colours go by the bands' numbers: a new
// document, a filled grid, a file opened.
TEST(BandColours, ReplacedKnotsTakeTheTableAsItIs)
{
    auto doc = MakeTestDoc();
    EXPECT_EQ(doc->BandColor(0), MakeRGB(150, 180, 80));
    EXPECT_EQ(doc->BandColor(1), MakeRGB(10, 40, 200));
    doc->FillGrid(4, 3, VS_CROSSING);
    PlexoraDocInternals::BandColor(*doc, 0) = MakeRGB(200, 30, 30);
    PlexoraDocInternals::BandColor(*doc, 1) = MakeRGB(30, 30, 200);
    const std::vector<COLORREF> table = Table(*doc);
    doc->FillGrid(30, 29, VS_CROSSING);
    EXPECT_EQ(Table(*doc), table);
    for (int k = 0; k < MAX_BANDS; ++k)
        EXPECT_EQ(doc->BandBeforeChange(k), -1);
}
