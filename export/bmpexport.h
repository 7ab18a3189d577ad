// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the picture as an uncompressed 24-bit bottom-up BMP file.
#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

struct AtomicWriteResult;

// Writes the 54 bytes of headers and the bottom-up rows. The file appears
// under path only when it was written completely; otherwise returns false
// with a message naming the path and the reason, leaving any earlier file.
// After a write that succeeded, *errorMessage holds the write routine's
// warning, if any (see WriteFileSafely), and `result` its details.
bool WriteBmpFile(const QImage& image, const QString& path, QString* errorMessage, AtomicWriteResult* result = nullptr);

// The file's bytes in memory; empty with the message WriteBmpFile would give
// when the picture is empty, too large for the format or has no memory.
QByteArray BmpFileBytes(const QImage& image, const QString& path, QString* errorMessage);
