// PNG file export: encoded in memory by QImageWriter, then written safely.
#include "export/pngexport.h"

#include "export/safefile.h"

#include <QBuffer>
#include <QImageWriter>

#include <new>

bool WritePngFile(const QImage& image, const QString& path, QString* errorMessage)
{
    if (image.isNull()) {
        if (errorMessage)
            *errorMessage = FileWriteError(path, QStringLiteral("the picture is empty"));
        return false;
    }
    // Encoding into memory first keeps the encoder's errors apart from the
    // file's: libpng only sees "write error" for a short write and cannot
    // name the reason, the file writer can.
    try {
        QByteArray encoded;
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        if (!writer.write(image)) {
            if (errorMessage)
                *errorMessage = FileWriteError(path, writer.errorString());
            return false;
        }
        buffer.close();
        return WriteFileSafely(path, encoded, errorMessage);
    } catch (const std::bad_alloc&) {
        if (errorMessage)
            *errorMessage = NotEnoughMemoryToSave(path);
        return false;
    }
}
