// SPDX-License-Identifier: GPL-3.0-or-later
// The geometry of the bands a picture shows, with the same skip rules
// everywhere the picture is drawn or hit-tested.
#pragma once
#include <functional>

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
