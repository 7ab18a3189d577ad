// SPDX-License-Identifier: GPL-3.0-or-later
// CVertexEditor: editing with the left button and the keyboard's vertex
// cursor.
#include "view/vertexeditor.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "model/plexoradoc.h"
#include "view/viewmapping.h"

namespace {

// Horizontal -> Vertical -> Crossing -> Horizontal, or the other way round.
int NextState(int state, bool backwards)
{
    const int s = (state >= VS_HORIZONTAL && state <= VS_CROSSING) ? state : VS_HORIZONTAL;
    return backwards ? (s + 2) % 3 : (s + 1) % 3;
}

// While dragging, a vertex counts as passed over when the pointer comes
// this close to one of its steps, in vertex spacings.
constexpr double kDragReach = 0.5;

} // namespace

CVertexEditor::CVertexEditor(CPlexoraDoc* doc, const CViewMapping& mapping, Host host)
    : m_pDoc(doc), m_mapping(mapping), m_host(std::move(host))
{
}

void CVertexEditor::SetVertexState(int x, int y, int state)
{
    if (x < 0 || y < 0 || x >= MAX_GRID || y >= MAX_GRID)
        return;
    m_pDoc->SetVertexAt(x, y, state, m_mirror);
    m_host.edited();
}

void CVertexEditor::Press(QPoint client, bool backwards)
{
    SyncMapping();
    // Only a click on the picture edits: the background beside it is where
    // a window is clicked to bring it forward.
    const QPoint image = m_mapping.ClientToImage(client);
    if (!QRect(QPoint(0, 0), m_mapping.FrameSize()).contains(image))
        return;
    const ViewHit hit = m_mapping.HitTest(m_host.geometry(), image);
    if (!hit.valid)
        return;
    const int x = hit.step.x, y = hit.step.y;
    if (x < 0 || y < 0 || x >= MAX_GRID || y >= MAX_GRID)
        return;
    const int state = NextState(m_pDoc->Grid().cells[x][y], backwards);
    m_pDoc->BeginVertexDrag(x, y, state, m_mirror);
    m_host.edited();
    m_bDragging = true;
    m_lastDragVertex = QPoint(x, y);
    m_lastDragClient = client;
    m_host.pointerAt(client);
}

// Every vertex the pointer passed over since the last move takes the state
// of the first click; the undo snapshot of that click covers the drag. The
// windows draw them all at once.
void CVertexEditor::Drag(QPoint client)
{
    CUpdateBatch batch(*m_pDoc);
    SyncMapping();
    const double spacing = m_mapping.VertexSpacing(*m_pDoc);
    const double reach = spacing * kDragReach;
    // Samples a third of a spacing apart on the screen, so a quick stroke
    // skips no vertex.
    const double sampleStep = std::max(1.0, spacing * m_mapping.Zoom() / 3.0);
    const QPointF from(m_lastDragClient), to(client);
    const double length = std::hypot(to.x() - from.x(), to.y() - from.y());
    const int samples = std::max(1, static_cast<int>(std::ceil(length / sampleStep)));
    bool changed = false;
    for (int i = 1; i <= samples; ++i) {
        const QPointF p = from + (to - from) * (double(i) / samples);
        const ViewHit hit = m_mapping.HitTest(m_host.geometry(), m_mapping.ClientToImage(p.toPoint()));
        if (!hit.valid || hit.distance > reach)
            continue;
        const QPoint vertex(hit.step.x, hit.step.y);
        if (vertex == m_lastDragVertex)
            continue;
        m_lastDragVertex = vertex;
        if (vertex.x() < 0 || vertex.y() < 0 || vertex.x() >= MAX_GRID || vertex.y() >= MAX_GRID)
            continue;
        // The next sample's hit test finds the bands as they now run.
        if (m_pDoc->DragVertex(vertex.x(), vertex.y()))
            changed = true;
    }
    m_lastDragClient = client;
    if (changed)
        m_host.edited();
}

bool CVertexEditor::EndDrag()
{
    if (!m_bDragging)
        return false;
    m_bDragging = false;
    m_pDoc->EndVertexDrag();
    return true;
}

void CVertexEditor::SetCursorVertex(QPoint vertex, bool show)
{
    const int maxX = std::max(0, std::min(m_pDoc->Columns(), MAX_GRID) - 1);
    const int maxY = std::max(0, std::min(m_pDoc->Rows(), MAX_GRID) - 1);
    m_cursorVertex = QPoint(std::clamp(vertex.x(), 0, maxX), std::clamp(vertex.y(), 0, maxY));
    m_bCursorShown = show;
    if (show) {
        // Scroll the marker into sight, with a spacing to spare.
        SyncMapping();
        const QPointF c =
            m_mapping.ImageToClient(QPointF(m_mapping.VertexCentre(*m_pDoc, m_cursorVertex.x(), m_cursorVertex.y())));
        const int margin = static_cast<int>(m_mapping.VertexSpacing(*m_pDoc) * m_mapping.Zoom());
        const QRect area = m_host.view->viewport()->rect();
        QScrollBar* h = m_host.view->horizontalScrollBar();
        QScrollBar* v = m_host.view->verticalScrollBar();
        if (c.x() < margin)
            h->setValue(h->value() + static_cast<int>(c.x()) - margin);
        else if (c.x() > area.width() - margin)
            h->setValue(h->value() + static_cast<int>(c.x()) - area.width() + margin);
        if (c.y() < margin)
            v->setValue(v->value() + static_cast<int>(c.y()) - margin);
        else if (c.y() > area.height() - margin)
            v->setValue(v->value() + static_cast<int>(c.y()) - area.height() + margin);
    }
    m_host.cursorChanged();
}

void CVertexEditor::KeepCursorInKnot()
{
    if (m_cursorVertex.x() >= m_pDoc->Columns() || m_cursorVertex.y() >= m_pDoc->Rows())
        SetCursorVertex(m_cursorVertex, m_bCursorShown);
}

bool CVertexEditor::HandleKey(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (mods != Qt::NoModifier)
        return false;
    const int key = event->key();
    QPoint step;
    switch (key) {
    case Qt::Key_Left: step = QPoint(-1, 0); break;
    case Qt::Key_Right: step = QPoint(1, 0); break;
    case Qt::Key_Up: step = QPoint(0, -1); break;
    case Qt::Key_Down: step = QPoint(0, 1); break;
    default: break;
    }
    if (!step.isNull()) {
        // The status bar tells about the cursor's vertex until the pointer
        // moves again.
        m_bInfoAtCursor = true;
        // The first arrow shows the cursor in the middle of the knot.
        if (!m_bCursorShown)
            SetCursorVertex(QPoint(m_pDoc->Columns() / 2, m_pDoc->Rows() / 2));
        else
            SetCursorVertex(m_cursorVertex + step);
        return true;
    }
    if (key == Qt::Key_Escape && m_bCursorShown) {
        m_bCursorShown = false;
        m_bInfoAtCursor = false;
        m_host.cursorChanged();
        return true;
    }
    if (!m_bCursorShown)
        return false;
    if (key == Qt::Key_H || key == Qt::Key_V || key == Qt::Key_C || key == Qt::Key_Space)
        m_bInfoAtCursor = true;
    const int x = m_cursorVertex.x(), y = m_cursorVertex.y();
    switch (key) {
    case Qt::Key_H: SetVertexState(x, y, VS_HORIZONTAL); return true;
    case Qt::Key_V: SetVertexState(x, y, VS_VERTICAL); return true;
    case Qt::Key_C: SetVertexState(x, y, VS_CROSSING); return true;
    case Qt::Key_Space: {
        const int s = m_pDoc->Grid().cells[x][y];
        const int cur = (s >= VS_HORIZONTAL && s <= VS_CROSSING) ? s : VS_HORIZONTAL;
        const bool backwards = event->modifiers() & Qt::ShiftModifier;
        SetVertexState(x, y, backwards ? (cur + 2) % 3 : (cur + 1) % 3);
        return true;
    }
    default: return false;
    }
}

// A square around the vertex in two contrasting lines, one device pixel
// wide: it has to show on any band and frame colour.
void CVertexEditor::Paint(QPainter& painter)
{
    if (!m_bCursorShown)
        return;
    SyncMapping();
    const QPointF c =
        m_mapping.ImageToClient(QPointF(m_mapping.VertexCentre(*m_pDoc, m_cursorVertex.x(), m_cursorVertex.y())));
    const double half = std::max(4.0, m_mapping.VertexSpacing(*m_pDoc) * m_mapping.Zoom() * 0.4);
    const QRectF box(c.x() - half, c.y() - half, 2 * half, 2 * half);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 3.0));
    painter.drawRect(box);
    painter.setPen(QPen(Qt::white, 1.0));
    painter.drawRect(box);
    painter.restore();
}
