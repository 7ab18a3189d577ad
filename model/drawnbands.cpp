// SPDX-License-Identifier: GPL-3.0-or-later
// The geometry of the drawn bands.
#include "model/drawnbands.h"

#include "model/plexoradoc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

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

DrawnHit FindNearestDrawnStep(CPlexoraDoc& doc, double cell, KnotPoint p,
                              const std::function<KnotPoint(const BandStep&)>& place)
{
    thread_local std::vector<KnotPoint> scratch(MAX_BAND_POINTS);
    int points[MAX_BANDS], steps[MAX_BANDS];
    ComputeDrawnBands(doc, cell, scratch.data(), static_cast<int>(scratch.size()), points, steps, nullptr);

    DrawnHit hit;
    double best = 10000000.0;
    for (int k = 0; k < MAX_BANDS; ++k) {
        const BandStepList& list = doc.StepList(k);
        if (points[k] <= 0 || list.Count() == 0)
            continue;
        const int last = std::min(steps[k], list.Count() - 1);
        double bandBest = 10000000.0;
        int found = -1;
        for (int j = 0; j <= last; ++j) {
            const BandStep& r = list.At(j);
            const KnotPoint at = place ? place(r) : KnotPoint{r.px, r.py};
            const double dx = static_cast<double>(static_cast<int64_t>(p.x) - at.x);
            const double dy = static_cast<double>(static_cast<int64_t>(p.y) - at.y);
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d < bandBest) {
                bandBest = d;
                found = j;
                if (d == 0.0)
                    break;
            }
        }
        if (found >= 0 && bandBest < best) {
            best = bandBest;
            hit.valid = true;
            hit.step = list.At(found);
            hit.band = k;
            hit.distance = bandBest;
        }
    }
    return hit;
}
