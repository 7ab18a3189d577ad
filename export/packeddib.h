// SPDX-License-Identifier: GPL-3.0-or-later
// The picture as a packed 24-bit DIB (the clipboard's CF_DIB block) and as
// the bytes of a BMP file (the same DIB behind the 14-byte file header).
#pragma once
#include <QByteArray>
#include <QImage>

// 40-byte BITMAPINFOHEADER followed by the bottom-up rows, no colour table.
// Empty for a null image or one too large for the header's 32-bit sizes.
QByteArray MakePackedDib(const QImage& image);
// "BM" file header, then the packed DIB; pixel data at offset 54. Empty in
// the same cases as MakePackedDib.
QByteArray MakeBmpFileBytes(const QImage& image);
