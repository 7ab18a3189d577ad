// SPDX-License-Identifier: GPL-3.0-or-later
// Device-independent bitmap rows: the 24-bit B,G,R row layout, its stride and
// the 40-byte BITMAPINFOHEADER shared by the BMP file, the clipboard and JPEG.
#pragma once
#include <QByteArray>
#include <QImage>

#include <cstdint>

constexpr int BITMAP_INFO_HEADER_SIZE = 40;
constexpr int BITMAP_FILE_HEADER_SIZE = 14;

enum class DibRowOrder {
    BottomUp, // positive height: the bottom row of the picture comes first
    TopDown,  // negative height: the top row comes first
};

// Bytes in one 24-bit row: 3 * width rounded up to a multiple of 4.
int DibStride(int width);
// The header's image size: height * (((24 * width + 31) >> 5) * 4), in 64
// bits so that an oversized picture can be detected instead of wrapping.
int64_t DibImageSize(int width, int height);
// True when a width x height picture fits the header's 32-bit fields with
// room for the 54 bytes of headers in front of it.
bool DibFitsHeader(int width, int height);

// Writes the 40-byte BITMAPINFOHEADER at pDest, little-endian byte by byte:
// 24 bits per pixel, BI_RGB, no colour table. A negative height describes
// top-down rows; the image size is computed from its absolute value.
void WriteBitmapInfoHeader(uint8_t* pDest, int32_t width, int32_t height);
// Writes the 14-byte BITMAPFILEHEADER ("BM", file size, pixel offset 54).
void WriteBitmapFileHeader(uint8_t* pDest, uint32_t fileSize);

// Converts one row of an RGB32 image to B,G,R bytes followed by zero padding
// up to the stride.
void ConvertDibRow(const QImage& rgb32, int y, uint8_t* pDest);
// Reads the whole image as 24-bit rows into pDest, which must hold
// height * DibStride(width) bytes. Any format is accepted; anything other
// than RGB32 is converted first.
void ReadDibRows(const QImage& image, DibRowOrder order, uint8_t* pDest);
// The same, into a new array; empty for a null or oversized image.
QByteArray ReadDibRows(const QImage& image, DibRowOrder order);

// The image as RGB32, converting only when it is in another format.
QImage ToRgb32(const QImage& image);
