// SPDX-License-Identifier: GPL-3.0-or-later
// The conversion between window and picture points, and the hit test on it.
#include "view/viewmapping.h"

#include <algorithm>
#include <cmath>

#include "geometry/knotlayout.h"
#include "model/plexoradoc.h"

namespace {

// Must stay in ascending order: NextZoomIn takes the first larger step from the front, NextZoomOut
// the first smaller one from the back.
const double kZoomSteps[] = {1.0 / 16, 1.0 / 12, 1.0 / 8, 1.0 / 6, 1.0 / 4, 1.0 / 3, 1.0 / 2, 2.0 / 3,
                             1.0,      1.5,      2.0,     3.0,     4.0,     6.0,     8.0};
// Zoom factors closer than this are the same step (fit-in-window factors
// are arbitrary).
constexpr double kZoomEpsilon = 1e-6;

// Rounds towards zero, so 2.9 gives 2 and -0.5 gives 0.
int Truncate(double v) { return static_cast<int>(v); }

} // namespace

double CViewMapping::ClampZoom(double zoom)
{
    // Written as a negation so that NaN is caught along with zero and negative factors.
    if (!(zoom > 0.0))
        return 1.0;
    return std::min(kMaxZoom, std::max(kMinZoom, zoom));
}

// From 1.2 this gives 1.5. From 0.9999999 it also gives 1.5, because the tolerance takes that
// factor for 1.0 already.
double CViewMapping::NextZoomIn(double zoom)
{
    for (double step : kZoomSteps)
        if (step > zoom * (1.0 + kZoomEpsilon))
            return step;
    return kMaxZoom;
}

double CViewMapping::NextZoomOut(double zoom)
{
    for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it)
        if (*it < zoom * (1.0 - kZoomEpsilon))
            return *it;
    return kMinZoom;
}

// Works out one scroll bar's range and value. A negative position leaves room before the picture:
// 400 pixels centred in a room of 600 sit at -100. Without `keep` the position is clamped to where
// the picture fills the room or lies wholly inside it.
CViewMapping::ScrollAxis CViewMapping::PlaceScroll(int zoomed, int room, int position, bool keep)
{
    const int low = std::min(0, zoomed - room), high = std::max(0, zoomed - room);
    ScrollAxis axis;
    axis.value = keep ? position : std::clamp(position, low, high);
    // The range is widened to include a kept value, or the scroll bar would clamp it. For 1000
    // pixels in a room of 600, a kept position of 450 gives 0 to 450 instead of 0 to 400.
    if (zoomed > room) {
        axis.minimum = std::min(0, axis.value);
        axis.maximum = std::max(zoomed - room, axis.value);
    } else {
        // The nearest place that shows the whole picture.
        const int whole = std::clamp(axis.value, low, high);
        axis.minimum = std::min(whole, axis.value);
        axis.maximum = std::max(whole, axis.value);
    }
    return axis;
}

QSize CViewMapping::ZoomedSize() const
{
    // A part of a pixel takes a whole one: 101 at zoom 0.5 gives 51. Subtracting the epsilon keeps
    // a tiny floating-point excess from adding a pixel.
    return QSize(std::max(1, static_cast<int>(std::ceil(m_frame.width() * m_dZoom - kZoomEpsilon))),
                 std::max(1, static_cast<int>(std::ceil(m_frame.height() * m_dZoom - kZoomEpsilon))));
}

QSize CViewMapping::DeviceSize() const
{
    // The renderer's own rounding of the enlarged frame.
    const double s = DeviceScale();
    // Rounds to nearest, unlike ZoomedSize: 101 at a scale of 0.25 gives 25, not 26.
    return QSize(std::max(1, static_cast<int>(m_frame.width() * s + 0.5)),
                 std::max(1, static_cast<int>(m_frame.height() * s + 0.5)));
}

QPoint CViewMapping::ClientToImage(QPoint client) const
{
    const QPointF p = ClientToImageF(QPointF(client));
    return QPoint(Truncate(p.x()), Truncate(p.y()));
}

QRect CViewMapping::ClientToDevice(const QRect& client) const
{
    const QRectF logical = QRectF(client).translated(QPointF(m_scroll));
    const double r = m_dRatio;
    // Rounded outwards so that partly covered device pixels are included: at ratio 1.5, logical 1
    // to 4 becomes 1.5 to 6, which is pixels 1 to 5.
    const int left = static_cast<int>(std::floor(logical.left() * r));
    const int top = static_cast<int>(std::floor(logical.top() * r));
    const int right = static_cast<int>(std::ceil(logical.right() * r));
    const int bottom = static_cast<int>(std::ceil(logical.bottom() * r));
    // QRect's corners are inclusive, hence the -1.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QPoint CViewMapping::MapGeometryPoint(QPoint geometry) const
{
    if (m_transform.GetMode() == TM_NONE)
        return geometry + m_offset;
    // The transform is given the current frame size and offset before each use; TransformPoint
    // then changes x and y in place.
    m_transform.SetImageSize(m_frame.width(), m_frame.height());
    m_transform.SetGeometryOffset(m_offset.x(), m_offset.y());
    int32_t x = geometry.x(), y = geometry.y();
    m_transform.TransformPoint(x, y);
    return QPoint(x, y);
}

double CViewMapping::VertexSpacing(const CPlexoraDoc& doc) const
{
    // In picture pixels; callers multiply by the zoom for a distance on the screen. The frame size
    // must have been set before.
    return ComputeKnotLayout(doc.Columns(), doc.Rows(), m_frame.width(), m_frame.height(), doc.Thickness()).spacing;
}

QPoint CViewMapping::VertexCentre(const CPlexoraDoc& doc, int x, int y) const
{
    // The band geometry puts vertex (x, y) at spacing * (x + 1, y + 1).
    const double d = VertexSpacing(doc);
    // With a spacing of 20.5, vertex (0, 1) lies at (20, 41) before the offset and transform.
    return MapGeometryPoint(QPoint(Truncate(d * (x + 1)), Truncate(d * (y + 1))));
}

ViewHit CViewMapping::HitTest(const KnotGeometry& geometry, QPoint image)
{
    // Expects a picture point, so window points go through ClientToImage first. Callers must check
    // `valid` before using the step.
    return geometry.FindNearest(KnotPoint{image.x(), image.y()});
}
