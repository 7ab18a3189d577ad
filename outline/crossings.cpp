// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the crossings: each marked segment against the segments near it.
#include "outline/crossings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace {

// Tests bands' centre lines against each other in the coordinates they arrive in. The longest
// segment sets the side of a grid of squares, each segment is filed under the squares its bounding
// box touches, and a segment marked as over is tested against those filed in its own squares. The
// grid only narrows the search; CrossAt decides. At most one crossing per marked segment results,
// in band and then segment order.
struct SegmentRef {
    int band;
    int segment;
};

// Segments filed by the grid squares their bounding boxes touch.
class SegmentGrid {
public:
    SegmentGrid(const std::vector<BandCentreline>& bands, double cellSize) : m_dCell(cellSize)
    {
        for (int b = 0; b < static_cast<int>(bands.size()); ++b) {
            const auto& pts = bands[static_cast<size_t>(b)].points;
            for (int j = 0; j + 1 < static_cast<int>(pts.size()); ++j)
                ForCells(pts[static_cast<size_t>(j)], pts[static_cast<size_t>(j) + 1], [&](int64_t key) {
                    m_cells[key].push_back(SegmentRef{b, j});
                });
        }
    }

    template <typename F>
    void ForCells(PointD a, PointD b, F&& f) const
    {
        const int64_t x0 = Cell(std::min(a.x, b.x)), x1 = Cell(std::max(a.x, b.x));
        const int64_t y0 = Cell(std::min(a.y, b.y)), y1 = Cell(std::max(a.y, b.y));
        // The column fills the key's upper half and the row its lower. The mask matters for
        // negative rows: -1 becomes 0xffffffff, where its sign bits would otherwise flip the
        // column.
        for (int64_t x = x0; x <= x1; ++x)
            for (int64_t y = y0; y <= y1; ++y)
                f((x << 32) ^ (y & 0xffffffff));
    }

    const std::vector<SegmentRef>* At(int64_t key) const
    {
        const auto found = m_cells.find(key);
        return found == m_cells.end() ? nullptr : &found->second;
    }

private:
    // Rounding down keeps the squares one size across zero: -0.3 squares gives -1, where a bare
    // cast would give 0.
    int64_t Cell(double v) const { return static_cast<int64_t>(std::floor(v / m_dCell)); }

    double m_dCell;
    std::unordered_map<int64_t, std::vector<SegmentRef>> m_cells;
};

// The fractions along a-b and c-d where the two segments cross, strictly
// inside both; false when they do not cross (or are parallel).
bool CrossAt(PointD a, PointD b, PointD c, PointD d, double& s, double& t)
{
    const double rx = b.x - a.x, ry = b.y - a.y;
    const double qx = d.x - c.x, qy = d.y - c.y;
    const double denom = rx * qy - ry * qx;
    if (denom == 0.0)
        return false;
    // For a (0,0), b (4,0), c (1,-1), d (1,1): denom is 4*2 - 0*0 = 8, s = (1*2 + 1*0)/8 = 0.25
    // and t = (1*0 + 1*4)/8 = 0.5, so they meet at (1,0).
    const double wx = c.x - a.x, wy = c.y - a.y;
    s = (wx * qy - wy * qx) / denom;
    t = (wx * ry - wy * rx) / denom;
    return s > 0.0 && s < 1.0 && t > 0.0 && t < 1.0;
}

// Segments sharing a corner, or the same segment twice. The band is a closed loop, so the first
// and last also touch: with 8 segments, 0 and 7 differ by 8 - 1.
bool Neighbours(int j, int k, int segments)
{
    const int d = std::abs(j - k);
    return d <= 1 || d == segments - 1;
}

} // namespace

std::vector<KnotCrossing> FindCrossings(const std::vector<BandCentreline>& bands)
{
    std::vector<KnotCrossing> crossings;
    double longest = 0.0;
    for (const auto& band : bands)
        for (size_t j = 0; j + 1 < band.points.size(); ++j)
            longest = std::max(
                longest, std::hypot(band.points[j + 1].x - band.points[j].x, band.points[j + 1].y - band.points[j].y));
    // With no segment of any length the cell size would be zero, and Cell would divide by it.
    if (!(longest > 0.0))
        return crossings;
    // With squares as wide as the longest segment, a bounding box spans at most two along each
    // axis.
    const SegmentGrid grid(bands, longest);

    std::vector<SegmentRef> candidates;
    for (int b = 0; b < static_cast<int>(bands.size()); ++b) {
        const BandCentreline& band = bands[static_cast<size_t>(b)];
        const int segments = static_cast<int>(band.points.size()) - 1;
        for (int j = 0; j < segments; ++j) {
            if (!band.over[static_cast<size_t>(j)])
                continue;
            const PointD a = band.points[static_cast<size_t>(j)], e = band.points[static_cast<size_t>(j) + 1];
            candidates.clear();
            grid.ForCells(a, e, [&](int64_t key) {
                if (const auto* list = grid.At(key))
                    candidates.insert(candidates.end(), list->begin(), list->end());
            });
            // The crossing nearest the middle of the marked segment, where the
            // picture draws the piece that lies on top.
            bool found = false;
            KnotCrossing best;
            // A segment sharing several squares with this one is listed several times. The repeat
            // gives the same s, so the test for a nearer crossing drops it.
            for (const SegmentRef& other : candidates) {
                if (other.band == b && Neighbours(other.segment, j, segments))
                    continue;
                const auto& pts = bands[static_cast<size_t>(other.band)].points;
                double s = 0.0, t = 0.0;
                if (!CrossAt(a, e, pts[static_cast<size_t>(other.segment)], pts[static_cast<size_t>(other.segment) + 1],
                             s, t))
                    continue;
                // A hit at s = 0.6 replaces one at 0.3, being 0.1 from the middle instead of 0.2.
                // On a tie the earlier one stays.
                if (found && std::fabs(s - 0.5) >= std::fabs(best.overAt - 0.5))
                    continue;
                found = true;
                best.overBand = b;
                best.overSegment = j;
                best.overAt = s;
                best.underBand = other.band;
                best.underSegment = other.segment;
                best.underAt = t;
                best.point = PointD{a.x + s * (e.x - a.x), a.y + s * (e.y - a.y)};
            }
            if (found)
                crossings.push_back(best);
        }
    }
    return crossings;
}
