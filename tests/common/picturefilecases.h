// SPDX-License-Identifier: GPL-3.0-or-later
// The picture files the program writes, one row per format, for every test
// that saves a picture in each format: how the file starts and, for a
// raster format, its own writer and the whole file it must leave, made
// apart from that writer.
#pragma once
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QString>

#include <vector>

#include "export/bmpexport.h"
#include "export/jpegexport.h"
#include "export/packeddib.h"
#include "export/pictureformats.h"
#include "export/pngexport.h"

struct AtomicWriteResult;

struct PictureFileCase {
    const char* name; // in the tests' traces
    PictureFormat format;
    const char* suffix; // of the file name the save dialog proposes
    QByteArray magic;   // the file's first bytes
    // A raster format's writer, and its whole file for a picture; null for
    // a vector format.
    bool (*write)(const QImage& image, const QString& path, QString* errorMessage, AtomicWriteResult* result);
    QByteArray (*bytes)(const QImage& image);
};

inline QByteArray JpegBytesOf(const QImage& image)
{
    QByteArray bytes;
    QString reason;
    EncodeJpeg(image, &bytes, &reason);
    return bytes;
}

// Qt's own PNG writer: the editor's PNG must be the same file.
inline QByteArray QtPngBytesOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return bytes;
}

inline const std::vector<PictureFileCase>& PictureFileCases()
{
    static const std::vector<PictureFileCase> cases = {
        {"bmp", PictureFormat::Bitmap, "bmp", "BM", WriteBmpFile, MakeBmpFileBytes},
        {"jpeg", PictureFormat::Jpeg, "jpg", "\xff\xd8\xff", WriteJpegFile, JpegBytesOf},
        {"png", PictureFormat::Png, "png", "\x89PNG", WritePngFile, QtPngBytesOf},
        {"svg", PictureFormat::Svg, "svg", "<?xml", nullptr, nullptr},
        {"pdf", PictureFormat::Pdf, "pdf", "%PDF", nullptr, nullptr},
    };
    return cases;
}

// The rows of the raster formats, the ones with a writer of their own.
inline std::vector<PictureFileCase> RasterFileCases()
{
    std::vector<PictureFileCase> raster;
    for (const PictureFileCase& c : PictureFileCases())
        if (c.write)
            raster.push_back(c);
    return raster;
}

inline const PictureFileCase& PictureFileCaseOf(PictureFormat format)
{
    for (const PictureFileCase& c : PictureFileCases())
        if (c.format == format)
            return c;
    return PictureFileCases().front();
}
