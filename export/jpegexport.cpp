// SPDX-License-Identifier: GPL-3.0-or-later
// JPEG export through libjpeg's compression interface into memory (a
// destination manager of our own that grows one malloc'ed block), with an
// error handler that returns control instead of ending the process. The
// bytes are then written with the atomic write routine.
#include "export/jpegexport.h"

#include "export/dibrows.h"
#include "export/safefile.h"
#include "model/atomicwrite.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <jpeglib.h>
#include <jerror.h>

namespace {

// libjpeg hands the error manager back as a jpeg_error_mgr*, so the
// standard manager must be the first member.
struct JpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnJpegErrorExit(j_common_ptr cinfo)
{
    JpegErrorManager* pErr = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, pErr->message);
    std::longjmp(pErr->jump, 1);
}

// Warnings and trace output are not printed: the export runs in a desktop
// program without a console.
void OnJpegOutputMessage(j_common_ptr) {}

// The compressed bytes, in a block that doubles when full. The caller owns
// `data` (free()) whatever happens, so a longjmp out of the compressor
// cannot leak it.
struct JpegMemoryDestination {
    jpeg_destination_mgr pub;
    unsigned char* data;
    size_t capacity;
    size_t size; // valid after term_destination
};

constexpr size_t JPEG_FIRST_BLOCK = 64 * 1024;

void InitDestination(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<JpegMemoryDestination*>(cinfo->dest);
    dest->data = static_cast<unsigned char*>(std::malloc(JPEG_FIRST_BLOCK));
    if (!dest->data)
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
    dest->capacity = JPEG_FIRST_BLOCK;
    dest->pub.next_output_byte = dest->data;
    dest->pub.free_in_buffer = dest->capacity;
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo)
{
    // Called only when the whole block is full.
    auto* dest = reinterpret_cast<JpegMemoryDestination*>(cinfo->dest);
    const size_t used = dest->capacity;
    auto* grown = static_cast<unsigned char*>(std::realloc(dest->data, used * 2));
    if (!grown)
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 1);
    dest->data = grown;
    dest->capacity = used * 2;
    dest->pub.next_output_byte = grown + used;
    dest->pub.free_in_buffer = dest->capacity - used;
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<JpegMemoryDestination*>(cinfo->dest);
    dest->size = dest->capacity - dest->pub.free_in_buffer;
}

// The setjmp frame. It holds no object with a destructor and changes no
// local that is read after a longjmp, so returning here through longjmp
// skips nothing. The compressor, the error manager and the destination
// live in the caller.
bool CompressRows(jpeg_compress_struct& cinfo, JpegErrorManager& jerr, JpegMemoryDestination& dest, uint8_t* pRows,
                  int width, int height, int stride)
{
    cinfo.err = jpeg_std_error(&jerr.pub);
    jerr.pub.error_exit = OnJpegErrorExit;
    jerr.pub.output_message = OnJpegOutputMessage;
    if (setjmp(jerr.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);

    dest.pub.init_destination = InitDestination;
    dest.pub.empty_output_buffer = EmptyOutputBuffer;
    dest.pub.term_destination = TermDestination;
    cinfo.dest = &dest.pub;
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, JPEG_EXPORT_QUALITY, TRUE);
    jpeg_start_compress(&cinfo, TRUE);

    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW pRow = pRows + static_cast<size_t>(cinfo.next_scanline) * static_cast<size_t>(stride);
        // The rows arrive as blue, green, red; the compressor wants red first.
        for (int x = 0; x < width; ++x) {
            const JSAMPLE blue = pRow[3 * x];
            pRow[3 * x] = pRow[3 * x + 2];
            pRow[3 * x + 2] = blue;
        }
        jpeg_write_scanlines(&cinfo, &pRow, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

bool EncodeJpeg(const QImage& image, QByteArray* encoded, QString* reason)
{
    const int width = image.width();
    const int height = image.height();
    const int stride = DibStride(width);
    QByteArray rows;
    try {
        rows = QByteArray(static_cast<qsizetype>(height) * stride, Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        if (reason)
            *reason = QStringLiteral("not enough memory");
        return false;
    }
    ReadDibRows(image, DibRowOrder::TopDown, reinterpret_cast<uint8_t*>(rows.data()));

    jpeg_compress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    JpegErrorManager jerr;
    std::memset(&jerr, 0, sizeof jerr);
    JpegMemoryDestination dest;
    std::memset(&dest, 0, sizeof dest);

    const bool ok = CompressRows(cinfo, jerr, dest, reinterpret_cast<uint8_t*>(rows.data()), width, height, stride);
    if (!ok && jerr.pub.msg_code == JERR_OUT_OF_MEMORY)
        std::strcpy(jerr.message, "not enough memory");
    bool copied = false;
    if (ok) {
        try {
            *encoded = QByteArray(reinterpret_cast<const char*>(dest.data), static_cast<qsizetype>(dest.size));
            copied = true;
        } catch (const std::bad_alloc&) {
            std::strcpy(jerr.message, "not enough memory");
        }
    }
    std::free(dest.data);
    if (!copied && reason)
        *reason = QString::fromLocal8Bit(jerr.message);
    return copied;
}

QByteArray JpegFileBytes(const QImage& image, const QString& path, QString* errorMessage)
{
    if (image.isNull()) {
        if (errorMessage)
            *errorMessage = FileWriteError(path, QStringLiteral("the picture is empty"));
        return QByteArray();
    }
    QByteArray encoded;
    QString reason;
    if (!EncodeJpeg(image, &encoded, &reason)) {
        if (errorMessage)
            *errorMessage = reason == QLatin1String("not enough memory") ? NotEnoughMemoryToSave(path)
                                                                         : FileWriteError(path, reason);
        return QByteArray();
    }
    return encoded;
}

bool WriteJpegBytes(const QString& path, const QByteArray& encoded, QString* errorMessage, AtomicWriteResult* details)
{
    AtomicWriteResult result;
    QString error;
    const bool written = WriteFileSafely(path, encoded, &error, &result);
    if (details)
        *details = result;
    if (written) {
        if (errorMessage)
            *errorMessage = error;
        return true;
    }
    // The file itself could not be made: the message the export has always
    // given for that.
    if (errorMessage)
        *errorMessage = result.stage == AtomicWriteStage::Create ||
                                (result.stage == AtomicWriteStage::Target && result.error == ENOENT)
                            ? QStringLiteral("Can't open jpeg file")
                            : error;
    return false;
}

bool WriteJpegFile(const QImage& image, const QString& path, QString* errorMessage, AtomicWriteResult* details)
{
    const QByteArray encoded = JpegFileBytes(image, path, errorMessage);
    if (encoded.isEmpty())
        return false;
    return WriteJpegBytes(path, encoded, errorMessage, details);
}
