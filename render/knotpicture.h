// SPDX-License-Identifier: GPL-3.0-or-later
// CKnotPicture: everything that turns a knot document into pixels for one
// view: the off-screen image, the point buffers, the transformation and
// the print size. The editor's view, printing and the command-line tool all
// draw through its RenderKnot.
#pragma once
#include <QImage>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "bands/knotlayout.h"
#include "bands/knottypes.h"
#include "render/knottransform.h"
#include "render/pointbuffer.h"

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
    // the transformation always follows the document's frame size.
    void RenderKnot(CPlexoraDoc& doc, CDrawSurface& surface);
    // Draws into the off-screen image (which must exist), smooth when
    // m_bSmooth is set. False when there is no image or not enough memory to
    // draw (the picture is then incomplete and the caller says so).
    bool RenderKnot(CPlexoraDoc& doc);
    bool m_bSmooth = false;

    // Draws the knot `scale` times the frame size (a zoomed view, or a
    // screen with more device pixels than logical ones) into `target`, which
    // receives the part of that enlarged picture whose top-left corner is
    // `origin`. The geometry is computed at the enlarged size, so edges stay
    // sharp. The records' drawing positions are left at the frame size,
    // where the hit test expects them. The off-screen image is not touched.
    void RenderKnotScaled(CPlexoraDoc& doc, QImage& target, double scale, QPoint origin);
    // Puts the records' drawing positions back at the frame size (after a
    // print or a scaled render), without drawing anything.
    void RestoreFrameGeometry(CPlexoraDoc& doc);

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
    // Takes over what a render into `other` left (its image, the band
    // points, the transformation and the layout), as if this picture had
    // drawn it itself. `other` keeps this picture's old image and buffers.
    void AdoptDrawing(CKnotPicture& other);

    CKnotTransform m_transform;
    std::unique_ptr<CPointBuffer> m_bandPoints[MAX_BANDS];
    CPointBuffer m_pointBuffer;
    int m_nBandPointCount[MAX_BANDS] = {};

    // Size in printer pixels at which the knot is drawn on a printer.
    int m_nPrintWidth = 0;
    int m_nPrintHeight = 0;

    // The layout of the last render, for diagnostics and tests.
    KnotLayout m_lastLayout;

private:
    // The renderer proper, for a picture of w x h pixels whose transformation
    // is the frame's enlarged by w / W.
    void RenderAtSize(CPlexoraDoc& doc, CDrawSurface& surface, int w, int h);

    QImage m_image;
    bool m_bDrawn = false;
    std::vector<KnotPoint> m_crossingEnds; // reused between renders
};

// True when enough memory can be had to draw into `image`.
bool HaveRenderHeadroom(const QImage& image);

// The middle part of the segment A-B, f times its length.
void ShrinkSegment(KnotPoint& a, KnotPoint& b, double f);
