// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing the picture writer by file extension.
#include "export/picturefile.h"

#include "export/bmpexport.h"
#include "export/jpegexport.h"
#include "export/pngexport.h"

#include <QFileInfo>

bool WritePictureFile(const QImage& image, const QString& path, QString* errorMessage, AtomicWriteResult* result)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("bmp"))
        return WriteBmpFile(image, path, errorMessage, result);
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return WriteJpegFile(image, path, errorMessage, result);
    if (suffix == QLatin1String("png"))
        return WritePngFile(image, path, errorMessage, result);
    if (errorMessage)
        *errorMessage = QStringLiteral("Unknown picture type for %1: use .bmp, .jpg, .jpeg or .png").arg(path);
    return false;
}
