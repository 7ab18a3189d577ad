// SPDX-License-Identifier: GPL-3.0-or-later
// The geometry of the drawn bands and the nearest drawn record.
#include "geometry/knotgeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

void ShrinkSegment(KnotPoint& a, KnotPoint& b, double f)
{
    const double mx = (static_cast<double>(a.x) + static_cast<double>(b.x)) / 2.0;
    const double my = (static_cast<double>(a.y) + static_cast<double>(b.y)) / 2.0;
    const double ax = mx + f * (static_cast<double>(a.x) - mx);
    const double ay = my + f * (static_cast<double>(a.y) - my);
    const double bx = mx + f * (static_cast<double>(b.x) - mx);
    const double by = my + f * (static_cast<double>(b.y) - my);
    a = KnotPoint{SaturateToInt32(ax), SaturateToInt32(ay)};
    b = KnotPoint{SaturateToInt32(bx), SaturateToInt32(by)};
}

GeometryLayout MakeGeometryLayout(int columns, int rows, double thickness, int frameWidth, int frameHeight, int w,
                                  int h, const CKnotTransform& transform)
{
    GeometryLayout g;
    g.transform = transform;
    g.transform.SetImageSize(frameWidth, frameHeight);
    g.layout = ComputeKnotLayout(columns, rows, w, h, thickness);
    // The knot centred in this picture: every point, of the polygons and
    // of the crossing pieces, is moved by the offset as it is mapped.
    // Moving the ends of a piece before or after it is shortened gives the
    // same pixels (whole-pixel moves of non-negative points).
    g.transform.SetGeometryOffset(g.layout.offsetX, g.layout.offsetY);
    g.scale = (w != frameWidth || h != frameHeight)
                  ? g.layout.spacing / ComputeKnotLayout(columns, rows, frameWidth, frameHeight, thickness).spacing
                  : 1.0;
    return g;
}

namespace {

int32_t ClampToInt32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Places geometry points in the picture: through the transformation, or,
// where it maps nothing, only moved by the offset (the same whole pixels,
// without the mapping's double arithmetic).
class PointPlacer {
public:
    PointPlacer(const CKnotTransform& transform, double scale) : m_transform(transform), m_dScale(scale)
    {
        const int32_t mode = transform.GetMode();
        m_bMoveOnly = mode != TM_ELLIPTIC && mode != TM_POLAR_EXP && mode != TM_POLAR_LINEAR && scale > 0.0;
    }
    void Place(KnotPoint& p)
    {
        if (m_bMoveOnly) {
            p.x = ClampToInt32(static_cast<int64_t>(p.x) + m_transform.GetOffsetX());
            p.y = ClampToInt32(static_cast<int64_t>(p.y) + m_transform.GetOffsetY());
        } else {
            m_transform.TransformPoint(p, m_dScale);
        }
    }

private:
    // The mapping keeps working values of its own: a copy does the work.
    CKnotTransform m_transform;
    double m_dScale;
    bool m_bMoveOnly = false;
};

// One band's records, drawn points and crossing pieces; false when the band
// has no points.
bool BuildBand(const CBandPath& path, const GeometryLayout& layout, PointPlacer& placer, KnotGeometry::Band& band)
{
    band.steps = path.m_nLength;
    if (path.m_nLength == 0)
        return false;
    const int count = path.PointCount();
    if (count <= 0)
        return false;
    band.records.resize(static_cast<size_t>(count));
    path.BuildPoints(layout.layout.cell, nullptr, 0, nullptr, band.records.data());

    band.points.resize(band.records.size());
    for (size_t j = 0; j < band.records.size(); ++j) {
        KnotPoint p{band.records[j].px, band.records[j].py};
        placer.Place(p);
        band.points[j] = p;
    }

    // The pieces are shortened on the untransformed points, then mapped.
    const int n = std::min(band.steps, count - 1);
    size_t marked = 0;
    for (int j = 0; j < n; ++j)
        marked += band.records[static_cast<size_t>(j)].mark == MARK_OVER;
    band.crossings.reserve(marked);
    for (int j = 0; j < n; ++j) {
        const BandStep& r = band.records[static_cast<size_t>(j)];
        if (r.mark != MARK_OVER)
            continue;
        const BandStep& next = band.records[static_cast<size_t>(j) + 1];
        KnotGeometry::Crossing c;
        c.step = j;
        const double factors[2] = {0.24, 0.5};
        KnotPoint* ends[2] = {c.edge, c.colour};
        for (int k = 0; k < 2; ++k) {
            KnotPoint a{r.px, r.py}, b{next.px, next.py};
            ShrinkSegment(a, b, factors[k]);
            placer.Place(a);
            placer.Place(b);
            ends[k][0] = a;
            ends[k][1] = b;
        }
        band.crossings.push_back(c);
    }
    return true;
}

} // namespace

KnotGeometry ComputeKnotGeometry(const TracedBands& bands, const GeometryLayout& layout)
{
    KnotGeometry geometry;
    geometry.m_layout = layout;
    PointPlacer placer(layout.transform, layout.scale);
    int before = 0;
    for (int i = 0; i < MAX_BANDS; ++i) {
        if (!bands.paths[i] || !bands.lists[i])
            break;
        if (i > 0 && before >= bands.stepCapacity)
            break;
        before += bands.steps[i];
        KnotGeometry::Band band;
        if (!BuildBand(*bands.paths[i], layout, placer, band))
            break;
        geometry.m_bands.push_back(std::move(band));
    }
    return geometry;
}

DrawnHit KnotGeometry::FindNearest(KnotPoint p) const
{
    DrawnHit hit;
    double best = 10000000.0;
    for (int k = 0; k < BandCount(); ++k) {
        const Band& band = GetBand(k);
        double bandBest = 10000000.0;
        int found = -1;
        for (size_t j = 0; j < band.points.size(); ++j) {
            const KnotPoint at = band.points[j];
            const double dx = static_cast<double>(static_cast<int64_t>(p.x) - at.x);
            const double dy = static_cast<double>(static_cast<int64_t>(p.y) - at.y);
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d < bandBest) {
                bandBest = d;
                found = static_cast<int>(j);
                if (d == 0.0)
                    break;
            }
        }
        if (found >= 0 && bandBest < best) {
            best = bandBest;
            hit.valid = true;
            hit.step = band.records[static_cast<size_t>(found)];
            hit.band = k;
            hit.distance = bandBest;
        }
    }
    return hit;
}
