// SPDX-License-Identifier: GPL-3.0-or-later
// Sizes of one picture: vertex spacing, cell and pen widths for a target
// size, and the room the geometry of its bands needs.
#pragma once
#include "bands/knotpoint.h"
#include "bands/knottypes.h"

struct KnotLayout {
    double spacing = 0.0; // vertex spacing s
    double cell = 0.0;    // s / 4, handed to the band geometry
    int innerWidth = 0;   // band colour pen
    int outerWidth = 0;   // band edge pen
    // Where the band geometry's origin lies in the picture: the knot spans
    // spacing * (columns + 1) by spacing * (rows + 1), and the spare room of
    // the side that does not set the spacing is shared equally on both
    // sides. Every drawn point is moved by it; the records' own drawing
    // positions are not.
    int offsetX = 0;
    int offsetY = 0;
};

KnotLayout ComputeKnotLayout(int columns, int rows, int width, int height, double thickness);

// Points for every band of the longest possible trace, 30 x 29 vertices,
// plus the closing point and one spare.
constexpr int MAX_BAND_POINTS = 4 * MAX_GRID * (MAX_ROWS + 1) + 2;
