// SPDX-License-Identifier: GPL-3.0-or-later
// CPlexoraView: direct editing with the left button, and what the pointer
// is over for the status bar.
#include "ui/plexoraview.h"

#include <QMouseEvent>

#include <cmath>

#include "model/plexoradoc.h"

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

QString StateName(int state)
{
    switch (state) {
    case VS_VERTICAL: return QStringLiteral("Vertical");
    case VS_CROSSING: return QStringLiteral("Crossing");
    default: return QStringLiteral("Horizontal");
    }
}

} // namespace

// One vertex to a state: an undo snapshot when asked, the trace, and the
// same refresh as the popup's commands.
void CPlexoraView::SetVertexState(int x, int y, int state, bool pushUndo)
{
    if (x < 0 || y < 0 || x >= MAX_GRID || y >= MAX_GRID)
        return;
    if (pushUndo)
        m_pDoc->PushUndo();
    m_pDoc->m_grid.cells[x][y] = state;
    m_pDoc->TraceBands();
    Refresh();
    emit commandStatesChanged();
}

void CPlexoraView::EditVertexAt(QPoint client, bool backwards)
{
    SyncMapping();
    // Only a click on the picture edits: the background beside it is where
    // a window is clicked to bring it forward.
    const QPoint image = m_mapping.ClientToImage(client);
    if (!QRect(QPoint(0, 0), m_mapping.FrameSize()).contains(image))
        return;
    const ViewHit hit = m_mapping.HitTest(*m_pDoc, image);
    if (!hit.valid)
        return;
    const int x = hit.step.x, y = hit.step.y;
    if (x < 0 || y < 0 || x >= MAX_GRID || y >= MAX_GRID)
        return;
    const int state = NextState(m_pDoc->m_grid.cells[x][y], backwards);
    SetVertexState(x, y, state, true);
    m_bDragging = true;
    m_nDragState = state;
    m_lastDragVertex = QPoint(x, y);
    m_lastDragClient = client;
    UpdatePointerInfo(client);
}

// Every vertex the pointer passed over since the last move takes the state
// of the first click; the undo snapshot of that click covers the drag.
void CPlexoraView::DragOver(QPoint client)
{
    SyncMapping();
    const double spacing = m_mapping.VertexSpacing(*m_pDoc);
    const double reach = spacing * kDragReach;
    // Samples a third of a spacing apart on the screen, so a quick stroke
    // skips no vertex.
    const double sampleStep = std::max(1.0, spacing * m_dZoom / 3.0);
    const QPointF from(m_lastDragClient), to(client);
    const double length = std::hypot(to.x() - from.x(), to.y() - from.y());
    const int samples = std::max(1, static_cast<int>(std::ceil(length / sampleStep)));
    bool changed = false;
    for (int i = 1; i <= samples; ++i) {
        const QPointF p = from + (to - from) * (double(i) / samples);
        const ViewHit hit = m_mapping.HitTest(*m_pDoc, m_mapping.ClientToImage(p.toPoint()));
        if (!hit.valid || hit.distance > reach)
            continue;
        const QPoint vertex(hit.step.x, hit.step.y);
        if (vertex == m_lastDragVertex)
            continue;
        m_lastDragVertex = vertex;
        if (vertex.x() < 0 || vertex.y() < 0 || vertex.x() >= MAX_GRID || vertex.y() >= MAX_GRID)
            continue;
        if (m_pDoc->m_grid.cells[vertex.x()][vertex.y()] == m_nDragState)
            continue;
        m_pDoc->m_grid.cells[vertex.x()][vertex.y()] = m_nDragState;
        // The next sample's hit test needs the bands as they now run.
        m_pDoc->TraceBands();
        changed = true;
    }
    m_lastDragClient = client;
    if (changed) {
        Refresh();
        emit commandStatesChanged();
    }
}

void CPlexoraView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        EditVertexAt(event->position().toPoint(), event->modifiers() & Qt::ShiftModifier);
        event->accept();
        return;
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void CPlexoraView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint client = event->position().toPoint();
    if (m_bDragging && (event->buttons() & Qt::LeftButton))
        DragOver(client);
    UpdatePointerInfo(client);
    event->accept();
}

void CPlexoraView::leaveEvent(QEvent* event)
{
    QAbstractScrollArea::leaveEvent(event);
    UpdatePointerInfo(QPoint(-1, -1));
}

bool CPlexoraView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave)
        UpdatePointerInfo(QPoint(-1, -1));
    return QAbstractScrollArea::viewportEvent(event);
}

void CPlexoraView::UpdatePointerInfo(QPoint client)
{
    m_lastPointer = client;
    QString vertexText, bandText;
    if (client.x() >= 0 && client.y() >= 0 && m_pDoc) {
        SyncMapping();
        const ViewHit hit = m_mapping.HitTest(*m_pDoc, m_mapping.ClientToImage(client));
        if (hit.valid && hit.distance <= m_mapping.VertexSpacing(*m_pDoc) && hit.step.x >= 0 && hit.step.x < MAX_GRID &&
            hit.step.y >= 0 && hit.step.y < MAX_GRID) {
            // Counted from 1, as the user counts them.
            vertexText = tr("Vertex %1, %2: %3")
                             .arg(hit.step.x + 1)
                             .arg(hit.step.y + 1)
                             .arg(StateName(m_pDoc->m_grid.cells[hit.step.x][hit.step.y]));
            bandText = tr("Band %1 of %2").arg(hit.band + 1).arg(m_pDoc->DrawnBandCount());
        }
    }
    if (vertexText == m_strPointerVertex && bandText == m_strPointerBand)
        return;
    m_strPointerVertex = vertexText;
    m_strPointerBand = bandText;
    emit viewInfoChanged();
}
