// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the picture as a baseline JFIF file with libjpeg at quality 90.
#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

struct AtomicWriteResult;

constexpr int JPEG_EXPORT_QUALITY = 90;

// Compresses the picture top row first. A path whose file cannot be created
// gives "Can't open jpeg file"; a failure while compressing or writing gives
// a message naming the path and the reason. In every failure case nothing
// is left under path and an earlier file of that name is kept. Success as
// WriteBmpFile.
bool WriteJpegFile(const QImage& image, const QString& path, QString* errorMessage,
                   AtomicWriteResult* result = nullptr);

// The same JPEG bytes into memory. False with the encoder's reason ("not
// enough memory" when an allocation failed).
bool EncodeJpeg(const QImage& image, QByteArray* encoded, QString* reason);

// WriteJpegFile's two steps: the file's bytes (empty with its message on
// failure), and writing them with its messages.
QByteArray JpegFileBytes(const QImage& image, const QString& path, QString* errorMessage);
bool WriteJpegBytes(const QString& path, const QByteArray& encoded, QString* errorMessage,
                    AtomicWriteResult* details = nullptr);
