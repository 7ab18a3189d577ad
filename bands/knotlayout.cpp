// Picture sizes and the geometry of the drawn bands.
#include "bands/knotlayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/plexoradoc.h"

namespace {
int TruncatedWidth(double v)
{
    if (!std::isfinite(v) || v <= 0.0)
        return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}
} // namespace

KnotLayout ComputeKnotLayout(int columns, int rows, int width, int height, double thickness)
{
    KnotLayout l;
    // The knot spans one spacing more than its vertex count in both
    // directions: the border loops reach half a spacing past the outer
    // vertices on every side.
    const double sx = static_cast<double>(width) / static_cast<double>(columns + 1);
    const double sy = static_cast<double>(height) / static_cast<double>(rows + 1);
    l.spacing = std::min(sx, sy);
    l.cell = l.spacing * 0.25;
    l.innerWidth = TruncatedWidth(thickness * l.cell);
    l.outerWidth = TruncatedWidth(thickness * (l.cell + std::max(l.cell * 0.125, 2.0)));
    return l;
}

void ComputeDrawnBands(CPlexoraDoc& doc, double cell, KnotPoint* buffer, int capacity,
                       int pointCounts[MAX_BANDS], int stepCounts[MAX_BANDS],
                       const std::function<void(int band, int points)>& onBand)
{
    for (int i = 0; i < MAX_BANDS; ++i)
        pointCounts[i] = stepCounts[i] = 0;
    const int stepCapacity = doc.StepCapacity();

    pointCounts[0] = doc.GetBandPoints(cell, buffer, capacity, &stepCounts[0], 0);
    if (onBand)
        onBand(0, pointCounts[0]);
    int before = doc.m_nBandSteps[0];
    for (int i = 1; i < MAX_BANDS; ++i) {
        const int sum = before;
        before += doc.m_nBandSteps[i];
        if (sum >= stepCapacity)
            continue;
        pointCounts[i] = doc.GetBandPoints(cell, buffer, capacity, &stepCounts[i], i);
        if (pointCounts[i] <= 0)
            break;
        if (onBand)
            onBand(i, pointCounts[i]);
    }
}
