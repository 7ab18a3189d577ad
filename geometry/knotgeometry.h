// SPDX-License-Identifier: GPL-3.0-or-later
// KnotGeometry: where one picture draws the bands of a knot. For one layout
// (cell size, centring offset, transformation, scale) it holds each drawn
// band's records with their drawing positions and crossing marks, its
// polygon as drawn and its over-crossing pieces. It is a value: made by
// ComputeKnotGeometry from the traced bands, kept by whoever draws or
// hit-tests it, and never written back into the document.
#pragma once
#include <vector>

#include "bands/bandpath.h"
#include "bands/bandstep.h"
#include "bands/knotpoint.h"
#include "bands/knottypes.h"
#include "geometry/knotlayout.h"
#include "geometry/knottransform.h"

// The traced bands a geometry is made from: the 20 slots of a knot.
struct TracedBands {
    const BandStepList* lists[MAX_BANDS] = {};
    const CBandPath* paths[MAX_BANDS] = {}; // each slot's length L (0: no band)
    int steps[MAX_BANDS] = {};              // the tracer's step counts
    int stepCapacity = 0;                   // 4 x columns x (rows + 1)
};

// A drawing point before truncation to whole pixels.
struct KnotPointF {
    double x = 0.0;
    double y = 0.0;
};

// A quadratic Bezier curve from p0 to p2 pulled toward p1.
struct QuadCurve {
    KnotPointF p0, p1, p2;
    KnotPointF At(double t) const;
    // The part from t0 to t1, itself a quadratic.
    QuadCurve Part(double t0, double t1) const;
};

// How the bands are drawn: today's polygons, or smooth curves through them.
enum class BandStyle { Classic, Curved };

// How one picture places the geometry.
struct GeometryLayout {
    // Cell size, pens and the centring offset, for the picture's size.
    KnotLayout layout;
    // What every point is seen through; its image size is the frame's and
    // its offset the layout's.
    CKnotTransform transform{300.0, 300.0};
    // The picture's size over the frame's: a print or a zoomed view is the
    // frame-size picture enlarged, its points mapped at the frame's scale.
    double scale = 1.0;
    // Curved: the geometry also holds each band's curve and the pieces of
    // it that pass over other strands.
    BandStyle style = BandStyle::Classic;
};

// The layout of a picture of w x h pixels of a knot whose frame is W x H,
// seen through `transform` (copied; its mode and ellipse are kept).
GeometryLayout MakeGeometryLayout(int columns, int rows, double thickness, int frameWidth, int frameHeight, int w,
                                  int h, const CKnotTransform& transform);

// The drawn record nearest to a point.
struct DrawnHit {
    bool valid = false;    // false when no band is drawn
    BandStep step{};       // the nearest record (all zero when !valid)
    int band = -1;         // its band slot
    double distance = 0.0; // from the point to where it is drawn
};

class KnotGeometry {
public:
    // One over-crossing piece: the band passes over another strand from
    // record `step` to the next. The ends are drawn points, the segment
    // shortened first (to 0.24 of its length under the edge pen, 0.5 under
    // the colour pen) and then mapped.
    struct Crossing {
        int step = 0;
        KnotPoint edge[2];
        KnotPoint colour[2];
    };
    struct Band {
        int steps = 0; // L: records 0..L-1 are its points, record L closes it
        // Records 0..L with their drawing positions (px, py: band geometry,
        // before the offset and the transformation) and marks.
        std::vector<BandStep> records;
        // Where the picture draws each record: moved by the offset, mapped.
        std::vector<KnotPoint> points;
        std::vector<Crossing> crossings;
        // Where each record is drawn before truncation: moved by the
        // offset and mapped in double.
        std::vector<KnotPointF> exact;

        // The curved style (empty for the classic one). The curve has one
        // section per corner: a quadratic from the middle of the segment
        // before the corner to the middle of the one after, the corner its
        // control point, so the curve's direction is continuous and every
        // crossing, at a segment's middle, lies on it. Sections are moved
        // by the offset, not mapped.
        std::vector<QuadCurve> sections;
        // The closed curve through the picture, flattened finely enough
        // for this picture's size (mapped point by point).
        std::vector<KnotPointF> curve;
        // The over-crossing pieces along the curve: runs of its own
        // flattened points (the ends on its chords), so a piece covers
        // exactly what the band drew there.
        struct CurvedCrossing {
            int step = 0;
            std::vector<KnotPointF> edge;
            std::vector<KnotPointF> colour;
        };
        std::vector<CurvedCrossing> curvedCrossings;
    };

    // A curved piece runs this far along each of the two sections that
    // meet at its crossing: the same length as the straight pieces.
    static constexpr double kCurvedEdgeReach = 0.12;
    static constexpr double kCurvedColourReach = 0.25;
    // The most a flattened curve strays from the true one, in pixels.
    static constexpr double kFlatness = 0.15;

    KnotGeometry() = default;

    const GeometryLayout& Layout() const { return m_layout; }
    // The drawn bands are slots 0..BandCount() - 1.
    int BandCount() const { return static_cast<int>(m_bands.size()); }
    const Band& GetBand(int k) const { return m_bands[static_cast<size_t>(k)]; }
    // Points drawn for band slot k (0 for a slot not drawn).
    int PointCount(int k) const { return k >= 0 && k < BandCount() ? static_cast<int>(GetBand(k).points.size()) : 0; }

    // The drawn record nearest to p, compared with where the picture draws
    // it: ties go to the lower band, then to the earlier record, and an
    // exact hit ends a band's search. Only what the picture draws counts,
    // the records of a drawn band up to its closing record.
    DrawnHit FindNearest(KnotPoint p) const;
    // The same record alone: all zero (vertex (0, 0)) when nothing is drawn.
    BandStep HitTestStep(KnotPoint p) const { return FindNearest(p).step; }

private:
    friend KnotGeometry ComputeKnotGeometry(const TracedBands& bands, const GeometryLayout& layout);
    GeometryLayout m_layout;
    std::vector<Band> m_bands;
};

// The geometry of the bands a picture shows: band 0, then bands 1..19 until
// one has no points; a band is left out once the bands before it hold the
// whole step capacity.
KnotGeometry ComputeKnotGeometry(const TracedBands& bands, const GeometryLayout& layout);

// The middle part of the segment A-B, f times its length.
void ShrinkSegment(KnotPoint& a, KnotPoint& b, double f);
