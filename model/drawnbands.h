// SPDX-License-Identifier: GPL-3.0-or-later
// The geometry of the bands a picture shows, with the same skip rules
// everywhere the picture is drawn or hit-tested.
#pragma once
#include <functional>

#include "bands/bandstep.h"
#include "bands/knotlayout.h"
#include "bands/knotpoint.h"
#include "bands/knottypes.h"

class CPlexoraDoc;

// Computes the geometry of the bands a picture shows: band 0, then bands
// 1..19 until one has no points; a band is left out once the bands before it
// hold the whole step capacity. Calls onBand for each computed band with the
// number of points written into `buffer` and the step count; fills
// pointCounts (0 for bands not drawn) and stepCounts.
void ComputeDrawnBands(CPlexoraDoc& doc, double cell, KnotPoint* buffer, int capacity, int pointCounts[MAX_BANDS],
                       int stepCounts[MAX_BANDS], const std::function<void(int band, int points)>& onBand);

// The drawn record nearest to a point.
struct DrawnHit {
    bool valid = false;    // false when no band is drawn
    BandStep step{};       // the nearest record (all zero when !valid)
    int band = -1;         // its band slot
    double distance = 0.0; // from the point to where it is drawn
};

// Computes the geometry at `cell` and finds the record drawn nearest to `p`:
// ties go to the lower band, then to the earlier record, and an exact hit
// ends the search. `place` gives the point a record is drawn at (its
// drawing position when empty). Only what the picture draws counts: the
// records of a drawn band up to its closing record. A list can hold more,
// left from a longer knot traced before, with the positions of that knot;
// a click must never pick one of those.
DrawnHit FindNearestDrawnStep(CPlexoraDoc& doc, double cell, KnotPoint p,
                              const std::function<KnotPoint(const BandStep&)>& place = {});
