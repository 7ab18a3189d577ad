// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the band centre lines from the picture's band geometry.
#include "outline/bandcentrelines.h"

#include <algorithm>
#include <cmath>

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

// A curve's chords stray at most this far from it, in pixels of the fine
// scale, and are no longer than this many frame pixels, so a mapping bends
// none of them noticeably.
constexpr double kCurveFlatness = 0.5;
constexpr double kLongestChord = 0.5;

KnotPointF MapFine(KnotPointF p, const PictureMapping& mapping)
{
    if (!mapping)
        return p;
    KnotPoint q{static_cast<int32_t>(std::lround(p.x)), static_cast<int32_t>(std::lround(p.y))};
    q = mapping(q, kFineScale);
    return KnotPointF{static_cast<double>(q.x), static_cast<double>(q.y)};
}

// The classic band: its polygon, one stretch per segment.
void ReadPolygon(const KnotGeometry::Band& drawn, const PictureMapping& mapping, BandCentreline& line)
{
    const int points = static_cast<int>(drawn.points.size());
    line.points.reserve(static_cast<size_t>(points));
    for (int j = 0; j < points; ++j) {
        KnotPoint p = drawn.points[static_cast<size_t>(j)];
        if (mapping)
            p = mapping(p, kFineScale);
        line.points.push_back(PointD{p.x / kFineScale, p.y / kFineScale});
    }
    const int segments = std::max(0, points - 1);
    line.over.assign(static_cast<size_t>(segments), 0);
    line.stretch.resize(static_cast<size_t>(segments));
    const int marked = std::min(drawn.steps, segments);
    for (int j = 0; j < marked; ++j)
        line.over[static_cast<size_t>(j)] = drawn.records[static_cast<size_t>(j)].mark == MARK_OVER;
    for (int j = 0; j < segments; ++j)
        line.stretch[static_cast<size_t>(j)] = j;
}

// The curved band: its sections sampled at the middles of an odd number of
// equal parameter steps. No sample falls where two sections meet, which is
// where the bands cross, so each crossing lies inside a chord of either
// band; the middle sample of a section (t = 0.5, beside its corner) ends
// one stretch and begins the next. The segment j -> j + 1 of the polygon
// ends section j: its stretch runs from the middle of section j to the
// middle of section j + 1 and takes its mark.
void ReadCurve(const KnotGeometry::Band& drawn, const PictureMapping& mapping, BandCentreline& line)
{
    const std::vector<QuadCurve>& sections = drawn.sections;
    const int count = static_cast<int>(sections.size());
    const bool closed = drawn.records.size() >= 4 && static_cast<int>(drawn.records.size()) == count + 1 &&
                        !drawn.curve.empty() && drawn.curve.front().x == drawn.curve.back().x &&
                        drawn.curve.front().y == drawn.curve.back().y;
    const int stretches = closed ? count : std::max(1, count - 1);
    std::vector<int> stretchOf; // of the segment starting at each sample
    for (int i = 0; i < count; ++i) {
        const QuadCurve& c = sections[static_cast<size_t>(i)];
        const double dx = c.p0.x - 2.0 * c.p1.x + c.p2.x, dy = c.p0.y - 2.0 * c.p1.y + c.p2.y;
        // A quadratic's chord error over a parameter step h is |D| h^2 / 4.
        const double bend = std::hypot(dx, dy);
        const double length =
            std::hypot(c.p1.x - c.p0.x, c.p1.y - c.p0.y) + std::hypot(c.p2.x - c.p1.x, c.p2.y - c.p1.y);
        double steps = std::max(std::sqrt(bend / (4.0 * kCurveFlatness)), length / (kLongestChord * kFineScale));
        int n = static_cast<int>(std::ceil(std::min(steps, 65535.0)));
        n = std::max(n, 1) | 1;
        const int middle = n / 2;
        for (int k = 0; k < n; ++k) {
            const KnotPointF p = MapFine(c.At((k + 0.5) / n), mapping);
            line.points.push_back(PointD{p.x / kFineScale, p.y / kFineScale});
            int stretch = k < middle ? i - 1 : i;
            if (closed)
                stretch = (stretch + count) % count;
            stretchOf.push_back(std::clamp(stretch, 0, stretches - 1));
        }
    }
    if (closed && !line.points.empty())
        line.points.push_back(line.points.front());
    const size_t segments = line.points.empty() ? 0 : line.points.size() - 1;
    line.stretch.assign(stretchOf.begin(), stretchOf.begin() + static_cast<std::ptrdiff_t>(segments));
    line.over.assign(segments, 0);
    for (size_t j = 0; j < segments; ++j) {
        const int s = line.stretch[j];
        line.over[j] = s < drawn.steps && drawn.records[static_cast<size_t>(s)].mark == MARK_OVER;
    }
}

} // namespace

KnotCentrelines ReadBandCentrelines(const CPlexoraDoc& doc, const PictureMapping& mapping, BandStyle style)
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
    fine.style = style;
    const KnotGeometry geometry = ComputeKnotGeometry(doc, fine);
    for (int band = 0; band < geometry.BandCount(); ++band) {
        const KnotGeometry::Band& drawn = geometry.GetBand(band);
        BandCentreline line;
        line.slot = band;
        line.colour = doc.BandColor(band);
        if (style == BandStyle::Curved)
            ReadCurve(drawn, mapping, line);
        else
            ReadPolygon(drawn, mapping, line);
        if (line.points.size() >= 3)
            result.bands.push_back(std::move(line));
    }
    return result;
}
