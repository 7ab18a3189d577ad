// SPDX-License-Identifier: GPL-3.0-or-later
// Device-independent bitmap rows and headers, written byte by byte so the
// layout does not depend on the compiler's structure packing.
#include "export/dibrows.h"

#include <QtEndian>

#include <cstdlib>
#include <cstring>

namespace {

void PutUInt16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v & 0xffu);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void PutUInt32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v & 0xffu);
    p[1] = static_cast<uint8_t>((v >> 8) & 0xffu);
    p[2] = static_cast<uint8_t>((v >> 16) & 0xffu);
    p[3] = static_cast<uint8_t>(v >> 24);
}

} // namespace

int DibStride(int width)
{
    // The padding is 4 - ((-w) mod 4) unless that is 4; the two low bits of
    // -w are taken in unsigned arithmetic so no width can overflow here.
    const int pad = 4 - static_cast<int>((0u - static_cast<unsigned>(width)) & 3u);
    return pad == 4 ? 3 * width : 3 * width + pad;
}

int64_t DibImageSize(int width, int height)
{
    const int64_t rowBytes = ((24 * static_cast<int64_t>(width) + 31) >> 5) * 4;
    return std::llabs(static_cast<int64_t>(height)) * rowBytes;
}

bool DibFitsHeader(int width, int height)
{
    if (width <= 0 || height <= 0)
        return false;
    if (width > (0x7fffffff - 3) / 3)
        return false;
    const int64_t total = BITMAP_FILE_HEADER_SIZE + BITMAP_INFO_HEADER_SIZE + DibImageSize(width, height);
    return total <= 0xffffffffLL;
}

void WriteBitmapInfoHeader(uint8_t* pDest, int32_t width, int32_t height)
{
    PutUInt32(pDest + 0, BITMAP_INFO_HEADER_SIZE);
    PutUInt32(pDest + 4, static_cast<uint32_t>(width));
    PutUInt32(pDest + 8, static_cast<uint32_t>(height));
    PutUInt16(pDest + 12, 1);  // planes
    PutUInt16(pDest + 14, 24); // bits per pixel
    PutUInt32(pDest + 16, 0);  // BI_RGB
    PutUInt32(pDest + 20, static_cast<uint32_t>(DibImageSize(width, height)));
    // Resolutions, colours used and important colours are all zero.
    std::memset(pDest + 24, 0, 16);
}

void WriteBitmapFileHeader(uint8_t* pDest, uint32_t fileSize)
{
    pDest[0] = 'B';
    pDest[1] = 'M';
    PutUInt32(pDest + 2, fileSize);
    PutUInt16(pDest + 6, 0);
    PutUInt16(pDest + 8, 0);
    PutUInt32(pDest + 10, BITMAP_FILE_HEADER_SIZE + BITMAP_INFO_HEADER_SIZE);
}

void ConvertDibRow(const QImage& rgb32, int y, uint8_t* pDest)
{
    const int width = rgb32.width();
    const QRgb* pSource = reinterpret_cast<const QRgb*>(rgb32.constScanLine(y));
    uint8_t* p = pDest;
    int x = 0;
    // Four pixels at a time as three little-endian words (B0 G0 R0 B1,
    // G1 R1 B2 G2, R2 B3 G3 R3): the export of a large frame is bound by
    // this loop and the file write, so it avoids byte-by-byte stores.
    for (; x + 4 <= width; x += 4) {
        const quint32 p0 = pSource[x], p1 = pSource[x + 1], p2 = pSource[x + 2], p3 = pSource[x + 3];
        qToLittleEndian<quint32>((p0 & 0xffffffu) | (p1 << 24), p);
        qToLittleEndian<quint32>(((p1 >> 8) & 0xffffu) | (p2 << 16), p + 4);
        qToLittleEndian<quint32>(((p2 >> 16) & 0xffu) | (p3 << 8), p + 8);
        p += 12;
    }
    for (; x < width; ++x) {
        const QRgb pixel = pSource[x];
        p[0] = static_cast<uint8_t>(qBlue(pixel));
        p[1] = static_cast<uint8_t>(qGreen(pixel));
        p[2] = static_cast<uint8_t>(qRed(pixel));
        p += 3;
    }
    const int padding = DibStride(width) - 3 * width;
    std::memset(p, 0, static_cast<size_t>(padding));
}

QImage ToRgb32(const QImage& image)
{
    if (image.format() == QImage::Format_RGB32)
        return image;
    return image.convertToFormat(QImage::Format_RGB32);
}

void ReadDibRows(const QImage& image, DibRowOrder order, uint8_t* pDest)
{
    const QImage rgb32 = ToRgb32(image);
    const int height = rgb32.height();
    const qsizetype stride = DibStride(rgb32.width());
    for (int row = 0; row < height; ++row) {
        const int y = order == DibRowOrder::BottomUp ? height - 1 - row : row;
        ConvertDibRow(rgb32, y, pDest + row * stride);
    }
}

QByteArray ReadDibRows(const QImage& image, DibRowOrder order)
{
    if (image.isNull() || !DibFitsHeader(image.width(), image.height()))
        return QByteArray();
    QByteArray rows(static_cast<qsizetype>(DibImageSize(image.width(), image.height())), Qt::Uninitialized);
    ReadDibRows(image, order, reinterpret_cast<uint8_t*>(rows.data()));
    return rows;
}
