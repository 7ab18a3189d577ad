// SPDX-License-Identifier: GPL-3.0-or-later
// The picture formats a knot is saved in, one row each: the editor's save
// dialog filter, the suffix, what the format can hold and how its bytes are
// made. The editor's exports and plexora-cli's render write through the same
// rows, so a new format is one row here (and, in the editor, its command).
#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

#include "render/drawsurface.h"
#include "render/knotexport.h"

class CKnotPicture;
class CPlexoraDoc;
struct AtomicWriteResult;

enum class PictureFormat { Bitmap, Jpeg, Png, Svg, Pdf };

// What a save draws: the knot's picture as drawn at the frame size (a
// window's, or the command line's), its document and the export options.
struct PictureSource {
    CKnotPicture& picture;
    const CPlexoraDoc& doc;
    DrawOptions options;
    QString title;          // of an SVG or PDF document
    double pageWidth = 0.0; // of a PDF page in points; 0: PDF_POINTS_PER_PIXEL
    SvgOptions svg{};       // an SVG document's size and edges
};

enum PictureFormatFlag : unsigned {
    kFormatTransparent = 1u << 0, // can leave the frame transparent
    kFormatVector = 1u << 1,      // drawn as shapes, never from the picture's pixels
};

struct PictureFormatEntry {
    PictureFormat format;
    const char* name;        // in messages: "SVG"
    const char* filter;      // the editor's save dialog: "Name (*.ext)|*.ext||"
    const char* suffix;      // of a proposed file name, without the dot
    const char* otherSuffix; // another suffix naming the format, or nullptr
    unsigned flags;
    // The bytes producer, one of the two: a raster format's file from the
    // picture's pixels (empty with a message naming the file on failure),
    // or a vector format's document drawn from the knot (empty when the
    // drawing could not be made).
    QByteArray (*encode)(const QImage& image, const QString& path, QString* errorMessage);
    QByteArray (*draw)(const PictureSource& source);
    // Writes the bytes, with the messages of WriteFileSafely or the format's own.
    bool (*write)(const QString& path, const QByteArray& bytes, QString* errorMessage, AtomicWriteResult* result);
};

// Every row, in menu order.
struct PictureFormatTable {
    const PictureFormatEntry* first;
    const PictureFormatEntry* last;
    const PictureFormatEntry* begin() const { return first; }
    const PictureFormatEntry* end() const { return last; }
};
PictureFormatTable PictureFormats();
const PictureFormatEntry& FindPictureFormat(PictureFormat format);
// The format a suffix (without the dot, any letter case) names; nullptr when none.
const PictureFormatEntry* PictureFormatOfSuffix(const QString& suffix);

// The pixels a raster format writes: the picture itself, or drawn again
// when the options ask for another one (a transparent frame, where the
// format keeps it, or other edges than the picture's). Always the frame
// size; null when its memory cannot be had.
QImage PictureRaster(const PictureFormatEntry& format, const PictureSource& source);

// Makes the file's bytes and writes them to `path`. False with a message
// naming the file on failure; `drawn` tells whether the picture itself
// could be drawn (false: not enough memory). Success as WriteFileSafely:
// *errorMessage may still hold a warning.
bool WritePicture(const PictureFormatEntry& format, const PictureSource& source, const QString& path,
                  QString* errorMessage, AtomicWriteResult* result = nullptr, bool* drawn = nullptr);
