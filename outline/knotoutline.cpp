// SPDX-License-Identifier: GPL-3.0-or-later
// The outline geometry. Offsetting and Booleans are Clipper's; this file
// decides what is offset and what is cut from what.
//
// A band's ribbon is its centre line stroked with the edge pen (round joins,
// as the picture draws it). Each band falls apart into strands: a strand
// runs from the middle of one crossing where the band passes under to the
// middle of the next. A strand loses, at each of its two ends, the over
// strand's ribbon there grown by the gap; the over strand itself is never
// cut at that crossing. Where thick ribbons overlap away from any crossing,
// the strand drawn later keeps the overlap, as in the picture.
#include "outline/knotoutline.h"

#include <clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "outline/crossings.h"

namespace {

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;
using ClipperLib::PolyNode;
using ClipperLib::PolyTree;

// Clipper works in whole numbers: 0.1 micrometre units.
constexpr double kUnitsPerMm = 10000.0;
// Round joins and caps are flattened to chords no further than this from
// the true arc.
constexpr double kArcToleranceMm = 0.01;

IntPoint ToUnits(PointD p)
{
    return IntPoint(static_cast<ClipperLib::cInt>(std::llround(p.x * kUnitsPerMm)),
                    static_cast<ClipperLib::cInt>(std::llround(p.y * kUnitsPerMm)));
}

PointD FromUnits(const IntPoint& p) { return PointD{p.X / kUnitsPerMm, p.Y / kUnitsPerMm}; }

double Distance(PointD a, PointD b) { return std::hypot(b.x - a.x, b.y - a.y); }

PointD Lerp(PointD a, PointD b, double t) { return PointD{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

void AppendPoint(Path& path, PointD p)
{
    const IntPoint q = ToUnits(p);
    if (path.empty() || path.back() != q)
        path.push_back(q);
}

Paths Stroke(const Path& path, double halfWidthMm, ClipperLib::EndType end)
{
    Paths out;
    if (path.size() < 2 && end != ClipperLib::etOpenRound)
        return out;
    ClipperLib::ClipperOffset offset;
    offset.ArcTolerance = kArcToleranceMm * kUnitsPerMm;
    offset.AddPath(path, ClipperLib::jtRound, end);
    offset.Execute(out, halfWidthMm * kUnitsPerMm);
    return out;
}

Paths Boolean(ClipperLib::ClipType type, const Paths& subject, const Paths& clip)
{
    Paths out;
    ClipperLib::Clipper clipper;
    clipper.StrictlySimple(true);
    clipper.AddPaths(subject, ClipperLib::ptSubject, true);
    clipper.AddPaths(clip, ClipperLib::ptClip, true);
    clipper.Execute(type, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return out;
}

void Append(Paths& to, const Paths& from) { to.insert(to.end(), from.begin(), from.end()); }

// Clipper's outer rings have a positive area in its own coordinates, which
// run downwards: clockwise on the page. Pieces run the other way.
Ring ToRing(const Path& path)
{
    Ring ring;
    ring.reserve(path.size());
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        ring.push_back(FromUnits(*it));
    return ring;
}

// Every outer ring of the tree with its holes, islands in holes as pieces
// of their own.
void CollectPieces(const PolyNode& node, int band, std::vector<OutlinePiece>& pieces)
{
    for (const PolyNode* outer : node.Childs) {
        if (outer->Contour.size() < 3)
            continue;
        OutlinePiece piece;
        piece.band = band;
        piece.rings.push_back(ToRing(outer->Contour));
        for (const PolyNode* hole : outer->Childs) {
            if (hole->Contour.size() >= 3)
                piece.rings.push_back(ToRing(hole->Contour));
            CollectPieces(*hole, band, pieces);
        }
        pieces.push_back(std::move(piece));
    }
}

std::vector<OutlinePiece> PiecesOf(const Paths& region, int band)
{
    PolyTree tree;
    ClipperLib::Clipper clipper;
    clipper.StrictlySimple(true);
    clipper.AddPaths(region, ClipperLib::ptSubject, true);
    clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    std::vector<OutlinePiece> pieces;
    CollectPieces(tree, band, pieces);
    return pieces;
}

// A band's centre line in millimetres; points.back() repeats points.front().
struct Band {
    std::vector<PointD> points;
    std::vector<int> stretch; // of each segment
    // The first segment of segment j's stretch, and the point ending it.
    int StretchStart(int j) const
    {
        int k = Wrap(j);
        for (int n = 0; n < Segments() && stretch[static_cast<size_t>(Wrap(k - 1))] == stretch[static_cast<size_t>(k)];
             ++n)
            k = Wrap(k - 1);
        return k;
    }
    int StretchEnd(int j) const
    {
        int k = Wrap(j);
        for (int n = 0; n < Segments() && stretch[static_cast<size_t>(Wrap(k + 1))] == stretch[static_cast<size_t>(k)];
             ++n)
            k = Wrap(k + 1);
        return k + 1;
    }
    // The centre line of segment j's stretch.
    std::vector<PointD> StretchPoints(int j) const
    {
        std::vector<PointD> out;
        const int first = StretchStart(j), last = StretchEnd(j) - 1;
        for (int k = first;; k = Wrap(k + 1)) {
            out.push_back(points[static_cast<size_t>(k)]);
            if (k == last)
                break;
        }
        out.push_back(points[static_cast<size_t>(last) + 1]);
        return out;
    }
    int Segments() const { return static_cast<int>(points.size()) - 1; }
    int Wrap(int j) const
    {
        const int n = Segments();
        return ((j % n) + n) % n;
    }
    PointD At(int segment, double t) const
    {
        return Lerp(points[static_cast<size_t>(segment)], points[static_cast<size_t>(segment) + 1], t);
    }
    double Length(int segment) const
    {
        const int j = Wrap(segment);
        return Distance(points[static_cast<size_t>(j)], points[static_cast<size_t>(j) + 1]);
    }
};

// Where a band passes under: a crossing, in the order along the band.
struct UnderEvent {
    int segment;
    double at;
    int crossing;
};

// One strand: from one under-event of its band to the next.
struct Strand {
    int band;
    UnderEvent from, to;
    bool whole; // the band's only under-event: the strand goes all the way round
};

class OutlineBuilder {
public:
    OutlineBuilder(const KnotCentrelines& lines, const OutlineScale& scale, double halfWidth, double gap)
        : m_dHalf(halfWidth), m_dGap(gap)
    {
        for (const auto& line : lines.bands) {
            Band band;
            band.points.reserve(line.points.size());
            for (const PointD& p : line.points)
                band.points.push_back(scale.ToMm(p));
            band.stretch = line.stretch;
            m_bands.push_back(std::move(band));
        }
        m_crossings = FindCrossings(lines.bands);
        for (auto& c : m_crossings)
            c.point = scale.ToMm(c.point);
    }

    std::vector<OutlinePiece> Pieces();
    void Lattice(KnotOutline& outline);

private:
    // The over strand's segment at crossing k, stroked half-width `half`.
    // With round ends and the gap added to the half-width it is the region
    // the under strand loses: the over ribbon there, joins included, grown
    // by the gap. It reaches no further along the over strand than its
    // corners, so nothing of the next crossing along it is touched.
    Paths OverSegment(int k, double half, ClipperLib::EndType end) const
    {
        const KnotCrossing& c = m_crossings[static_cast<size_t>(k)];
        const Band& band = m_bands[static_cast<size_t>(c.overBand)];
        Path path;
        for (const PointD& p : band.StretchPoints(c.overSegment))
            AppendPoint(path, p);
        return Stroke(path, half, end);
    }

    // A gap is kept at least as wide as asked: its round ends are chords
    // inside their arcs, so the cutter reaches a flattening tolerance
    // further. No gap stays none: the pieces then touch.
    double CutterGap() const { return m_dGap > 0.0 ? m_dGap + kArcToleranceMm : 0.0; }

    const Paths& Cutter(int k)
    {
        auto found = m_cutters.find(k);
        if (found == m_cutters.end())
            found = m_cutters.emplace(k, OverSegment(k, m_dHalf + CutterGap(), ClipperLib::etOpenRound)).first;
        return found->second;
    }

    PointD EventPoint(int band, const UnderEvent& e) const
    {
        return m_bands[static_cast<size_t>(band)].At(e.segment, e.at);
    }

    // The centre line of a strand: from its first event along the band to
    // its last, through every corner between.
    Path StrandPath(const Strand& s) const
    {
        const Band& band = m_bands[static_cast<size_t>(s.band)];
        Path path;
        AppendPoint(path, EventPoint(s.band, s.from));
        if (!s.whole && s.to.segment == s.from.segment && s.to.at > s.from.at) {
            AppendPoint(path, EventPoint(s.band, s.to));
            return path;
        }
        for (int k = band.Wrap(s.from.segment + 1);; k = band.Wrap(k + 1)) {
            AppendPoint(path, band.points[static_cast<size_t>(k)]);
            if (k == s.to.segment)
                break;
        }
        AppendPoint(path, EventPoint(s.band, s.to));
        return path;
    }

    // Whether the strand's own centre line runs over the segment that is on
    // top at crossing k (a band that passes under itself and comes back
    // over the same place).
    bool RunsOver(const Strand& s, int k) const
    {
        const KnotCrossing& c = m_crossings[static_cast<size_t>(k)];
        if (c.overBand != s.band)
            return false;
        const Band& band = m_bands[static_cast<size_t>(s.band)];
        if (s.whole)
            return true;
        const int span = band.Wrap(s.to.segment - s.from.segment);
        const int offset = band.Wrap(c.overSegment - s.from.segment);
        return offset <= span;
    }

    Paths CutStrand(const Strand& s);

    double m_dHalf, m_dGap;
    std::vector<Band> m_bands;
    std::vector<KnotCrossing> m_crossings;
    std::unordered_map<int, Paths> m_cutters;
};

Paths OutlineBuilder::CutStrand(const Strand& s)
{
    const int ends[2] = {s.from.crossing, s.to.crossing};
    const bool selfOver = RunsOver(s, ends[0]) || RunsOver(s, ends[1]);
    if (!selfOver) {
        Paths cut = Cutter(ends[0]);
        if (ends[1] != ends[0])
            Append(cut, Cutter(ends[1]));
        return Boolean(ClipperLib::ctDifference, Stroke(StrandPath(s), m_dHalf, ClipperLib::etOpenButt), cut);
    }

    // The strand also lies on top at one of its ends: only its two end
    // stretches (up to the end of the first stretch and from the start of
    // the last) lose the over region, the rest between them is kept whole.
    const Band& band = m_bands[static_cast<size_t>(s.band)];
    const int firstCorner = band.Wrap(band.StretchEnd(s.from.segment));
    const int lastCorner = band.StretchStart(s.to.segment);
    Paths result;
    {
        Path end;
        AppendPoint(end, EventPoint(s.band, s.from));
        for (int k = band.Wrap(s.from.segment + 1);; k = band.Wrap(k + 1)) {
            AppendPoint(end, band.points[static_cast<size_t>(k)]);
            if (k == firstCorner)
                break;
        }
        Append(result, Boolean(ClipperLib::ctDifference, Stroke(end, m_dHalf, ClipperLib::etOpenRound),
                               Cutter(s.from.crossing)));
    }
    {
        Path end;
        for (int k = lastCorner;; k = band.Wrap(k + 1)) {
            AppendPoint(end, band.points[static_cast<size_t>(k)]);
            if (k == s.to.segment)
                break;
        }
        AppendPoint(end, EventPoint(s.band, s.to));
        Append(result,
               Boolean(ClipperLib::ctDifference, Stroke(end, m_dHalf, ClipperLib::etOpenRound), Cutter(s.to.crossing)));
    }
    const int span = s.whole ? band.Segments() : band.Wrap(s.to.segment - s.from.segment);
    const int from = band.Wrap(firstCorner - s.from.segment), to = band.Wrap(lastCorner - s.from.segment);
    if (from < to && to <= span) {
        Path middle;
        for (int k = firstCorner;; k = band.Wrap(k + 1)) {
            AppendPoint(middle, band.points[static_cast<size_t>(k)]);
            if (k == lastCorner)
                break;
        }
        Append(result, Stroke(middle, m_dHalf, ClipperLib::etOpenButt));
    }
    return Boolean(ClipperLib::ctUnion, result, Paths());
}

// Axis-aligned bounds of a set of paths, in Clipper units.
struct Bounds {
    ClipperLib::cInt left = 0, top = 0, right = -1, bottom = -1;
    bool Overlaps(const Bounds& o) const
    {
        return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
    }
};

Bounds BoundsOf(const Paths& paths)
{
    Bounds b;
    bool first = true;
    for (const Path& path : paths)
        for (const IntPoint& p : path) {
            if (first) {
                b.left = b.right = p.X;
                b.top = b.bottom = p.Y;
                first = false;
            }
            b.left = std::min(b.left, p.X);
            b.right = std::max(b.right, p.X);
            b.top = std::min(b.top, p.Y);
            b.bottom = std::max(b.bottom, p.Y);
        }
    return b;
}

double AreaOf(const Paths& paths)
{
    double area = 0.0;
    for (const Path& p : paths)
        area += ClipperLib::Area(p);
    return area;
}

std::vector<OutlinePiece> OutlineBuilder::Pieces()
{
    // Each band's under-events in order along it, and its strands.
    std::vector<std::vector<UnderEvent>> events(m_bands.size());
    for (int k = 0; k < static_cast<int>(m_crossings.size()); ++k) {
        const KnotCrossing& c = m_crossings[static_cast<size_t>(k)];
        events[static_cast<size_t>(c.underBand)].push_back(UnderEvent{c.underSegment, c.underAt, k});
    }
    std::vector<Strand> strands;
    std::vector<Paths> regions;
    for (int b = 0; b < static_cast<int>(m_bands.size()); ++b) {
        auto& list = events[static_cast<size_t>(b)];
        std::sort(list.begin(), list.end(), [](const UnderEvent& x, const UnderEvent& y) {
            return x.segment != y.segment ? x.segment < y.segment : x.at < y.at;
        });
        if (list.empty()) {
            // A band that never passes under is one closed ribbon.
            Path ring;
            const Band& band = m_bands[static_cast<size_t>(b)];
            for (size_t i = 0; i + 1 < band.points.size(); ++i)
                AppendPoint(ring, band.points[i]);
            if (ring.size() > 1 && ring.front() == ring.back())
                ring.pop_back();
            strands.push_back(Strand{b, UnderEvent{0, 0.0, -1}, UnderEvent{0, 0.0, -1}, true});
            regions.push_back(Stroke(ring, m_dHalf, ClipperLib::etClosedLine));
            continue;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            const Strand s{b, list[i], list[(i + 1) % list.size()], list.size() == 1};
            strands.push_back(s);
            regions.push_back(CutStrand(s));
        }
    }

    // Thick ribbons can overlap where no crossing decides: the strand drawn
    // later keeps the place. Only strands whose regions still overlap are
    // cut again.
    std::vector<Bounds> bounds;
    bounds.reserve(regions.size());
    for (const Paths& r : regions)
        bounds.push_back(BoundsOf(r));
    const ClipperLib::cInt cell =
        std::max<ClipperLib::cInt>(1, static_cast<ClipperLib::cInt>(8 * m_dHalf * kUnitsPerMm));
    std::unordered_map<int64_t, std::vector<int>> grid;
    auto cellsOf = [&](const Bounds& b, auto&& f) {
        for (ClipperLib::cInt x = b.left / cell; x <= b.right / cell; ++x)
            for (ClipperLib::cInt y = b.top / cell; y <= b.bottom / cell; ++y)
                f((static_cast<int64_t>(x) << 32) ^ (static_cast<int64_t>(y) & 0xffffffff));
    };
    for (int i = 0; i < static_cast<int>(regions.size()); ++i)
        cellsOf(bounds[static_cast<size_t>(i)], [&](int64_t key) { grid[key].push_back(i); });
    const double tinyArea = 1e-6 * kUnitsPerMm * kUnitsPerMm; // a square micrometre
    for (int i = static_cast<int>(regions.size()) - 1; i >= 0; --i) {
        std::vector<int> later;
        cellsOf(bounds[static_cast<size_t>(i)], [&](int64_t key) {
            for (int other : grid[key])
                if (other > i && bounds[static_cast<size_t>(other)].Overlaps(bounds[static_cast<size_t>(i)]))
                    later.push_back(other);
        });
        std::sort(later.begin(), later.end());
        later.erase(std::unique(later.begin(), later.end()), later.end());
        Paths covering;
        for (int other : later) {
            const Paths& o = regions[static_cast<size_t>(other)];
            if (AreaOf(Boolean(ClipperLib::ctIntersection, regions[static_cast<size_t>(i)], o)) > tinyArea)
                Append(covering, o);
        }
        if (!covering.empty())
            regions[static_cast<size_t>(i)] =
                Boolean(ClipperLib::ctDifference, regions[static_cast<size_t>(i)], covering);
    }

    std::vector<OutlinePiece> pieces;
    for (size_t i = 0; i < regions.size(); ++i)
        for (OutlinePiece& p : PiecesOf(regions[i], strands[i].band))
            pieces.push_back(std::move(p));
    return pieces;
}

void OutlineBuilder::Lattice(KnotOutline& outline)
{
    // The whole knot: every band's ribbon, uncut.
    ClipperLib::ClipperOffset offset;
    offset.ArcTolerance = kArcToleranceMm * kUnitsPerMm;
    for (const Band& band : m_bands) {
        Path ring;
        for (size_t i = 0; i + 1 < band.points.size(); ++i)
            AppendPoint(ring, band.points[i]);
        if (ring.size() > 1 && ring.front() == ring.back())
            ring.pop_back();
        offset.AddPath(ring, ClipperLib::jtRound, ClipperLib::etClosedLine);
    }
    Paths knot;
    offset.Execute(knot, m_dHalf * kUnitsPerMm);
    outline.lattice = PiecesOf(knot, 0);

    // At each crossing, the edges of the over strand (and of the gap around
    // it) where they run across the under strand.
    for (int k = 0; k < static_cast<int>(m_crossings.size()); ++k) {
        const KnotCrossing& c = m_crossings[static_cast<size_t>(k)];
        const Band& under = m_bands[static_cast<size_t>(c.underBand)];
        Path underPath;
        for (const PointD& p : under.StretchPoints(c.underSegment))
            AppendPoint(underPath, p);
        const Paths across = Stroke(underPath, m_dHalf, ClipperLib::etOpenButt);
        Paths edges = OverSegment(k, m_dHalf, ClipperLib::etOpenButt);
        if (m_dGap > 0.0)
            Append(edges, OverSegment(k, m_dHalf + m_dGap, ClipperLib::etOpenButt));
        ClipperLib::Clipper clipper;
        for (Path e : edges) {
            if (e.empty())
                continue;
            e.push_back(e.front());
            clipper.AddPath(e, ClipperLib::ptSubject, false);
        }
        clipper.AddPaths(across, ClipperLib::ptClip, true);
        PolyTree tree;
        clipper.Execute(ClipperLib::ctIntersection, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        Paths lines;
        ClipperLib::OpenPathsFromPolyTree(tree, lines);
        for (const Path& line : lines) {
            if (line.size() < 2)
                continue;
            Polyline l;
            for (const IntPoint& p : line)
                l.push_back(FromUnits(p));
            outline.engrave.push_back(std::move(l));
        }
    }
}

} // namespace

bool ComputeOutlineScale(const KnotCentrelines& lines, double widthMm, OutlineScale* scale, std::string* reason)
{
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    bool any = false;
    for (const auto& band : lines.bands)
        for (const PointD& p : band.points) {
            if (!any) {
                left = right = p.x;
                top = bottom = p.y;
                any = true;
            }
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
    if (!any || !(lines.ribbonWidth > 0.0)) {
        if (reason)
            *reason = "the knot has no bands to cut";
        return false;
    }
    // Round joins reach half the pen's width past the corner points, and no
    // further: that is the ribbons' extent.
    const double half = lines.ribbonWidth / 2.0;
    left -= half;
    top -= half;
    right += half;
    bottom += half;
    const double pixels = right - left;
    if (!std::isfinite(widthMm)) {
        if (reason)
            *reason = "the size is not a number";
        return false;
    }
    const double width = widthMm > 0.0 ? widthMm : pixels * kMmPerPicturePixel;
    scale->mmPerPixel = width / pixels;
    scale->origin = PointD{left, top};
    scale->width = width;
    scale->height = (bottom - top) * scale->mmPerPixel;
    return true;
}

bool ComputeKnotOutline(const KnotCentrelines& lines, const OutlineRequest& request, KnotOutline* outline,
                        std::string* reason)
{
    OutlineScale scale;
    if (!ComputeOutlineScale(lines, request.widthMm, &scale, reason))
        return false;
    const double ribbon = lines.ribbonWidth * scale.mmPerPixel;
    const double gap = request.gapMm < 0.0 ? lines.borderWidth * scale.mmPerPixel : request.gapMm;
    if (!std::isfinite(gap) || gap > ribbon) {
        if (reason) {
            char text[160];
            std::snprintf(text, sizeof text, "the gap of %.4g mm is wider than a ribbon (%.4g mm)", gap, ribbon);
            *reason = text;
        }
        return false;
    }

    KnotOutline result;
    result.width = scale.width;
    result.height = scale.height;
    result.ribbonWidth = ribbon;
    result.gap = gap;
    for (const auto& band : lines.bands)
        result.bands.push_back(OutlineBand{band.slot, band.colour});
    OutlineBuilder builder(lines, scale, ribbon / 2.0, gap);
    if (request.pieces)
        result.pieces = builder.Pieces();
    if (request.lattice)
        builder.Lattice(result);
    *outline = std::move(result);
    return true;
}
