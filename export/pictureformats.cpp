// SPDX-License-Identifier: GPL-3.0-or-later
// The table of picture formats and the one way a knot picture is saved.
#include "export/pictureformats.h"

#include <iterator>

#include "export/bmpexport.h"
#include "export/jpegexport.h"
#include "export/pngexport.h"
#include "export/safefile.h"
#include "model/plexoradoc.h"
#include "render/knotexport.h"
#include "render/knotpicture.h"

namespace {

// Holds the table of picture formats and saves a knot picture through it. WritePicture takes a
// table entry and gets the file's bytes in one of two ways: raster formats encode the image
// PictureRaster supplies, vector formats draw straight from the source. The entry's write function
// then puts the bytes under the path.
QByteArray DrawSvg(const PictureSource& s) { return RenderKnotSvg(s.picture, s.doc, s.options, s.title, s.svg); }

QByteArray DrawPdf(const PictureSource& s) { return RenderKnotPdf(s.picture, s.doc, s.pageWidth, s.options, s.title); }

// Each row sets exactly one of the encode and draw functions, and WritePicture branches on which
// it is. The first row is also what FindPictureFormat falls back to. JPEG has its own writer
// because its message for a file that cannot be created differs.
const PictureFormatEntry kFormats[] = {
    {PictureFormat::Bitmap, "BMP", " Bitmap Files (*.bmp)|*.bmp||", "bmp", nullptr, 0, BmpFileBytes, nullptr,
     WriteFileSafely},
    {PictureFormat::Jpeg, "JPEG", " Jpeg Files (*.jpg)|*.jpg||", "jpg", "jpeg", 0, JpegFileBytes, nullptr,
     WriteJpegBytes},
    {PictureFormat::Png, "PNG", "PNG Files (*.png)|*.png||", "png", nullptr, kFormatTransparent, PngFileBytes, nullptr,
     WriteFileSafely},
    {PictureFormat::Svg, "SVG", "SVG Files (*.svg)|*.svg||", "svg", nullptr, kFormatTransparent | kFormatVector,
     nullptr, DrawSvg, WriteFileSafely},
    {PictureFormat::Pdf, "PDF", "PDF Files (*.pdf)|*.pdf||", "pdf", nullptr, kFormatTransparent | kFormatVector,
     nullptr, DrawPdf, WriteFileSafely},
};

} // namespace

PictureFormatTable PictureFormats() { return {std::begin(kFormats), std::end(kFormats)}; }

const PictureFormatEntry& FindPictureFormat(PictureFormat format)
{
    for (const PictureFormatEntry& entry : kFormats)
        if (entry.format == format)
            return entry;
    return kFormats[0];
}

const PictureFormatEntry* PictureFormatOfSuffix(const QString& suffix)
{
    const QString lower = suffix.toLower();
    for (const PictureFormatEntry& entry : kFormats)
        if (lower == QLatin1String(entry.suffix) || (entry.otherSuffix && lower == QLatin1String(entry.otherSuffix)))
            return &entry;
    return nullptr;
}

QImage PictureRaster(const PictureFormatEntry& format, const PictureSource& source)
{
    DrawOptions options = source.options;
    // Formats without the flag, BMP and JPEG here, are drawn opaque even when transparency was
    // asked for.
    options.transparent = options.transparent && (format.flags & kFormatTransparent);
    // The picture's existing image serves only an opaque export with the same smoothing; otherwise
    // the knot is rendered anew.
    if (options.transparent || options.smooth != source.picture.m_bSmooth)
        return RenderKnotImage(source.picture, source.doc, options);
    const QImage& image = source.picture.Image();
    const int w = source.doc.FrameWidth(), h = source.doc.FrameHeight();
    // A picture whose new size could not be had still has its old one.
    if (image.isNull() || (image.width() == w && image.height() == h))
        return image;
    // Cuts the image to the document's frame: 800 x 600 held for a 640 x 480 frame gives the top
    // left 640 x 480 pixels.
    return image.copy(0, 0, w, h);
}

bool WritePicture(const PictureFormatEntry& format, const PictureSource& source, const QString& path,
                  QString* errorMessage, AtomicWriteResult* result, bool* drawn)
{
    QString error;
    QByteArray bytes;
    bool made = true;
    if (format.encode) {
        const QImage image = PictureRaster(format, source);
        made = !image.isNull();
        if (made)
            bytes = format.encode(image, path, &error);
        else
            error = NotEnoughMemoryToSave(path);
    } else {
        bytes = format.draw(source);
        made = !bytes.isEmpty();
        if (!made)
            error = FileWriteError(path,
                                   QStringLiteral("the knot could not be drawn as %1").arg(QLatin1String(format.name)));
    }
    // Tells the caller whether a picture was made at all; it stays true when a raster image exists
    // but encoding or writing it fails.
    if (drawn)
        *drawn = made;
    // With no bytes the writer is not called, so the earlier error stands and `result` is left
    // untouched. After a successful write, `error` may carry a warning.
    const bool ok = !bytes.isEmpty() && format.write(path, bytes, &error, result);
    if (errorMessage)
        *errorMessage = error;
    return ok;
}
