// A drawing point in image pixels: two 32-bit integers, x then y.
#pragma once
#include <cstdint>

struct KnotPoint {
    int32_t x = 0;
    int32_t y = 0;
};

inline bool operator==(const KnotPoint& a, const KnotPoint& b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(const KnotPoint& a, const KnotPoint& b) { return !(a == b); }
