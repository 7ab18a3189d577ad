// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the picture in the format named by the file's extension.
#pragma once
#include <QImage>
#include <QString>

struct AtomicWriteResult;

// .bmp, .jpg or .jpeg, .png (any letter case). An unknown extension gives
// false and a message listing the known ones.
// Success as WriteBmpFile (a warning may still come in *errorMessage).
bool WritePictureFile(const QImage& image, const QString& path, QString* errorMessage,
                      AtomicWriteResult* result = nullptr);
