// SPDX-License-Identifier: GPL-3.0-or-later
// The relief as a closed binary STL mesh.
//
// The top follows the height map (every sample, or every few where they lie
// closer than a printer could use): a right-triangle hierarchy over the
// samples (each triangle halves into two along the line from its right
// angle to the middle of its long side) is cut down only where a triangle
// stands further than a small tolerance from the samples, so flat and
// evenly sloping areas become large triangles. Two triangles that share a
// long side always share the decision to halve it, so no corner of one
// triangle lies on the side of another and the surface has no cracks. The
// plate's edges are lines of the sample grid: a triangle across one is
// always halved. Four walls and a bottom close the plate.
#include "outline/relief.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// How far (in millimetres) a triangle may stand from the samples it covers:
// half a usual printing layer.
constexpr double kToleranceMm = 0.05;
// The mesh takes samples no closer than this: printers place material no
// finer, and a closer mesh only makes the file larger.
constexpr double kFinestPitchMm = 0.1;

struct Vec {
    double x, y, z;
};

Vec Sub(Vec a, Vec b) { return Vec{a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec Cross(Vec a, Vec b) { return Vec{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

class ReliefMesh {
public:
    ReliefMesh(const HeightMap& map, double widthMm, double heightMm, double depthMm, double baseMm)
        : m_map(map), m_dWidth(widthMm), m_dHeight(heightMm), m_dDepth(depthMm), m_dBase(baseMm)
    {
        // Every step-th sample, and always the last one, so the plate keeps
        // its size.
        const double pitch = std::min(widthMm / (map.width - 1), heightMm / (map.height - 1));
        const int step = std::max(1, static_cast<int>(std::ceil(kFinestPitchMm / pitch - 1e-9)));
        for (int i = 0; i < map.width - 1; i += step)
            m_xs.push_back(i);
        m_xs.push_back(map.width - 1);
        for (int j = 0; j < map.height - 1; j += step)
            m_ys.push_back(j);
        m_ys.push_back(map.height - 1);
        m_nW = static_cast<int>(m_xs.size());
        m_nH = static_cast<int>(m_ys.size());
        m_nTile = 1;
        while (m_nTile < std::max(m_nW - 1, m_nH - 1))
            m_nTile *= 2;
        m_nGrid = m_nTile + 1;
    }

    std::string Encode()
    {
        ComputeErrors();
        m_used.assign(static_cast<size_t>(m_nW) * static_cast<size_t>(m_nH), 0);
        m_out.assign(84, '\0');
        const char header[] = "Plexora knot relief";
        std::memcpy(&m_out[0], header, sizeof header - 1);
        const int t = m_nTile;
        Triangle(0, 0, t, t, t, 0);
        Triangle(t, t, 0, 0, 0, t);
        Sides();
        for (int i = 0; i < 4; ++i)
            m_out[static_cast<size_t>(80 + i)] = static_cast<char>((m_nFacets >> (8 * i)) & 0xff);
        return std::move(m_out);
    }

private:
    bool Inside(int i, int j) const { return i < m_nW && j < m_nH; }
    // Heights in millimetres; outside the plate the grid is flat.
    double Z(int i, int j) const
    {
        return Inside(i, j)
                   ? m_dBase + m_dDepth * m_map.At(m_xs[static_cast<size_t>(i)], m_ys[static_cast<size_t>(j)]) / 65535.0
                   : m_dBase;
    }
    float X(int i) const { return static_cast<float>(m_xs[static_cast<size_t>(i)] * m_dWidth / (m_map.width - 1)); }
    // The map's rows run down the page; the mesh's y runs up.
    float Y(int j) const
    {
        return static_cast<float>(m_dHeight - m_ys[static_cast<size_t>(j)] * m_dHeight / (m_map.height - 1));
    }
    Vec TopVertex(int i, int j) const { return Vec{X(i), Y(j), static_cast<float>(Z(i, j))}; }
    Vec BottomVertex(int i, int j) const { return Vec{X(i), Y(j), 0.0}; }
    size_t GridIndex(int i, int j) const { return static_cast<size_t>(j) * static_cast<size_t>(m_nGrid) + i; }

    // For every triangle, smallest first: how far the middle of its long
    // side stands from the straight line between its ends, at least as far
    // as any triangle inside it. A triangle across the plate's edge gets an
    // error no tolerance accepts.
    void ComputeErrors()
    {
        m_errors.assign(static_cast<size_t>(m_nGrid) * static_cast<size_t>(m_nGrid), 0.0f);
        const int t = m_nTile;
        const int64_t triangles = int64_t(t) * t * 2 - 2;
        const int64_t parents = triangles - int64_t(t) * t;
        const int lastX = m_nW - 1, lastY = m_nH - 1;
        for (int64_t n = triangles - 1; n >= 0; --n) {
            // The triangle numbered n: its long side from a to b.
            int64_t id = n + 2;
            int ax = 0, ay = 0, bx = 0, by = 0, cx = 0, cy = 0;
            if (id & 1) {
                bx = by = cx = t;
            } else {
                ax = ay = cy = t;
            }
            while ((id >>= 1) > 1) {
                const int mx = (ax + bx) >> 1, my = (ay + by) >> 1;
                if (id & 1) {
                    bx = ax;
                    by = ay;
                    ax = cx;
                    ay = cy;
                } else {
                    ax = bx;
                    ay = by;
                    bx = cx;
                    by = cy;
                }
                cx = mx;
                cy = my;
            }
            const int mx = (ax + bx) >> 1, my = (ay + by) >> 1;
            float& error = m_errors[GridIndex(mx, my)];
            const double middle = std::fabs((Z(ax, ay) + Z(bx, by)) / 2.0 - Z(mx, my));
            error = std::max(error, static_cast<float>(middle));
            const int minX = std::min({ax, bx, cx}), maxX = std::max({ax, bx, cx});
            const int minY = std::min({ay, by, cy}), maxY = std::max({ay, by, cy});
            if ((minX < lastX && maxX > lastX) || (minY < lastY && maxY > lastY))
                error = std::numeric_limits<float>::infinity();
            if (n < parents) {
                const int rcx = mx + my - ay, rcy = my + ax - mx; // the right angle
                error = std::max({error, m_errors[GridIndex((ax + rcx) >> 1, (ay + rcy) >> 1)],
                                  m_errors[GridIndex((bx + rcx) >> 1, (by + rcy) >> 1)]});
            }
        }
    }

    // The triangle with long side a-b and right angle c: halved while it
    // stands too far from the samples, drawn when it lies on the plate.
    void Triangle(int ax, int ay, int bx, int by, int cx, int cy)
    {
        const int mx = (ax + bx) >> 1, my = (ay + by) >> 1;
        if (std::abs(ax - cx) + std::abs(ay - cy) > 1 && m_errors[GridIndex(mx, my)] > kToleranceMm) {
            Triangle(cx, cy, ax, ay, mx, my);
            Triangle(bx, by, cx, cy, mx, my);
            return;
        }
        if (!Inside(ax, ay) || !Inside(bx, by) || !Inside(cx, cy))
            return;
        for (const auto& v : {std::make_pair(ax, ay), std::make_pair(bx, by), std::make_pair(cx, cy)})
            m_used[static_cast<size_t>(v.second) * static_cast<size_t>(m_nW) + v.first] = 1;
        Facet(TopVertex(ax, ay), TopVertex(bx, by), TopVertex(cx, cy), Vec{0, 0, 1});
    }

    bool Used(int i, int j) const { return m_used[static_cast<size_t>(j) * static_cast<size_t>(m_nW) + i] != 0; }

    void PutFloat(float f)
    {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        for (int i = 0; i < 4; ++i)
            m_out.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
    }

    // One facet; its vertices are turned so that its normal points along
    // `outward` (whose direction alone matters).
    void Facet(Vec a, Vec b, Vec c, Vec outward)
    {
        Vec n = Cross(Sub(b, a), Sub(c, a));
        if (n.x * outward.x + n.y * outward.y + n.z * outward.z < 0.0) {
            std::swap(b, c);
            n = Vec{-n.x, -n.y, -n.z};
        }
        const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        if (!(length > 0.0))
            return;
        PutFloat(static_cast<float>(n.x / length));
        PutFloat(static_cast<float>(n.y / length));
        PutFloat(static_cast<float>(n.z / length));
        for (const Vec& v : {a, b, c}) {
            PutFloat(static_cast<float>(v.x));
            PutFloat(static_cast<float>(v.y));
            PutFloat(static_cast<float>(v.z));
        }
        m_out.push_back('\0');
        m_out.push_back('\0');
        ++m_nFacets;
    }

    void Sides()
    {
        // Every vertex of the top's edge, once round the plate.
        std::vector<std::pair<int, int>> ring;
        for (int i = 0; i < m_nW - 1; ++i)
            if (Used(i, 0))
                ring.push_back({i, 0});
        for (int j = 0; j < m_nH - 1; ++j)
            if (Used(m_nW - 1, j))
                ring.push_back({m_nW - 1, j});
        for (int i = m_nW - 1; i > 0; --i)
            if (Used(i, m_nH - 1))
                ring.push_back({i, m_nH - 1});
        for (int j = m_nH - 1; j > 0; --j)
            if (Used(0, j))
                ring.push_back({0, j});
        const Vec middle{X(0) / 2.0 + X(m_nW - 1) / 2.0, Y(0) / 2.0 + Y(m_nH - 1) / 2.0, 0.0};
        for (size_t k = 0; k < ring.size(); ++k) {
            const auto& p = ring[k];
            const auto& q = ring[(k + 1) % ring.size()];
            const Vec pt = TopVertex(p.first, p.second), qt = TopVertex(q.first, q.second);
            const Vec pb = BottomVertex(p.first, p.second), qb = BottomVertex(q.first, q.second);
            // Outward: away from the plate's middle, square to the side.
            const Vec side = Sub(qb, pb);
            Vec outward = Cross(side, Vec{0, 0, 1});
            const Vec away = Sub(pb, middle);
            if (outward.x * away.x + outward.y * away.y < 0.0)
                outward = Vec{-outward.x, -outward.y, 0.0};
            Facet(pb, qb, qt, outward);
            Facet(pb, qt, pt, outward);
            Facet(middle, pb, qb, Vec{0, 0, -1});
        }
    }

    const HeightMap& m_map;
    const double m_dWidth, m_dHeight, m_dDepth, m_dBase;
    std::vector<int> m_xs, m_ys; // the samples the mesh takes
    int m_nW = 0, m_nH = 0;
    int m_nTile = 1, m_nGrid = 2;
    std::vector<float> m_errors;
    std::vector<char> m_used;
    std::string m_out;
    uint32_t m_nFacets = 0;
};

} // namespace

std::string EncodeReliefStl(const HeightMap& map, double widthMm, double heightMm, double depthMm, double baseMm)
{
    if (map.width < 2 || map.height < 2 || std::max(map.width, map.height) > kMaxStlSide || !(widthMm > 0.0) ||
        !(heightMm > 0.0) || !(depthMm >= 0.0) || !(baseMm > 0.0))
        return std::string();
    return ReliefMesh(map, widthMm, heightMm, depthMm, baseMm).Encode();
}
