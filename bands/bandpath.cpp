// SPDX-License-Identifier: GPL-3.0-or-later
// The walk of one band and its drawing geometry.
#include "bands/bandpath.h"

namespace {
// The row is the vertex state, the column the entry direction in the order NE, SE, SW, NW, and the
// value the exit direction. Each row is its own inverse, so a strand joins the same two points
// whichever end is entered: a crossing entered at SW (2) gives 0, NE, and one entered at NE gives
// SW.
const int32_t kTurnTable[12] = {3, 2, 1, 0, 1, 0, 3, 2, 2, 3, 0, 1};
}

// Both pointers are kept, not copied: the list and the grid must outlive this object, and a
// changed cell takes effect at the next Trace.
CBandPath::CBandPath(BandStepList* steps, const VertexState (*cells)[MAX_GRID]) : m_pSteps(steps), m_pCells(cells)
{
    for (int i = 0; i < 12; ++i)
        m_turn[i / 4][i % 4] = kTurnTable[i];
}

void CBandPath::Append(int x, int y, int dir, int state)
{
    // Moving the cursor before the write leaves it on the last record written, where Trace reads
    // its new position after a step.
    ++m_nCursor;
    m_pSteps->WriteAt(m_nCursor, x, y, dir, state);
}

// Entry record at (x, y) through entryDir, followed by its exit record.
void CBandPath::EntryAndTurn(int x, int y, int entryDir)
{
    int state = m_pCells[x][y];
    if (state < VS_HORIZONTAL || state > VS_CROSSING)
        state = VS_CROSSING; // a grid cell always holds 0..2; never index past the table
    Append(x, y, entryDir, state);
    Append(x, y, m_turn[state][entryDir], state);
}

void CBandPath::Loop(int x, int y, int firstDir, int secondDir, int state)
{
    Append(x, y, firstDir, state);
    Append(x, y, secondDir, state);
}

// Along the top row a loop over vertex x + 1 joins NE of x with NW of x + 2;
// at the corners the loop turns back to the neighbouring vertex.
void CBandPath::StepNE()
{
    const int x = m_nX, y = m_nY, R = m_nColumns - 1;
    if (y == 0) {
        if (x == R) {
            Loop(R, 0, DIR_LOOP_E, DIR_LOOP_W, LOOP_TOP);
            EntryAndTurn(R - 1, 0, DIR_NE);
        } else if (x == R - 1) {
            Loop(R, 0, DIR_LOOP_W, DIR_LOOP_E, LOOP_TOP);
            EntryAndTurn(R, 0, DIR_NE);
        } else {
            // With 11 columns, leaving (2, 0) by NE writes points W and E over (3, 0), then enters
            // (4, 0) at NW: four records instead of the usual two.
            Loop(x + 1, 0, DIR_LOOP_W, DIR_LOOP_E, LOOP_TOP);
            EntryAndTurn(x + 2, 0, DIR_NW);
        }
    } else if (x == R) {
        // The sides have no loops: the band runs up the edge into the SE point of the vertex
        // above.
        EntryAndTurn(R, y - 1, DIR_SE);
    } else {
        EntryAndTurn(x + 1, y - 1, DIR_SW);
    }
}

void CBandPath::StepNW()
{
    const int x = m_nX, y = m_nY;
    if (y == 0) {
        if (x == 0) {
            Loop(0, 0, DIR_LOOP_W, DIR_LOOP_E, LOOP_TOP);
            EntryAndTurn(1, 0, DIR_NW);
        } else if (x == 1) {
            // Mirrors the x == 0 case with the loop points in reverse order, so the corner has the
            // same shape whichever way it is walked.
            Loop(0, 0, DIR_LOOP_E, DIR_LOOP_W, LOOP_TOP);
            EntryAndTurn(0, 0, DIR_NW);
        } else {
            Loop(x - 1, 0, DIR_LOOP_E, DIR_LOOP_W, LOOP_TOP);
            EntryAndTurn(x - 2, 0, DIR_NE);
        }
    } else if (x == 0) {
        EntryAndTurn(0, y - 1, DIR_SW);
    } else {
        EntryAndTurn(x - 1, y - 1, DIR_SE);
    }
}

void CBandPath::StepSE()
{
    const int x = m_nX, y = m_nY, R = m_nColumns - 1, B = m_nRows - 1;
    if (y == B) {
        if (x == R) {
            // The state has to tell bottom from top, since the directions are the same for both
            // and RecordPointExact places the loop by it.
            Loop(R, B, DIR_LOOP_E, DIR_LOOP_W, LOOP_BOTTOM);
            EntryAndTurn(R - 1, B, DIR_SE);
        } else if (x == R - 1) {
            Loop(R, B, DIR_LOOP_W, DIR_LOOP_E, LOOP_BOTTOM);
            EntryAndTurn(R, B, DIR_SE);
        } else {
            Loop(x + 1, B, DIR_LOOP_W, DIR_LOOP_E, LOOP_BOTTOM);
            EntryAndTurn(x + 2, B, DIR_SW);
        }
    } else if (x == R) {
        EntryAndTurn(R, y + 1, DIR_NE);
    } else {
        EntryAndTurn(x + 1, y + 1, DIR_NW);
    }
}

void CBandPath::StepSW()
{
    const int x = m_nX, y = m_nY, B = m_nRows - 1;
    if (y == B) {
        if (x == 0) {
            Loop(0, B, DIR_LOOP_W, DIR_LOOP_E, LOOP_BOTTOM);
            EntryAndTurn(1, B, DIR_SW);
        } else if (x == 1) {
            Loop(0, B, DIR_LOOP_E, DIR_LOOP_W, LOOP_BOTTOM);
            EntryAndTurn(0, B, DIR_SW);
        } else {
            Loop(x - 1, B, DIR_LOOP_E, DIR_LOOP_W, LOOP_BOTTOM);
            EntryAndTurn(x - 2, B, DIR_SE);
        }
    } else if (x == 0) {
        EntryAndTurn(0, y + 1, DIR_NW);
    } else {
        EntryAndTurn(x - 1, y + 1, DIR_NE);
    }
}

int CBandPath::Trace(int x, int y, int dir, int columns, int rows)
{
    m_nColumns = columns;
    m_nRows = rows;
    m_nFirstX = x;
    m_nFirstY = y;
    m_nFirstDir = dir;
    m_nDir = dir;
    m_nCursor = 0;
    m_nX = x;
    m_nY = y;
    // A walk must never leave the grid: refuse a start outside it.
    if (columns < MIN_COLUMNS || columns > MAX_COLUMNS || rows < MIN_ROWS || rows > MAX_GRID || x < 0 || x >= columns ||
        y < 0 || y >= rows || dir < DIR_NE || dir > DIR_NW) {
        m_nLength = 0;
        return 0;
    }
    int state = m_pCells[x][y];
    m_pSteps->WriteAt(0, x, y, dir, state);

    // Bound on a closed walk: four points per vertex plus two loop points per column at the top
    // and again at the bottom. For 11 x 11 that is 484 + 44 = 528.
    const int capacity = 4 * columns * (rows + 1);
    for (;;) {
        switch (m_nDir) {
        case DIR_NE: StepNE(); break;
        case DIR_SE: StepSE(); break;
        case DIR_SW: StepSW(); break;
        default: StepNW(); break;
        }
        // Fetched anew after each step, because an append may reallocate the list and leave an
        // older reference dangling.
        const BandStep& r = m_pSteps->At(m_nCursor);
        m_nX = r.x;
        m_nY = r.y;
        m_nDir = r.dir;
        // The direction must match as well as the vertex, since a band can pass one vertex twice.
        // The matching record repeats record 0 and becomes record L.
        if (m_nCursor > capacity || (m_nX == m_nFirstX && m_nY == m_nFirstY && m_nDir == m_nFirstDir))
            break;
    }
    m_nLength = m_nCursor;
    return m_nLength;
}

// Drawing point of one record. The order of the double operations is fixed:
// +c as (x*d + d) + c, -c as (x*d - c) + d, loops three cells off the row.
void RecordPointExact(const BandStep& r, double c, double& outX, double& outY)
{
    // A cell c is a quarter of the spacing d. With c = 10, column 2 is centred at 120 and its
    // points lie at 130 and 110; a top loop on row 0 gets y = 10, three cells above the row's 40.
    // Regrouping the sums could change the last bit and, after truncation, a whole pixel.
    const double d = 4.0 * c;
    const double x = static_cast<double>(r.x);
    const double y = static_cast<double>(r.y);
    const double plusX = (x * d + d) + c, minusX = (x * d - c) + d;
    const double plusY = (y * d + d) + c, minusY = (y * d - c) + d;
    double px = 0.0, py = 0.0;
    switch (r.dir) {
    case DIR_NE:
        px = plusX;
        py = minusY;
        break;
    case DIR_SE:
        px = plusX;
        py = plusY;
        break;
    case DIR_SW:
        px = minusX;
        py = plusY;
        break;
    case DIR_NW:
        px = minusX;
        py = minusY;
        break;
    case DIR_LOOP_E:
    case DIR_LOOP_W:
        px = (r.dir == DIR_LOOP_E) ? plusX : minusX;
        if (r.state == LOOP_BOTTOM)
            py = ((y * d + d) - c) + d;
        else
            py = ((y * d - d) + d) + c;
        break;
    default: break;
    }
    outX = px;
    outY = py;
}

namespace {

KnotPoint RecordPoint(const BandStep& r, double c)
{
    double px = 0.0, py = 0.0;
    RecordPointExact(r, c, px, py);
    return KnotPoint{SaturateToInt32(px), SaturateToInt32(py)};
}

// Does the band pass over another strand on the segment p -> q?
bool IsOverSegment(const BandStep& p, const BandStep& q)
{
    // Over and under alternate: within a vertex the NW-SE strand is on top, between rows the SW-NE
    // one. Pairs appear in both orders, so the marks do not depend on the walk's direction.
    const bool sameRow = p.y == q.y;
    switch (p.dir) {
    case DIR_NE: return (q.dir == DIR_SW && !sameRow) || (q.dir == DIR_LOOP_W && sameRow);
    case DIR_SW: return (q.dir == DIR_NE && !sameRow) || (q.dir == DIR_LOOP_E && sameRow);
    case DIR_NW: return q.dir == DIR_SE && sameRow;
    case DIR_SE: return q.dir == DIR_NW && sameRow;
    case DIR_LOOP_W: return q.dir == DIR_NE && sameRow;
    case DIR_LOOP_E: return q.dir == DIR_SW && sameRow;
    default: return false;
    }
}

} // namespace

int CBandPath::BuildPoints(double cell, KnotPoint* points, int capacity, int* pLength, BandStep* records) const
{
    const int L = m_nLength;
    if (pLength)
        *pLength = L;
    if (L < 0)
        return 0;
    // Records 0..L must exist; they do after a trace, but never read past the list.
    const int last = (L < m_pSteps->Count()) ? L : m_pSteps->Count() - 1;
    int written = 0;
    for (int j = 0; j <= last; ++j) {
        const BandStep& r = m_pSteps->At(j);
        const KnotPoint pt = RecordPoint(r, cell);
        if (points && written < capacity)
            points[written++] = pt;
        if (records) {
            BandStep& out = records[j];
            out = r;
            out.px = pt.x;
            out.py = pt.y;
            // The mark belongs to the segment that follows, so it starts at 0 and the next pass
            // sets it through records[j - 1]. The last record keeps 0.
            out.mark = 0;
            if (j >= 1 && IsOverSegment(m_pSteps->At(j - 1), r))
                records[j - 1].mark = MARK_OVER;
        }
    }
    return points ? written : last + 1;
}

int CBandPath::PointCount() const
{
    if (m_nLength < 0)
        return 0;
    // Must apply the same limit as BuildPoints, or a buffer sized from this count would not fit.
    return (m_nLength < m_pSteps->Count() ? m_nLength : m_pSteps->Count() - 1) + 1;
}
