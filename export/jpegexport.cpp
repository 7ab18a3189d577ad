// JPEG export through libjpeg's compression interface and stdio destination,
// with an error handler that returns control instead of ending the process.
#include "export/jpegexport.h"

#include "export/dibrows.h"
#include "export/safefile.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

namespace {

// libjpeg hands the error manager back as a jpeg_error_mgr*, so the
// standard manager must be the first member.
struct JpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    int nErrno;
    char message[JMSG_LENGTH_MAX];
};

void OnJpegErrorExit(j_common_ptr cinfo)
{
    JpegErrorManager* pErr = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    // errno first: formatting the message could overwrite it.
    pErr->nErrno = errno;
    (*cinfo->err->format_message)(cinfo, pErr->message);
    std::longjmp(pErr->jump, 1);
}

// Warnings and trace output are not printed: the export runs in a desktop
// program without a console.
void OnJpegOutputMessage(j_common_ptr)
{
}

enum class JpegResult { Written, OpenFailed, CompressFailed, CommitFailed };

// The setjmp frame. It holds no object with a destructor and changes no
// local that is read after a longjmp, so returning here through longjmp
// skips nothing. The compressor, the error manager and the output file
// live in the caller.
JpegResult CompressRows(jpeg_compress_struct& cinfo, JpegErrorManager& jerr, CStdioSaveFile& out,
                        uint8_t* pRows, int width, int height, int stride)
{
    cinfo.err = jpeg_std_error(&jerr.pub);
    jerr.pub.error_exit = OnJpegErrorExit;
    jerr.pub.output_message = OnJpegOutputMessage;
    if (setjmp(jerr.jump)) {
        jpeg_destroy_compress(&cinfo);
        return JpegResult::CompressFailed;
    }
    jpeg_create_compress(&cinfo);

    if (!out.Open()) {
        jpeg_destroy_compress(&cinfo);
        return JpegResult::OpenFailed;
    }
    jpeg_stdio_dest(&cinfo, out.Handle());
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

    const bool bCommitted = out.Commit();
    jpeg_destroy_compress(&cinfo);
    return bCommitted ? JpegResult::Written : JpegResult::CommitFailed;
}

} // namespace

bool WriteJpegFile(const QImage& image, const QString& path, QString* errorMessage)
{
    if (image.isNull()) {
        if (errorMessage)
            *errorMessage = FileWriteError(path, QStringLiteral("the picture is empty"));
        return false;
    }
    const int width = image.width();
    const int height = image.height();
    const int stride = DibStride(width);
    QByteArray rows(static_cast<qsizetype>(height) * stride, Qt::Uninitialized);
    ReadDibRows(image, DibRowOrder::TopDown, reinterpret_cast<uint8_t*>(rows.data()));

    jpeg_compress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    JpegErrorManager jerr;
    std::memset(&jerr, 0, sizeof jerr);
    CStdioSaveFile out(path);

    const JpegResult result =
        CompressRows(cinfo, jerr, out, reinterpret_cast<uint8_t*>(rows.data()), width, height, stride);
    switch (result) {
    case JpegResult::Written:
        return true;
    case JpegResult::OpenFailed:
        if (errorMessage)
            *errorMessage = QStringLiteral("Can't open jpeg file");
        return false;
    case JpegResult::CompressFailed: {
        out.Discard();
        QString reason = QString::fromLocal8Bit(jerr.message);
        if (jerr.pub.msg_code == JERR_FILE_WRITE && jerr.nErrno != 0)
            reason += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(jerr.nErrno)));
        if (errorMessage)
            *errorMessage = FileWriteError(path, reason);
        return false;
    }
    case JpegResult::CommitFailed:
        if (errorMessage)
            *errorMessage = FileWriteError(path, out.ErrorString());
        return false;
    }
    return false;
}
