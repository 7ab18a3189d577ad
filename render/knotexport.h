// SPDX-License-Identifier: GPL-3.0-or-later
// The knot drawn for export beside the view's own picture: a raster image
// with options (smooth, transparent), an SVG document and a one-page PDF.
// All three go through the same RenderKnot as the view, only onto other
// paint devices; the vector ones draw the geometry's exact positions, the
// runs followed through the transformation as curves
// (geometry/vectorpath.h). The bytes are made in memory for the safe file
// writer.
#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

#include "render/drawsurface.h"

class CKnotPicture;
class CPlexoraDoc;

// The picture at the document's frame size: RGB32, or ARGB32 with a
// transparent frame when options.transparent is set. Null when the memory
// to draw it cannot be had.
QImage RenderKnotImage(CKnotPicture& picture, const CPlexoraDoc& doc, const DrawOptions& options);
// The same into `image`, whose memory is used again when it already has the
// frame size and nothing else shares it. False (and `image` null) when the
// memory to draw cannot be had.
bool RenderKnotImage(CKnotPicture& picture, const CPlexoraDoc& doc, const DrawOptions& options, QImage& image);

// How an SVG document is sized and hinted, beside what is drawn.
struct SvgOptions {
    // The width with its unit ("mm", "cm", "in", "pt"); the height follows
    // the picture's aspect. 0 or less: the picture's size in pixels.
    double width = 0.0;
    QString unit;
    // Ask viewers for crisp (not anti-aliased) edges: drawn at its size, the
    // picture's edges then lie within a pixel of the raster picture's.
    bool crisp = false;
};

// An SVG 1.1 document of the picture; its viewBox is the frame size in
// pixels. The colours are classes of one style sheet ("frame", "edge",
// "band-N"). The frame and each band are top-level groups that Inkscape
// shows as layers ("frame", "band-N" labelled "Band N+1 (#rrggbb)"); a
// band's layer holds its strands ("band-N-strands") and its over-crossing
// pieces ("band-N-over"), which a last locked layer ("over-crossings")
// paints again by reference above every band. Coordinates have two
// decimals. Empty when the drawing could not be made (not enough memory
// included). options.smooth changes nothing: vector viewers draw smooth
// edges unless svgOptions.crisp.
QByteArray RenderKnotSvg(CKnotPicture& picture, const CPlexoraDoc& doc, const DrawOptions& options,
                         const QString& title = QString(), const SvgOptions& svgOptions = SvgOptions());

// 96 picture pixels to the inch: the size of a PDF page without --size.
constexpr double PDF_POINTS_PER_PIXEL = 72.0 / 96.0;

// A one-page vector PDF whose page is exactly the picture, widthPoints wide
// (the height follows the aspect); 0 or less means PDF_POINTS_PER_PIXEL.
// Empty when the drawing could not be made (not enough memory included).
QByteArray RenderKnotPdf(CKnotPicture& picture, const CPlexoraDoc& doc, double widthPoints, const DrawOptions& options,
                         const QString& title = QString());
