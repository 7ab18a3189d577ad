// Raster operations on QPainter.
#include "render/drawsurface.h"

#include <QColor>
#include <QPaintDevice>
#include <QPen>
#include <QLine>
#include <QPoint>
#include <QVarLengthArray>

namespace {
QColor ToQColor(COLORREF c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
} // namespace

CDrawSurface::CDrawSurface(QPaintDevice* device, bool printing) : m_bPrinting(printing)
{
    if (device)
        m_painter.begin(device);
    m_painter.setRenderHint(QPainter::Antialiasing, false);
}

CDrawSurface::~CDrawSurface()
{
    if (m_painter.isActive())
        m_painter.end();
}

void CDrawSurface::FillRect(int left, int top, int right, int bottom, COLORREF color)
{
    if (!m_painter.isActive() || right <= left || bottom <= top)
        return;
    m_painter.fillRect(QRect(left, top, right - left, bottom - top), ToQColor(color));
}

bool CDrawSurface::SelectPen(int width, COLORREF color)
{
    m_bPenSelected = false;
    if (!m_painter.isActive() || width < 0 || width > kMaxPenWidth)
        return false;
    // Width 0 is Qt's cosmetic one-pixel pen; width 1 is drawn the same way.
    QPen pen(ToQColor(color), width <= 1 ? 0 : width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    m_bPenSelected = true;
    return true;
}

void CDrawSurface::Polyline(const KnotPoint* points, int count)
{
    if (!m_bPenSelected || !points || count < 2)
        return;
    // Integer points: a vertex at an exact .5 would leave holes in wide strokes.
    QVarLengthArray<QPoint, 1024> pts(count);
    for (int i = 0; i < count; ++i)
        pts[i] = QPoint(points[i].x, points[i].y);
    m_painter.drawPolyline(pts.constData(), count);
}

void CDrawSurface::LineTo(KnotPoint p)
{
    if (m_bPenSelected)
        m_painter.drawLine(QPoint(m_current.x, m_current.y), QPoint(p.x, p.y));
    m_current = p;
}

void CDrawSurface::Segments(const KnotPoint* ends, int segmentCount)
{
    if (!m_bPenSelected || !ends || segmentCount <= 0)
        return;
    QVarLengthArray<QLine, 512> lines(segmentCount);
    for (int i = 0; i < segmentCount; ++i)
        lines[i] = QLine(ends[2 * i].x, ends[2 * i].y, ends[2 * i + 1].x, ends[2 * i + 1].y);
    m_painter.drawLines(lines.constData(), segmentCount);
    m_current = ends[2 * segmentCount - 1];
}
