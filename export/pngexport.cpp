// SPDX-License-Identifier: GPL-3.0-or-later
// PNG file export: encoded in memory, then written safely.
#include "export/pngexport.h"

#include "export/exactpalette.h"
#include "export/safefile.h"

#include <QBuffer>
#include <QImageWriter>

#include <csetjmp>
#include <new>
#include <png.h>
#include <vector>

namespace {

// zlib level 3 with the Up filter: on knot pictures (long runs, rows much
// like the row above) as small as Qt's true-colour file or smaller, in a
// fraction of the time.
constexpr int PNG_INDEXED_LEVEL = 3;

// The reason given when an allocation fails, whoever made it; the file
// writer turns it into its own message.
const char* const kNoMemory = "not enough memory";

struct PngSink {
    QByteArray* out;
};

void WriteToArray(png_structp png, png_bytep data, png_size_t length)
{
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    bool grown = true;
    try {
        sink->out->append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
    } catch (const std::bad_alloc&) {
        grown = false;
    }
    // No exception may cross libpng's C frames: its own error path leaves
    // them instead, from outside the handler.
    if (!grown)
        png_error(png, kNoMemory);
}

void FlushNothing(png_structp) {}

void ErrorToLongjmp(png_structp png, png_const_charp message)
{
    auto* text = static_cast<QString*>(png_get_error_ptr(png));
    if (text) {
        // libpng says "Out of memory", zlib "insufficient memory".
        const QString said = QString::fromLatin1(message);
        *text = said.contains(QLatin1String("memory"), Qt::CaseInsensitive) ? QString::fromLatin1(kNoMemory) : said;
    }
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// Writes an Indexed8 image as a palette PNG with the fewest bits per pixel
// its colour count allows, and a tRNS chunk when any colour has alpha.
bool EncodeIndexed(const QImage& indexed, QByteArray& out, QString& reason)
{
    const QList<QRgb> table = indexed.colorTable();
    const int colours = static_cast<int>(table.size());
    const int depth = colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
    std::vector<png_color> palette;
    std::vector<png_byte> alpha;
    bool anyAlpha = false;
    for (QRgb c : table) {
        palette.push_back(png_color{static_cast<png_byte>(qRed(c)), static_cast<png_byte>(qGreen(c)),
                                    static_cast<png_byte>(qBlue(c))});
        alpha.push_back(static_cast<png_byte>(qAlpha(c)));
        anyAlpha = anyAlpha || qAlpha(c) != 255;
    }

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &reason, ErrorToLongjmp, IgnoreWarning);
    if (!png) {
        reason = QString::fromLatin1(kNoMemory);
        return false;
    }
    png_infop info = png_create_info_struct(png);
    PngSink sink{&out};
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        if (!info)
            reason = QString::fromLatin1(kNoMemory);
        else if (reason.isEmpty())
            reason = QStringLiteral("the PNG encoder failed");
        return false;
    }
    png_set_write_fn(png, &sink, WriteToArray, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(indexed.width()), static_cast<png_uint_32>(indexed.height()),
                 depth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette.data(), colours);
    if (anyAlpha)
        png_set_tRNS(png, info, alpha.data(), colours, nullptr);
    png_set_compression_level(png, PNG_INDEXED_LEVEL);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_write_info(png, info);
    if (depth < 8)
        png_set_packing(png);
    for (int y = 0; y < indexed.height(); ++y)
        png_write_row(png, const_cast<png_bytep>(indexed.constScanLine(y)));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

QByteArray EncodePng(const QImage& image, QString* reason)
{
    QString why;
    QByteArray encoded;
    if (image.isNull()) {
        why = QStringLiteral("the picture is empty");
    } else {
        try {
            // Counting the colours first keeps the conversion exact: a
            // picture with more than 256 stays true colour.
            const QImage indexed = ExactIndexed8(image);
            if (!indexed.isNull()) {
                if (!EncodeIndexed(indexed, encoded, why))
                    encoded.clear();
            } else {
                QBuffer buffer(&encoded);
                buffer.open(QIODevice::WriteOnly);
                QImageWriter writer(&buffer, "png");
                if (!writer.write(image)) {
                    why = writer.errorString();
                    encoded.clear();
                }
            }
        } catch (const std::bad_alloc&) {
            why = QString::fromLatin1(kNoMemory);
            encoded = QByteArray();
        }
    }
    if (encoded.isEmpty() && reason)
        *reason = why.isEmpty() ? QStringLiteral("the PNG encoder failed") : why;
    return encoded;
}

QByteArray PngFileBytes(const QImage& image, const QString& path, QString* errorMessage)
{
    // Encoding into memory first keeps the encoder's errors apart from the
    // file's: libpng only sees "write error" for a short write and cannot
    // name the reason, the file writer can.
    QString reason;
    const QByteArray encoded = EncodePng(image, &reason);
    if (encoded.isEmpty() && errorMessage)
        *errorMessage = reason == QLatin1String(kNoMemory) ? NotEnoughMemoryToSave(path) : FileWriteError(path, reason);
    return encoded;
}

bool WritePngFile(const QImage& image, const QString& path, QString* errorMessage, AtomicWriteResult* result)
{
    const QByteArray encoded = PngFileBytes(image, path, errorMessage);
    if (encoded.isEmpty())
        return false;
    return WriteFileSafely(path, encoded, errorMessage, result);
}
