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

KnotPointF QuadCurve::At(double t) const
{
    const double u = 1.0 - t;
    const double a = u * u, b = 2.0 * u * t, c = t * t;
    return KnotPointF{a * p0.x + b * p1.x + c * p2.x, a * p0.y + b * p1.y + c * p2.y};
}

QuadCurve QuadCurve::Part(double t0, double t1) const
{
    // The tangents at the part's ends meet at its control point.
    const KnotPointF a = At(t0), b = At(t1);
    const double h = t1 - t0;
    // Derivative at t0 times (t1 - t0) / 2, from a.
    const double dx = 2.0 * ((1.0 - t0) * (p1.x - p0.x) + t0 * (p2.x - p1.x));
    const double dy = 2.0 * ((1.0 - t0) * (p1.y - p0.y) + t0 * (p2.y - p1.y));
    return QuadCurve{a, KnotPointF{a.x + dx * h / 2.0, a.y + dy * h / 2.0}, b};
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
        m_bNone = mode != TM_ELLIPTIC && mode != TM_POLAR_EXP && mode != TM_POLAR_LINEAR;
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
    KnotPointF PlaceExact(KnotPointF p)
    {
        if (m_bMoveOnly || m_bNone) {
            p.x += m_transform.GetOffsetX();
            p.y += m_transform.GetOffsetY();
        } else {
            m_transform.TransformPointExact(p.x, p.y, m_dScale);
        }
        return p;
    }
    // Moves a point by the offset only.
    KnotPointF Move(KnotPointF p) const
    {
        return KnotPointF{p.x + m_transform.GetOffsetX(), p.y + m_transform.GetOffsetY()};
    }
    // Whether points are only moved: straight lines stay straight.
    bool MovesOnly() const { return m_bMoveOnly || m_bNone; }
    KnotPointF Map(KnotPointF moved)
    {
        if (MovesOnly())
            return moved;
        // The mapping moves the point itself.
        double x = moved.x - m_transform.GetOffsetX(), y = moved.y - m_transform.GetOffsetY();
        m_transform.TransformPointExact(x, y, m_dScale);
        return KnotPointF{x, y};
    }

private:
    // The mapping keeps working values of its own: a copy does the work.
    CKnotTransform m_transform;
    double m_dScale;
    bool m_bMoveOnly = false;
    bool m_bNone = false;
};

double Distance(KnotPointF a, KnotPointF b) { return std::hypot(a.x - b.x, a.y - b.y); }

KnotPointF Mid(KnotPointF a, KnotPointF b) { return KnotPointF{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}; }

// The sections of a band's curve from its corners (moved, not mapped): one
// per corner of a closed polygon; an open one (a list cut short) starts and
// ends with straight halves of its first and last segments.
std::vector<QuadCurve> CurveSections(const std::vector<KnotPointF>& q)
{
    std::vector<QuadCurve> sections;
    const size_t count = q.size();
    if (count < 2)
        return sections;
    const bool closed = count >= 4 && q.front().x == q.back().x && q.front().y == q.back().y;
    if (closed) {
        const size_t n = count - 1;
        sections.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            const KnotPointF before = q[(i + n - 1) % n], corner = q[i], after = q[(i + 1) % n];
            sections.push_back(QuadCurve{Mid(before, corner), corner, Mid(corner, after)});
        }
        return sections;
    }
    sections.reserve(count);
    const KnotPointF m0 = Mid(q[0], q[1]);
    sections.push_back(QuadCurve{q[0], Mid(q[0], m0), m0});
    for (size_t i = 1; i + 1 < count; ++i)
        sections.push_back(QuadCurve{Mid(q[i - 1], q[i]), q[i], Mid(q[i], q[i + 1])});
    const KnotPointF last = Mid(q[count - 2], q[count - 1]);
    sections.push_back(QuadCurve{last, Mid(last, q[count - 1]), q[count - 1]});
    return sections;
}

// A count of steps from 1 to 256: whatever the number (NaN and infinity
// from hostile mappings included) it never reaches a cast out of range.
int StepCount(double steps)
{
    if (!(steps > 1.0))
        return 1;
    return steps < 256.0 ? static_cast<int>(std::ceil(steps)) : 256;
}

// A quadratic's chord over a parameter step h strays |D| h^2 / 4 from it
// (D = p0 - 2 p1 + p2): the steps a section needs to stay within the
// flatness.
int UnmappedSteps(const QuadCurve& c, double flatness)
{
    const double bend = std::hypot(c.p0.x - 2.0 * c.p1.x + c.p2.x, c.p0.y - 2.0 * c.p1.y + c.p2.y);
    return StepCount(std::sqrt(bend / (4.0 * flatness)));
}

// One section through a mapping, from its mapped start `m0`: its samples
// before t = 1 with their parameters; returns its mapped end. A mapped
// section is no longer a quadratic, but one the size of a cell bends
// almost like one: the steps come from how far its middle lies off its
// chord (over n steps a chord strays about 1 / n^2 of that), and each
// step's middle is checked. Where the mapping itself turns sharply (the
// elliptic projection does along the diagonals) a step whose middle still
// strays is split until it follows.
KnotPointF FlattenMapped(const QuadCurve& c, KnotPointF m0, PointPlacer& placer, double flatness,
                         std::vector<KnotPointF>& points, std::vector<double>& params)
{
    const KnotPointF half = placer.Map(c.At(0.5)), m1 = placer.Map(c.p2);
    const double off = Distance(half, Mid(m0, m1));
    const int n = StepCount(std::sqrt(off / flatness));
    struct Chord {
        double t0, t1;
        KnotPointF a, b;
        int depth;
    };
    // Splitting goes depth first, the second half waiting under the first:
    // at most one waiting half per level.
    constexpr int kMaxDepth = 8;
    Chord stack[kMaxDepth + 2];
    KnotPointF a = m0;
    for (int k = 1; k <= n; ++k) {
        const double t1 = static_cast<double>(k) / n;
        const KnotPointF b = k == n ? m1 : 2 * k == n ? half : placer.Map(c.At(t1));
        int top = 0;
        stack[top++] = Chord{static_cast<double>(k - 1) / n, t1, a, b, 0};
        while (top > 0) {
            const Chord ch = stack[--top];
            const double tm = (ch.t0 + ch.t1) / 2.0;
            // One step's middle is the sample already taken.
            const KnotPointF mid = n == 1 && ch.depth == 0 ? half : placer.Map(c.At(tm));
            if (ch.depth < kMaxDepth && Distance(mid, Mid(ch.a, ch.b)) > flatness) {
                stack[top++] = Chord{tm, ch.t1, mid, ch.b, ch.depth + 1};
                stack[top++] = Chord{ch.t0, tm, ch.a, mid, ch.depth + 1};
                continue;
            }
            if (ch.t1 < 1.0) {
                points.push_back(ch.b);
                params.push_back(ch.t1);
            }
        }
        a = b;
    }
    return m1;
}

// Flattens the sections through the placer: each section's samples from
// t = 0 (its last one is the next section's first), with the parameter of
// each, and where each section's samples start.
void FlattenCurve(const std::vector<QuadCurve>& sections, PointPlacer& placer, double flatness,
                  std::vector<KnotPointF>& points, std::vector<double>& params, std::vector<size_t>& starts)
{
    const bool straight = placer.MovesOnly();
    starts.reserve(sections.size());
    KnotPointF start = sections.empty() ? KnotPointF{} : placer.Map(sections.front().p0);
    for (size_t i = 0; i < sections.size(); ++i) {
        const QuadCurve& c = sections[i];
        starts.push_back(points.size());
        points.push_back(start);
        params.push_back(0.0);
        if (!straight) {
            // Where this section ends the next begins: the sections of a
            // band join end to end.
            start = FlattenMapped(c, start, placer, flatness, points, params);
            continue;
        }
        const int n = UnmappedSteps(c, flatness);
        for (int k = 1; k < n; ++k) {
            points.push_back(c.At(static_cast<double>(k) / n));
            params.push_back(static_cast<double>(k) / n);
        }
        start = c.p2;
    }
}

// The point at parameter t of section `sec` on the flattened curve: on the
// chord between the samples around it.
KnotPointF CurvePointAt(const std::vector<KnotPointF>& points, const std::vector<double>& params,
                        const std::vector<size_t>& starts, size_t sec, double t)
{
    const size_t first = starts[sec];
    const size_t end = sec + 1 < starts.size() ? starts[sec + 1] : points.size() - 1;
    for (size_t k = first; k < end; ++k) {
        const double t0 = params[k], t1 = k + 1 < end ? params[k + 1] : 1.0;
        if (t <= t1) {
            const double f = t1 > t0 ? (t - t0) / (t1 - t0) : 0.0;
            const KnotPointF a = points[k], b = points[k + 1];
            return KnotPointF{a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)};
        }
    }
    return points[end];
}

// The run of the flattened curve `reach` to each side of where section
// `sec` ends and the next begins.
std::vector<KnotPointF> CurvePiece(const std::vector<KnotPointF>& points, const std::vector<double>& params,
                                   const std::vector<size_t>& starts, size_t sec, size_t next, double reach)
{
    std::vector<KnotPointF> piece;
    piece.push_back(CurvePointAt(points, params, starts, sec, 1.0 - reach));
    const size_t end = sec + 1 < starts.size() ? starts[sec + 1] : points.size() - 1;
    for (size_t k = starts[sec]; k < end; ++k)
        if (params[k] > 1.0 - reach)
            piece.push_back(points[k]);
    piece.push_back(points[end]);
    const size_t nextEnd = next + 1 < starts.size() ? starts[next + 1] : points.size() - 1;
    for (size_t k = starts[next] + 1; k < nextEnd; ++k)
        if (params[k] < reach)
            piece.push_back(points[k]);
    piece.push_back(CurvePointAt(points, params, starts, next, reach));
    return piece;
}

void BuildCurve(const GeometryLayout& layout, PointPlacer& placer, KnotGeometry::Band& band)
{
    std::vector<KnotPointF> corners(band.records.size());
    const double cell = layout.layout.cell;
    for (size_t j = 0; j < band.records.size(); ++j) {
        KnotPointF p;
        RecordPointExact(band.records[j], cell, p.x, p.y);
        corners[j] = placer.Move(p);
    }
    band.sections = CurveSections(corners);
    if (band.sections.empty())
        return;
    std::vector<double> params;
    std::vector<size_t> starts;
    FlattenCurve(band.sections, placer, KnotGeometry::kFlatness, band.curve, params, starts);
    // The curve ends where its last section does.
    const QuadCurve& last = band.sections.back();
    band.curve.push_back(placer.Map(last.p2));
    params.push_back(1.0);

    const size_t n = band.sections.size();
    const bool closed = corners.size() >= 4 && n == corners.size() - 1;
    for (const KnotGeometry::Crossing& c : band.crossings) {
        // Section `step` ends at the middle of segment step -> step + 1.
        const size_t at = static_cast<size_t>(c.step);
        if (at >= n)
            continue;
        const size_t next = closed ? (at + 1) % n : at + 1;
        if (next >= n)
            continue;
        KnotGeometry::Band::CurvedCrossing piece;
        piece.step = c.step;
        piece.edge = CurvePiece(band.curve, params, starts, at, next, KnotGeometry::kCurvedEdgeReach);
        piece.colour = CurvePiece(band.curve, params, starts, at, next, KnotGeometry::kCurvedColourReach);
        band.curvedCrossings.push_back(std::move(piece));
    }
}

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

    band.exact.resize(band.records.size());
    for (size_t j = 0; j < band.records.size(); ++j) {
        KnotPointF p;
        RecordPointExact(band.records[j], layout.layout.cell, p.x, p.y);
        band.exact[j] = placer.PlaceExact(p);
    }
    if (layout.style == BandStyle::Curved)
        BuildCurve(layout, placer, band);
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
