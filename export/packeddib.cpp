// SPDX-License-Identifier: GPL-3.0-or-later
// Packed DIB and BMP file bytes built from one shared row reader.
#include "export/packeddib.h"

#include "export/dibrows.h"

namespace {

// Allocates prefix + 40 + h * stride bytes once and fills the header and the
// rows in place, so the file form costs no extra copy of the pixels.
QByteArray MakeDibWithPrefix(const QImage& image, int prefix)
{
    if (image.isNull() || !DibFitsHeader(image.width(), image.height()))
        return QByteArray();
    const int width = image.width();
    const int height = image.height();
    const qsizetype total = prefix + BITMAP_INFO_HEADER_SIZE + DibImageSize(width, height);
    QByteArray bytes(total, Qt::Uninitialized);
    uint8_t* p = reinterpret_cast<uint8_t*>(bytes.data());
    if (prefix > 0)
        WriteBitmapFileHeader(p, static_cast<uint32_t>(total));
    WriteBitmapInfoHeader(p + prefix, width, height);
    ReadDibRows(image, DibRowOrder::BottomUp, p + prefix + BITMAP_INFO_HEADER_SIZE);
    return bytes;
}

} // namespace

QByteArray MakePackedDib(const QImage& image) { return MakeDibWithPrefix(image, 0); }

QByteArray MakeBmpFileBytes(const QImage& image) { return MakeDibWithPrefix(image, BITMAP_FILE_HEADER_SIZE); }
