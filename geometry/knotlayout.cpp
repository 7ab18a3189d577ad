// SPDX-License-Identifier: GPL-3.0-or-later
// Picture sizes.
#include "geometry/knotlayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
    l.offsetX = SaturateToInt32((static_cast<double>(width) - l.spacing * (columns + 1)) / 2.0);
    l.offsetY = SaturateToInt32((static_cast<double>(height) - l.spacing * (rows + 1)) / 2.0);
    return l;
}
