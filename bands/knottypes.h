// SPDX-License-Identifier: GPL-3.0-or-later
// Shared types of the knot model: grid capacity, vertex states, the grid
// record and colour values.
#pragma once
#include <cstdint>

constexpr int MAX_GRID = 30;  // grid capacity per axis
constexpr int MAX_BANDS = 20; // band slots per document

// Valid crossing counts: x 3..30, y 3..29 (one row is kept free for the
// top-bottom mirror, which writes row m_nRows).
constexpr int MIN_COLUMNS = 3, MAX_COLUMNS = 30;
constexpr int MIN_ROWS = 3, MAX_ROWS = 29;
constexpr int MIN_FRAME_SIZE = 30, MAX_FRAME_SIZE = 5000;

using VertexState = int32_t;
constexpr VertexState VS_HORIZONTAL = 0;
constexpr VertexState VS_VERTICAL = 1;
constexpr VertexState VS_CROSSING = 2;

// 32-bit colour: red in the low byte, then green, then blue, top byte zero.
using COLORREF = uint32_t;

constexpr COLORREF MakeRGB(int r, int g, int b)
{
    return static_cast<COLORREF>(r & 0xff) | (static_cast<COLORREF>(g & 0xff) << 8) |
           (static_cast<COLORREF>(b & 0xff) << 16);
}
constexpr int RedOf(COLORREF c) { return static_cast<int>(c & 0xff); }
constexpr int GreenOf(COLORREF c) { return static_cast<int>((c >> 8) & 0xff); }
constexpr int BlueOf(COLORREF c) { return static_cast<int>((c >> 16) & 0xff); }

// The grid of vertex states, addressed [x][y]: x the column, y the row;
// y varies fastest in memory. Cells outside the active counts keep their
// states and come back when the counts grow.
struct KnotGrid {
    VertexState cells[MAX_GRID][MAX_GRID] = {};
    int32_t extent = MAX_GRID;

    KnotGrid() = default;
    KnotGrid(const KnotGrid& other) { *this = other; }
    // Copies extent first, then extent x extent cells (that is, all 900).
    KnotGrid& operator=(const KnotGrid& other)
    {
        extent = other.extent;
        const int n = (extent >= 0 && extent <= MAX_GRID) ? extent : MAX_GRID;
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y)
                cells[x][y] = other.cells[x][y];
        return *this;
    }
    bool operator==(const KnotGrid& other) const
    {
        for (int x = 0; x < MAX_GRID; ++x)
            for (int y = 0; y < MAX_GRID; ++y)
                if (cells[x][y] != other.cells[x][y])
                    return false;
        return extent == other.extent;
    }
    bool operator!=(const KnotGrid& other) const { return !(*this == other); }
};
