// SPDX-License-Identifier: GPL-3.0-or-later
// CPointBuffer: a small owning array of points with its size.
#pragma once
#include "bands/knotpoint.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class CPointBuffer {
public:
    CPointBuffer() = default;

    // Reallocate to n points. The contents after a reallocation are zeroed.
    void Reallocate(int n)
    {
        const int count = std::max(n, 0);
        m_points.assign(static_cast<size_t>(count), KnotPoint{});
        m_nSize = count;
    }

    int Size() const { return m_nSize; }
    int Allocated() const { return static_cast<int>(m_points.size()); }
    KnotPoint* Data() { return m_points.empty() ? nullptr : m_points.data(); }
    const KnotPoint* Data() const { return m_points.empty() ? nullptr : m_points.data(); }
    KnotPoint& operator[](int i) { return m_points[static_cast<size_t>(i)]; }
    const KnotPoint& operator[](int i) const { return m_points[static_cast<size_t>(i)]; }

private:
    std::vector<KnotPoint> m_points;
    int m_nSize = 0;
};
