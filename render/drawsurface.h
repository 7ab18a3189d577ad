// CDrawSurface: the few raster operations every knot picture is made of:
// solid rectangle fills, solid round-capped pens, polylines and single
// segments, never anti-aliased. It draws on any QPaintDevice: the view's
// off-screen image, a printer or a widget.
#pragma once
#include <QPainter>
#include <functional>

#include "bands/knotpoint.h"
#include "bands/knottypes.h"

class QPaintDevice;
class QString;

class CDrawSurface {
public:
    explicit CDrawSurface(QPaintDevice* device, bool printing = false);
    ~CDrawSurface();
    CDrawSurface(const CDrawSurface&) = delete;
    CDrawSurface& operator=(const CDrawSurface&) = delete;

    bool IsActive() const { return m_painter.isActive(); }
    bool IsPrinting() const { return m_bPrinting; }

    // Every pixel with left <= x < right and top <= y < bottom takes the colour.
    void FillRect(int left, int top, int right, int bottom, COLORREF color);

    // Selects a solid pen; widths 0 and 1 draw one-pixel lines, wider pens
    // a stroke centred on the path with round ends and joins. Returns false
    // (and selects nothing) for a pen that cannot be made.
    bool SelectPen(int width, COLORREF color);
    void Polyline(const KnotPoint* points, int count);
    void MoveTo(KnotPoint p) { m_current = p; }
    void LineTo(KnotPoint p);
    // Separate straight segments with the current pen, each with its own
    // round ends: the same pixels as MoveTo/LineTo for each, in one call.
    void Segments(const KnotPoint* ends, int segmentCount);

    QPainter& Painter() { return m_painter; }

    // The widest pen the surface accepts.
    static constexpr int kMaxPenWidth = 1 << 20;

private:
    QPainter m_painter;
    bool m_bPrinting;
    bool m_bPenSelected = false;
    KnotPoint m_current;
};
