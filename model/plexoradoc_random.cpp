// SPDX-License-Identifier: GPL-3.0-or-later
// The random knot search: a random grid steered, by repeated random changes
// of the vertices that band 0 does not yet cover, towards one band through
// the whole grid.
#include "model/bandcolourmatch.h"
#include "model/plexoradoc.h"
#include "model/sharedrandom.h"

// The search traces every candidate; only the knot it ends with is matched
// with the one shown, so its bands keep what colours they can.
void CPlexoraDoc::RandomKnot()
{
    PushUndo();
    const CBandVisits before = CBandVisits::Of(*this);
    SearchRandomKnot();
    KeepColoursOf(before);
    // The search has traced the knot it found.
    FinishChange(false);
}

// The search keeps its candidates in two working grids of its own, so a
// rejection steps back to a candidate of this search, never to a knot the
// document held before.
void CPlexoraDoc::SearchRandomKnot()
{
    const int T = (4 * m_nRows + 2) * m_nColumns + 2 * m_nRows - 4;
    m_nTargetSteps = T;
    int best = T;

    m_nStartX = SharedRandom::Next() % (m_nColumns - 2) + 1;
    m_nStartY = SharedRandom::Next() % (m_nRows - 2) + 1;

    for (int x = 0; x < MAX_GRID; ++x)
        for (int y = 0; y < MAX_GRID; ++y)
            m_grid.cells[x][y] = static_cast<VertexState>(m_pRandom->NextUnit() * 3.0);

    // last: the candidate accepted last; before: the one accepted before it.
    KnotGrid last = m_grid;
    KnotGrid before = m_grid;
    KnotGrid accepted = m_grid;
    for (int pass = 0; pass < 50; ++pass) {
        TraceBands();
        int e = CountUncovered(0);
        if (e < T) {
            if (e > best) {
                // Rejected: step back to the last accepted candidate.
                m_grid = last;
                last = before;
                TraceBands();
                e = CountUncovered(0);
            } else {
                before = last;
                last = m_grid;
                accepted = m_grid;
                best = e;
            }
        }
        if (e == 0 && m_nBandSteps[0] >= T)
            break;
        // Change every vertex that band 0 passes fewer than three times to
        // one of its two other states.
        for (int x = 0; x < m_nColumns; ++x)
            for (int y = 0; y < m_nRows; ++y) {
                if (m_coverage[x][y] >= 3)
                    continue;
                const int r = SharedRandom::Next() % 2;
                VertexState& cell = m_grid.cells[x][y];
                switch (cell) {
                case VS_HORIZONTAL: cell = r == 0 ? VS_VERTICAL : VS_CROSSING; break;
                case VS_VERTICAL: cell = r == 0 ? VS_HORIZONTAL : VS_CROSSING; break;
                default: cell = r == 0 ? VS_HORIZONTAL : VS_VERTICAL; break;
                }
            }
    }
    m_grid = accepted;
    TraceBands();
}
