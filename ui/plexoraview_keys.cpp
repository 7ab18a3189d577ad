// SPDX-License-Identifier: GPL-3.0-or-later
// CPlexoraView: the keyboard's vertex cursor (arrows move it, H, V and C
// set its vertex, Space cycles it), Redo beside the two-level undo, and the
// view's name and description for screen readers.
#include "ui/plexoraview.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

#include "model/plexoradoc.h"

void CPlexoraView::SetCursorVertex(QPoint vertex, bool show)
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
        const int margin = static_cast<int>(m_mapping.VertexSpacing(*m_pDoc) * m_dZoom);
        const QRect area = viewport()->rect();
        QScrollBar* h = horizontalScrollBar();
        QScrollBar* v = verticalScrollBar();
        if (c.x() < margin)
            h->setValue(h->value() + static_cast<int>(c.x()) - margin);
        else if (c.x() > area.width() - margin)
            h->setValue(h->value() + static_cast<int>(c.x()) - area.width() + margin);
        if (c.y() < margin)
            v->setValue(v->value() + static_cast<int>(c.y()) - margin);
        else if (c.y() > area.height() - margin)
            v->setValue(v->value() + static_cast<int>(c.y()) - area.height() + margin);
    }
    UpdateStatusInfo();
    viewport()->update();
}

bool CPlexoraView::HandleCursorKey(QKeyEvent* event)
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
        UpdateStatusInfo();
        viewport()->update();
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
void CPlexoraView::PaintVertexCursor(QPainter& painter)
{
    if (!m_bCursorShown)
        return;
    SyncMapping();
    const QPointF c =
        m_mapping.ImageToClient(QPointF(m_mapping.VertexCentre(*m_pDoc, m_cursorVertex.x(), m_cursorVertex.y())));
    const double half = std::max(4.0, m_mapping.VertexSpacing(*m_pDoc) * m_dZoom * 0.4);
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

// Both Undo commands, the Edit menu's and the popup's: the document keeps
// what Redo needs.
void CPlexoraView::OnEditUndo()
{
    OnDocumentCommand(&CPlexoraDoc::OnEditUndo);
    emit commandStatesChanged();
}

bool CPlexoraView::CanRedo() const { return m_pDoc && m_pDoc->CanRedo(); }

// Redo re-traces and updates every view, as the document's Undo does.
void CPlexoraView::OnEditRedo()
{
    if (!m_pDoc->Redo())
        emit commandStatesChanged();
}

void CPlexoraView::UpdateAccessibleText()
{
    const int bands = m_pDoc->DrawnBandCount();
    setAccessibleName(tr("Knot %1").arg(QString::fromLocal8Bit(m_pDoc->GetTitle().c_str())));
    setAccessibleDescription(tr("%1 by %2 crossing points, %3, %4 by %5 pixels")
                                 .arg(m_pDoc->Columns())
                                 .arg(m_pDoc->Rows())
                                 .arg(bands == 1 ? tr("1 band") : tr("%1 bands").arg(bands))
                                 .arg(m_pDoc->FrameWidth())
                                 .arg(m_pDoc->FrameHeight()));
}
