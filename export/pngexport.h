// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the picture as a PNG file. A picture of at most 256 colours (every
// exact knot picture) is written as an indexed PNG with a zlib level chosen
// for speed; other pictures (smooth edges) as true colour through Qt.
#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

// The PNG file's bytes; empty with the reason in *reason on failure.
QByteArray EncodePng(const QImage& image, QString* reason = nullptr);

struct AtomicWriteResult;

// Same contract as WriteBmpFile: complete file or none, earlier file kept.
bool WritePngFile(const QImage& image, const QString& path, QString* errorMessage, AtomicWriteResult* result = nullptr);

// The file's bytes; empty with WritePngFile's message on failure.
QByteArray PngFileBytes(const QImage& image, const QString& path, QString* errorMessage);
