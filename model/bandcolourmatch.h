// SPDX-License-Identifier: GPL-3.0-or-later
// Band colours kept across a new trace. The tracer numbers the bands afresh
// every time it runs, and band k is drawn in colour k, so after an edit the
// bands before and after are matched by the vertex visits they share and
// each band keeps the colour of the band it matches.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "bands/knottypes.h"

class CPlexoraDoc;

// Which quadrant points of which vertices each traced band passes through.
// A pass through a vertex enters by one of its quadrant points and leaves by
// another, so a band that passes a vertex twice holds all four; the loops
// around the border arch over a vertex without passing it and do not count.
class CBandVisits {
public:
    CBandVisits() = default;
    explicit CBandVisits(int bands);
    // The bands a document draws, as it is traced now.
    static CBandVisits Of(const CPlexoraDoc& doc);

    int BandCount() const { return m_nBands; }
    // Band `band` passes through quadrant point `dir` (DIR_NE..DIR_NW) of
    // vertex (x, y); anything outside the grid or the bands is ignored.
    void AddPoint(int band, int x, int y, int dir);

    // The bands through one vertex, each with its quadrant points (one bit
    // a point); a vertex has four points, so at most four bands.
    struct Cell {
        int8_t band[4] = {-1, -1, -1, -1};
        uint8_t points[4] = {};
    };
    const Cell& At(int x, int y) const { return m_cells[std::size_t(x * MAX_GRID + y)]; }

private:
    int m_nBands = 0;
    std::vector<Cell> m_cells = std::vector<Cell>(std::size_t(MAX_GRID * MAX_GRID));
};

// For each band of `after`, the band of `before` whose colour it keeps, or
// -1. The pair of bands sharing the most vertex visits is matched first,
// then the next, each band on either side matched at most once; pairs that
// share no visit are never matched. Among pairs sharing as many visits, the
// one sharing more quadrant points goes first (a band traced again
// unchanged is matched with itself even when another band passes the very
// same vertices), then the lower band before, then the lower band after.
std::vector<int> MatchBands(const CBandVisits& before, const CBandVisits& after);

// The colour table after a trace. `table` holds the colours of the bands
// before, by their numbers, and after them the colours no band is drawn
// in; on return band j holds the colour of band match[j], and the bands
// without a match take, in their order, the table's colours that no
// matched band keeps, in table order. The slots after the last band keep
// the colours left over, in table order, so the table is a rearrangement of
// the one before and keeps every colour for the bands still to come.
void KeepBandColours(const std::vector<int>& match, COLORREF table[MAX_BANDS]);
