// SPDX-License-Identifier: GPL-3.0-or-later
// The geometry of the drawn bands.
#include "model/drawnbands.h"

#include "model/plexoradoc.h"

void ComputeDrawnBands(CPlexoraDoc& doc, double cell, KnotPoint* buffer, int capacity, int pointCounts[MAX_BANDS],
                       int stepCounts[MAX_BANDS], const std::function<void(int band, int points)>& onBand)
{
    for (int i = 0; i < MAX_BANDS; ++i)
        pointCounts[i] = stepCounts[i] = 0;
    const int stepCapacity = doc.StepCapacity();

    pointCounts[0] = doc.GetBandPoints(cell, buffer, capacity, &stepCounts[0], 0);
    if (onBand)
        onBand(0, pointCounts[0]);
    int before = doc.BandLength(0);
    for (int i = 1; i < MAX_BANDS; ++i) {
        const int sum = before;
        before += doc.BandLength(i);
        if (sum >= stepCapacity)
            continue;
        pointCounts[i] = doc.GetBandPoints(cell, buffer, capacity, &stepCounts[i], i);
        if (pointCounts[i] <= 0)
            break;
        if (onBand)
            onBand(i, pointCounts[i]);
    }
}
