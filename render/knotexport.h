// The knot drawn for export beside the view's own picture: a raster image
// with options (smooth, transparent), an SVG document and a one-page PDF.
// All three go through the same RenderKnot as the view, only onto other
// paint devices; the bytes are made in memory for the safe file writer.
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
QImage RenderKnotImage(CKnotPicture& picture, CPlexoraDoc& doc, const DrawOptions& options);
// The same into `image`, whose memory is used again when it already has the
// frame size and nothing else shares it. False (and `image` null) when the
// memory to draw cannot be had.
bool RenderKnotImage(CKnotPicture& picture, CPlexoraDoc& doc, const DrawOptions& options, QImage& image);

// An SVG 1.1 document whose width, height and viewBox are the frame size in
// pixels. The frame, each band's plain pass and each band's over-crossing
// pieces are groups with the ids "frame", "band-N" and "band-N-over", in
// drawing order. Without options.smooth the document asks its viewer for
// crisp (not anti-aliased) edges, like the exact picture. Empty when the
// drawing could not be made (not enough memory included).
QByteArray RenderKnotSvg(CKnotPicture& picture, CPlexoraDoc& doc, const DrawOptions& options,
                         const QString& title = QString());

// 96 picture pixels to the inch: the size of a PDF page without --size.
constexpr double PDF_POINTS_PER_PIXEL = 72.0 / 96.0;

// A one-page vector PDF whose page is exactly the picture, widthPoints wide
// (the height follows the aspect); 0 or less means PDF_POINTS_PER_PIXEL.
// Empty when the drawing could not be made (not enough memory included).
QByteArray RenderKnotPdf(CKnotPicture& picture, CPlexoraDoc& doc, double widthPoints, const DrawOptions& options,
                         const QString& title = QString());
