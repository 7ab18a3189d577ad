// SPDX-License-Identifier: GPL-3.0-or-later
// CPlexoraView: the mouse events, which the vertex editor serves for the
// left button, and what the pointer (or the keyboard's vertex cursor) is
// over for the status bar.
#include "view/plexoraview.h"

#include <QMouseEvent>

#include "model/plexoradoc.h"
#include "view/bandhighlight.h"
#include "view/crossingmarks.h"
#include "view/vertexeditor.h"

namespace {

// Any value other than vertical or crossing reads as Horizontal, just as the editor's NextState
// treats a value out of range.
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
    // x and y index the cells directly, so callers must pass them within 0 to MAX_GRID - 1.
    return CPlexoraView::tr("Vertex %1, %2: %3").arg(x + 1).arg(y + 1).arg(StateName(doc.Grid().cells[x][y]));
}

QString BandText(const CPlexoraDoc& doc, int band)
{
    // Bands are numbered from 0 in the code, so band 0 of 3 reads "Band 1 of 3".
    return CPlexoraView::tr("Band %1 of %2: %3 steps")
        .arg(band + 1)
        .arg(doc.DrawnBandCount())
        .arg(doc.BandLength(band));
}

} // namespace

void CPlexoraView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        // Press itself ignores points beside the picture; the event counts as handled either way.
        m_pEditor->Press(event->position().toPoint(), event->modifiers() & Qt::ShiftModifier);
        event->accept();
        return;
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void CPlexoraView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint client = event->position().toPoint();
    // Both the editor's flag and the button are tested, so a move without the left button down
    // edits nothing.
    if (m_pEditor->IsDragging() && (event->buttons() & Qt::LeftButton))
        m_pEditor->Drag(client);
    // A pointer that really moves takes the status bar back from the
    // keyboard's cursor.
    if (client != m_lastPointer)
        m_pEditor->PointerMoved();
    // Comes last: the status text then shows the state Drag has just set, and the test above still
    // compares with the previous pointer position.
    UpdatePointerInfo(client);
    event->accept();
}

void CPlexoraView::leaveEvent(QEvent* event)
{
    QAbstractScrollArea::leaveEvent(event);
    // Negative coordinates mean "no pointer": UpdateStatusInfo then skips the hit test.
    UpdatePointerInfo(QPoint(-1, -1));
}

bool CPlexoraView::viewportEvent(QEvent* event)
{
    // The pointer can move from the viewport onto a scroll bar without leaving the widget, and
    // leaveEvent does not cover that.
    if (event->type() == QEvent::Leave)
        UpdatePointerInfo(QPoint(-1, -1));
    return QAbstractScrollArea::viewportEvent(event);
}

void CPlexoraView::UpdatePointerInfo(QPoint client)
{
    // Stored first, because UpdateStatusInfo reads the position from here.
    m_lastPointer = client;
    UpdateStatusInfo();
    if (m_pDoc && m_pMarks->PointerAt(m_picture.FrameGeometry(*m_pDoc), Mapping(), client))
        viewport()->update();
}

void CPlexoraView::UpdateStatusInfo()
{
    QString vertexText, bandText;
    int pointerBand = -1;
    // The keyboard's cursor wins over the pointer only while it is shown and was the last one
    // used.
    if (m_pDoc && m_pEditor->IsInfoAtCursor() && m_pEditor->IsCursorShown()) {
        // The band the popup's "Set Band Color" would colour there.
        const int x = m_pEditor->CursorVertex().x(), y = m_pEditor->CursorVertex().y();
        vertexText = VertexText(*m_pDoc, x, y);
        const int band = m_pDoc->FindBandAtVertex(x, y);
        // With no band at the vertex its own text stays, the band text is empty and -1 goes to the
        // highlight.
        if (band >= 0) {
            bandText = BandText(*m_pDoc, band);
            pointerBand = band;
        }
    } else if (m_lastPointer.x() >= 0 && m_lastPointer.y() >= 0 && m_pDoc) {
        // The hit test below needs the current scroll position and zoom.
        SyncMapping();
        const ViewHit hit = m_mapping.HitTest(m_picture.FrameGeometry(*m_pDoc), m_mapping.ClientToImage(m_lastPointer));
        // The pointer may be up to one spacing away, twice the reach of a drag: with a spacing of
        // 20, a hit at distance 15 is described here but skipped by Drag. The range checks protect
        // the cell lookup in VertexText.
        if (hit.valid && hit.distance <= m_mapping.VertexSpacing(*m_pDoc) && hit.step.x >= 0 && hit.step.x < MAX_GRID &&
            hit.step.y >= 0 && hit.step.y < MAX_GRID) {
            vertexText = VertexText(*m_pDoc, hit.step.x, hit.step.y);
            bandText = BandText(*m_pDoc, hit.band);
            pointerBand = hit.band;
        }
    }
    if (m_pHighlight->SetPointerBand(pointerBand))
        viewport()->update();
    // Moves that leave both texts as they were send no signal.
    if (vertexText == m_strPointerVertex && bandText == m_strPointerBand)
        return;
    m_strPointerVertex = vertexText;
    m_strPointerBand = bandText;
    emit viewInfoChanged();
}

QString CPlexoraView::BandCountText() const
{
    const int bands = m_pDoc ? m_pDoc->DrawnBandCount() : 0;
    return bands == 1 ? tr("1 band") : tr("%1 bands").arg(bands);
}

int CPlexoraView::PointerBand() const { return m_pHighlight->PointerBand(); }

int CPlexoraView::ChosenBand() const { return m_pHighlight->ChosenBand(); }

void CPlexoraView::SetChosenBand(int band)
{
    if (m_pHighlight->Choose(*m_pDoc, band))
        viewport()->update();
}
