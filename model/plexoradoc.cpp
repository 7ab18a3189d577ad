// SPDX-License-Identifier: GPL-3.0-or-later
// CPlexoraDoc: construction, undo snapshots, mirrors, crossing counts and
// setting a vertex by point.
#include "model/plexoradoc.h"

#include <algorithm>
#include <cmath>

#include "model/sharedrandom.h"

CPlexoraDoc::CPlexoraDoc(const CKnotRandom::Environment* env)
{
    // The order below fixes how the shared random source is consumed.
    m_pRandom = std::make_unique<CKnotRandom>(env);
    SharedRandom::Seed(static_cast<uint32_t>(static_cast<int>(m_pRandom->NextUnit() * 32000.0)));

    m_stepLists[0].GrowTo(4600, 4640);
    m_stepLists[1].GrowTo(600, 640);
    for (int k = 2; k < MAX_BANDS; ++k)
        m_stepLists[k].GrowTo(20, 60);

    for (int k = 0; k < MAX_BANDS; ++k) {
        m_pBands[k] = std::make_unique<CBandPath>(&m_stepLists[k], m_grid.cells);
        const int green = SharedRandom::Next() % 256;
        const int blue = SharedRandom::Next() % 256;
        const int red = SharedRandom::Next() % 256;
        m_crBand[k] = MakeRGB(red, green, blue);
    }

    m_crBand[0] = MakeRGB(150, 180, 80);
    m_crBand[1] = MakeRGB(10, 40, 200);
    m_crEdge = 0;
    m_nColumns = m_nRows = 11;
    m_nFrameWidth = m_nFrameHeight = 332;
    m_crFrame = MakeRGB(100, 45, 100);
    m_crBackground = MakeRGB(100, 150, 100);
    m_dThickness = 1.0;

    // A new document holds its knot in both snapshots: Undo has nothing
    // older to bring back.
    SearchRandomKnot();
    m_history.Reset(m_grid);
}

CPlexoraDoc::~CPlexoraDoc() = default;

bool CPlexoraDoc::OnNewDocument()
{
    SetModifiedFlag(false);
    ClearPathName();
    return true;
}

void CPlexoraDoc::PushUndo() { m_history.PushUndo(m_grid); }

void CPlexoraDoc::PopUndo() { m_history.PopUndo(m_grid); }

void CPlexoraDoc::FinishChange(bool trace, bool modified)
{
    if (trace)
        TraceBands();
    if (modified)
        SetModifiedFlag(true);
    UpdateAllViews(nullptr, 0);
}

// The redo record is taken before the views hear of the Undo, so they find
// Redo enabled when they update.
void CPlexoraDoc::OnEditUndo()
{
    const KnotEditState before = EditState();
    PopUndo();
    m_history.RecordUndo(before, EditState());
    FinishChange(true);
}

bool CPlexoraDoc::CanRedo() const { return m_history.CanRedo(EditState()); }

bool CPlexoraDoc::Redo()
{
    KnotEditState before;
    if (!m_history.TakeRedo(EditState(), &before))
        return false;
    RestoreEditState(before);
    FinishChange(true);
    return true;
}

KnotEditState CPlexoraDoc::EditState() const
{
    KnotEditState s;
    s.grid = m_grid;
    s.undo1 = m_history.UndoGrid();
    s.undo2 = m_history.OlderUndoGrid();
    s.columns = m_nColumns;
    s.rows = m_nRows;
    return s;
}

void CPlexoraDoc::RestoreEditState(const KnotEditState& state)
{
    m_grid = state.grid;
    m_history.RestoreUndoGrids(state.undo1, state.undo2);
    m_nColumns = state.columns;
    m_nRows = state.rows;
}

// The mirrors copy one half of the knot onto the other, row y onto row
// m_nRows - 1 - y and column x onto column m_nColumns - 1 - x, so the drawn
// knot is symmetric; states are copied unchanged (a Horizontal or Vertical
// vertex looks the same in either mirror). Only cells inside the counts are
// written. The snapshot comes first, so Undo takes the mirror back.
void CPlexoraDoc::OnSymmetryTopBottom()
{
    PushUndo();
    for (int x = 0; x < m_nColumns; ++x)
        for (int y = 0; y < m_nRows / 2; ++y)
            m_grid.cells[x][m_nRows - 1 - y] = m_grid.cells[x][y];
    FinishChange(true);
}

void CPlexoraDoc::OnSymmetryLeftRight()
{
    PushUndo();
    for (int x = 0; x < m_nColumns / 2; ++x)
        for (int y = 0; y < m_nRows; ++y)
            m_grid.cells[m_nColumns - 1 - x][y] = m_grid.cells[x][y];
    FinishChange(true);
}

// The top left quarter, with the middle column and row of odd counts, goes
// to all four quarters: the knot then has both symmetries.
void CPlexoraDoc::OnSymmetryAllAxes()
{
    PushUndo();
    const int right = m_nColumns - 1;
    const int bottom = m_nRows - 1;
    for (int x = 0; x < (m_nColumns + 1) / 2; ++x)
        for (int y = 0; y < (m_nRows + 1) / 2; ++y) {
            const VertexState v = m_grid.cells[x][y];
            m_grid.cells[right - x][y] = v;
            m_grid.cells[x][bottom - y] = v;
            m_grid.cells[right - x][bottom - y] = v;
        }
    FinishChange(true);
}

bool CPlexoraDoc::ApplyCrossingCounts(int columns, int rows)
{
    if (columns < MIN_COLUMNS || columns > MAX_COLUMNS || rows < MIN_ROWS || rows > MAX_ROWS)
        return false;
    if (columns == m_nColumns && rows == m_nRows)
        return false;
    m_nRows = rows;
    m_nColumns = columns;
    MoveStartInside();
    FinishChange(true);
    return true;
}

void CPlexoraDoc::SetFrameSize(int width, int height)
{
    const bool changed = width != m_nFrameWidth || height != m_nFrameHeight;
    m_nFrameWidth = width;
    m_nFrameHeight = height;
    FinishChange(false, changed);
}

void CPlexoraDoc::SetThickness(double thickness)
{
    m_dThickness = thickness;
    FinishChange(false);
}

void CPlexoraDoc::SetEdgeColor(COLORREF color)
{
    m_crEdge = color;
    FinishChange(false);
}

void CPlexoraDoc::SetFrameColor(COLORREF color)
{
    m_crFrame = color;
    FinishChange(false);
}

void CPlexoraDoc::SetBackgroundColor(COLORREF color)
{
    m_crBackground = color;
    FinishChange(false);
}

void CPlexoraDoc::SetBandColor(int k, COLORREF color)
{
    if (k < 0 || k >= MAX_BANDS)
        return;
    m_crBand[k] = color;
    FinishChange(false);
}

void CPlexoraDoc::SetBandColors(const COLORREF colors[MAX_BANDS])
{
    for (int k = 0; k < MAX_BANDS; ++k)
        m_crBand[k] = colors[k];
    FinishChange(false);
}

// A start vertex outside the counts would trace from outside the knot: move
// it inside, x first, with one draw from the shared source per axis.
void CPlexoraDoc::MoveStartInside()
{
    if (m_nStartX >= m_nColumns || m_nStartX < 0)
        m_nStartX = SharedRandom::Next() % (m_nColumns - 2) + 1;
    if (m_nStartY >= m_nRows || m_nStartY < 0)
        m_nStartY = SharedRandom::Next() % (m_nRows - 2) + 1;
}

BandStep CPlexoraDoc::HitTestStep(KnotPoint p) const
{
    double best = 10000000.0;
    BandStep chosen{};
    for (int k = 0; k < MAX_BANDS; ++k) {
        if (m_pBands[k]->m_nLength == 0 || m_stepLists[k].Count() == 0)
            continue;
        double d = 0.0;
        const int r = m_stepLists[k].FindNearestStep(p, &d);
        if (r >= 0 && d < best) {
            best = d;
            chosen = m_stepLists[k].At(r);
        }
    }
    return chosen;
}

int CPlexoraDoc::FindBandAtVertex(int x, int y) const
{
    for (int k = 0; k < MAX_BANDS; ++k) {
        const int n = m_pBands[k]->m_nLength;
        if (n <= 0)
            continue;
        const int last = std::min(n, m_stepLists[k].Count() - 1);
        for (int j = 0; j <= last; ++j) {
            const BandStep& r = m_stepLists[k].At(j);
            if (r.x == x && r.y == y)
                return k;
        }
    }
    return -1;
}

CPlexoraDoc::DrawingPositions CPlexoraDoc::SaveDrawingPositions() const
{
    DrawingPositions positions(MAX_BANDS);
    for (int k = 0; k < MAX_BANDS; ++k) {
        const BandStepList& list = m_stepLists[k];
        positions[size_t(k)].reserve(size_t(list.Count()));
        for (int i = 0; i < list.Count(); ++i)
            positions[size_t(k)].push_back(KnotPoint{list.At(i).px, list.At(i).py});
    }
    return positions;
}

void CPlexoraDoc::RestoreDrawingPositions(const DrawingPositions& positions)
{
    for (int k = 0; k < MAX_BANDS && size_t(k) < positions.size(); ++k) {
        BandStepList& list = m_stepLists[k];
        const std::vector<KnotPoint>& saved = positions[size_t(k)];
        const int n = std::min(list.Count(), static_cast<int>(saved.size()));
        for (int i = 0; i < n; ++i) {
            const BandStep& r = list.At(i);
            // Only records whose position changed are touched: writing marks
            // them for the next empty.
            if (r.px != saved[size_t(i)].x || r.py != saved[size_t(i)].y) {
                BandStep& w = list.Mutable(i);
                w.px = saved[size_t(i)].x;
                w.py = saved[size_t(i)].y;
            }
        }
    }
}

void CPlexoraDoc::SetVertexNearest(KnotPoint p, VertexState state)
{
    const BandStep r = HitTestStep(p);
    SetVertexAt(r.x, r.y, state);
}

bool CPlexoraDoc::WriteVertex(int x, int y, VertexState state, MirrorMode mirror)
{
    if (x < 0 || x >= MAX_GRID || y < 0 || y >= MAX_GRID)
        return false;
    const MirrorImages images = MirrorImagesOf(mirror, x, y, m_nColumns, m_nRows);
    bool changed = false;
    for (int i = 0; i < images.count; ++i) {
        VertexState& cell = m_grid.cells[images.x[i]][images.y[i]];
        changed = changed || cell != state;
        cell = state;
    }
    return changed;
}

void CPlexoraDoc::SetVertexAt(int x, int y, VertexState state, MirrorMode mirror)
{
    PushUndo();
    WriteVertex(x, y, state, mirror);
    FinishChange(true);
}

void CPlexoraDoc::BeginVertexDrag(int x, int y, VertexState state, MirrorMode mirror)
{
    m_bVertexDrag = true;
    m_nDragState = state;
    m_dragMirror = mirror;
    SetVertexAt(x, y, state, mirror);
}

bool CPlexoraDoc::DragVertex(int x, int y)
{
    if (!m_bVertexDrag || !WriteVertex(x, y, m_nDragState, m_dragMirror))
        return false;
    FinishChange(true);
    return true;
}

void CPlexoraDoc::EndVertexDrag() { m_bVertexDrag = false; }

void CPlexoraDoc::SetStartVertex(int x, int y)
{
    m_nStartX = x;
    m_nStartY = y;
    FinishChange(true);
}

void CPlexoraDoc::FillGrid(int columns, int rows, VertexState state, int startX, int startY)
{
    for (auto& column : m_grid.cells)
        for (auto& cell : column)
            cell = state;
    m_nColumns = columns;
    m_nRows = rows;
    SetStartVertex(startX, startY);
}
