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

bool WriteBmpFile(const QImage& image, const QString& path, QString* errorMessage, AtomicWriteResult* result)
{
    if (image.isNull())
        return Fail(errorMessage, path, QStringLiteral("the picture is empty"));
    if (!DibFitsHeader(image.width(), image.height()))
        return Fail(errorMessage, path, QStringLiteral("the picture is too large for a BMP file"));
    QByteArray bytes;
    try {
        bytes = MakeBmpFileBytes(image);
    } catch (const std::bad_alloc&) {
        if (errorMessage)
            *errorMessage = NotEnoughMemoryToSave(path);
        return false;
    }
    if (bytes.isEmpty()) // the picture could not be converted (no memory)
    {
        if (errorMessage)
            *errorMessage = NotEnoughMemoryToSave(path);
        return false;
    }
    return WriteFileSafely(path, bytes, errorMessage, result);
}
