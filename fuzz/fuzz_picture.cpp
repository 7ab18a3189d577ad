// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a .knot file plus a 40-byte header of choices, taken
// all the way to pictures: up to five edits, one of the transformations
// with hostile ellipse axes (NaN, infinities, negative, denormal), a render
// at a small frame size, the print path at a print size up to what the print
// size dialog allows, the BMP, DIB, JPEG and PNG encoders into memory, and
// the export renders (smooth and transparent pictures, SVG, PDF).
//
// Header: [0] number of edits, [1..10] five edits of (kind, value),
// [11] transformation (bits 0-1) and band style (bit 2), [12..27] two axes
// as doubles, [28] replaces them from a table of hostile values when below
// its size, [29..30] frame size, [31..38] print width and height, [39]
// which encoders and export renders run (bits 0-3 the encoders, 4 smooth,
// 5 transparent, 6 SVG, 7 PDF). The .knot record follows.
#include <QGuiApplication>
#include <QImage>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "export/jpegexport.h"
#include "export/packeddib.h"
#include "export/pngexport.h"
#include "model/bytearchive.h"
#include "model/plexoradoc.h"
#include "render/drawsurface.h"
#include "render/knotexport.h"
#include "render/knotpicture.h"
#include "tests/common/testdoc.h"

namespace {

constexpr size_t kHeader = 40;
// The print size dialog's own limit for a side.
constexpr uint32_t kMaxPrint = 100000;

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

double ReadDouble(const uint8_t* p)
{
    double d;
    std::memcpy(&d, p, sizeof d);
    return d;
}

uint32_t ReadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void ApplyEdit(CPlexoraDoc& doc, uint8_t kind, uint8_t value)
{
    switch (kind % 6) {
    case 0: doc.SetVertexNearest(KnotPoint{value * 3 - 40, (value * 7) % 300 - 20}, value % 3); break;
    case 1: doc.OnSymmetryTopBottom(); break;
    case 2: doc.OnSymmetryLeftRight(); break;
    case 3: doc.OnSymmetryAllAxes(); break;
    case 4: doc.OnEditUndo(); break;
    default:
        doc.ApplyCrossingCounts(MIN_COLUMNS + value % (MAX_COLUMNS - MIN_COLUMNS + 1),
                                MIN_ROWS + (value / 8) % (MAX_ROWS - MIN_ROWS + 1));
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // QImage and QPainter want an application object; nothing is shown.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint8_t header[kHeader] = {};
    std::memcpy(header, data, size < kHeader ? size : kHeader);
    const uint8_t* record = size > kHeader ? data + kHeader : nullptr;
    const size_t recordSize = size > kHeader ? size - kHeader : 0;

    const std::unique_ptr<CPlexoraDoc> owned = MakeTestDoc();
    CPlexoraDoc& doc = *owned;
    const size_t n = recordSize < size_t(CPlexoraDoc::kFileSize) ? recordSize : size_t(CPlexoraDoc::kFileSize);
    if (n > 0) {
        CByteArchive ar(record, n);
        doc.Serialize(ar);
    }

    const int edits = header[0] % 6;
    for (int i = 0; i < edits; ++i)
        ApplyEdit(doc, header[1 + 2 * i], header[2 + 2 * i]);
    Check(doc.Columns() >= MIN_COLUMNS && doc.Columns() <= MAX_COLUMNS);
    Check(doc.SumBandSteps(MAX_BANDS - 1) <= doc.StepCapacity());

    // A small frame keeps each input fast; the geometry is the same code.
    doc.SetFrameSize(MIN_FRAME_SIZE + header[29] % 70, MIN_FRAME_SIZE + header[30] % 70);

    static const double kHostile[] = {std::numeric_limits<double>::quiet_NaN(),
                                      std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity(),
                                      -1.0,
                                      0.0,
                                      -0.0,
                                      std::numeric_limits<double>::denorm_min(),
                                      std::numeric_limits<double>::max(),
                                      0.001,
                                      100.0};
    constexpr size_t kHostileCount = sizeof kHostile / sizeof kHostile[0];
    double major = ReadDouble(header + 12);
    double minor = ReadDouble(header + 20);
    if (header[28] < kHostileCount * kHostileCount) {
        major = kHostile[header[28] % kHostileCount];
        minor = kHostile[header[28] / kHostileCount];
    }

    CKnotPicture picture;
    if (!picture.CreateImage(doc.FrameWidth(), doc.FrameHeight()))
        return 0;
    picture.RenderKnot(doc);
    picture.m_transform.SetEllipseAxes(major, minor);
    picture.m_transform.SetMode(header[11] % 4);
    picture.m_style = (header[11] & 4) != 0 ? BandStyle::Curved : BandStyle::Classic;
    picture.RenderKnot(doc);

    // The print path: geometry at the print size, drawn onto a small page.
    picture.m_nPrintWidth = int(1 + ReadU32(header + 31) % kMaxPrint);
    picture.m_nPrintHeight = int(1 + ReadU32(header + 35) % kMaxPrint);
    QImage page(64, 64, QImage::Format_RGB32);
    {
        CDrawSurface surface(&page, true);
        picture.RenderKnot(doc, surface);
    }

    const QImage& image = picture.Image();
    const uint8_t encoders = header[39];
    if (encoders & 1) {
        const QByteArray bmp = MakeBmpFileBytes(image);
        Check(bmp.size() == 54 + image.height() * ((image.width() * 3 + 3) & ~3));
    }
    if (encoders & 2)
        Check(!MakePackedDib(image).isEmpty());
    if (encoders & 4) {
        QByteArray jpeg;
        QString reason;
        Check(EncodeJpeg(image, &jpeg, &reason));
        Check(jpeg.size() > 2 && uint8_t(jpeg[0]) == 0xff && uint8_t(jpeg[1]) == 0xd8);
    }
    if (encoders & 8)
        Check(EncodePng(image).startsWith("\x89PNG"));

    DrawOptions options;
    options.smooth = (encoders & 16) != 0;
    options.transparent = (encoders & 32) != 0;
    if (options.smooth || options.transparent) {
        const QImage exported = RenderKnotImage(picture, doc, options);
        Check(exported.size() == image.size());
        Check(options.transparent == exported.hasAlphaChannel());
        if (encoders & 8)
            Check(EncodePng(exported).startsWith("\x89PNG"));
    }
    if (encoders & 64) {
        SvgOptions svgOptions;
        svgOptions.crisp = (encoders & 16) != 0;
        svgOptions.width = header[29] < 16 ? 0.0 : 0.01 + header[30] * 2.0;
        svgOptions.unit = QStringLiteral("mm");
        Check(RenderKnotSvg(picture, doc, options, QStringLiteral("knot"), svgOptions).startsWith("<?xml"));
    }
    if (encoders & 128) {
        // Page widths from a point to a few metres, and 0 for the default.
        const double width = header[29] < 16 ? 0.0 : 1.0 + header[30] * 40.0;
        Check(RenderKnotPdf(picture, doc, width, options).startsWith("%PDF"));
    }
    return 0;
}
