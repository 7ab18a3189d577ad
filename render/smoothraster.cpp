// SPDX-License-Identifier: GPL-3.0-or-later
// Anti-aliased strokes from the geometry, row by row.
#include "render/smoothraster.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>
#include <thread>

namespace {

// Half the diagonal of a pixel, rounded up: a pixel whose centre is this far
// inside a capsule lies wholly in it, and one this far outside misses it.
constexpr double kReach = 0.70711;
// Rows handed to a thread at a time.
constexpr int kRangeRows = 16;
// Below this many rows one thread draws everything.
constexpr int kThreadedRows = 128;

// The area of the unit pixel square centred on the origin where
// n . p <= u, for a unit normal n with components a >= b >= 0; k is
// 1 / (2ab) (anything when b is 0).
inline double HalfPlaneArea(double u, double a, double b, double k)
{
    const double h = 0.5 * (a + b);
    if (u <= -h)
        return 0.0;
    if (u >= h)
        return 1.0;
    const double g = 0.5 * (a - b);
    // Past the corners the cut is a triangle; between them, a trapezoid.
    // (Outside [-g, g] means g < h, so b > 0 there.)
    if (u < -g) {
        const double t = u + h;
        return t * t * k;
    }
    if (u > g) {
        const double t = h - u;
        return 1.0 - t * t * k;
    }
    return 0.5 + u / a;
}

// Narrows [lo, hi] to the x with k * (x - x0) in [m, M] (inv is 1 / k);
// false when empty.
inline bool Narrow(double k, double inv, double m, double M, double x0, double& lo, double& hi)
{
    if (k > 0.0) {
        lo = std::max(lo, x0 + m * inv);
        hi = std::min(hi, x0 + M * inv);
    } else if (k < 0.0) {
        lo = std::max(lo, x0 + M * inv);
        hi = std::min(hi, x0 + m * inv);
    } else if (m > 0.0 || M < 0.0) {
        return false;
    }
    return lo <= hi;
}

// Sets n pixels from p on to v, in blocks the compiler can store at once.
inline void FillPixels(uint32_t* p, size_t n, uint32_t v)
{
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        for (size_t k = 0; k < 8; ++k)
            p[i + k] = v;
    }
    for (; i < n; ++i)
        p[i] = v;
}

// The pixels whose centres x + 0.5 lie in [lo, hi], within [0, width).
inline bool PixelRange(double lo, double hi, int width, int& first, int& last)
{
    // Rounded through int within the picture (and a pixel either side):
    // std::ceil and std::floor are calls of their own on plain x86-64.
    double a = lo - 0.5, b = hi - 0.5;
    if (!(b >= 0.0) || !(a <= width - 1.0))
        return false;
    a = a < -1.0 ? -1.0 : a;
    b = b > width ? width : b;
    int f = static_cast<int>(a); // toward zero: the ceiling below zero
    if (f < a)
        ++f;
    const int l = static_cast<int>(b);
    if (f > l)
        return false;
    first = f < 0 ? 0 : f;
    last = l > width - 1 ? width - 1 : l;
    return true;
}

// Rows whose centres y + 0.5 lie in [lo, hi], within [0, height).
bool RowRange(double lo, double hi, int height, int& first, int& last)
{
    return PixelRange(lo, hi, height, first, last);
}

// Whether c lies on the line through a and b, beyond b. Decided exactly
// where the products fit in 64 bits; far points are never joined.
bool ContinuesStraight(KnotPoint a, KnotPoint b, KnotPoint c)
{
    constexpr int64_t kLimit = int64_t(1) << 30;
    const int64_t ux = int64_t(b.x) - a.x, uy = int64_t(b.y) - a.y;
    const int64_t vx = int64_t(c.x) - b.x, vy = int64_t(c.y) - b.y;
    for (const int64_t d : {ux, uy, vx, vy}) {
        if (d <= -kLimit || d >= kLimit)
            return false;
    }
    return ux * vy == uy * vx && ux * vx + uy * vy > 0;
}

// The same for points that are not whole pixels: c off the line by no more
// than a rounding error of its length.
bool ContinuesStraight(KnotPointF a, KnotPointF b, KnotPointF c)
{
    const double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
    const double dot = ux * vx + uy * vy;
    return dot > 0.0 && std::fabs(ux * vy - uy * vx) <= 1e-12 * (ux * ux + uy * uy + vx * vx + vy * vy);
}

// src over dst with coverage a (0 to 255), on all four bytes.
inline uint32_t Lerp(uint32_t dst, uint32_t src, uint32_t a)
{
    const uint32_t na = 255 - a;
    uint32_t rb = (src & 0xff00ffu) * a + (dst & 0xff00ffu) * na;
    rb = ((rb + ((rb >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
    uint32_t ag = ((src >> 8) & 0xff00ffu) * a + ((dst >> 8) & 0xff00ffu) * na;
    ag = (ag + ((ag >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
    return rb | ag;
}

} // namespace

struct CSmoothRaster::Scratch {
    explicit Scratch(int width)
        : depth(static_cast<size_t>(width), 0), base(static_cast<size_t>(width), 0), layers(static_cast<size_t>(width)),
          sum(static_cast<size_t>(width), 0)
    {
    }
    struct Group {
        size_t stroke, from, to; // capsules list[from..to) of the stroke
    };
    struct Span {
        int first, last;
        uint32_t capsule;
    };
    // What each pixel of the row is made of: `depth` strokes that cover
    // part of it, bottom first, each with its pen and coverage, over the
    // colour they were blended onto (`base`). A stroke that covers the
    // pixel whole leaves none.
    struct Layers {
        uint8_t pen[kLayers];
        uint8_t cover[kLayers];
    };
    std::vector<uint32_t> list;
    std::vector<Group> groups;
    std::vector<uint8_t> depth;
    std::vector<uint32_t> base;
    std::vector<Layers> layers;
    // The coverage of the stroke being drawn, and where it is not zero.
    std::vector<uint8_t> sum;
    std::vector<int> touched;
    std::vector<Span> spans;
    std::vector<std::pair<int, int>> full, runs;
};

bool CSmoothRaster::CanDrawOn(const QImage& image)
{
    return !image.isNull() && image.devicePixelRatio() == 1.0 &&
           (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied);
}

thread_local std::vector<CSmoothRaster::Capsule> CSmoothRaster::s_spareCapsules;

CSmoothRaster::CSmoothRaster(QImage* image)
    : m_pImage(image), m_nWidth(image->width()), m_nHeight(image->height()), m_nMinRow(image->height()), m_nMaxRow(-1)
{
    m_capsules.swap(s_spareCapsules);
    m_capsules.clear();
}

CSmoothRaster::~CSmoothRaster()
{
    // A curved knot's capsules take a megabyte or more, which the allocator
    // would hand out afresh, page by page, for every picture: the next
    // raster of this thread takes the store over, up to a bound.
    constexpr size_t kKeptBytes = size_t(8) << 20;
    if (m_capsules.capacity() * sizeof(Capsule) <= kKeptBytes && m_capsules.capacity() > s_spareCapsules.capacity())
        m_capsules.swap(s_spareCapsules);
}

void CSmoothRaster::BeginStroke(double halfWidth, QRgb colour, bool hard)
{
    // Thin pens are one pixel wide, as the exact picture draws them.
    const double radius = std::isfinite(halfWidth) && halfWidth > 0.5 ? halfWidth : 0.5;
    uint8_t pen = 0;
    // A hard stroke covers its pixels whole: there is nothing to merge.
    if (!hard) {
        const auto known = std::find(m_pens.begin(), m_pens.end(), std::make_pair(colour, radius));
        if (known != m_pens.end()) {
            pen = static_cast<uint8_t>(known - m_pens.begin() + 1);
        } else if (m_pens.size() < 255) {
            m_pens.emplace_back(colour, radius);
            pen = static_cast<uint8_t>(m_pens.size());
        }
    }
    m_strokes.push_back(Stroke{colour, radius, pen, hard, m_capsules.size(), m_capsules.size()});
}

void CSmoothRaster::AddCapsule(double ax, double ay, double bx, double by)
{
    const double reach = m_strokes.back().radius + kReach;
    int row0, row1, col0, col1;
    if (!RowRange(std::min(ay, by) - reach, std::max(ay, by) + reach, m_nHeight, row0, row1) ||
        !PixelRange(std::min(ax, bx) - reach, std::max(ax, bx) + reach, m_nWidth, col0, col1))
        return;
    Capsule c{};
    c.ax = ax;
    c.ay = ay;
    c.bx = bx;
    c.by = by;
    c.dx = bx - ax;
    c.dy = by - ay;
    c.len2 = c.dx * c.dx + c.dy * c.dy;
    c.len = std::sqrt(c.len2);
    if (c.len2 > 0.0) {
        c.invLen2 = 1.0 / c.len2;
        c.invLen = 1.0 / c.len;
        c.na = std::max(std::fabs(c.dx), std::fabs(c.dy)) * c.invLen;
        c.nb = std::min(std::fabs(c.dx), std::fabs(c.dy)) * c.invLen;
        c.k = c.nb > 0.0 ? 1.0 / (2.0 * c.na * c.nb) : 0.0;
    }
    c.invDx = c.dx != 0.0 ? 1.0 / c.dx : 0.0;
    c.invDy = c.dy != 0.0 ? 1.0 / c.dy : 0.0;
    c.row0 = row0;
    c.row1 = row1;
    m_capsules.push_back(c);
    m_nMinRow = std::min(m_nMinRow, row0);
    m_nMaxRow = std::max(m_nMaxRow, row1);
}

void CSmoothRaster::EndStroke()
{
    Stroke& stroke = m_strokes.back();
    stroke.end = m_capsules.size();
    if (stroke.end == stroke.first)
        m_strokes.pop_back();
}

void CSmoothRaster::AddPolyline(const KnotPoint* points, int count, QPointF offset, double halfWidth, QRgb colour)
{
    if (!points || count < 2)
        return;
    BeginStroke(halfWidth, colour);
    const double ox = offset.x(), oy = offset.y();
    auto add = [&](KnotPoint a, KnotPoint b) { AddCapsule(a.x + ox, a.y + oy, b.x + ox, b.y + oy); };
    // Runs of points on one straight line, onwards in one direction, are one
    // capsule; a repeated point adds nothing.
    KnotPoint from = points[0], to = points[0];
    for (int i = 1; i < count; ++i) {
        const KnotPoint p = points[i];
        if (p.x == to.x && p.y == to.y)
            continue;
        if (to.x != from.x || to.y != from.y) {
            if (!ContinuesStraight(from, to, p)) {
                add(from, to);
                from = to;
            }
        }
        to = p;
    }
    add(from, to); // every point the same: a round dot
    EndStroke();
}

void CSmoothRaster::AddRun(const KnotPointF* points, int count, double ox, double oy)
{
    // Each joint's round part belongs to the capsule that starts there: the
    // one that ends there leaves it out (an open end), which draws the
    // same stroke with half the ends.
    size_t previous = SIZE_MAX;
    auto add = [&](KnotPointF a, KnotPointF b) {
        const size_t before = m_capsules.size();
        AddCapsule(a.x + ox, a.y + oy, b.x + ox, b.y + oy);
        if (m_capsules.size() == before) {
            previous = SIZE_MAX;
            return;
        }
        if (previous != SIZE_MAX) {
            Capsule& p = m_capsules[previous];
            Capsule& c = m_capsules.back();
            p.openEnd = c.joined = p.bx == c.ax && p.by == c.ay;
            c.prevDx = p.dx;
            c.prevDy = p.dy;
        }
        previous = m_capsules.size() - 1;
    };
    // As with whole pixels, points onwards on one line make one capsule
    // (a curve's straight stretches are sampled once per section).
    KnotPointF from = points[0], to = points[0];
    for (int i = 1; i < count; ++i) {
        const KnotPointF p = points[i];
        if (p.x == to.x && p.y == to.y)
            continue;
        if ((to.x != from.x || to.y != from.y) && !ContinuesStraight(from, to, p)) {
            add(from, to);
            from = to;
        }
        to = p;
    }
    add(from, to); // every point the same: a round dot
}

void CSmoothRaster::AddPolyline(const KnotPointF* points, int count, QPointF offset, double halfWidth, QRgb colour,
                                bool hard)
{
    if (!points || count < 2)
        return;
    BeginStroke(halfWidth, colour, hard);
    AddRun(points, count, offset.x(), offset.y());
    EndStroke();
}

void CSmoothRaster::AddPolylines(const KnotPointF* points, const int* counts, int runs, QPointF offset,
                                 double halfWidth, QRgb colour, bool hard)
{
    if (!points || !counts || runs <= 0)
        return;
    BeginStroke(halfWidth, colour, hard);
    for (int i = 0; i < runs; ++i) {
        if (counts[i] >= 2)
            AddRun(points, counts[i], offset.x(), offset.y());
        points += std::max(0, counts[i]);
    }
    EndStroke();
}

void CSmoothRaster::AddSegments(const KnotPoint* ends, int segmentCount, QPointF offset, double halfWidth, QRgb colour)
{
    if (!ends || segmentCount <= 0)
        return;
    BeginStroke(halfWidth, colour);
    const double ox = offset.x(), oy = offset.y();
    for (int i = 0; i < segmentCount; ++i) {
        const KnotPoint a = ends[2 * i], b = ends[2 * i + 1];
        AddCapsule(a.x + ox, a.y + oy, b.x + ox, b.y + oy);
    }
    EndStroke();
}

namespace {

// The x where the horizontal line at y lies within rOut of the capsule's
// segment, and where within rIn (when positive): the capsule is convex, so
// each is one interval, the hull of what its two end discs and its middle
// band give. Empty intervals have lo > hi.
struct Spans {
    double lo = HUGE_VAL, hi = -HUGE_VAL, innerLo = HUGE_VAL, innerHi = -HUGE_VAL;
};

template <class Capsule>
Spans SpansAt(const Capsule& c, double y, double rOut, double rIn)
{
    Spans s;
    auto disc = [&](double ex, double ey) {
        const double dy2 = (y - ey) * (y - ey);
        const double h2 = rOut * rOut - dy2;
        if (h2 < 0.0)
            return;
        const double h = std::sqrt(h2);
        s.lo = std::min(s.lo, ex - h);
        s.hi = std::max(s.hi, ex + h);
        const double i2 = rIn * rIn - dy2;
        if (rIn > 0.0 && i2 >= 0.0) {
            const double i = std::sqrt(i2);
            s.innerLo = std::min(s.innerLo, ex - i);
            s.innerHi = std::max(s.innerHi, ex + i);
        }
    };
    disc(c.ax, c.ay);
    if (!c.openEnd)
        disc(c.bx, c.by);
    if (c.len2 > 0.0) {
        // Projection onto the segment within it, distance from its line
        // within the radius: both linear in x.
        const double ey = y - c.ay;
        double pl = -HUGE_VAL, ph = HUGE_VAL;
        if (!Narrow(c.dx, c.invDx, -ey * c.dy, c.len2 - ey * c.dy, c.ax, pl, ph))
            return s;
        const double across = ey * c.dx;
        double l = pl, h = ph;
        if (Narrow(c.dy, c.invDy, across - rOut * c.len, across + rOut * c.len, c.ax, l, h)) {
            s.lo = std::min(s.lo, l);
            s.hi = std::max(s.hi, h);
            l = pl;
            h = ph;
            if (rIn > 0.0 && Narrow(c.dy, c.invDy, across - rIn * c.len, across + rIn * c.len, c.ax, l, h)) {
                s.innerLo = std::min(s.innerLo, l);
                s.innerHi = std::max(s.innerHi, h);
            }
        }
    }
    return s;
}

// The share of pixel (px, py)'s square (its centre) inside the capsule of
// radius r: the outline near the pixel taken as straight, across the
// direction from the nearest point of the segment. `thin` when the pen is
// narrower than a pixel's diagonal and its far side can reach the pixel too.
template <class Capsule>
double CoverageAt(const Capsule& c, double r, bool thin, double px, double py)
{
    const double ex = px - c.ax, ey = py - c.ay;
    const double t = (ex * c.dx + ey * c.dy) * c.invLen2;
    double d, a, b, k;
    // Past an open end the next capsule, which starts there, is at least
    // as near.
    if (c.openEnd && t >= 1.0)
        return 0.0;
    if (t > 0.0 && t < 1.0) {
        // Beside the segment: its normal, the same for the whole capsule.
        d = std::fabs(ex * c.dy - ey * c.dx) * c.invLen;
        a = c.na;
        b = c.nb;
        k = c.k;
    } else {
        // Round the end nearest the pixel. Behind a joined start, but
        // beside the capsule before, that one is at least as near.
        if (t <= 0.0 && c.joined && ex * c.prevDx + ey * c.prevDy < 0.0)
            return 0.0;
        const double vx = t <= 0.0 ? ex : px - c.bx, vy = t <= 0.0 ? ey : py - c.by;
        d = std::sqrt(vx * vx + vy * vy);
        a = 1.0;
        b = 0.0;
        if (d > 1e-9) {
            a = std::fabs(vx) / d;
            b = std::fabs(vy) / d;
            if (a < b)
                std::swap(a, b);
        }
        k = b > 0.0 ? 1.0 / (2.0 * a * b) : 0.0;
    }
    const double near = HalfPlaneArea(r - d, a, b, k);
    return thin ? near - HalfPlaneArea(-r - d, a, b, k) : near;
}

} // namespace

void CSmoothRaster::DrawStrokeRow(Scratch& s, const Stroke& stroke, size_t from, size_t to, int y, uint32_t* row) const
{
    const double py = y + 0.5;
    const double r = stroke.radius;
    if (stroke.hard) {
        // Each capsule's pixels, whole: what lies under them is gone.
        for (size_t k = from; k < to; ++k) {
            const Capsule& cap = m_capsules[s.list[k]];
            if (y < cap.row0 || y > cap.row1)
                continue;
            const Spans spans = SpansAt(cap, py, r, 0.0);
            int first, last;
            if (!PixelRange(spans.lo, spans.hi, m_nWidth, first, last))
                continue;
            const size_t n = static_cast<size_t>(last - first + 1);
            FillPixels(row + first, n, stroke.colour);
            std::memset(s.depth.data() + first, 0, n);
        }
        return;
    }
    const bool thin = r < kReach;
    s.spans.clear();
    s.full.clear();
    for (size_t k = from; k < to; ++k) {
        const Capsule& cap = m_capsules[s.list[k]];
        if (y < cap.row0 || y > cap.row1)
            continue;
        const Spans spans = SpansAt(cap, py, r + kReach, r - kReach);
        int first, last;
        if (!PixelRange(spans.lo, spans.hi, m_nWidth, first, last))
            continue;
        s.spans.push_back(Scratch::Span{first, last, s.list[k]});
        if (PixelRange(spans.innerLo, spans.innerHi, m_nWidth, first, last))
            s.full.emplace_back(first, last);
    }
    if (s.spans.empty())
        return;

    // The solid runs: the union of the capsules' inner spans.
    std::sort(s.full.begin(), s.full.end());
    s.runs.clear();
    for (const auto& f : s.full) {
        if (!s.runs.empty() && f.first <= s.runs.back().second + 1)
            s.runs.back().second = std::max(s.runs.back().second, f.second);
        else
            s.runs.push_back(f);
    }

    // The rest of each capsule's span is measured, pixel by pixel; the
    // stroke covers each pixel as much as its most covering capsule.
    for (const Scratch::Span& span : s.spans) {
        const Capsule& cap = m_capsules[span.capsule];
        size_t run =
            static_cast<size_t>(std::lower_bound(s.runs.begin(), s.runs.end(), span.first,
                                                 [](const std::pair<int, int>& f, int x) { return f.second < x; }) -
                                s.runs.begin());
        int x = span.first;
        while (x <= span.last) {
            if (run < s.runs.size() && s.runs[run].first <= x) {
                x = s.runs[run].second + 1;
                ++run;
                continue;
            }
            const int gapEnd = run < s.runs.size() ? std::min(span.last, s.runs[run].first - 1) : span.last;
            for (; x <= gapEnd; ++x) {
                const double a = CoverageAt(cap, r, thin, x + 0.5, py);
                // A capsule of far or degenerate points can measure NaN:
                // it covers nothing there.
                const int q = a > 0.0 ? (a < 1.0 ? static_cast<int>(a * 255.0 + 0.5) : 255) : 0;
                uint8_t& sum = s.sum[static_cast<size_t>(x)];
                if (q > sum) {
                    if (sum == 0)
                        s.touched.push_back(x);
                    sum = static_cast<uint8_t>(q > 255 ? 255 : q);
                }
            }
        }
    }

    const uint32_t colour = stroke.colour;
    const uint8_t id = stroke.pen;
    for (const auto& f : s.runs) {
        const size_t n = static_cast<size_t>(f.second - f.first + 1);
        FillPixels(row + f.first, n, colour);
        std::memset(s.depth.data() + f.first, 0, n);
    }
    for (const int x : s.touched) {
        const size_t i = static_cast<size_t>(x);
        const uint8_t q = s.sum[i];
        s.sum[i] = 0;
        uint8_t& depth = s.depth[i];
        if (q == 255 || id == 0) {
            // Whole, or a pen that cannot be told apart: the pixel's colour
            // is all there is to know of what lies under what follows.
            row[x] = q == 255 ? colour : Lerp(row[x], colour, q);
            depth = 0;
            continue;
        }
        Scratch::Layers& l = s.layers[i];
        if (depth == 0)
            s.base[i] = row[x];
        int k = depth - 1;
        while (k >= 0 && l.pen[k] != id)
            --k;
        if (k < 0) {
            // A new pen on top.
            if (depth == kLayers) {
                // The bottom layer joins the base.
                s.base[i] = Lerp(s.base[i], m_pens[l.pen[0] - 1].first, l.cover[0]);
                std::memmove(l.pen, l.pen + 1, kLayers - 1);
                std::memmove(l.cover, l.cover + 1, kLayers - 1);
                --depth;
            }
            l.pen[depth] = id;
            l.cover[depth] = q;
            ++depth;
            row[x] = Lerp(row[x], colour, q);
            continue;
        }
        // A pen that already covers part of the pixel: its strokes share
        // their edges here, so together they cover as much as the larger,
        // on top. Only the part not yet covered takes the colour.
        const uint8_t cover = std::max(l.cover[k], q);
        if (k == depth - 1 && cover == l.cover[k])
            continue;
        for (int j = k; j + 1 < depth; ++j) {
            l.pen[j] = l.pen[j + 1];
            l.cover[j] = l.cover[j + 1];
        }
        l.pen[depth - 1] = id;
        l.cover[depth - 1] = cover;
        uint32_t c = s.base[i];
        for (int j = 0; j < depth; ++j)
            c = Lerp(c, m_pens[l.pen[j] - 1].first, l.cover[j]);
        row[x] = c;
    }
    s.touched.clear();
}

void CSmoothRaster::DrawRows(Scratch& s, int y0, int y1, uint32_t* bits, qsizetype stride) const
{
    // The capsules that reach these rows, stroke by stroke.
    s.list.clear();
    s.groups.clear();
    for (size_t k = 0; k < m_strokes.size(); ++k) {
        const Stroke& stroke = m_strokes[k];
        const size_t from = s.list.size();
        for (size_t c = stroke.first; c < stroke.end; ++c) {
            if (m_capsules[c].row1 >= y0 && m_capsules[c].row0 < y1)
                s.list.push_back(static_cast<uint32_t>(c));
        }
        if (s.list.size() > from)
            s.groups.push_back(Scratch::Group{k, from, s.list.size()});
    }
    if (s.groups.empty())
        return;
    for (int y = y0; y < y1; ++y) {
        std::fill(s.depth.begin(), s.depth.end(), 0);
        uint32_t* row = bits + static_cast<qsizetype>(y) * stride;
        for (const Scratch::Group& g : s.groups)
            DrawStrokeRow(s, m_strokes[g.stroke], g.from, g.to, y, row);
    }
}

void CSmoothRaster::Draw()
{
    if (m_strokes.empty() || m_nMaxRow < m_nMinRow) {
        m_strokes.clear();
        m_capsules.clear();
        return;
    }
    uint32_t* bits = reinterpret_cast<uint32_t*>(m_pImage->bits());
    const qsizetype stride = m_pImage->bytesPerLine() / 4;
    const int rows = m_nMaxRow - m_nMinRow + 1;
    const int ranges = (rows + kRangeRows - 1) / kRangeRows;
    int threads = 1;
    if (rows >= kThreadedRows) {
        const int cores = static_cast<int>(std::thread::hardware_concurrency());
        threads = std::max(1, std::min({cores, kMaxThreads, ranges}));
    }

    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    const int minRow = m_nMinRow, maxRow = m_nMaxRow;
    auto work = [&]() noexcept {
        try {
            Scratch s(m_nWidth);
            for (;;) {
                const int range = next.fetch_add(1);
                if (range >= ranges)
                    break;
                const int y0 = minRow + range * kRangeRows;
                DrawRows(s, y0, std::min(maxRow + 1, y0 + kRangeRows), bits, stride);
            }
        } catch (...) {
            failed = true;
        }
    };
    std::vector<std::thread> helpers;
    try {
        helpers.reserve(static_cast<size_t>(threads - 1));
        for (int i = 1; i < threads; ++i)
            helpers.emplace_back(work);
    } catch (...) {
        // Fewer threads, or none: the ranges left are drawn here.
    }
    work();
    for (std::thread& t : helpers)
        t.join();

    m_strokes.clear();
    m_capsules.clear();
    m_nMinRow = m_nHeight;
    m_nMaxRow = -1;
    if (failed)
        throw std::bad_alloc();
}
