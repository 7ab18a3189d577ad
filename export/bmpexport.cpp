// SPDX-License-Identifier: GPL-3.0-or-later
// BMP file export: the same headers and rows as the packed DIB, built in
// memory and written with the atomic write routine.
#include "export/bmpexport.h"

#include "export/dibrows.h"
#include "export/packeddib.h"
#include "export/safefile.h"

#include <new>

namespace {

bool Fail(QString* errorMessage, const QString& path, const QString& reason)
{
    if (errorMessage)
        *errorMessage = FileWriteError(path, reason);
    return false;
}

} // namespace

QByteArray BmpFileBytes(const QImage& image, const QString& path, QString* errorMessage)
{
    if (image.isNull()) {
        Fail(errorMessage, path, QStringLiteral("the picture is empty"));
        return QByteArray();
    }
    if (!DibFitsHeader(image.width(), image.height())) {
        Fail(errorMessage, path, QStringLiteral("the picture is too large for a BMP file"));
        return QByteArray();
    }
    QByteArray bytes;
    try {
        bytes = MakeBmpFileBytes(image);
    } catch (const std::bad_alloc&) {
        bytes = QByteArray();
    }
    if (bytes.isEmpty() && errorMessage) // the picture could not be converted (no memory)
        *errorMessage = NotEnoughMemoryToSave(path);
    return bytes;
}

bool WriteBmpFile(const QImage& image, const QString& path, QString* errorMessage, AtomicWriteResult* result)
{
    const QByteArray bytes = BmpFileBytes(image, path, errorMessage);
    if (bytes.isEmpty())
        return false;
    return WriteFileSafely(path, bytes, errorMessage, result);
}
