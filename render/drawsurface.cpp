// SPDX-License-Identifier: GPL-3.0-or-later
// Raster operations on QPainter.
#include "render/drawsurface.h"

#include <QColor>
#include <QPaintDevice>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QTransform>
#include <QLine>
#include <QPoint>
#include <QVarLengthArray>

#include <algorithm>

#include "render/smoothraster.h"

namespace {
QColor ToQColor(COLORREF c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
} // namespace

CDrawSurface::CDrawSurface(QPaintDevice* device, bool printing, const DrawOptions& options)
    : m_bPrinting(printing), m_options(options)
{
    Begin(device);
}

CDrawSurface::CDrawSurface(CDrawGroupSink* sink, const DrawOptions& options)
    : m_bPrinting(false), m_options(options), m_pSink(sink)
{
}

void CDrawSurface::Begin(QPaintDevice* device)
{
    if (device)
        m_painter.begin(device);
    m_painter.setRenderHint(QPainter::Antialiasing, m_options.smooth);
}

void CDrawSurface::BeginGroup(const QString& id)
{
    if (!m_pSink)
        return;
    Flush();
    m_pRaster.reset();
    // The pen belongs to the painter, which starts afresh on the new device.
    const QTransform transform = m_painter.isActive() ? m_painter.transform() : QTransform();
    if (m_painter.isActive())
        m_painter.end();
    m_bPenSelected = false;
    Begin(m_pSink->NextGroup(id));
    if (m_painter.isActive())
        m_painter.setTransform(transform);
}

CDrawSurface::~CDrawSurface()
{
    try {
        Flush();
    } catch (const std::bad_alloc&) {
        // The picture stays incomplete; whoever needed to know has flushed.
    }
    if (m_painter.isActive())
        m_painter.end();
}

void CDrawSurface::FillRect(int left, int top, int right, int bottom, COLORREF color)
{
    if (!m_painter.isActive() || right <= left || bottom <= top)
        return;
    Flush();
    m_painter.fillRect(QRect(left, top, right - left, bottom - top), ToQColor(color));
}

bool CDrawSurface::SelectPen(int width, COLORREF color)
{
    m_bPenSelected = false;
    if (!m_painter.isActive() || width < 0 || width > kMaxPenWidth)
        return false;
    // Width 0 is Qt's cosmetic one-pixel pen; width 1 is drawn the same way.
    // A vector device would show a cosmetic pen as a hairline at any scale,
    // so there a thin pen is one picture pixel wide.
    const int penWidth = width <= 1 ? (m_options.vector ? 1 : 0) : width;
    // The raster puts the odd pixel of an odd-width stroke to the right of
    // and below the path; a vector stroke lies centred on it. Half a pixel
    // down and to the right, the vector stroke covers the raster's pixels.
    const bool offset = m_options.vector && m_bWholePixelPens && penWidth % 2 == 1;
    if (offset != m_bPenOffset) {
        const double d = offset ? 0.5 : -0.5;
        m_painter.translate(d, d);
        m_bPenOffset = offset;
    }
    m_penColour = qRgb(RedOf(color), GreenOf(color), BlueOf(color));
    m_dPenHalfWidth = penWidth / 2.0;
    QPen pen(ToQColor(color), penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setCosmetic(penWidth == 0);
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    m_bPenSelected = true;
    return true;
}

void CDrawSurface::Polyline(const KnotPoint* points, int count)
{
    if (!m_bPenSelected || !points || count < 2)
        return;
    if (CSmoothRaster* raster = SmoothRaster()) {
        raster->AddPolyline(points, count, m_rasterOffset, m_dPenHalfWidth, m_penColour);
        return;
    }
    // Integer points: a vertex at an exact .5 would leave holes in wide strokes.
    QVarLengthArray<QPoint, 1024> pts(count);
    for (int i = 0; i < count; ++i)
        pts[i] = QPoint(points[i].x, points[i].y);
    m_painter.drawPolyline(pts.constData(), count);
}

void CDrawSurface::Polyline(const KnotPointF* points, int count)
{
    if (!m_bPenSelected || !points || count < 2)
        return;
    // Exact wide strokes through such points go to the raster too, hard
    // edged: Qt strokes every join of a finely flattened curve as an arc of
    // its own, and a piece drawn again over its band along the same path
    // takes the band's own pixels there.
    const bool hard = !m_options.smooth && m_dPenHalfWidth >= 1.0;
    if (CSmoothRaster* raster = SmoothRaster(hard)) {
        raster->AddPolyline(points, count, m_rasterOffset, m_dPenHalfWidth, m_penColour, hard);
        return;
    }
    QVarLengthArray<QPointF, 1024> pts(count);
    for (int i = 0; i < count; ++i)
        pts[i] = QPointF(points[i].x, points[i].y);
    m_painter.drawPolyline(pts.constData(), count);
}

void CDrawSurface::Polylines(const KnotPointF* points, const int* counts, int runs)
{
    if (!m_bPenSelected || !points || !counts || runs <= 0)
        return;
    const bool hard = !m_options.smooth && m_dPenHalfWidth >= 1.0;
    if (CSmoothRaster* raster = SmoothRaster(hard)) {
        raster->AddPolylines(points, counts, runs, m_rasterOffset, m_dPenHalfWidth, m_penColour, hard);
        return;
    }
    for (int i = 0; i < runs; ++i) {
        Polyline(points, counts[i]);
        points += std::max(0, counts[i]);
    }
}

void CDrawSurface::Path(const QPainterPath& path)
{
    if (!m_bPenSelected || !m_painter.isActive())
        return;
    Flush();
    m_painter.drawPath(path);
}

void CDrawSurface::LineTo(KnotPoint p)
{
    if (m_bPenSelected) {
        const KnotPoint ends[2] = {m_current, p};
        if (CSmoothRaster* raster = SmoothRaster())
            raster->AddSegments(ends, 1, m_rasterOffset, m_dPenHalfWidth, m_penColour);
        else
            m_painter.drawLine(QPoint(m_current.x, m_current.y), QPoint(p.x, p.y));
    }
    m_current = p;
}

void CDrawSurface::Segments(const KnotPoint* ends, int segmentCount)
{
    if (!m_bPenSelected || !ends || segmentCount <= 0)
        return;
    m_current = ends[2 * segmentCount - 1];
    if (CSmoothRaster* raster = SmoothRaster()) {
        raster->AddSegments(ends, segmentCount, m_rasterOffset, m_dPenHalfWidth, m_penColour);
        return;
    }
    QVarLengthArray<QLine, 512> lines(segmentCount);
    for (int i = 0; i < segmentCount; ++i)
        lines[i] = QLine(ends[2 * i].x, ends[2 * i].y, ends[2 * i + 1].x, ends[2 * i + 1].y);
    m_painter.drawLines(lines.constData(), segmentCount);
}

CSmoothRaster* CDrawSurface::SmoothRaster(bool hard)
{
    if (!(m_options.smooth || hard) || m_options.vector || !m_painter.isActive()) {
        // The painter draws next: after whatever waits.
        Flush();
        return nullptr;
    }
    QPaintDevice* device = m_painter.device();
    const QTransform transform = m_painter.combinedTransform();
    if (!device || device->devType() != QInternal::Image || transform.type() > QTransform::TxTranslate ||
        m_painter.hasClipping() || m_painter.opacity() != 1.0 ||
        m_painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        Flush();
        return nullptr;
    }
    auto* image = static_cast<QImage*>(device);
    if (!CSmoothRaster::CanDrawOn(*image)) {
        Flush();
        return nullptr;
    }
    if (!m_pRaster)
        m_pRaster = std::make_unique<CSmoothRaster>(image);
    m_rasterOffset = QPointF(transform.dx(), transform.dy());
    return m_pRaster.get();
}

void CDrawSurface::Flush()
{
    if (m_pRaster && m_pRaster->HasStrokes())
        m_pRaster->Draw();
}
