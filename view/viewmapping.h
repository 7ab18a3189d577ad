// SPDX-License-Identifier: GPL-3.0-or-later
// CViewMapping: the one conversion between a point of the knot window and a
// point of the knot picture. Window (client) coordinates are logical pixels
// of the view's viewport; picture coordinates are pixels of the frame-size
// picture, the one exports, prints and the clipboard receive. Between them
// lie the scroll position (in zoomed logical pixels), the zoom factor, the
// screen's device pixel ratio and the view's transformation. Painting, the
// right-click point, the hit test, the vertex cursor and the status bar all
// go through it, so they can never disagree about where a vertex is.
#pragma once
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

#include "bands/bandstep.h"
#include "geometry/knotgeometry.h"
#include "geometry/knottransform.h"

class CPlexoraDoc;

// What a window point is over: the nearest drawn step, its vertex and band,
// and its distance in frame-size picture pixels.
using ViewHit = DrawnHit;

class CViewMapping {
public:
    CViewMapping() : m_transform(300.0, 300.0) {}

    // The zoom steps: 1/16 to 8, each twice or 1.5 times the one before.
    static constexpr double kMinZoom = 1.0 / 16.0;
    static constexpr double kMaxZoom = 8.0;
    static double NextZoomIn(double zoom);
    static double NextZoomOut(double zoom);
    static double ClampZoom(double zoom);

    // One scroll bar: its range and the value it takes, for a zoomed picture
    // `zoomed` pixels long in a window `room` pixels long, at scroll
    // position `position` (the picture's left or top edge stands at
    // -position in the window). A picture larger than the window scrolls
    // from 0 to zoomed - room; a smaller one stands anywhere the window
    // shows it whole, with no scroll bar. A zoom around the pointer may put
    // the picture outside those places: with `keep` the range then reaches
    // as far as the position (so nothing moves); without it the position is
    // brought back inside.
    struct ScrollAxis {
        int minimum = 0, maximum = 0, value = 0;
    };
    static ScrollAxis PlaceScroll(int zoomed, int room, int position, bool keep);

    void SetFrameSize(QSize size) { m_frame = size; }
    void SetZoom(double zoom) { m_dZoom = ClampZoom(zoom); }
    void SetDevicePixelRatio(double ratio) { m_dRatio = ratio > 0.0 ? ratio : 1.0; }
    void SetScroll(QPoint scroll) { m_scroll = scroll; }
    // The transformation the picture is drawn through (copied: mapping a
    // point must not disturb the working values of the view's own object).
    void SetTransform(const CKnotTransform& transform) { m_transform = transform; }
    // Where the frame-size picture puts the band geometry (its layout's
    // offset, which centres the knot in the frame): a record's px, py or a
    // vertex centre is moved by it before it is mapped.
    void SetGeometryOffset(QPoint offset) { m_offset = offset; }
    QPoint GeometryOffset() const { return m_offset; }

    QSize FrameSize() const { return m_frame; }
    double Zoom() const { return m_dZoom; }
    double DevicePixelRatio() const { return m_dRatio; }
    QPoint Scroll() const { return m_scroll; }
    // Device pixels per picture pixel: what the renderer enlarges by.
    double DeviceScale() const { return m_dZoom * m_dRatio; }
    // Whether the screen shows the frame-size picture pixel for pixel.
    // (Zoom 1/2 on a screen of ratio 2 is one device pixel per picture
    // pixel too, but half a logical one: not this case.)
    bool IsOneToOne() const { return m_dZoom == 1.0 && m_dRatio == 1.0; }
    // The zoomed picture in logical pixels (the scrollable size) and in
    // device pixels (what the renderer draws).
    QSize ZoomedSize() const;
    QSize DeviceSize() const;

    // Window point <-> picture point. ClientToImage truncates toward zero,
    // as every picture coordinate does.
    QPointF ClientToImageF(QPointF client) const { return (client + QPointF(m_scroll)) / m_dZoom; }
    QPoint ClientToImage(QPoint client) const;
    QPointF ImageToClient(QPointF image) const { return image * m_dZoom - QPointF(m_scroll); }
    // A rectangle of the window in device pixels of the zoomed picture.
    QRect ClientToDevice(const QRect& client) const;

    // Where the picture shows a point of the untransformed band geometry
    // (a record's px, py or a vertex centre), at the frame size: moved by
    // the offset, then through the transformation.
    QPoint MapGeometryPoint(QPoint geometry) const;
    // The centre of vertex (x, y) on the picture, and the vertex spacing,
    // both at the frame size.
    QPoint VertexCentre(const CPlexoraDoc& doc, int x, int y) const;
    double VertexSpacing(const CPlexoraDoc& doc) const;

    // The drawn step nearest to a picture point, over all bands, with the
    // ties of the popup commands (lower band, then earlier record), in the
    // frame-size geometry of the picture (CKnotPicture::FrameGeometry). The
    // records are compared where the picture shows them, so a transformed
    // view picks what is under the pointer, and neither zoom nor the device
    // pixel ratio changes which vertex a point selects.
    static ViewHit HitTest(const KnotGeometry& geometry, QPoint image);

private:
    QSize m_frame{332, 332};
    double m_dZoom = 1.0;
    double m_dRatio = 1.0;
    QPoint m_scroll;
    QPoint m_offset;
    mutable CKnotTransform m_transform;
};
