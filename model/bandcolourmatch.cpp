// SPDX-License-Identifier: GPL-3.0-or-later
// Matching the bands of two traces by what they share, and the colour table
// that follows from it.
#include "model/bandcolourmatch.h"

#include <algorithm>

#include "model/plexoradoc.h"

namespace {

// Each pass clears the lowest set bit, so the loop runs once per point: mask 1011 goes to 1010,
// 1000, then 0, giving 3.
int PointCount(uint8_t mask)
{
    int n = 0;
    for (; mask; mask &= uint8_t(mask - 1))
        ++n;
    return n;
}

// Two points a pass; a band cut short by the tracer's limit may hold one.
int VisitsOf(uint8_t mask) { return (PointCount(mask) + 1) / 2; }

// One candidate match: visits ranks it, points breaks ties, and before and after are band numbers
// on the two sides.
struct Pair {
    int visits, points;
    int before, after;
};

} // namespace

// A count outside 0 to MAX_BANDS is pulled into that range, and AddPoint then drops points of
// bands beyond it.
CBandVisits::CBandVisits(int bands) : m_nBands(std::clamp(bands, 0, MAX_BANDS)) {}

CBandVisits CBandVisits::Of(const CPlexoraDoc& doc)
{
    const int bands = doc.DrawnBandCount();
    CBandVisits visits(bands);
    for (int k = 0; k < bands; ++k) {
        const BandStepList& list = doc.StepList(k);
        // The stated length can exceed the records held, so the smaller of the two keeps At(j)
        // inside the list.
        const int L = std::min(doc.BandLength(k), list.Count());
        for (int j = 0; j < L; ++j) {
            const BandStep& r = list.At(j);
            visits.AddPoint(k, r.x, r.y, r.dir);
        }
    }
    return visits;
}

void CBandVisits::AddPoint(int band, int x, int y, int dir)
{
    if (band < 0 || band >= m_nBands || x < 0 || x >= MAX_GRID || y < 0 || y >= MAX_GRID || dir < DIR_NE ||
        dir > DIR_NW)
        return;
    Cell& cell = m_cells[size_t(x * MAX_GRID + y)];
    // A band reuses its own slot or takes the first free one, so slots fill from the front without
    // gaps. MatchBands relies on this when it stops at the first -1.
    for (int e = 0; e < 4; ++e)
        if (cell.band[e] == band || cell.band[e] < 0) {
            cell.band[e] = static_cast<int8_t>(band);
            // Setting a bit twice changes nothing, so a point reported again is not counted again.
            cell.points[e] |= uint8_t(1u << dir);
            return;
        }
}

std::vector<int> MatchBands(const CBandVisits& before, const CBandVisits& after)
{
    // What each pair shares, from one pass over the vertices.
    const int nb = before.BandCount(), na = after.BandCount();
    // Both tables are flat, with one row per band before and one column per band after.
    std::vector<int> visits(size_t(nb) * size_t(na), 0), points(visits.size(), 0);
    for (int x = 0; x < MAX_GRID; ++x)
        for (int y = 0; y < MAX_GRID; ++y) {
            const CBandVisits::Cell& b = before.At(x, y);
            const CBandVisits::Cell& a = after.At(x, y);
            for (int e = 0; e < 4 && b.band[e] >= 0; ++e)
                for (int f = 0; f < 4 && a.band[f] >= 0; ++f) {
                    const size_t at = size_t(b.band[e]) * size_t(na) + size_t(a.band[f]);
                    // The smaller number of visits is what both bands can share: a band with all
                    // four points (2 visits) against one with two points (1 visit) adds 1 here,
                    // while the line below adds the points they have in common.
                    visits[at] += std::min(VisitsOf(b.points[e]), VisitsOf(a.points[f]));
                    points[at] += PointCount(uint8_t(b.points[e] & a.points[f]));
                }
        }
    std::vector<Pair> pairs;
    for (int i = 0; i < nb; ++i)
        for (int j = 0; j < na; ++j) {
            const size_t at = size_t(i) * size_t(na) + size_t(j);
            if (visits[at] > 0)
                pairs.push_back(Pair{visits[at], points[at], i, j});
        }
    // Comparing the band numbers last leaves no two pairs equal, so the result does not depend on
    // how std::sort treats ties.
    std::sort(pairs.begin(), pairs.end(), [](const Pair& p, const Pair& q) {
        if (p.visits != q.visits)
            return p.visits > q.visits;
        if (p.points != q.points)
            return p.points > q.points;
        if (p.before != q.before)
            return p.before < q.before;
        return p.after < q.after;
    });
    std::vector<int> match(size_t(after.BandCount()), -1);
    std::vector<bool> taken(size_t(before.BandCount()), false);
    // Greedy pass, best pair first. With pairs 0-0 sharing 5 visits, 0-1 sharing 4 and 1-1 sharing
    // 1, the first is taken, the second is skipped because band 0 is taken, and the third still
    // matches.
    for (const Pair& p : pairs) {
        if (taken[size_t(p.before)] || match[size_t(p.after)] != -1)
            continue;
        taken[size_t(p.before)] = true;
        match[size_t(p.after)] = p.before;
    }
    return match;
}

void KeepBandColours(const std::vector<int>& match, COLORREF table[MAX_BANDS])
{
    const int bands = std::min(static_cast<int>(match.size()), MAX_BANDS);
    // The new order is built apart from the table, since colours are still read from their old
    // slots until the final copy.
    COLORREF kept[MAX_BANDS];
    bool used[MAX_BANDS] = {};
    bool placed[MAX_BANDS] = {};
    for (int j = 0; j < bands; ++j) {
        const int i = match[size_t(j)];
        // An index out of range or already used counts as no match, so no colour is handed out
        // twice.
        if (i >= 0 && i < MAX_BANDS && !used[i]) {
            kept[j] = table[i];
            used[i] = placed[j] = true;
        }
    }
    // The bands without a match, then the free slots, take what is left,
    // in table order.
    int next = 0;
    for (int j = 0; j < MAX_BANDS; ++j) {
        if (placed[j])
            continue;
        // This stops inside the table: each filled slot uses up one colour, so an empty slot means
        // an unused colour remains. With colours A, B, C first and match {1, -1}, band 0 gets B,
        // band 1 gets A, and C stays in slot 2.
        while (used[next])
            ++next;
        kept[j] = table[next];
        used[next] = true;
    }
    std::copy(kept, kept + MAX_BANDS, table);
}
