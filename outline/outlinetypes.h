// SPDX-License-Identifier: GPL-3.0-or-later
// Values shared by the outline geometry and its writers: points, rings,
// the pieces of a knot to cut, and the height map of its relief.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "bands/knottypes.h"

struct PointD {
    double x = 0.0;
    double y = 0.0;
};

using Ring = std::vector<PointD>;     // closed: the last point joins the first
using Polyline = std::vector<PointD>; // open

// One closed shape of one band: rings[0] is the outer boundary, the others
// are holes. Outer rings run counter-clockwise as seen on the page, holes
// clockwise. Coordinates in millimetres, y downwards, from the knot's
// top-left corner.
struct OutlinePiece {
    int band = 0; // index into KnotOutline::bands
    std::vector<Ring> rings;
};

struct OutlineBand {
    int slot = 0; // the document's band slot, which names it ("band-N")
    COLORREF colour = 0;
};

// A knot as shapes to cut, at the output size.
struct KnotOutline {
    double width = 0.0;  // millimetres
    double height = 0.0; // millimetres
    double ribbonWidth = 0.0;
    double gap = 0.0;
    std::vector<OutlineBand> bands;
    // Ribbons and outline: each band cut at every place it passes under.
    std::vector<OutlinePiece> pieces;
    // Lattice: the boundary rings of the whole knot as one piece, and the
    // lines that show over and under at each crossing.
    std::vector<OutlinePiece> lattice;
    std::vector<Polyline> engrave;
};

// Heights of a relief, one 16-bit sample per pixel, rows top to bottom; 0 is
// the background.
struct HeightMap {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> samples;
    uint16_t At(int x, int y) const { return samples[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }
};
