// SPDX-License-Identifier: GPL-3.0-or-later
// Vector paths of the drawn bands: exact positions, mapped runs followed
// within a flatness as lines and cubic curves.
#include "geometry/vectorpath.h"

#include <algorithm>
#include <cmath>

namespace {

// A run is halved at most this often: one through a point where the
// mapping is not smooth (the centre of the elliptic projection) ends in
// pieces of a millionth of its length there.
constexpr int kMaxDepth = 20;
// The most steps one run becomes: a mapping that is undefined here and
// there (a degenerate image) cannot make a path without end. The knots'
// runs need at most a few dozen (through the elliptic projection's centre).
constexpr size_t kMaxStepsPerRun = 256;
// The errors are measured at three points of a step; between them they can
// be a little larger (up to a tenth for a cubic whose error leans to one
// end), so the measured ones must stay this far inside the flatness.
constexpr double kSampledShare = 0.85;
// The most the direction from the elliptic projection's centre may turn
// along one step of a path.
constexpr double kMaxTurn = 0.5;
// The parameter step of the differences that give a mapped run's direction
// (a run is some pixels long: steps of some ten thousandths of a pixel).
constexpr double kDirectionStep = 1e-5;

KnotPointF operator+(KnotPointF a, KnotPointF b) { return KnotPointF{a.x + b.x, a.y + b.y}; }
KnotPointF operator-(KnotPointF a, KnotPointF b) { return KnotPointF{a.x - b.x, a.y - b.y}; }
KnotPointF operator*(KnotPointF a, double f) { return KnotPointF{a.x * f, a.y * f}; }

double Distance(KnotPointF a, KnotPointF b) { return std::hypot(a.x - b.x, a.y - b.y); }

// From p to the chord a-b.
double ChordDistance(KnotPointF p, KnotPointF a, KnotPointF b)
{
    const KnotPointF d = b - a;
    const double length2 = d.x * d.x + d.y * d.y;
    if (!(length2 > 0.0))
        return Distance(p, a);
    const double f = std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / length2, 0.0, 1.0);
    return Distance(p, a + d * f);
}

KnotPointF Cubic(KnotPointF p0, KnotPointF p1, KnotPointF p2, KnotPointF p3, double s)
{
    const double u = 1.0 - s;
    const double a = u * u * u, b = 3.0 * u * u * s, c = 3.0 * u * s * s, d = s * s * s;
    return KnotPointF{a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

bool Finite(KnotPointF p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Mapped points are kept within this many pixels of the picture: a
// mapping that sends points to infinity (ellipse axes no dialog accepts)
// still gives numbers a file can hold.
constexpr double kFarthest = 1e7;

double Near(double v, double fallback)
{
    if (std::isnan(v))
        return fallback;
    return std::clamp(v, -kFarthest, kFarthest);
}

// Maps points of the band geometry, moved by the offset, into the picture
// in double, as the geometry maps its own exact points.
class RunMapper {
public:
    RunMapper(const GeometryLayout& layout, double after)
        : m_transform(layout.transform), m_dScale(layout.scale), m_bMaps(!MapsNothing(layout)), m_dAfter(after)
    {
    }
    KnotPointF Map(KnotPointF moved)
    {
        if (!m_bMaps)
            return moved;
        double x = moved.x - m_transform.GetOffsetX(), y = moved.y - m_transform.GetOffsetY();
        m_transform.TransformPointExact(x, y, m_dScale);
        return KnotPointF{Near(x - m_dAfter, moved.x), Near(y - m_dAfter, moved.y)};
    }
    // The parameters in (0, 1) where `run` is cut, in order: where it
    // crosses a line along which the mapping has a corner, and, for the
    // elliptic projection, the axes through its centre, between which the
    // projection's scale grows or shrinks steadily (a narrow ellipse bends
    // sharply near its long axis: samples on either side see it then).
    std::vector<double> Stops(const QuadCurve& run) const;
    // How far the direction from the elliptic projection's centre turns
    // from a to b (moved points), in radians; 0 for the other mappings. The
    // projection scales each direction by its own factor, so a run that
    // passes close by the centre turns sharply there.
    double Turn(KnotPointF a, KnotPointF b) const
    {
        if (!m_bMaps || m_transform.GetMode() != TM_ELLIPTIC)
            return 0.0;
        const double cx = m_transform.GetWidth() * 0.5 * m_dScale, cy = m_transform.GetHeight() * 0.5 * m_dScale;
        const double ax = a.x - cx, ay = a.y - cy, bx = b.x - cx, by = b.y - cy;
        return std::fabs(std::atan2(ax * by - ay * bx, ax * bx + ay * by));
    }

private:
    // The mapping keeps working values of its own: a copy does the work.
    CKnotTransform m_transform;
    double m_dScale;
    bool m_bMaps;
    double m_dAfter;
};

// Adds the roots in (0, 1) of a + b t + c t^2.
void AddRoots(double a, double b, double c, std::vector<double>& roots)
{
    const double size = std::fabs(a) + std::fabs(b) + std::fabs(c);
    if (!(size > 0.0))
        return;
    auto add = [&](double t) {
        if (t > 1e-9 && t < 1.0 - 1e-9)
            roots.push_back(t);
    };
    // A straight run's c is zero but for rounding.
    if (std::fabs(c) <= 1e-12 * size) {
        if (b != 0.0)
            add(-a / b);
        return;
    }
    const double disc = b * b - 4.0 * a * c;
    if (disc < 0.0)
        return;
    // The root of the larger size first, the other from the product: no
    // cancellation.
    const double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
    add(q / c);
    if (q != 0.0)
        add(a / q);
}

std::vector<double> RunMapper::Stops(const QuadCurve& run) const
{
    std::vector<double> roots;
    if (!m_bMaps)
        return roots;
    // The run as A + B t + C t^2, its points moved; the mapping sees them
    // divided by the scale.
    const double ax = run.p0.x, ay = run.p0.y;
    const double bx = 2.0 * (run.p1.x - run.p0.x), by = 2.0 * (run.p1.y - run.p0.y);
    const double cx = run.p0.x - 2.0 * run.p1.x + run.p2.x, cy = run.p0.y - 2.0 * run.p1.y + run.p2.y;
    const double centreX = m_transform.GetWidth() * 0.5 * m_dScale;
    const double centreY = m_transform.GetHeight() * 0.5 * m_dScale;
    switch (m_transform.GetMode()) {
    case TM_ELLIPTIC:
        // The ray meets the square on one side or the next: the diagonals.
        AddRoots((ax - centreX) - (ay - centreY), bx - by, cx - cy, roots);
        AddRoots((ax - centreX) + (ay - centreY), bx + by, cx + cy, roots);
        AddRoots(ax - centreX, bx, cx, roots);
        AddRoots(ay - centreY, by, cy, roots);
        break;
    case TM_POLAR_EXP:
        // The radius is exp(|2y / H + 1|): a corner where 2y / H + 1 = 0.
        AddRoots(ay + centreY, by, cy, roots);
        break;
    default: break;
    }
    std::sort(roots.begin(), roots.end());
    roots.erase(std::unique(roots.begin(), roots.end(), [](double a, double b) { return b - a < 1e-9; }), roots.end());
    return roots;
}

// Follows one smooth part [lo, hi] of a run (no corner of the mapping
// inside it).
struct Follower {
    RunMapper& mapper;
    const QuadCurve& run;
    double flatness;
    VectorPath& path;
    double lo = 0.0, hi = 1.0;
    size_t first = 0; // the run's first step in the path

    KnotPointF At(double t) { return mapper.Map(run.At(t)); }

    // The mapped run's derivative at t, from points inside [lo, hi]: a
    // central difference inside, one-sided ones at the ends.
    KnotPointF Direction(double t)
    {
        const double h = std::min(kDirectionStep, (hi - lo) / 4.0);
        if (!(h > 0.0))
            return KnotPointF{};
        if (t - h >= lo && t + h <= hi)
            return (At(t + h) - At(t - h)) * (0.5 / h);
        if (t + 2.0 * h <= hi)
            return (At(t + h) * 4.0 - At(t) * 3.0 - At(t + 2.0 * h)) * (0.5 / h);
        return (At(t) * 3.0 - At(t - h) * 4.0 + At(t - 2.0 * h)) * (0.5 / h);
    }

    // The part from t0 to t1, whose mapped ends are a and b and middle m:
    // a line when its chord lies within the flatness of the mapped run at
    // the middle and a quarter from each end, else a cubic with the run's
    // directions at its ends when that does, else two halves. Points that
    // are not numbers (a degenerate mapping) take a line.
    void Refine(double t0, double t1, KnotPointF a, KnotPointF b, KnotPointF m, int depth)
    {
        const double h = t1 - t0;
        const KnotPointF q1 = At(t0 + 0.25 * h), q3 = At(t0 + 0.75 * h);
        // Samples a quarter apart see the mapped run's bends once the
        // direction from the centre turns little along it.
        const bool turns = mapper.Turn(run.At(t0), run.At(t1)) > kMaxTurn;
        const double lineError = std::max({ChordDistance(m, a, b), ChordDistance(q1, a, b), ChordDistance(q3, a, b)});
        if ((!turns && !(lineError > flatness * kSampledShare)) || depth >= kMaxDepth ||
            path.steps.size() - first >= kMaxStepsPerRun) {
            path.steps.push_back(VectorPath::Step{a, b, b, false});
            return;
        }
        const KnotPointF c1 = a + Direction(t0) * (h / 3.0), c2 = b - Direction(t1) * (h / 3.0);
        if (!turns && Finite(c1) && Finite(c2)) {
            const double curveError =
                std::max({Distance(Cubic(a, c1, c2, b, 0.5), m), Distance(Cubic(a, c1, c2, b, 0.25), q1),
                          Distance(Cubic(a, c1, c2, b, 0.75), q3)});
            if (curveError <= flatness * kSampledShare) {
                path.steps.push_back(VectorPath::Step{c1, c2, b, true});
                return;
            }
        }
        const double tm = t0 + 0.5 * h;
        Refine(t0, tm, a, m, q1, depth + 1);
        Refine(tm, t1, m, b, q3, depth + 1);
    }
};

void Follow(RunMapper& mapper, const QuadCurve& run, double flatness, VectorPath& path)
{
    KnotPointF a = mapper.Map(run.p0);
    if (path.steps.empty())
        path.start = a;
    Follower follower{mapper, run, flatness, path};
    follower.first = path.steps.size();
    std::vector<double> stops = mapper.Stops(run);
    stops.push_back(1.0);
    double t0 = 0.0;
    for (const double t1 : stops) {
        follower.lo = t0;
        follower.hi = t1;
        const KnotPointF b = t1 == 1.0 ? mapper.Map(run.p2) : follower.At(t1);
        follower.Refine(t0, t1, a, b, follower.At(0.5 * (t0 + t1)), 0);
        a = b;
        t0 = t1;
    }
}

} // namespace

bool MapsNothing(const GeometryLayout& layout)
{
    const int32_t mode = layout.transform.GetMode();
    return (mode != TM_ELLIPTIC && mode != TM_POLAR_EXP && mode != TM_POLAR_LINEAR) || !(layout.scale > 0.0);
}

KnotPointF VectorPath::At(size_t i, double s) const
{
    const Step& step = steps[i];
    const KnotPointF from = End(static_cast<ptrdiff_t>(i) - 1);
    if (!step.curve)
        return from + (step.to - from) * s;
    return Cubic(from, step.c1, step.c2, step.to, s);
}

void FollowMappedRun(const GeometryLayout& layout, const QuadCurve& run, double flatness, VectorPath& path,
                     double after)
{
    RunMapper mapper(layout, after);
    Follow(mapper, run, flatness, path);
}

void ShrinkSegmentExact(KnotPointF& a, KnotPointF& b, double f)
{
    const double mx = (a.x + b.x) / 2.0, my = (a.y + b.y) / 2.0;
    a = KnotPointF{mx + f * (a.x - mx), my + f * (a.y - my)};
    b = KnotPointF{mx + f * (b.x - mx), my + f * (b.y - my)};
}

VectorBand MakeVectorBand(const KnotGeometry& geometry, int k, double flatness)
{
    VectorBand vector;
    if (k < 0 || k >= geometry.BandCount())
        return vector;
    const GeometryLayout& layout = geometry.Layout();
    const KnotGeometry::Band& band = geometry.GetBand(k);

    if (layout.style == BandStyle::Curved) {
        // The raster draws the curve as it is: so does the vector picture.
        RunMapper mapper(layout, 0.0);
        const std::vector<QuadCurve>& sections = band.sections;
        const size_t n = sections.size();
        vector.corners.reserve(n);
        for (const QuadCurve& section : sections) {
            vector.corners.push_back(vector.strand.steps.size());
            Follow(mapper, section, flatness, vector.strand);
        }
        const bool closed = band.records.size() >= 4 && n == band.records.size() - 1;
        for (const KnotGeometry::Band::CurvedCrossing& c : band.curvedCrossings) {
            const size_t at = static_cast<size_t>(c.step);
            const size_t next = closed && n > 0 ? (at + 1) % n : at + 1;
            if (at >= n || next >= n)
                continue;
            for (const bool edge : {true, false}) {
                const double reach = edge ? KnotGeometry::kCurvedEdgeReach : KnotGeometry::kCurvedColourReach;
                VectorPath piece;
                Follow(mapper, sections[at].Part(1.0 - reach, 1.0), flatness, piece);
                Follow(mapper, sections[next].Part(0.0, reach), flatness, piece);
                (edge ? vector.edgePieces : vector.colourPieces).push_back(std::move(piece));
            }
        }
        return vector;
    }

    // The records' exact positions, moved by the offset, placed where the
    // raster's whole pixels lie on average.
    RunMapper mapper(layout, kWholePixelShift);
    const double cell = layout.layout.cell;
    const double offsetX = layout.transform.GetOffsetX(), offsetY = layout.transform.GetOffsetY();
    std::vector<KnotPointF> moved(band.records.size());
    for (size_t j = 0; j < moved.size(); ++j) {
        RecordPointExact(band.records[j], cell, moved[j].x, moved[j].y);
        moved[j].x += offsetX - kWholePixelShift;
        moved[j].y += offsetY - kWholePixelShift;
    }
    if (moved.empty())
        return vector;
    vector.corners.reserve(moved.size());
    vector.corners.push_back(0);
    vector.strand.start = mapper.Map(moved[0]);
    for (size_t j = 1; j < moved.size(); ++j) {
        Follow(mapper, StraightRun(moved[j - 1], moved[j]), flatness, vector.strand);
        vector.corners.push_back(vector.strand.steps.size());
    }
    vector.edgePieces.reserve(band.crossings.size());
    vector.colourPieces.reserve(band.crossings.size());
    for (const KnotGeometry::Crossing& c : band.crossings) {
        const size_t j = static_cast<size_t>(c.step);
        if (j + 1 >= moved.size())
            continue;
        for (const bool edge : {true, false}) {
            KnotPointF a = moved[j], b = moved[j + 1];
            ShrinkSegmentExact(a, b, edge ? 0.24 : 0.5);
            VectorPath piece;
            Follow(mapper, StraightRun(a, b), flatness, piece);
            (edge ? vector.edgePieces : vector.colourPieces).push_back(std::move(piece));
        }
    }
    return vector;
}
