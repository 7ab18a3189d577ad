// SPDX-License-Identifier: GPL-3.0-or-later
// The aimed random knot search. A knot's bands are the cycles of a graph on
// the four quadrant points of every vertex: each point is joined to one
// point of a neighbour (the walk between vertices, the side runs and the
// border loops, fixed by the counts) and to one point of its own vertex
// (by the vertex's state). Counting them is one walk over all points, so
// the search can afford to count after every change it tries.
#include "model/knotsearch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "bands/bandstep.h"
#include "model/plexoradoc.h"

namespace {

// The point of its own vertex that each quadrant point is joined to, by
// state: Horizontal joins NE-NW and SE-SW, Vertical NE-SE and NW-SW,
// Crossing NE-SW and NW-SE.
constexpr int kPartner[3][4] = {
    {DIR_NW, DIR_SW, DIR_SE, DIR_NE}, {DIR_SE, DIR_NE, DIR_NW, DIR_SW}, {DIR_SW, DIR_NW, DIR_NE, DIR_SE}};

// The fixed half of the graph for one pair of counts. Point (x, y, q) is
// number 4 * (x * rows + y) + q.
class PointGraph {
public:
    PointGraph(int columns, int rows) : m_nColumns(columns), m_nRows(rows)
    {
        const int n = 4 * columns * rows;
        m_next.resize(size_t(n));
        m_startable.resize(size_t(n));
        for (int x = 0; x < columns; ++x)
            for (int y = 0; y < rows; ++y)
                for (int q = 0; q < 4; ++q) {
                    const int p = Point(x, y, q);
                    m_next[size_t(p)] = Neighbour(x, y, q);
                    // The tracer starts a further band only here.
                    m_startable[size_t(p)] = q == DIR_NW && y >= 1 && y <= rows - 2;
                }
    }

    int Points() const { return static_cast<int>(m_next.size()); }
    int Point(int x, int y, int q) const { return 4 * (x * m_nRows + y) + q; }

    // Counts the cycles; `states` holds one state per vertex, x-major.
    KnotBandCount Count(const std::vector<uint8_t>& states, std::vector<uint8_t>& seen) const
    {
        KnotBandCount count;
        std::fill(seen.begin(), seen.end(), uint8_t(0));
        const int n = Points();
        for (int start = 0; start < n; ++start) {
            if (seen[size_t(start)])
                continue;
            ++count.bands;
            bool startable = false;
            int p = start;
            do {
                seen[size_t(p)] = 1;
                startable = startable || m_startable[size_t(p)];
                const int q = m_next[size_t(p)];
                seen[size_t(q)] = 1;
                startable = startable || m_startable[size_t(q)];
                const int vertex = q >> 2;
                p = (vertex << 2) | kPartner[states[size_t(vertex)]][q & 3];
            } while (p != start);
            if (startable)
                ++count.reachable;
        }
        return count;
    }

private:
    // Where a band leaving vertex (x, y) through point q enters the next
    // vertex: diagonally, straight along the left and right columns, or
    // through the loop over the neighbouring border vertex (the tracer's
    // walk table).
    int Neighbour(int x, int y, int q) const
    {
        const int right = m_nColumns - 1, bottom = m_nRows - 1;
        switch (q) {
        case DIR_NE:
            if (y == 0 && x == right)
                return Point(right - 1, 0, DIR_NE);
            if (y == 0 && x == right - 1)
                return Point(right, 0, DIR_NE);
            if (y == 0)
                return Point(x + 2, 0, DIR_NW);
            if (x == right)
                return Point(right, y - 1, DIR_SE);
            return Point(x + 1, y - 1, DIR_SW);
        case DIR_NW:
            if (y == 0 && x == 0)
                return Point(1, 0, DIR_NW);
            if (y == 0 && x == 1)
                return Point(0, 0, DIR_NW);
            if (y == 0)
                return Point(x - 2, 0, DIR_NE);
            if (x == 0)
                return Point(0, y - 1, DIR_SW);
            return Point(x - 1, y - 1, DIR_SE);
        case DIR_SE:
            if (y == bottom && x == right)
                return Point(right - 1, bottom, DIR_SE);
            if (y == bottom && x == right - 1)
                return Point(right, bottom, DIR_SE);
            if (y == bottom)
                return Point(x + 2, bottom, DIR_SW);
            if (x == right)
                return Point(right, y + 1, DIR_NE);
            return Point(x + 1, y + 1, DIR_NW);
        default: // DIR_SW
            if (y == bottom && x == 0)
                return Point(1, bottom, DIR_SW);
            if (y == bottom && x == 1)
                return Point(0, bottom, DIR_SW);
            if (y == bottom)
                return Point(x - 2, bottom, DIR_SE);
            if (x == 0)
                return Point(0, y + 1, DIR_NW);
            return Point(x - 1, y + 1, DIR_NE);
        }
    }

    int m_nColumns;
    int m_nRows;
    std::vector<int> m_next;
    std::vector<bool> m_startable;
};

// The search's own generator (splitmix64): small, fast, and the same
// numbers on every platform for the same seed.
class SearchRandom {
public:
    explicit SearchRandom(uint32_t seed) : m_state(0x5eed0000u ^ uint64_t(seed) << 20 ^ seed) {}
    uint64_t Next()
    {
        uint64_t z = (m_state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    double Unit() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
    int Below(int n) { return static_cast<int>(Unit() * n); }

private:
    uint64_t m_state;
};

// The vertices that the symmetry ties together, each with its images.
std::vector<std::vector<int>> Orbits(int columns, int rows, KnotSymmetry symmetry)
{
    const bool mirrorX = symmetry == KnotSymmetry::LeftRight || symmetry == KnotSymmetry::BothAxes;
    const bool mirrorY = symmetry == KnotSymmetry::TopBottom || symmetry == KnotSymmetry::BothAxes;
    const bool turn = symmetry == KnotSymmetry::HalfTurn;
    std::vector<std::vector<int>> orbits;
    std::vector<bool> taken(size_t(columns * rows), false);
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y) {
            const int mx = columns - 1 - x, my = rows - 1 - y;
            int images[4] = {x * rows + y, -1, -1, -1};
            if (mirrorX)
                images[1] = mx * rows + y;
            if (mirrorY)
                images[2] = x * rows + my;
            if ((mirrorX && mirrorY) || turn)
                images[3] = mx * rows + my;
            if (taken[size_t(images[0])])
                continue;
            std::vector<int> orbit;
            for (int v : images)
                if (v >= 0 && !taken[size_t(v)]) {
                    taken[size_t(v)] = true;
                    orbit.push_back(v);
                }
            orbits.push_back(std::move(orbit));
        }
    return orbits;
}

const char* SymmetryText(KnotSymmetry symmetry)
{
    switch (symmetry) {
    case KnotSymmetry::LeftRight: return "left-right symmetry";
    case KnotSymmetry::TopBottom: return "top-bottom symmetry";
    case KnotSymmetry::BothAxes: return "symmetry on both axes";
    case KnotSymmetry::HalfTurn: return "half-turn symmetry";
    default: return "no symmetry";
    }
}

int Distance(const KnotBandCount& count, int bands)
{
    // A band the tracer cannot reach counts as one too many.
    return std::abs(count.bands - bands) + (count.bands - count.reachable);
}

// How much work one search may do, in quadrant points visited by the
// counts, and at most how many passes: some 17000 counts (under half a
// second) on the largest grid when the aims cannot be met, far less on
// small ones. The hardest aims met on 30 x 29 take about a third of it.
constexpr double kWorkBudget = 6.0e7;
constexpr int kMaxPasses = 400;
// Passes without coming closer before the search starts again from a new
// random grid (keeping the closest knot so far).
constexpr int kStallPasses = 12;
// The chance of taking a change that moves one band away from the aim, so
// the search does not stay in a knot it cannot improve by single changes.
constexpr double kUphill = 0.02;

} // namespace

KnotBandCount CountKnotBands(const KnotGrid& grid, int columns, int rows)
{
    columns = std::clamp(columns, MIN_COLUMNS, MAX_COLUMNS);
    rows = std::clamp(rows, MIN_ROWS, MAX_ROWS);
    const PointGraph graph(columns, rows);
    std::vector<uint8_t> states(size_t(columns * rows));
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y) {
            const VertexState s = grid.cells[x][y];
            states[size_t(x * rows + y)] = uint8_t(s == VS_HORIZONTAL || s == VS_VERTICAL ? s : VS_CROSSING);
        }
    std::vector<uint8_t> seen(size_t(graph.Points()));
    return graph.Count(states, seen);
}

// Why the parity is fixed. A mirror between two columns maps no point of
// any band onto itself: the axis meets the bands only where two mirror
// images cross, R + 1 times (one between each two rows, one among the
// border loops above and below). A band that is its own image then meets
// the axis at an odd number of those crossings, a pair of images at an
// even number, so the bands that are their own images, and with them all
// bands, number R + 1 modulo 2. A half turn whose centre lies on no band
// (one count odd, the other even) acts the same way through the winding
// numbers around the centre: a band that is its own image winds around it
// an odd number of times, a pair of images an even number, and the bands
// cross the ray from the centre to the right edge an even number of times
// along a row of vertices (odd rows), an odd number between two rows (even
// rows: the edge's straight run adds one).
int KnotBandParity(int columns, int rows, KnotSymmetry symmetry)
{
    const bool evenColumns = columns % 2 == 0, evenRows = rows % 2 == 0;
    const bool mirrorX = symmetry == KnotSymmetry::LeftRight || symmetry == KnotSymmetry::BothAxes;
    const bool turn = symmetry == KnotSymmetry::HalfTurn || symmetry == KnotSymmetry::BothAxes;
    if (mirrorX && evenColumns)
        return evenRows ? 1 : 0;
    if (turn && evenColumns != evenRows)
        return evenRows ? 1 : 0;
    return -1;
}

KnotSearchResult SearchKnot(int columns, int rows, const KnotAims& aims, uint32_t seed)
{
    columns = std::clamp(columns, MIN_COLUMNS, MAX_COLUMNS);
    rows = std::clamp(rows, MIN_ROWS, MAX_ROWS);
    const int wanted = std::clamp(aims.bands, KnotAims::kMinBands, KnotAims::kMaxBands);
    const double share = std::isfinite(aims.crossingShare) ? std::clamp(aims.crossingShare, 0.0, 1.0)
                                                           : KnotAims::kDefaultCrossingShare;

    const PointGraph graph(columns, rows);
    const std::vector<std::vector<int>> orbits = Orbits(columns, rows, aims.symmetry);
    SearchRandom random(seed);
    std::vector<uint8_t> states(size_t(columns * rows));
    std::vector<uint8_t> seen(size_t(graph.Points()));
    auto draw = [&] {
        if (random.Unit() < share)
            return uint8_t(VS_CROSSING);
        return uint8_t(random.Unit() < 0.5 ? VS_HORIZONTAL : VS_VERTICAL);
    };
    auto setOrbit = [&](const std::vector<int>& orbit, uint8_t s) {
        for (int v : orbit)
            states[size_t(v)] = s;
    };
    auto fresh = [&] {
        for (const std::vector<int>& orbit : orbits)
            setOrbit(orbit, draw());
        return graph.Count(states, seen);
    };

    std::vector<uint8_t> best;
    KnotBandCount bestCount;
    int bestDistance = -1;
    auto keep = [&](const KnotBandCount& count) {
        const int d = Distance(count, wanted);
        if (bestDistance < 0 || d < bestDistance) {
            best = states;
            bestCount = count;
            bestDistance = d;
        }
    };

    const long long maxCounts =
        std::max<long long>(static_cast<long long>(kWorkBudget / graph.Points()), 4 * (long long)orbits.size());
    // When the symmetry rules the count out, one band more or less is as
    // close as the search can come.
    const int parity = KnotBandParity(columns, rows, aims.symmetry);
    const int closest = parity >= 0 && wanted % 2 != parity ? 1 : 0;
    long long counts = 1;
    KnotBandCount count = fresh();
    int distance = Distance(count, wanted);
    keep(count);

    std::vector<int> order(orbits.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    int passes = 0, stalled = 0;
    while (bestDistance > closest && passes < kMaxPasses && counts < maxCounts) {
        ++passes;
        const int before = bestDistance;
        // Visit the vertices in a new random order each pass.
        for (size_t i = order.size(); i > 1; --i)
            std::swap(order[i - 1], order[size_t(random.Below(static_cast<int>(i)))]);
        for (int o : order) {
            const std::vector<int>& orbit = orbits[size_t(o)];
            const uint8_t was = states[size_t(orbit.front())];
            const uint8_t now = draw();
            if (now == was)
                continue;
            setOrbit(orbit, now);
            const KnotBandCount tried = graph.Count(states, seen);
            ++counts;
            const int d = Distance(tried, wanted);
            if (d <= distance || (d == distance + 1 && random.Unit() < kUphill)) {
                count = tried;
                distance = d;
                keep(count);
                if (distance <= closest)
                    break;
            } else {
                setOrbit(orbit, was);
            }
            if (counts >= maxCounts)
                break;
        }
        stalled = bestDistance < before ? 0 : stalled + 1;
        if (bestDistance > closest && stalled >= kStallPasses) {
            stalled = 0;
            count = fresh();
            ++counts;
            distance = Distance(count, wanted);
            keep(count);
        }
    }

    KnotSearchResult result;
    int crossings = 0;
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y) {
            const uint8_t s = best[size_t(x * rows + y)];
            result.grid.cells[x][y] = s;
            crossings += s == VS_CROSSING;
        }
    result.reached = bestDistance == 0;
    result.bands = bestCount.bands;
    result.drawnBands = bestCount.Complete() ? bestCount.bands : std::min(bestCount.reachable, MAX_BANDS);
    result.passes = passes;
    result.crossingShare = double(crossings) / double(columns * rows);
    return result;
}

KnotSearchResult RandomKnotWithAims(CPlexoraDoc& doc, const KnotAims& aims, uint32_t seed)
{
    KnotSearchResult result = SearchKnot(doc.Columns(), doc.Rows(), aims, seed);
    doc.ReplaceKnotCells(result.grid, CPlexoraDoc::kFileStartX, CPlexoraDoc::kFileStartY);
    result.grid = doc.Grid();
    // What the window shows is what counts: the tracer's own answer.
    result.drawnBands = doc.DrawnBandCount();
    result.reached = result.reached && result.drawnBands == aims.bands &&
                     doc.SumBandSteps(MAX_BANDS - 1) == doc.StepCapacity();
    return result;
}

bool HasSymmetry(const KnotGrid& grid, int columns, int rows, KnotSymmetry symmetry)
{
    const bool mirrorX = symmetry == KnotSymmetry::LeftRight || symmetry == KnotSymmetry::BothAxes;
    const bool mirrorY = symmetry == KnotSymmetry::TopBottom || symmetry == KnotSymmetry::BothAxes;
    const bool turn = symmetry == KnotSymmetry::HalfTurn;
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y) {
            const VertexState s = grid.cells[x][y];
            const int mx = columns - 1 - x, my = rows - 1 - y;
            if ((mirrorX && grid.cells[mx][y] != s) || (mirrorY && grid.cells[x][my] != s) ||
                (turn && grid.cells[mx][my] != s))
                return false;
        }
    return true;
}

std::string KnotSearchShortfall(const KnotSearchResult& result, const KnotAims& aims, int columns, int rows)
{
    if (result.reached)
        return std::string();
    auto bands = [](int n) { return std::to_string(n) + (n == 1 ? " band" : " bands"); };
    std::string text = "Found " + bands(result.bands);
    if (result.drawnBands != result.bands)
        text += ", of which " + std::to_string(result.drawnBands) + " can be drawn";
    text += "; " + std::to_string(aims.bands) + (aims.bands == 1 ? " was" : " were") + " asked for.";
    const int parity = KnotBandParity(columns, rows, aims.symmetry);
    if (parity >= 0 && aims.bands % 2 != parity)
        text += std::string(" With ") + SymmetryText(aims.symmetry) + " a knot of " + std::to_string(columns) + " x " +
                std::to_string(rows) + " crossing points always has an " + (parity ? "odd" : "even") +
                " number of bands.";
    return text;
}

const char* KnotSymmetryName(KnotSymmetry symmetry)
{
    switch (symmetry) {
    case KnotSymmetry::LeftRight: return "left-right";
    case KnotSymmetry::TopBottom: return "top-bottom";
    case KnotSymmetry::BothAxes: return "both";
    case KnotSymmetry::HalfTurn: return "half-turn";
    default: return "none";
    }
}

bool ParseKnotSymmetry(const std::string& name, KnotSymmetry* symmetry)
{
    for (KnotSymmetry s : {KnotSymmetry::None, KnotSymmetry::LeftRight, KnotSymmetry::TopBottom, KnotSymmetry::BothAxes,
                           KnotSymmetry::HalfTurn})
        if (name == KnotSymmetryName(s)) {
            *symmetry = s;
            return true;
        }
    return false;
}
