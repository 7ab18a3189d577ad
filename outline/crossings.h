// SPDX-License-Identifier: GPL-3.0-or-later
// Where the drawn bands cross, and which strand is on top at each crossing.
#pragma once
#include <vector>

#include "outline/bandcentrelines.h"

// At a crossing, segment overSegment of band overBand (an index into the
// bands given) passes over segment underSegment of band underBand; the two
// meet at `point`, the fractions overAt and underAt along their segments.
struct KnotCrossing {
    int overBand = 0;
    int overSegment = 0;
    double overAt = 0.5;
    int underBand = 0;
    int underSegment = 0;
    double underAt = 0.5;
    PointD point;
};

// One crossing for every segment marked as passing over that meets another
// band's segment (or a segment of its own band that is not its neighbour).
// The picture marks exactly one of the two segments at each crossing.
std::vector<KnotCrossing> FindCrossings(const std::vector<BandCentreline>& bands);
