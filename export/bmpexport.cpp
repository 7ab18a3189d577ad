// BMP file export: the same headers and rows as the packed DIB, streamed to
// a QSaveFile a block of rows at a time.
#include "export/bmpexport.h"

#include "export/dibrows.h"
#include "export/safefile.h"

#include <QSaveFile>

#include <algorithm>
#include <vector>

namespace {

// Rows are converted into a buffer of about this size and written from it:
// a 5000-pixel-square frame would otherwise need a 75 MB copy whose page
// faults cost more than converting the pixels.
constexpr int BMP_CHUNK_BYTES = 256 * 1024;

bool Fail(QString* errorMessage, const QString& path, const QString& reason)
{
    if (errorMessage)
        *errorMessage = FileWriteError(path, reason);
    return false;
}

} // namespace

bool WriteBmpFile(const QImage& image, const QString& path, QString* errorMessage)
{
    if (image.isNull())
        return Fail(errorMessage, path, QStringLiteral("the picture is empty"));
    const int width = image.width();
    const int height = image.height();
    if (!DibFitsHeader(width, height))
        return Fail(errorMessage, path, QStringLiteral("the picture is too large for a BMP file"));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Fail(errorMessage, path, file.errorString());

    const QImage rgb32 = ToRgb32(image);
    const int stride = DibStride(width);
    const int64_t imageSize = DibImageSize(width, height);
    const int headerSize = BITMAP_FILE_HEADER_SIZE + BITMAP_INFO_HEADER_SIZE;
    const int rowsPerChunk = std::max(1, BMP_CHUNK_BYTES / stride);

    std::vector<uint8_t> chunk(static_cast<size_t>(std::max(headerSize, rowsPerChunk * stride)));
    WriteBitmapFileHeader(chunk.data(), static_cast<uint32_t>(headerSize + imageSize));
    WriteBitmapInfoHeader(chunk.data() + BITMAP_FILE_HEADER_SIZE, width, height);
    bool bWritten = WriteFully(file, reinterpret_cast<const char*>(chunk.data()), headerSize);

    // Bottom row first: the height in the header is positive.
    int y = height - 1;
    while (bWritten && y >= 0) {
        int rows = 0;
        for (; rows < rowsPerChunk && y >= 0; ++rows, --y)
            ConvertDibRow(rgb32, y, chunk.data() + static_cast<size_t>(rows) * static_cast<size_t>(stride));
        bWritten = WriteFully(file, reinterpret_cast<const char*>(chunk.data()), static_cast<qint64>(rows) * stride);
    }
    if (!bWritten) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return Fail(errorMessage, path, reason);
    }
    if (!file.commit())
        return Fail(errorMessage, path, file.errorString());
    return true;
}
