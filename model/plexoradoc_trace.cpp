// SPDX-License-Identifier: GPL-3.0-or-later
// The document's band tracer (all bands of the grid into the 20 slots, the
// coverage count, the start of the next band) and its band geometry.
//
// TraceBands keeps the coverage, the count of uncovered vertices and the
// vertices whose NW point already carries a record up to date band by band,
// and resumes the start search where the last one stopped: a vertex once
// skipped stays skipped, since coverage and used NW points only grow. The
// results are those of recounting everything for every band, at a cost that
// grows with records plus vertices.
#include <algorithm>

#include "geometry/knotgeometry.h"
#include "model/bandcolourmatch.h"
#include "model/plexoradoc.h"

namespace {

struct NwMarks {
    bool used[MAX_GRID][MAX_GRID] = {};
    void Add(const BandStepList& list, int length)
    {
        const int last = std::min(length, list.Count() - 1);
        for (int j = 0; j <= last; ++j) {
            const BandStep& r = list.At(j);
            if (r.dir == DIR_NW && r.x >= 0 && r.x < MAX_GRID && r.y >= 0 && r.y < MAX_GRID)
                used[r.x][r.y] = true;
        }
    }
};

} // namespace

void CPlexoraDoc::AddCoverage(int band, int& uncovered)
{
    if (m_pBands[band]->m_nLength <= 0)
        return;
    const BandStepList& list = m_stepLists[band];
    const int L = std::min(m_nBandSteps[band], list.Count());
    for (int j = 0; j < L; ++j) {
        const BandStep& r = list.At(j);
        if (r.x < 0 || r.x >= m_nColumns || r.y < 0 || r.y >= m_nRows)
            continue;
        int8_t& c = m_coverage[r.x][r.y];
        if (c == 2)
            --uncovered;
        if (c < 127)
            ++c;
    }
}

int CPlexoraDoc::CountUncovered(int n)
{
    for (int x = 0; x < m_nColumns; ++x)
        for (int y = 0; y < m_nRows; ++y)
            m_coverage[x][y] = 0;
    int uncovered = m_nColumns * m_nRows;
    for (int k = 0; k <= n && k < MAX_BANDS; ++k)
        AddCoverage(k, uncovered);
    return uncovered;
}

int CPlexoraDoc::SumBandSteps(int n) const
{
    int sum = 0;
    for (int k = 0; k <= n && k < MAX_BANDS; ++k)
        sum += m_nBandSteps[k];
    return sum;
}

int CPlexoraDoc::DrawnBandCount() const
{
    int n = 0;
    while (n < MAX_BANDS && m_nBandSteps[n] > 0)
        ++n;
    return n;
}

KnotVertex CPlexoraDoc::FindBandStart(int n) const
{
    NwMarks marks;
    for (int k = 0; k <= n && k < MAX_BANDS; ++k)
        if (m_pBands[k]->m_nLength > 0)
            marks.Add(m_stepLists[k], m_pBands[k]->m_nLength);
    for (int x = 0; x < m_nColumns; ++x)
        for (int y = 1; y < m_nRows - 1; ++y)
            if (m_coverage[x][y] < 3 && !marks.used[x][y])
                return KnotVertex{true, x, y};
    return KnotVertex{};
}

void CPlexoraDoc::TraceBands()
{
    NextRevision();
    const int C = StepCapacity();
    for (int k = 1; k < MAX_BANDS; ++k) {
        m_nBandSteps[k] = 0;
        m_stepLists[k].Empty();
        m_stepLists[k].GrowTo(30, 600);
        m_pBands[k]->Clear();
    }

    m_nBandSteps[0] = m_pBands[0]->Trace(m_nStartX, m_nStartY, DIR_NW, m_nColumns, m_nRows);
    SetModifiedFlag(true);

    // Coverage of bands 0..i-1, kept current as bands are added.
    for (int x = 0; x < m_nColumns; ++x)
        for (int y = 0; y < m_nRows; ++y)
            m_coverage[x][y] = 0;
    int uncovered = m_nColumns * m_nRows;
    AddCoverage(0, uncovered);
    NwMarks marks;
    marks.Add(m_stepLists[0], m_pBands[0]->m_nLength);
    int steps = m_nBandSteps[0];
    int searchX = 0, searchY = 1;

    for (int i = 1; i < MAX_BANDS; ++i) {
        if (uncovered == 0)
            break;
        const int left = C - steps;
        if (left <= 0)
            break;

        bool found = false;
        for (; searchX < m_nColumns && !found; ++searchX, searchY = 1) {
            for (; searchY < m_nRows - 1; ++searchY)
                if (m_coverage[searchX][searchY] < 3 && !marks.used[searchX][searchY]) {
                    found = true;
                    break;
                }
            if (found)
                break;
        }
        if (!found)
            break;
        m_nStartX = searchX;
        m_nStartY = searchY;

        if (m_stepLists[i].Count() < 2 * left + 100)
            m_stepLists[i].GrowTo(2 * left + 100, 2 * left + 140);
        m_nBandSteps[i] = m_pBands[i]->Trace(m_nStartX, m_nStartY, DIR_NW, m_nColumns, m_nRows);
        steps += m_nBandSteps[i];

        // The coverage after the trace counts bands up to the one before the
        // last slot, as a recount before each further band would leave it.
        if (i + 1 < MAX_BANDS) {
            AddCoverage(i, uncovered);
            marks.Add(m_stepLists[i], m_pBands[i]->m_nLength);
        }
    }
}

void CPlexoraDoc::TraceKeepingColours()
{
    const CBandVisits before = CBandVisits::Of(*this);
    TraceBands();
    KeepColoursOf(before);
}

void CPlexoraDoc::KeepColoursOf(const CBandVisits& before)
{
    const std::vector<int> match = MatchBands(before, CBandVisits::Of(*this));
    KeepBandColours(match, m_crBand);
    for (int k = 0; k < MAX_BANDS; ++k)
        m_nBandBefore[k] = size_t(k) < match.size() ? match[size_t(k)] : -1;
}

void CPlexoraDoc::TraceAfresh()
{
    TraceBands();
    std::fill(std::begin(m_nBandBefore), std::end(m_nBandBefore), -1);
}

int CPlexoraDoc::GetBandPoints(double cell, KnotPoint* points, int capacity, int* pLength, int band) const
{
    if (band < 0 || band >= MAX_BANDS) {
        if (pLength)
            *pLength = 0;
        return 0;
    }
    const CBandPath& path = *m_pBands[band];
    if (pLength)
        *pLength = path.m_nLength;
    if (path.m_nLength == 0)
        return 0;
    return path.BuildPoints(cell, points, capacity, pLength);
}

TracedBands CPlexoraDoc::Bands() const
{
    TracedBands bands;
    for (int k = 0; k < MAX_BANDS; ++k) {
        bands.lists[k] = &m_stepLists[k];
        bands.paths[k] = m_pBands[k].get();
        bands.steps[k] = m_nBandSteps[k];
    }
    bands.stepCapacity = StepCapacity();
    return bands;
}
