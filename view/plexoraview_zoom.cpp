// SPDX-License-Identifier: GPL-3.0-or-later
// CPlexoraView: zoom, the window <-> picture mapping, painting the picture
// at the screen's own resolution, and navigation with the wheel and keys.
#include "view/plexoraview.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

#include "geometry/knotlayout.h"
#include "model/plexoradoc.h"
#include "services/commandids.h"

namespace {

// An enlarged picture up to this many device pixels is rendered whole and
// then only copied while scrolling (8 MB); a larger one is rendered just
// for the part of it the window shows.
constexpr qint64 kWholePictureLimit = 2 * 1024 * 1024;

// One wheel notch scrolls about a tenth of the page, never less than this.
constexpr int kMinWheelStep = 20;

} // namespace

void CPlexoraView::SyncMapping() const
{
    m_mapping.SetFrameSize(QSize(m_pDoc->FrameWidth(), m_pDoc->FrameHeight()));
    m_mapping.SetZoom(m_dZoom);
    m_mapping.SetDevicePixelRatio(viewport()->devicePixelRatioF());
    m_mapping.SetScroll(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()));
    m_mapping.SetTransform(m_picture.m_transform);
    const KnotLayout layout = ComputeKnotLayout(m_pDoc->Columns(), m_pDoc->Rows(), m_pDoc->FrameWidth(),
                                                m_pDoc->FrameHeight(), m_pDoc->Thickness());
    m_mapping.SetGeometryOffset(QPoint(layout.offsetX, layout.offsetY));
}

const CViewMapping& CPlexoraView::Mapping() const
{
    SyncMapping();
    return m_mapping;
}

void CPlexoraView::InvalidateDisplay() { m_bDisplayValid = false; }

QString CPlexoraView::ZoomText() const { return tr("Zoom %1%").arg(QString::number(m_dZoom * 100.0, 'g', 4)); }

void CPlexoraView::SetZoom(double zoom, QPoint anchor)
{
    zoom = CViewMapping::ClampZoom(zoom);
    if (zoom == m_dZoom)
        return;
    // A point of the window (the pointer's) keeps the picture point under
    // it exactly, also where that takes the picture past the window's edge
    // or leaves room beside it. The middle of the window (the commands'
    // zoom) keeps it as far as the picture stays where the scroll bars
    // reach.
    const bool exact = anchor.x() >= 0 && anchor.y() >= 0;
    if (!exact)
        anchor = viewport()->rect().center();
    SyncMapping();
    const QPoint now(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const bool again = exact && m_zoomAnchor.client == anchor && m_zoomAnchor.scroll == now &&
                       m_zoomAnchor.zoom == m_dZoom;
    const QPointF fixed = again ? m_zoomAnchor.image : m_mapping.ClientToImageF(QPointF(anchor));
    const QPointF scroll = fixed * zoom - QPointF(anchor);
    ChangeZoom(zoom, QPoint(static_cast<int>(std::lround(scroll.x())), static_cast<int>(std::lround(scroll.y()))),
               exact);
    m_zoomAnchor = ZoomAnchor{};
    if (exact)
        m_zoomAnchor =
            ZoomAnchor{anchor, QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()), m_dZoom, fixed};
}

void CPlexoraView::ChangeZoom(double zoom, QPoint scroll, bool keep)
{
    m_dZoom = zoom;
    InvalidateDisplay();
    PlaceScroll(scroll, keep);
    viewport()->update();
    UpdatePointerInfo(m_lastPointer);
    emit viewInfoChanged();
}

void CPlexoraView::ZoomIn() { SetZoom(CViewMapping::NextZoomIn(m_dZoom)); }
void CPlexoraView::ZoomOut() { SetZoom(CViewMapping::NextZoomOut(m_dZoom)); }
void CPlexoraView::ZoomActualSize() { SetZoom(1.0); }

// The largest zoom that shows the whole picture without scroll bars, in the
// middle of the window.
void CPlexoraView::ZoomFitInWindow()
{
    const QSize area = maximumViewportSize();
    const double fit = CViewMapping::ClampZoom(std::min(double(area.width()) / std::max(1, m_pDoc->FrameWidth()),
                                                        double(area.height()) / std::max(1, m_pDoc->FrameHeight())));
    CViewMapping fitted = Mapping();
    fitted.SetZoom(fit);
    const QSize zoomed = fitted.ZoomedSize();
    // Half the room to spare on each side (a negative position leaves room
    // before the picture).
    ChangeZoom(fit, QPoint((zoomed.width() - area.width()) / 2, (zoomed.height() - area.height()) / 2), false);
}

void CPlexoraView::PaintPicture(QPainter& painter, const QRect& exposed)
{
    SyncMapping();
    const QImage& image = m_picture.Image();
    if (m_mapping.IsOneToOne()) {
        // The frame-size picture itself, pixel for pixel.
        const int w = std::min(image.width(), m_pDoc->FrameWidth());
        const int h = std::min(image.height(), m_pDoc->FrameHeight());
        painter.drawImage(-m_mapping.Scroll(), image, QRect(0, 0, w, h));
        return;
    }
    const double scale = m_mapping.DeviceScale();
    const double ratio = m_mapping.DevicePixelRatio();
    const QRect picture(QPoint(0, 0), m_mapping.DeviceSize());
    const bool whole = qint64(picture.width()) * picture.height() <= kWholePictureLimit;
    const QRect wanted = m_mapping.ClientToDevice(exposed).intersected(picture);
    if (wanted.isEmpty())
        return;
    if (!m_bDisplayValid || m_dDisplayScale != scale || !m_displayRect.contains(wanted)) {
        // A large picture: the whole window's part, so the rest of this
        // scroll position's paints are copies.
        const QRect render = whole ? picture : m_mapping.ClientToDevice(viewport()->rect()).intersected(picture);
        if (m_display.size() != render.size())
            m_display = QImage(render.size(), QImage::Format_RGB32);
        // Too little memory to draw: the window keeps its background rather
        // than crash inside the rasteriser.
        if (m_display.isNull() || !HaveRenderHeadroom(m_display))
            return;
        // Drawn in device pixels; the ratio is set afterwards, or the
        // painter would enlarge everything once more.
        m_display.setDevicePixelRatio(1.0);
        m_picture.RenderKnotScaled(*m_pDoc, m_display, scale, render.topLeft());
        m_display.setDevicePixelRatio(ratio);
        m_displayRect = render;
        m_dDisplayScale = scale;
        m_bDisplayValid = true;
    }
    // Device pixels of the enlarged picture land on device pixels of the
    // screen: the copy is exact. (The source rectangle is in the image's
    // own pixels.)
    const QRectF target(QPointF(wanted.topLeft()) / ratio - QPointF(m_mapping.Scroll()), QSizeF(wanted.size()) / ratio);
    painter.drawImage(target, m_display, QRectF(wanted.translated(-m_displayRect.topLeft())));
}

void CPlexoraView::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    if (event->modifiers() & Qt::ControlModifier) {
        // Ctrl+wheel zooms around the pointer, one step per notch.
        const int notches = delta.y() / 120 != 0 ? delta.y() / 120 : (delta.y() > 0 ? 1 : delta.y() < 0 ? -1 : 0);
        double zoom = m_dZoom;
        for (int i = 0; i < std::abs(notches); ++i)
            zoom = notches > 0 ? CViewMapping::NextZoomIn(zoom) : CViewMapping::NextZoomOut(zoom);
        SetZoom(zoom, event->position().toPoint());
        event->accept();
        return;
    }
    // A notch scrolls a tenth of the page (at least 20 pixels); Shift turns
    // the wheel sideways.
    const bool sideways = (event->modifiers() & Qt::ShiftModifier) || (delta.y() == 0 && delta.x() != 0);
    const int amount = sideways ? (delta.y() != 0 ? delta.y() : delta.x()) : delta.y();
    QScrollBar* bar = sideways ? horizontalScrollBar() : verticalScrollBar();
    const int page = sideways ? viewport()->width() : viewport()->height();
    const int step = std::max(kMinWheelStep, page / 10);
    bar->setValue(bar->value() - static_cast<int>(std::lround(amount / 120.0 * step)));
    event->accept();
}

// Home and End go to the left and right edges, with Ctrl to the top-left
// and bottom-right corners.
bool CPlexoraView::HandleNavigationKey(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_Home:
        h->setValue(h->minimum());
        if (ctrl)
            v->setValue(v->minimum());
        return true;
    case Qt::Key_End:
        h->setValue(h->maximum());
        if (ctrl)
            v->setValue(v->maximum());
        return true;
    case Qt::Key_PageUp: v->triggerAction(QAbstractSlider::SliderPageStepSub); return true;
    case Qt::Key_PageDown: v->triggerAction(QAbstractSlider::SliderPageStepAdd); return true;
    default: return false;
    }
}
