// SPDX-License-Identifier: GPL-3.0-or-later
// Whether two geometries draw the same: the same bands, records, drawn
// points and crossing pieces, in the same layout.
#pragma once
#include "geometry/knotgeometry.h"

inline bool SameRecord(const BandStep& a, const BandStep& b)
{
    return a.x == b.x && a.y == b.y && a.dir == b.dir && a.state == b.state && a.px == b.px && a.py == b.py &&
           a.mark == b.mark;
}

// Apart from the transform, which SameMapping judges, values are compared with no tolerance. Bands
// are paired by number, so the same bands in another order count as different.
inline bool SameGeometry(const KnotGeometry& a, const KnotGeometry& b)
{
    const KnotLayout &la = a.Layout().layout, &lb = b.Layout().layout;
    // The band counts must agree before the loop, which uses a's count to index b's bands as well.
    if (la.cell != lb.cell || la.offsetX != lb.offsetX || la.offsetY != lb.offsetY ||
        a.Layout().scale != b.Layout().scale || !a.Layout().transform.SameMapping(b.Layout().transform) ||
        a.BandCount() != b.BandCount())
        return false;
    for (int k = 0; k < a.BandCount(); ++k) {
        const KnotGeometry::Band &p = a.GetBand(k), &q = b.GetBand(k);
        // The sizes of records and crossings are settled here because the loops below index q by
        // p's sizes.
        if (p.steps != q.steps || p.points != q.points || p.records.size() != q.records.size() ||
            p.crossings.size() != q.crossings.size())
            return false;
        for (size_t j = 0; j < p.records.size(); ++j)
            if (!SameRecord(p.records[j], q.records[j]))
                return false;
        for (size_t j = 0; j < p.crossings.size(); ++j) {
            const KnotGeometry::Crossing &c = p.crossings[j], &d = q.crossings[j];
            if (c.step != d.step || c.edge[0] != d.edge[0] || c.edge[1] != d.edge[1] || c.colour[0] != d.colour[0] ||
                c.colour[1] != d.colour[1])
                return false;
        }
    }
    // Two geometries without bands get here on their layout alone.
    return true;
}
