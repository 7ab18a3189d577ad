// SPDX-License-Identifier: GPL-3.0-or-later
// CPlexoraDoc: construction, the undo history, mirrors, crossing counts,
// settings and setting a vertex by point.
#include "model/plexoradoc.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "model/bandcolourmatch.h"
#include "model/drawnbands.h"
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

    // A new document's history is empty: its knot is where it starts.
    SearchRandomKnot();
}

CPlexoraDoc::~CPlexoraDoc() = default;

bool CPlexoraDoc::OnNewDocument()
{
    SetModifiedFlag(false);
    ClearPathName();
    return true;
}

void CPlexoraDoc::PushUndo()
{
    if (!m_stepBefore)
        m_stepBefore = State();
}

// During a drag only its first change that changes something keeps a
// step: the state before the stroke, which Undo brings back whole.
void CPlexoraDoc::EndStep()
{
    if (!m_stepBefore)
        return;
    KnotState before = std::move(*m_stepBefore);
    m_stepBefore.reset();
    if (before == State())
        return;
    if (m_bVertexDrag) {
        if (m_bDragStep)
            return;
        m_bDragStep = true;
    }
    m_history.Push(std::move(before));
}

void CPlexoraDoc::DropPendingStep()
{
    m_stepBefore.reset();
    m_bVertexDrag = false;
}

void CPlexoraDoc::NextRevision()
{
    static std::atomic<uint64_t> s_revisions{0};
    m_nRevision = ++s_revisions;
}

void CPlexoraDoc::FinishChange(bool trace, bool modified)
{
    if (trace)
        TraceKeepingColours();
    else
        NextRevision();
    EndStep();
    if (modified)
        SetModifiedFlag(true);
    UpdateAllViews(nullptr, 0);
}

KnotState CPlexoraDoc::State() const
{
    KnotState s;
    s.grid = m_grid;
    s.columns = m_nColumns;
    s.rows = m_nRows;
    // Each trace moves m_nStartX and m_nStartY on to the start of the last
    // band it found; band 0's path keeps where it began.
    s.startX = m_pBands[0]->m_nFirstX;
    s.startY = m_pBands[0]->m_nFirstY;
    s.frameWidth = m_nFrameWidth;
    s.frameHeight = m_nFrameHeight;
    s.edge = m_crEdge;
    for (int k = 0; k < MAX_BANDS; ++k)
        s.bands[k] = m_crBand[k];
    s.frame = m_crFrame;
    s.background = m_crBackground;
    s.thickness = m_dThickness;
    return s;
}

// The trace runs only when the bands would run otherwise, and from the
// vertex the state was traced from, so it finds the same bands in the same
// order. The colours come back after it, whatever it made of them.
void CPlexoraDoc::RestoreState(const KnotState& state)
{
    if (!state.SameTrace(State())) {
        m_grid = state.grid;
        m_nColumns = state.columns;
        m_nRows = state.rows;
        m_nStartX = state.startX;
        m_nStartY = state.startY;
        TraceAfresh();
    }
    m_nFrameWidth = state.frameWidth;
    m_nFrameHeight = state.frameHeight;
    m_crEdge = state.edge;
    for (int k = 0; k < MAX_BANDS; ++k)
        m_crBand[k] = state.bands[k];
    m_crFrame = state.frame;
    m_crBackground = state.background;
    m_dThickness = state.thickness;
}

bool CPlexoraDoc::PopUndo()
{
    DropPendingStep();
    if (!m_history.CanUndo())
        return false;
    RestoreState(m_history.Undo(State()).state);
    return true;
}

// The step is taken back before the views hear of it, so they find Undo
// and Redo enabled as they now are when they update.
void CPlexoraDoc::OnEditUndo()
{
    DropPendingStep();
    if (m_history.CanUndo())
        FinishHistoryStep(m_history.Undo(State()), true);
}

bool CPlexoraDoc::Redo()
{
    DropPendingStep();
    if (!m_history.CanRedo())
        return false;
    FinishHistoryStep(m_history.Redo(State()), false);
    return true;
}

// A window's step finds the knot as the step left it, so only the window
// changes: the document stays as modified as it was, and the knot's
// revision stays (the other windows' pictures and hit tests hold). Were
// the knot another after all, it comes back as from any step.
void CPlexoraDoc::FinishHistoryStep(const HistoryStep& step, bool undo)
{
    const WindowStyleChange& change = step.window;
    if (change.window == 0) {
        RestoreState(step.state);
        FinishChange(false);
        return;
    }
    const bool knotChanged = step.state != State();
    if (knotChanged) {
        RestoreState(step.state);
        NextRevision();
        SetModifiedFlag(true);
    }
    ShowWindowStyle(change.window, undo ? change.before : change.after, knotChanged);
}

void CPlexoraDoc::ChangeWindowStyle(uint64_t window, BandStyle before, BandStyle after)
{
    if (window == 0 || before == after)
        return;
    DropPendingStep();
    m_history.PushWindowStyle(State(), WindowStyleChange{window, before, after});
    ShowWindowStyle(window, after, false);
}

void CPlexoraDoc::ShowWindowStyle(uint64_t window, BandStyle style, bool knotChanged)
{
    // Shown for this update only, also when a view's update throws.
    struct Shown {
        std::optional<WindowStyle>& shown;
        ~Shown() { shown.reset(); }
    } guard{m_windowStyleShown};
    m_windowStyleShown = WindowStyle{window, style};
    UpdateAllViews(nullptr, knotChanged ? 0 : kHintWindowStyle);
}

// The mirrors copy one half of the knot onto the other, row y onto row
// m_nRows - 1 - y and column x onto column m_nColumns - 1 - x, so the drawn
// knot is symmetric; states are copied unchanged (a Horizontal or Vertical
// vertex looks the same in either mirror). Only cells inside the counts are
// written. The undo step comes first, so Undo takes the mirror back.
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
    PushUndo();
    m_nRows = rows;
    m_nColumns = columns;
    MoveStartInside();
    FinishChange(true);
    return true;
}

void CPlexoraDoc::SetFrameSize(int width, int height)
{
    const bool changed = width != m_nFrameWidth || height != m_nFrameHeight;
    PushUndo();
    m_nFrameWidth = width;
    m_nFrameHeight = height;
    FinishChange(false, changed);
}

void CPlexoraDoc::SetThickness(double thickness)
{
    PushUndo();
    m_dThickness = thickness;
    FinishChange(false);
}

void CPlexoraDoc::SetEdgeColor(COLORREF color)
{
    PushUndo();
    m_crEdge = color;
    FinishChange(false);
}

void CPlexoraDoc::SetFrameColor(COLORREF color)
{
    PushUndo();
    m_crFrame = color;
    FinishChange(false);
}

void CPlexoraDoc::SetBackgroundColor(COLORREF color)
{
    PushUndo();
    m_crBackground = color;
    FinishChange(false);
}

void CPlexoraDoc::SetBandColor(int k, COLORREF color)
{
    if (k < 0 || k >= MAX_BANDS)
        return;
    PushUndo();
    m_crBand[k] = color;
    FinishChange(false);
}

void CPlexoraDoc::SetBandColors(const COLORREF colors[MAX_BANDS])
{
    PushUndo();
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

BandStep CPlexoraDoc::HitTestStep(KnotPoint p) const { return ComputeFrameGeometry(*this).HitTestStep(p); }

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

void CPlexoraDoc::SetVertexNearest(KnotPoint p, VertexState state)
{
    const BandStep r = HitTestStep(p);
    SetVertexAt(r.x, r.y, state);
}

bool CPlexoraDoc::VertexDiffers(int x, int y, VertexState state, MirrorMode mirror) const
{
    if (x < 0 || x >= MAX_GRID || y < 0 || y >= MAX_GRID)
        return false;
    const MirrorImages images = MirrorImagesOf(mirror, x, y, m_nColumns, m_nRows);
    for (int i = 0; i < images.count; ++i)
        if (m_grid.cells[images.x[i]][images.y[i]] != state)
            return true;
    return false;
}

void CPlexoraDoc::WriteVertex(int x, int y, VertexState state, MirrorMode mirror)
{
    if (x < 0 || x >= MAX_GRID || y < 0 || y >= MAX_GRID)
        return;
    const MirrorImages images = MirrorImagesOf(mirror, x, y, m_nColumns, m_nRows);
    for (int i = 0; i < images.count; ++i)
        m_grid.cells[images.x[i]][images.y[i]] = state;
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
    m_bDragStep = false;
    m_nDragState = state;
    m_dragMirror = mirror;
    SetVertexAt(x, y, state, mirror);
}

// Within the drag's step: the first vertex may have been set to the state
// it had, and then the first one that changes keeps the step.
bool CPlexoraDoc::DragVertex(int x, int y)
{
    if (!m_bVertexDrag || !VertexDiffers(x, y, m_nDragState, m_dragMirror))
        return false;
    PushUndo();
    WriteVertex(x, y, m_nDragState, m_dragMirror);
    FinishChange(true);
    return true;
}

void CPlexoraDoc::EndVertexDrag() { m_bVertexDrag = false; }

void CPlexoraDoc::SetStartVertex(int x, int y)
{
    PushUndo();
    m_nStartX = x;
    m_nStartY = y;
    FinishChange(true);
}

void CPlexoraDoc::ReplaceKnotCells(const KnotGrid& cells, int startX, int startY)
{
    PushUndo();
    for (int x = 0; x < m_nColumns; ++x)
        for (int y = 0; y < m_nRows; ++y)
            m_grid.cells[x][y] = cells.cells[x][y];
    m_nStartX = startX;
    m_nStartY = startY;
    FinishChange(true);
}

// A filled grid is a knot of its own, not an edit of the one before: its
// bands take the colours by their numbers.
void CPlexoraDoc::FillGrid(int columns, int rows, VertexState state, int startX, int startY)
{
    PushUndo();
    for (auto& column : m_grid.cells)
        for (auto& cell : column)
            cell = state;
    m_nColumns = columns;
    m_nRows = rows;
    m_nStartX = startX;
    m_nStartY = startY;
    TraceAfresh();
    FinishChange(false);
}
