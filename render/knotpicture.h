// SPDX-License-Identifier: GPL-3.0-or-later
// CKnotPicture: everything that turns a knot document into pixels for one
// view: the off-screen image, the geometry of its last picture, the
// transformation and the print size. The editor's view, printing and the
// command-line tool all draw through its RenderKnot.
#pragma once
#include <QImage>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "bands/knottypes.h"
#include "geometry/knotgeometry.h"
#include "geometry/knotlayout.h"
#include "geometry/knottransform.h"

class CPlexoraDoc;
class CDrawSurface;

class CKnotPicture {
public:
    CKnotPicture();
    ~CKnotPicture();
    CKnotPicture(const CKnotPicture&) = delete;
    CKnotPicture& operator=(const CKnotPicture&) = delete;

    // Reports a failure the user must see (a message box in the editor,
    // standard error in the command-line tool).
    std::function<void(const QString&)> m_report;

    // Draws the whole knot into `surface`: frame fill, each band as an edge
    // polyline under a band-colour polyline, then the over-crossing pieces.
    // On a printer (surface.IsPrinting()) the target size is the print size;
    // the transformation always follows the document's frame size. A
    // picture at the frame size keeps its geometry (Geometry()).
    void RenderKnot(const CPlexoraDoc& doc, CDrawSurface& surface);
    // Draws into the off-screen image (which must exist), smooth when
    // m_bSmooth is set. False when there is no image or not enough memory to
    // draw (the picture is then incomplete and the caller says so).
    bool RenderKnot(const CPlexoraDoc& doc);
    bool m_bSmooth = false;
    // Classic polygons or smooth curves, for every picture drawn here.
    BandStyle m_style = BandStyle::Classic;

    // Draws the knot `scale` times the frame size (a zoomed view, or a
    // screen with more device pixels than logical ones) into `target`, which
    // receives the part of that enlarged picture whose top-left corner is
    // `origin`. The geometry is computed at the enlarged size, so edges stay
    // sharp; the frame-size geometry kept for hit tests stays as it is. The
    // off-screen image is not touched.
    void RenderKnotScaled(const CPlexoraDoc& doc, QImage& target, double scale, QPoint origin);

    // The frame-size geometry of the last picture drawn at the frame size
    // (empty before the first).
    const KnotGeometry& Geometry() const { return m_geometry; }
    // The frame-size geometry of `doc` as this picture shows it (through
    // its transformation): the one kept from the last render while the
    // document and the transformation are as they were then, otherwise
    // made again and kept. Hit tests ask it at every pointer move.
    const KnotGeometry& FrameGeometry(const CPlexoraDoc& doc) const;

    // The off-screen image: created by the view's first paint, replaced by
    // the image-size command. Returns false when an image of that size
    // cannot be had.
    bool CreateImage(int width, int height);
    bool HasImage() const { return !m_image.isNull(); }
    const QImage& Image() const { return m_image; }
    QImage& Image() { return m_image; }
    void ReleaseImage()
    {
        m_image = QImage();
        m_bDrawn = false;
    }
    // Whether the image holds a complete knot: the last RenderKnot into it
    // succeeded (a new image holds nothing yet).
    bool IsDrawn() const { return m_bDrawn; }
    // Takes over what a render into `other` left (its image, its geometry,
    // the transformation and the layout), as if this picture had drawn it
    // itself. `other` keeps this picture's old image and geometry.
    void AdoptDrawing(CKnotPicture& other);

    CKnotTransform m_transform;

    // Size in printer pixels at which the knot is drawn on a printer.
    int m_nPrintWidth = 0;
    int m_nPrintHeight = 0;

    // The layout of the last render, for diagnostics and tests.
    KnotLayout m_lastLayout;

private:
    // Draws a geometry made for this surface's picture.
    void Draw(const CPlexoraDoc& doc, CDrawSurface& surface, int w, int h, const KnotGeometry& geometry);
    // The curved style's bands and pieces.
    void DrawCurved(const CPlexoraDoc& doc, CDrawSurface& surface, const KnotGeometry& geometry,
                    const std::function<bool(int, COLORREF)>& selectPen);
    // The geometry of a picture of w x h pixels, whose transformation is
    // the frame's enlarged by w / W; the view's transformation takes the
    // frame's image size, as at every render.
    KnotGeometry MakeGeometry(const CPlexoraDoc& doc, int w, int h);
    void KeepGeometry(const CPlexoraDoc& doc, KnotGeometry geometry) const;
    // Whether `geometry`, made at `revision`, is the one MakeGeometry(doc,
    // w, h) would make now: the same document, layout, mapping and style.
    bool StillFits(const KnotGeometry& geometry, uint64_t revision, const CPlexoraDoc& doc, int w, int h) const;

    QImage m_image;
    bool m_bDrawn = false;
    // The frame-size geometry, the document revision it was made at, and
    // the transformation it was made with.
    mutable KnotGeometry m_geometry;
    mutable bool m_bGeometryKept = false;
    mutable uint64_t m_nGeometryRevision = 0;
    // The geometry of the last enlarged picture, kept likewise: a zoomed
    // window draws again at every scroll.
    KnotGeometry m_scaledGeometry;
    bool m_bScaledKept = false;
    uint64_t m_nScaledRevision = 0;
    std::vector<KnotPoint> m_crossingEnds; // reused between renders
    std::vector<KnotPointF> m_runPoints;   // the curved pieces of one band and pen, likewise
    std::vector<int> m_runCounts;
};

// True when enough memory can be had to draw into `image`.
bool HaveRenderHeadroom(const QImage& image);
