// SPDX-License-Identifier: GPL-3.0-or-later
// The over-crossing pass of a smooth picture.
//
// With anti-aliasing the plain pieces of the exact picture leave a seam
// where each one ends: the edge of a piece blends its colour once more
// into ribbon borders that were already blended, and the difference shows
// as a faint line across the ribbon. Here the band itself is drawn again
// over the crossing instead (its edge, then its colour, through the
// record before to the record after the crossing), clipped to the stretch
// the exact picture's colour piece covers. Inside the clip the band lies
// whole over whatever it crosses; the clip ends where the band has nothing
// under it but itself, so the redrawn pixels there equal the ones beneath.
#include "render/knotpicture.h"

#include <QPointF>
#include <cmath>

#include "model/plexoradoc.h"
#include "render/drawsurface.h"

void CKnotPicture::DrawSmoothCrossings(const CPlexoraDoc& doc, CDrawSurface& surface, int band,
                                       const KnotGeometry& geometry,
                                       const std::function<bool(int, COLORREF)>& selectPen)
{
    const KnotLayout& layout = geometry.Layout().layout;
    const KnotGeometry::Band& drawn = geometry.GetBand(band);
    const KnotPoint* pts = drawn.points.data();
    const int count = static_cast<int>(drawn.points.size());
    // The last point closes the loop at the first: indices wrap over count - 1.
    const int loop = count - 1;
    if (loop < 2)
        return;
    const double halfAcross = layout.outerWidth / 2.0 + 1.5;
    for (const KnotGeometry::Crossing& crossing : drawn.crossings) {
        const int j = crossing.step;
        const KnotPoint a = crossing.colour[0], b = crossing.colour[1];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length = std::hypot(dx, dy);
        if (length <= 0.0)
            continue;
        // Along the piece to the ends of its round caps, across the whole
        // band and its blended border.
        // The clip's own edge is blended too: the colour pass reaches a
        // little further than the edge pass, so the edge colour let through
        // at the end of its clip is covered again in full.
        const double ux = dx / length, uy = dy / length;
        const QPointF across(-uy * halfAcross, ux * halfAcross);
        auto clip = [&](double along) {
            const QPointF p0(a.x - ux * along, a.y - uy * along), p1(b.x + ux * along, b.y + uy * along);
            const QPointF quad[4] = {p0 + across, p1 + across, p1 - across, p0 - across};
            surface.ClipToQuad(quad);
        };

        KnotPoint local[4];
        for (int k = 0; k < 4; ++k)
            local[k] = pts[((j - 1 + k) % loop + loop) % loop];
        const double along = layout.innerWidth / 2.0;
        clip(along);
        if (selectPen(layout.outerWidth, doc.EdgeColor()))
            surface.Polyline(local, 4);
        clip(along + 2.0);
        if (selectPen(layout.innerWidth, doc.BandColor(band)))
            surface.Polyline(local, 4);
        surface.ClearClip();
    }
}
