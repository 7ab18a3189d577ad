// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing the picture writer by file extension.
#include "export/picturefile.h"

#include "export/pictureformats.h"

#include <QFileInfo>

// Picks the format entry by the text after the path's last dot, encodes the image in memory and
// writes the bytes only if there are some. Entries without an encoder, such as SVG and PDF, end in
// the unknown type message too.
bool WritePictureFile(const QImage& image, const QString& path, QString* errorMessage, AtomicWriteResult* result)
{
    const PictureFormatEntry* format = PictureFormatOfSuffix(QFileInfo(path).suffix());
    if (format && format->encode) {
        QString error;
        const QByteArray bytes = format->encode(image, path, &error);
        const bool ok = !bytes.isEmpty() && format->write(path, bytes, &error, result);
        if (errorMessage)
            *errorMessage = error;
        return ok;
    }
    if (errorMessage)
        *errorMessage = QStringLiteral("Unknown picture type for %1: use .bmp, .jpg, .jpeg or .png").arg(path);
    return false;
}
