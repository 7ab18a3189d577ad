// Sizes of one picture: vertex spacing, cell and pen widths for a target
// size, and the geometry of the bands a picture shows, with the same skip
// rules everywhere the picture is drawn or hit-tested.
#pragma once
#include <functional>

#include "bands/knotpoint.h"
#include "model/knottypes.h"

class CPlexoraDoc;

struct KnotLayout {
    double spacing = 0.0; // vertex spacing s
    double cell = 0.0;    // s / 4, handed to the band geometry
    int innerWidth = 0;   // band colour pen
    int outerWidth = 0;   // band edge pen
};

KnotLayout ComputeKnotLayout(int columns, int rows, int width, int height, double thickness);

// Points for every band of the longest possible trace, 30 x 29 vertices,
// plus the closing point and one spare.
constexpr int MAX_BAND_POINTS = 4 * MAX_GRID * (MAX_ROWS + 1) + 2;

// Computes the geometry of the bands a picture shows: band 0, then bands
// 1..19 until one has no points; a band is left out once the bands before it
// hold the whole step capacity. Calls onBand for each computed band with the
// number of points written into `buffer` and the step count; fills
// pointCounts (0 for bands not drawn) and stepCounts.
void ComputeDrawnBands(CPlexoraDoc& doc, double cell, KnotPoint* buffer, int capacity,
                       int pointCounts[MAX_BANDS], int stepCounts[MAX_BANDS],
                       const std::function<void(int band, int points)>& onBand);
