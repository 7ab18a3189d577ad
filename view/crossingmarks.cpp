// SPDX-License-Identifier: GPL-3.0-or-later
// CCrossingMarks: the marks at the crossing points and the ring at the
// vertex a click would edit.
#include "view/crossingmarks.h"

#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cmath>

#include "model/plexoradoc.h"
#include "view/viewmapping.h"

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
bool CCrossingMarks::PointerAt(const KnotGeometry& geometry, const CViewMapping& mapping, QPoint client)
{
    QPoint vertex(-1, -1);
    if (m_bShown && client.x() >= 0 && client.y() >= 0) {
        const QPoint image = mapping.ClientToImage(client);
        if (QRect(QPoint(0, 0), mapping.FrameSize()).contains(image)) {
            const ViewHit hit = CViewMapping::HitTest(geometry, image);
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

    // Only the marks in the part being painted.
    const QRectF area = painter.hasClipping() ? painter.clipBoundingRect() : QRectF(painter.window());
    const double reach = half + core + 2.0;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (spacing >= kMinSpacing) {
        // Stroking each of up to 870 marks takes long: each state's mark is
        // drawn once, at the screen's pixels, and copied to every vertex.
        const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        UpdateSprites(half, core, reach, ratio);
        const QPointF middle(m_sprites[0].width() / 2 / ratio, m_sprites[0].height() / 2 / ratio);
        for (int x = 0; x < columns; ++x)
            for (int y = 0; y < rows; ++y) {
                const QPointF c = centre(x, y);
                if (!area.intersects(QRectF(c.x() - reach, c.y() - reach, 2 * reach, 2 * reach)))
                    continue;
                const int state = doc.Grid().cells[x][y];
                const int s = (state >= VS_HORIZONTAL && state <= VS_CROSSING) ? state : VS_HORIZONTAL;
                painter.drawImage(c - middle, m_sprites[s]);
            }
    }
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

void CCrossingMarks::UpdateSprites(double half, double core, double reach, double ratio) const
{
    if (!m_sprites[0].isNull() && half == m_dSpriteHalf && core == m_dSpriteCore && ratio == m_dSpriteRatio)
        return;
    // An even size in device pixels, the mark's centre on the corner of the
    // middle four: where a line would fall on a vertex centre drawn directly.
    const int side = 2 * static_cast<int>(std::ceil(reach * ratio + 1.0));
    for (int s = 0; s < 3; ++s) {
        QImage sprite(side, side, QImage::Format_ARGB32_Premultiplied);
        sprite.fill(Qt::transparent);
        sprite.setDevicePixelRatio(ratio);
        QPainter painter(&sprite);
        painter.setRenderHint(QPainter::Antialiasing, true);
        DrawMark(painter, QPointF(side / 2 / ratio, side / 2 / ratio), s, half, core);
        painter.end();
        m_sprites[s] = sprite;
    }
    m_dSpriteHalf = half;
    m_dSpriteCore = core;
    m_dSpriteRatio = ratio;
}
