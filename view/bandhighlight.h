// SPDX-License-Identifier: GPL-3.0-or-later
// CBandHighlight: the bands a knot window marks with a glowing outline, the
// one under the pointer and the one chosen in the band panel, painted over
// the window's picture. It is drawn in the window only: the picture the
// exports, prints and the clipboard receive never holds it.
#pragma once
#include <QColor>
#include <QPointF>
#include <QRect>
#include <cstdint>
#include <vector>

#include "bands/knottypes.h"
#include "geometry/knotgeometry.h"

class CKnotPicture;
class CPlexoraDoc;
class CViewMapping;
class QPainter;

// Where a picture `scale` times the frame size draws one band: its line
// (the polygon of the classic style, the flattened curve of the curved
// one) in that picture's pixels, and the width of its edge pen. Empty for
// a band the picture does not draw.
struct DrawnBandPath {
    std::vector<QPointF> points;
    double edgeWidth = 0.0;
};

// The band a window keeps chosen across changes of its knot. The tracer
// numbers the bands afresh each time, but every band keeps its colour (and
// a band recoloured in place its length), so the choice follows the band by
// those.
class CBandChoice {
public:
    int Band() const { return m_nBand; }
    void Choose(const CPlexoraDoc& doc, int band);
    // After a change of the document: the band's number now, or none when
    // the band is gone.
    void Follow(const CPlexoraDoc& doc);

private:
    int m_nBand = -1;
    COLORREF m_crColor = 0;
    int m_nLength = 0;
};

class CBandHighlight {
public:
    // The band under the pointer (or at the keyboard's cursor); -1 for
    // none. True when it changed and the window must be painted again.
    bool SetPointerBand(int band);
    int PointerBand() const { return m_nPointerBand; }
    // The band chosen in the band panel (-1: none), which stays marked
    // whatever the pointer does; true when the choice changed.
    bool Choose(const CPlexoraDoc& doc, int band);
    int ChosenBand() const { return m_choice.Band(); }
    // After a change of the document: the chosen band follows its band.
    void Follow(const CPlexoraDoc& doc) { m_choice.Follow(doc); }

    // The band's line as `picture` draws it `scale` times the frame size:
    // the same geometry as the renderer's (layout, band style, centring
    // offset, transformation), so the glow lies around the band whatever
    // the zoom, the device pixel ratio, the style or the transformation.
    DrawnBandPath BandPath(const CPlexoraDoc& doc, const CKnotPicture& picture, double scale, int band) const;

    // Paints the marks over the part `exposed` of a window that shows
    // `picture` through `mapping`.
    void Paint(QPainter& painter, const CPlexoraDoc& doc, const CKnotPicture& picture, const CViewMapping& mapping,
               const QRect& exposed) const;

    // The glow of the chosen band and of the band under the pointer.
    static QColor ChosenGlow();
    static QColor PointerGlow();

private:
    // The geometry of the last size, style and transformation asked for,
    // kept while the document is at the same revision: a pointer moving
    // from band to band needs no new one.
    const KnotGeometry& Geometry(const CPlexoraDoc& doc, const CKnotPicture& picture, double scale) const;

    int m_nPointerBand = -1;
    CBandChoice m_choice;

    mutable KnotGeometry m_geometry;
    mutable bool m_bGeometryKept = false;
    mutable const CPlexoraDoc* m_pGeometryDoc = nullptr;
    mutable uint64_t m_nGeometryRevision = 0;
    mutable double m_dGeometryScale = 0.0;
    mutable BandStyle m_geometryStyle = BandStyle::Classic;
    mutable CKnotTransform m_geometryTransform{300.0, 300.0};
};
