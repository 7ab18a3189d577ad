// SPDX-License-Identifier: GPL-3.0-or-later
// CCrossingMarks: the marks at the crossing points and the ring at the
// vertex a click would edit.
#include "ui/crossingmarks.h"

#include <QPainter>
#include <QRect>

#include <algorithm>

#include "model/plexoradoc.h"
#include "ui/viewmapping.h"

namespace {

// Light cores in a black outline read on any band, edge and frame colour;
// the colour tells the state where the mark is too small to show its shape.
const QColor kHorizontalColor(130, 220, 255);
const QColor kVerticalColor(255, 185, 80);
const QColor kCrossingColor(255, 255, 255);
const QColor kRingColor(255, 235, 0);

// Below this spacing on the screen (logical pixels) the marks would cover
// the knot: only the ringed vertices keep theirs.
constexpr double kMinSpacing = 6.0;

void DrawStrokes(QPainter& painter, QPointF c, int state, double half)
{
    switch (state) {
    case VS_VERTICAL: painter.drawLine(QPointF(c.x(), c.y() - half), QPointF(c.x(), c.y() + half)); break;
    case VS_CROSSING: {
        const double d = half * 0.8;
        painter.drawLine(QPointF(c.x() - d, c.y() - d), QPointF(c.x() + d, c.y() + d));
        painter.drawLine(QPointF(c.x() - d, c.y() + d), QPointF(c.x() + d, c.y() - d));
        break;
    }
    default: painter.drawLine(QPointF(c.x() - half, c.y()), QPointF(c.x() + half, c.y())); break;
    }
}

// One mark: the outline first, the core over it.
void DrawMark(QPainter& painter, QPointF c, int state, double half, double core)
{
    painter.setPen(QPen(Qt::black, core + 2.0, Qt::SolidLine, Qt::RoundCap));
    DrawStrokes(painter, c, state, half);
    painter.setPen(QPen(CCrossingMarks::StateColor(state), core, Qt::SolidLine, Qt::RoundCap));
    DrawStrokes(painter, c, state, half);
}

void DrawRing(QPainter& painter, QPointF c, double radius)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 4.0));
    painter.drawEllipse(c, radius, radius);
    painter.setPen(QPen(CCrossingMarks::RingColor(), 2.0));
    painter.drawEllipse(c, radius, radius);
}

} // namespace

QColor CCrossingMarks::StateColor(int state)
{
    switch (state) {
    case VS_VERTICAL: return kVerticalColor;
    case VS_CROSSING: return kCrossingColor;
    default: return kHorizontalColor;
    }
}

QColor CCrossingMarks::RingColor() { return kRingColor; }

// The vertex a left click there would edit: the one drawn nearest to the
// point, on the picture only.
bool CCrossingMarks::PointerAt(CPlexoraDoc& doc, const CViewMapping& mapping, QPoint client)
{
    QPoint vertex(-1, -1);
    if (m_bShown && client.x() >= 0 && client.y() >= 0) {
        const QPoint image = mapping.ClientToImage(client);
        if (QRect(QPoint(0, 0), mapping.FrameSize()).contains(image)) {
            const ViewHit hit = mapping.HitTest(doc, image);
            if (hit.valid && hit.step.x >= 0 && hit.step.y >= 0 && hit.step.x < MAX_GRID && hit.step.y < MAX_GRID)
                vertex = QPoint(hit.step.x, hit.step.y);
        }
    }
    if (vertex == m_pointerVertex)
        return false;
    m_pointerVertex = vertex;
    return true;
}

void CCrossingMarks::Paint(QPainter& painter, const CPlexoraDoc& doc, const CViewMapping& mapping, QPoint cursor) const
{
    if (!m_bShown)
        return;
    const int columns = std::min(doc.Columns(), MAX_GRID), rows = std::min(doc.Rows(), MAX_GRID);
    // Sizes in logical pixels, from the vertex spacing as the window shows
    // it: the marks grow with the zoom, within limits.
    const double spacing = mapping.VertexSpacing(doc) * mapping.Zoom();
    const double half = std::clamp(spacing * 0.18, 2.0, 9.0);
    // At least two pixels wide: an antialiased line that thin still fully
    // covers a row of pixels wherever it falls, in its own colour.
    const double core = std::clamp(spacing * 0.08, 2.0, 3.5);
    auto centre = [&](int x, int y) { return mapping.ImageToClient(QPointF(mapping.VertexCentre(doc, x, y))); };
    auto inKnot = [&](QPoint v) { return v.x() >= 0 && v.y() >= 0 && v.x() < columns && v.y() < rows; };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (spacing >= kMinSpacing)
        for (int x = 0; x < columns; ++x)
            for (int y = 0; y < rows; ++y)
                DrawMark(painter, centre(x, y), doc.Grid().cells[x][y], half, core);
    // Where a click lands, and the keyboard cursor's vertex: a larger mark
    // in a ring.
    for (QPoint v : {m_pointerVertex, cursor}) {
        if (!inKnot(v))
            continue;
        const QPointF c = centre(v.x(), v.y());
        DrawMark(painter, c, doc.Grid().cells[v.x()][v.y()], half * 1.4, core + 0.5);
        DrawRing(painter, c, half * 1.4 + core + 3.0);
    }
    painter.restore();
}
