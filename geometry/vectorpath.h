// SPDX-License-Identifier: GPL-3.0-or-later
// Where a scalable picture (SVG, PDF) draws the bands: from the drawing
// positions before they are truncated to whole pixels, and, through a
// mapping, along the mapped runs themselves. A straight run between two
// records (or a curve section) seen through a mapping is a curve: it is
// followed in the band's own coordinates, cut where the mapping bends it
// too much for one piece, and each piece, mapped, becomes a straight line
// or a cubic curve through its mapped ends with the mapped run's
// directions there, so that the path strays from the mapped run by at most
// a flatness in the picture's pixels.
#pragma once
#include <cstddef>
#include <vector>

#include "geometry/knotgeometry.h"

// The most a vector path strays from the mapped knot, in the picture's
// pixels: a little under a tenth, so that coordinates written with two
// decimals stay within a tenth.
constexpr double kVectorFlatness = 0.09;

// The classic raster truncates every position to the whole pixel it falls
// in: the exact position X of a record becomes floor(X), on average half a
// pixel up and to the left of it, and, through a mapping, the mapped point
// is truncated again. Drawn at X, a vector picture would lie that far
// beside the raster picture, and through the polar mappings, which stretch
// the band's own coordinates more than threefold along the rim, a few
// pixels (the picture turned by half a degree). The classic vector picture
// therefore places its exact positions where the raster's lie on average:
// this far back in the band's own coordinates and, through a mapping,
// again after it. (Odd pens are then moved half a pixel forward by the
// surface, as the raster centres them on a pixel.) The curved style's
// raster draws its curves unrounded, and so does its vector picture.
constexpr double kWholePixelShift = 0.5;

// Whether the layout's transformation leaves the shape alone (points are
// only moved by the offset): straight runs stay straight, curves curves.
bool MapsNothing(const GeometryLayout& layout);

// A path through the picture: from its start, each step a straight line or
// a cubic curve to the step's end.
struct VectorPath {
    struct Step {
        KnotPointF c1, c2; // a curve's control points
        KnotPointF to;
        bool curve = false;
    };
    KnotPointF start;
    std::vector<Step> steps;

    bool Empty() const { return steps.empty(); }
    // The end of step i (the start for i < 0).
    KnotPointF End(ptrdiff_t i) const { return i < 0 ? start : steps[static_cast<size_t>(i)].to; }
    // The point at s (0..1) along step i.
    KnotPointF At(size_t i, double s) const;
};

// Follows `run`, given in the band's own coordinates moved by the layout's
// offset (as KnotGeometry::Band::sections are), through the layout's
// mapping, and appends it to `path` (whose start it sets when the path has
// no steps yet). The mapped points are moved back by `after` (see
// kWholePixelShift). Where the mapping has a corner (the elliptic
// projection along the diagonals of its square) a step ends on it.
// Unmapped, a straight run is one line and a curve one cubic.
void FollowMappedRun(const GeometryLayout& layout, const QuadCurve& run, double flatness, VectorPath& path,
                     double after = 0.0);

// A straight run from a to b as a curve section.
inline QuadCurve StraightRun(KnotPointF a, KnotPointF b)
{
    return QuadCurve{a, KnotPointF{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}, b};
}

// One band as a vector picture draws it.
struct VectorBand {
    // The whole band, closed as the picture draws it: through every record
    // (classic) or along every curve section (curved).
    VectorPath strand;
    // How many steps of `strand` lead to each record's point (classic) or
    // each section's start (curved): the point is strand.End(corners[j] - 1).
    std::vector<size_t> corners;
    // The over-crossing pieces, in the order of the band's crossings: the
    // middle of the run shortened in the band's own coordinates (to 0.24
    // of its length under the edge pen, 0.5 under the colour pen; curved:
    // the reach of each section), then followed through the mapping like
    // the strand, so that each lies on it.
    std::vector<VectorPath> edgePieces;
    std::vector<VectorPath> colourPieces;
};

// Band k of the geometry for a vector picture.
VectorBand MakeVectorBand(const KnotGeometry& geometry, int k, double flatness = kVectorFlatness);

// The middle part of the run a-b, f times its length, in double.
void ShrinkSegmentExact(KnotPointF& a, KnotPointF& b, double f);
