// SPDX-License-Identifier: GPL-3.0-or-later
// CDrawSurface: the few raster operations every knot picture is made of:
// solid rectangle fills, solid round-capped pens, polylines and single
// segments, never anti-aliased unless asked to be. It draws on any
// QPaintDevice: the view's off-screen image, a printer, a widget, or a
// vector device (SVG generator, PDF writer). Smooth strokes on a 32-bit
// image are drawn by CSmoothRaster (render/smoothraster.h): they wait until
// Flush, or until anything else is drawn, and are then drawn together.
#pragma once
#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <memory>

#include "bands/knotpoint.h"
#include "bands/knottypes.h"
#include "geometry/knotgeometry.h"

class CSmoothRaster;
class QPaintDevice;
class QString;

// How a picture is drawn, beside what the document says.
struct DrawOptions {
    bool smooth = false;      // anti-aliased edges
    bool transparent = false; // the frame is left unpainted
    bool vector = false;      // a scalable device: thin pens keep their width under scaling
};

// Receives the drawing in named parts: each BeginGroup ends the device drawn
// on so far and continues on the one returned here. The SVG export gives
// every band its own group this way.
class CDrawGroupSink {
public:
    virtual ~CDrawGroupSink() = default;
    virtual QPaintDevice* NextGroup(const QString& id) = 0;
};

class CDrawSurface {
public:
    explicit CDrawSurface(QPaintDevice* device, bool printing = false, const DrawOptions& options = {});
    // Draws only into the devices the sink hands out, from the first
    // BeginGroup on.
    explicit CDrawSurface(CDrawGroupSink* sink, const DrawOptions& options = {});
    ~CDrawSurface();
    CDrawSurface(const CDrawSurface&) = delete;
    CDrawSurface& operator=(const CDrawSurface&) = delete;

    bool IsActive() const { return m_painter.isActive(); }
    bool IsPrinting() const { return m_bPrinting; }
    const DrawOptions& Options() const { return m_options; }

    // A named part of the picture starts here (a no-op without a sink).
    void BeginGroup(const QString& id);

    // Every pixel with left <= x < right and top <= y < bottom takes the colour.
    void FillRect(int left, int top, int right, int bottom, COLORREF color);

    // Selects a solid pen; widths 0 and 1 draw one-pixel lines, wider pens
    // a stroke centred on the path with round ends and joins. Returns false
    // (and selects nothing) for a pen that cannot be made.
    bool SelectPen(int width, COLORREF color);
    // On a vector device, pens of odd width draw half a pixel down and to
    // the right of the path, as the raster centres such a pen on the pixel
    // of a whole-pixel point (the default, for the classic style's
    // positions). Off for exact curves, which the raster draws centred.
    // Takes effect from the next SelectPen.
    void SetWholePixelPens(bool on) { m_bWholePixelPens = on; }
    void Polyline(const KnotPoint* points, int count);
    // A polyline through points that are not whole pixels.
    void Polyline(const KnotPointF* points, int count);
    // Separate polylines through such points with the current pen, one
    // after the other in `points` (counts[i] points each): the same pixels
    // as a Polyline for each, in one call.
    void Polylines(const KnotPointF* points, const int* counts, int runs);
    // A path of curves (a vector device draws its curve commands).
    void Path(const QPainterPath& path);
    void MoveTo(KnotPoint p) { m_current = p; }
    void LineTo(KnotPoint p);
    // Separate straight segments with the current pen, each with its own
    // round ends: the same pixels as MoveTo/LineTo for each, in one call.
    void Segments(const KnotPoint* ends, int segmentCount);

    // Draws the strokes still waiting. Throws std::bad_alloc when their
    // scratch memory cannot be had (the destructor draws what is left and
    // drops that failure).
    void Flush();

    // The painter, with every waiting stroke drawn.
    QPainter& Painter()
    {
        Flush();
        return m_painter;
    }

    // The widest pen the surface accepts.
    static constexpr int kMaxPenWidth = 1 << 20;

private:
    void Begin(QPaintDevice* device);
    // The raster for a smooth stroke (or a hard-edged one) with the current
    // state, or null when the painter must draw it (anything but an
    // untransformed, unclipped 32-bit image).
    CSmoothRaster* SmoothRaster(bool hard = false);

    QPainter m_painter;
    bool m_bPrinting;
    DrawOptions m_options;
    CDrawGroupSink* m_pSink = nullptr;
    bool m_bPenSelected = false;
    bool m_bPenOffset = false; // the half-pixel shift of odd vector pens is applied
    bool m_bWholePixelPens = true;
    KnotPoint m_current;
    QRgb m_penColour = 0;
    double m_dPenHalfWidth = 0.0;
    std::unique_ptr<CSmoothRaster> m_pRaster;
    QPointF m_rasterOffset;
};
