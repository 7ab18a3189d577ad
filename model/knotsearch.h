// SPDX-License-Identifier: GPL-3.0-or-later
// The aimed random knot search: random grids with a symmetry imposed
// exactly, steered toward a number of bands and a share of crossings, and
// the band count it steers by.
#pragma once
#include <cstdint>
#include <string>

#include "bands/knottypes.h"

class CPlexoraDoc;

// The symmetries a knot can be made with. The mirrors map column x to
// column C - 1 - x and row y to row R - 1 - y; the half turn does both at
// once (a rotation by 180 degrees).
enum class KnotSymmetry { None, LeftRight, TopBottom, BothAxes, HalfTurn };

// What the search aims for.
struct KnotAims {
    static constexpr int kMinBands = 1;
    static constexpr int kMaxBands = MAX_BANDS;
    static constexpr double kDefaultCrossingShare = 0.6;

    KnotSymmetry symmetry = KnotSymmetry::None;
    int bands = 1;
    // The share of Crossing vertices the random grids are drawn with, 0..1;
    // the rest are Horizontal and Vertical in equal parts.
    double crossingShare = kDefaultCrossingShare;
};

// The bands of a grid as closed curves, however many there are, and how
// many of them the document's tracer finds (it starts further bands only
// at the NW point of a vertex of rows 1..R-2, and has 20 slots).
struct KnotBandCount {
    int bands = 0;
    // Bands that pass the NW point of a vertex of rows 1..R-2.
    int reachable = 0;
    // The tracer draws every band of this grid.
    bool Complete() const { return bands <= MAX_BANDS && reachable == bands; }
};
KnotBandCount CountKnotBands(const KnotGrid& grid, int columns, int rows);

// Some symmetries fix whether a knot's band count is odd or even: a mirror
// between two columns (an even number of columns) makes it odd with an even
// number of rows and even with an odd one, whatever the states; a half turn
// does the same when exactly one of the counts is even (odd when the rows
// are even). 1 for odd, 0 for even, -1 when both can happen.
int KnotBandParity(int columns, int rows, KnotSymmetry symmetry);

struct KnotSearchResult {
    KnotGrid grid; // the knot found (cells inside the counts)
    bool reached = false;
    int bands = 0;      // bands of the knot found
    int drawnBands = 0; // of those, the ones the tracer draws
    int passes = 0;     // passes over the grid the search made
    double crossingShare = 0.0;
};

// The search itself, on its own grid: the same counts, aims and seed give
// the same knot. It stops when the aims are met or after a bounded number
// of passes, with the knot that came closest.
KnotSearchResult SearchKnot(int columns, int rows, const KnotAims& aims, uint32_t seed);

// Runs the search for the document's counts and puts the knot found into
// its grid as one undo step, traced from the vertex every opened file is
// traced from. Cells outside the counts keep their states.
KnotSearchResult RandomKnotWithAims(CPlexoraDoc& doc, const KnotAims& aims, uint32_t seed);

// Whether the cells inside the counts have the symmetry exactly.
bool HasSymmetry(const KnotGrid& grid, int columns, int rows, KnotSymmetry symmetry);

// "Found 3 bands; 2 were asked for" (empty when the aims were met), and
// why, when the symmetry rules the asked count out.
std::string KnotSearchShortfall(const KnotSearchResult& result, const KnotAims& aims, int columns, int rows);

// The symmetry's name on the command line ("none", "left-right",
// "top-bottom", "both", "half-turn") and back; false for an unknown name.
const char* KnotSymmetryName(KnotSymmetry symmetry);
bool ParseKnotSymmetry(const std::string& name, KnotSymmetry* symmetry);
