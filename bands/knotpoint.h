// SPDX-License-Identifier: GPL-3.0-or-later
// A drawing point in image pixels: two 32-bit integers, x then y.
#pragma once
#include <cstdint>

struct KnotPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// A coordinate computed in double, truncated toward zero like a plain cast
// but pinned to the int32_t range (NaN gives 0): a print size far beyond the
// page must not turn into an undefined conversion.
inline int32_t SaturateToInt32(double d)
{
    if (!(d == d))
        return 0;
    if (d >= 2147483647.0)
        return INT32_MAX;
    if (d <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(d);
}

inline bool operator==(const KnotPoint& a, const KnotPoint& b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(const KnotPoint& a, const KnotPoint& b) { return !(a == b); }
