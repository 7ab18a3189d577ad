// SPDX-License-Identifier: GPL-3.0-or-later
// CPlexoraView: direct editing with the left button, and what the pointer
// (or the keyboard's vertex cursor) is over for the status bar.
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

// Counted from 1, as the user counts them.
QString VertexText(const CPlexoraDoc& doc, int x, int y)
{
    return CPlexoraView::tr("Vertex %1, %2: %3").arg(x + 1).arg(y + 1).arg(StateName(doc.Grid().cells[x][y]));
}

QString BandText(const CPlexoraDoc& doc, int band)
{
    return CPlexoraView::tr("Band %1 of %2").arg(band + 1).arg(doc.DrawnBandCount());
}

} // namespace

// One vertex to a state, as the popup's commands set it.
void CPlexoraView::SetVertexState(int x, int y, int state)
{
    if (x < 0 || y < 0 || x >= MAX_GRID || y >= MAX_GRID)
        return;
    m_pDoc->SetVertexAt(x, y, state);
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
    const ViewHit hit = m_mapping.HitTest(m_picture.FrameGeometry(*m_pDoc), image);
    if (!hit.valid)
        return;
    const int x = hit.step.x, y = hit.step.y;
    if (x < 0 || y < 0 || x >= MAX_GRID || y >= MAX_GRID)
        return;
    const int state = NextState(m_pDoc->Grid().cells[x][y], backwards);
    m_pDoc->BeginVertexDrag(x, y, state);
    emit commandStatesChanged();
    m_bDragging = true;
    m_lastDragVertex = QPoint(x, y);
    m_lastDragClient = client;
    UpdatePointerInfo(client);
}

// Every vertex the pointer passed over since the last move takes the state
// of the first click; the undo snapshot of that click covers the drag. The
// windows draw them all at once.
void CPlexoraView::DragOver(QPoint client)
{
    CUpdateBatch batch(*m_pDoc);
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
        const ViewHit hit = m_mapping.HitTest(m_picture.FrameGeometry(*m_pDoc), m_mapping.ClientToImage(p.toPoint()));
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
        emit commandStatesChanged();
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
    // A pointer that really moves takes the status bar back from the
    // keyboard's cursor.
    if (client != m_lastPointer)
        m_bInfoAtCursor = false;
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
    UpdateStatusInfo();
}

void CPlexoraView::UpdateStatusInfo()
{
    QString vertexText, bandText;
    if (m_pDoc && m_bInfoAtCursor && m_bCursorShown) {
        // The band the popup's "Set Band Color" would colour there.
        const int x = m_cursorVertex.x(), y = m_cursorVertex.y();
        vertexText = VertexText(*m_pDoc, x, y);
        const int band = m_pDoc->FindBandAtVertex(x, y);
        if (band >= 0)
            bandText = BandText(*m_pDoc, band);
    } else if (m_lastPointer.x() >= 0 && m_lastPointer.y() >= 0 && m_pDoc) {
        SyncMapping();
        const ViewHit hit = m_mapping.HitTest(m_picture.FrameGeometry(*m_pDoc), m_mapping.ClientToImage(m_lastPointer));
        if (hit.valid && hit.distance <= m_mapping.VertexSpacing(*m_pDoc) && hit.step.x >= 0 && hit.step.x < MAX_GRID &&
            hit.step.y >= 0 && hit.step.y < MAX_GRID) {
            vertexText = VertexText(*m_pDoc, hit.step.x, hit.step.y);
            bandText = BandText(*m_pDoc, hit.band);
        }
    }
    if (vertexText == m_strPointerVertex && bandText == m_strPointerBand)
        return;
    m_strPointerVertex = vertexText;
    m_strPointerBand = bandText;
    emit viewInfoChanged();
}
