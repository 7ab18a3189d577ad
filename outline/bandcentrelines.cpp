// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the band centre lines from the picture's band geometry.
#include "outline/bandcentrelines.h"

#include <algorithm>

#include "bands/bandstep.h"
#include "geometry/knotgeometry.h"
#include "geometry/knotlayout.h"
#include "model/drawnbands.h"
#include "model/plexoradoc.h"

namespace {

// The geometry is computed this many times the frame size and brought back:
// the picture's points are whole pixels, the outline's are not, so the
// shapes keep the proportions the ribbons are meant to have instead of the
// pixel grid's.
constexpr double kFineScale = 1024.0;

} // namespace

KnotCentrelines ReadBandCentrelines(const CPlexoraDoc& doc, const PictureMapping& mapping)
{
    KnotCentrelines result;
    result.frameWidth = doc.FrameWidth();
    result.frameHeight = doc.FrameHeight();
    const KnotLayout layout =
        ComputeKnotLayout(doc.Columns(), doc.Rows(), doc.FrameWidth(), doc.FrameHeight(), doc.Thickness());
    // A pen of width 0 or 1 draws one pixel.
    const int outer = std::max(layout.outerWidth, 1);
    const int inner = std::max(layout.innerWidth, 1);
    result.ribbonWidth = outer;
    result.borderWidth = std::max(0.0, (outer - inner) / 2.0);

    // The geometry at the fine scale, neither moved nor mapped: the
    // mapping, when there is one, maps the points here.
    GeometryLayout fine;
    fine.layout.cell = layout.cell * kFineScale;
    const KnotGeometry geometry = ComputeKnotGeometry(doc, fine);
    for (int band = 0; band < geometry.BandCount(); ++band) {
        const KnotGeometry::Band& drawn = geometry.GetBand(band);
        const int points = static_cast<int>(drawn.points.size());
        BandCentreline line;
        line.slot = band;
        line.colour = doc.BandColor(band);
        line.points.reserve(static_cast<size_t>(points));
        for (int j = 0; j < points; ++j) {
            KnotPoint p = drawn.points[static_cast<size_t>(j)];
            if (mapping)
                p = mapping(p, kFineScale);
            line.points.push_back(PointD{p.x / kFineScale, p.y / kFineScale});
        }
        const int segments = std::max(0, points - 1);
        line.over.assign(static_cast<size_t>(segments), 0);
        const int marked = std::min(drawn.steps, segments);
        for (int j = 0; j < marked; ++j)
            line.over[static_cast<size_t>(j)] = drawn.records[static_cast<size_t>(j)].mark == MARK_OVER;
        if (line.points.size() >= 3)
            result.bands.push_back(std::move(line));
    }
    return result;
}
