// SPDX-License-Identifier: GPL-3.0-or-later
// Export speed: BMP, PNG and JPEG of a default-sized and a largest-frame
// picture, against a plain fill and plain writes of the BMP's byte count.
// Every case reports the RGB32 picture's bytes per second. Then the knot
// itself: BMP and PNG of a rendered 5000 x 5000 knot (PNG against Qt's
// true-colour writer, the file size as a counter), and SVG and PDF of the
// default knot and of a 30 x 29 knot at 1000 x 1000 against their raster
// render, in both styles, unmapped and through the elliptic projection. Then the files for making things: the cut
// ribbons of the same knots as SVG (against their SVG picture) and the default knot's relief as a height map and an STL
// mesh (the file size as a counter).
#include "export/bmpexport.h"
#include "export/dibrows.h"
#include "export/jpegexport.h"
#include "export/pngexport.h"
#include "model/plexoradoc.h"
#include "outline/knotcut.h"
#include "render/knotexport.h"
#include "render/knotpicture.h"
#include "tests/common/testdoc.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// The default frame and the largest frame the size dialog allows.
constexpr int SMALL_SIDE = 332;
constexpr int LARGE_SIDE = 5000;

QImage MakePicture(int side)
{
    // Bands of colour rather than noise: closer to a rendered knot, which is
    // mostly frame colour with a few ribbon colours.
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 128));
    QPainter painter(&image);
    for (int i = 0; i < side; i += 40) {
        painter.fillRect(i, 0, 12, side, QColor(200, 40 + i % 200, 60));
        painter.fillRect(0, i + 20, side, 8, QColor(250, 250, 0));
    }
    return image;
}

QString BenchPath(const char* suffix)
{
    return QDir::tempPath() + QStringLiteral("/plexora-bench-export.") + QLatin1String(suffix);
}

using Writer = bool (*)(const QImage&, const QString&, QString*, AtomicWriteResult*);

// Writes the image to one file over and over; the knot writers also report
// the size of the file they made.
void RunWriterOn(benchmark::State& state, const QImage& image, Writer write, const char* suffix, bool reportFileBytes)
{
    const QString path = BenchPath(suffix);
    QString error;
    for (auto _ : state) {
        if (!write(image, path, &error, nullptr)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
    }
    if (reportFileBytes)
        state.counters["file_bytes"] = static_cast<double>(QFile(path).size());
    state.SetBytesProcessed(state.iterations() * image.sizeInBytes());
    QFile::remove(path);
}

void RunWriter(benchmark::State& state, Writer write, const char* suffix)
{
    RunWriterOn(state, MakePicture(static_cast<int>(state.range(0))), write, suffix, false);
}

void BM_WriteBmp(benchmark::State& state) { RunWriter(state, WriteBmpFile, "bmp"); }

void BM_WritePng(benchmark::State& state) { RunWriter(state, WritePngFile, "png"); }

void BM_WriteJpeg(benchmark::State& state) { RunWriter(state, WriteJpegFile, "jpg"); }

void BM_FillImage(benchmark::State& state)
{
    QImage image = MakePicture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        image.fill(qRgb(0, 0, 128));
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetBytesProcessed(state.iterations() * image.sizeInBytes());
}

// The same number of bytes as the BMP file, written with fopen/fwrite/fclose
// into one file: the floor for writing the BMP's bytes at all.
void BM_FwriteBmpBytes(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    const std::vector<char> bytes(static_cast<size_t>(54 + DibImageSize(side, side)), 'x');
    const QByteArray path = QFile::encodeName(BenchPath("raw"));
    for (auto _ : state) {
        FILE* pFile = std::fopen(path.constData(), "wb");
        if (!pFile || std::fwrite(bytes.data(), 1, bytes.size(), pFile) != bytes.size() || std::fclose(pFile) != 0) {
            state.SkipWithError("fwrite failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(side) * side * 4);
    std::remove(path.constData());
}

// The same bytes written the way a safe replace must: a new file, synced to
// disk, renamed over the old one. The floor for any export that keeps the
// earlier file through a crash.
void BM_FwriteSyncRenameBmpBytes(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    const std::vector<char> bytes(static_cast<size_t>(54 + DibImageSize(side, side)), 'x');
    const QByteArray path = QFile::encodeName(BenchPath("raw"));
    const QByteArray tempPath = path + ".new";
    for (auto _ : state) {
        FILE* pFile = std::fopen(tempPath.constData(), "wb");
        if (!pFile || std::fwrite(bytes.data(), 1, bytes.size(), pFile) != bytes.size() || std::fflush(pFile) != 0 ||
            fdatasync(fileno(pFile)) != 0 || std::fclose(pFile) != 0 ||
            std::rename(tempPath.constData(), path.constData()) != 0) {
            state.SkipWithError("synced write failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(side) * side * 4);
    std::remove(path.constData());
}

// Knots as the benches draw them: 0 the default knot at its own 332 x 332,
// 1 the default knot at 5000 x 5000, 2 a 30 x 29 knot of 20 bands at
// 1000 x 1000.
std::unique_ptr<CPlexoraDoc> BenchKnot(int which)
{
    auto doc = MakeTestDoc();
    if (which == 1)
        doc->SetFrameSize(LARGE_SIDE, LARGE_SIDE);
    if (which == 2) {
        doc->FillGrid(30, 29, VS_CROSSING);
        doc->SetFrameSize(1000, 1000);
    }
    return doc;
}

QImage RenderedKnot(int which)
{
    auto doc = BenchKnot(which);
    CKnotPicture picture;
    picture.CreateImage(doc->FrameWidth(), doc->FrameHeight());
    picture.RenderKnot(*doc);
    return picture.Image();
}

void RunKnotWriter(benchmark::State& state, Writer write, const char* suffix)
{
    RunWriterOn(state, RenderedKnot(static_cast<int>(state.range(0))), write, suffix, true);
}

void BM_WriteKnotBmp(benchmark::State& state) { RunKnotWriter(state, WriteBmpFile, "bmp"); }

void BM_WriteKnotPng(benchmark::State& state) { RunKnotWriter(state, WritePngFile, "png"); }

// The PNG as it was written before: Qt's writer, true colour, its default
// level.
bool WriteQtTrueColourPng(const QImage& image, const QString& path, QString* errorMessage, AtomicWriteResult*)
{
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "png").write(image))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(encoded) != encoded.size()) {
        if (errorMessage)
            *errorMessage = file.errorString();
        return false;
    }
    return true;
}

void BM_WriteKnotPngQtTrueColour(benchmark::State& state) { RunKnotWriter(state, WriteQtTrueColourPng, "qt.png"); }

// The raster render the vector exports are measured against.
void BM_RenderKnotRaster(benchmark::State& state)
{
    auto doc = BenchKnot(static_cast<int>(state.range(0)));
    CKnotPicture picture;
    picture.CreateImage(doc->FrameWidth(), doc->FrameHeight());
    for (auto _ : state) {
        picture.RenderKnot(*doc);
        benchmark::DoNotOptimize(picture.Image().constBits());
    }
}

void BM_RenderKnotSvg(benchmark::State& state)
{
    auto doc = BenchKnot(static_cast<int>(state.range(0)));
    CKnotPicture picture;
    QByteArray svg;
    for (auto _ : state) {
        svg = RenderKnotSvg(picture, *doc, {});
        benchmark::DoNotOptimize(svg.constData());
    }
    state.counters["file_bytes"] = static_cast<double>(svg.size());
}

void BM_RenderKnotPdf(benchmark::State& state)
{
    auto doc = BenchKnot(static_cast<int>(state.range(0)));
    CKnotPicture picture;
    QByteArray pdf;
    for (auto _ : state) {
        pdf = RenderKnotPdf(picture, *doc, 0.0, {});
        benchmark::DoNotOptimize(pdf.constData());
    }
    state.counters["file_bytes"] = static_cast<double>(pdf.size());
}

// Both styles as raster, SVG and PDF (format 0, 1, 2), unmapped and
// through the elliptic projection (transform 1): the vector pictures
// beside the raster render of the same style and mapping.
void BM_RenderKnotStyle(benchmark::State& state)
{
    auto doc = BenchKnot(static_cast<int>(state.range(0)));
    CKnotPicture picture;
    picture.m_style = state.range(1) ? BandStyle::Curved : BandStyle::Classic;
    const int64_t format = state.range(2);
    picture.m_transform.SetMode(static_cast<int32_t>(state.range(3)));
    picture.CreateImage(doc->FrameWidth(), doc->FrameHeight());
    QByteArray bytes;
    for (auto _ : state) {
        if (format == 1) {
            bytes = RenderKnotSvg(picture, *doc, {});
            benchmark::DoNotOptimize(bytes.constData());
        } else if (format == 2) {
            bytes = RenderKnotPdf(picture, *doc, 0.0, {});
            benchmark::DoNotOptimize(bytes.constData());
        } else {
            picture.RenderKnot(*doc);
            benchmark::DoNotOptimize(picture.Image().constBits());
        }
    }
    if (format != 0)
        state.counters["file_bytes"] = static_cast<double>(bytes.size());
}

// The whole file, as plexora-cli cut makes it before the safe write.
void RunCut(benchmark::State& state, CutKind kind, CutFormat format)
{
    auto doc = BenchKnot(static_cast<int>(state.range(0)));
    CutOptions options;
    options.kind = kind;
    options.format = format;
    std::string bytes, reason;
    for (auto _ : state) {
        if (!MakeCutFile(*doc, options, &bytes, &reason)) {
            state.SkipWithError(reason.c_str());
            break;
        }
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}

void BM_CutRibbonsSvg(benchmark::State& state) { RunCut(state, CutKind::Ribbons, CutFormat::Svg); }

void BM_CutReliefPng(benchmark::State& state) { RunCut(state, CutKind::Relief, CutFormat::Png); }

void BM_CutReliefStl(benchmark::State& state) { RunCut(state, CutKind::Relief, CutFormat::Stl); }

} // namespace

BENCHMARK(BM_WriteKnotBmp)->Arg(1)->ArgName("knot")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteKnotPng)->Arg(1)->ArgName("knot")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteKnotPngQtTrueColour)->Arg(1)->ArgName("knot")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderKnotRaster)->Arg(0)->Arg(2)->ArgName("knot")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderKnotSvg)->Arg(0)->Arg(2)->ArgName("knot")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderKnotPdf)->Arg(0)->Arg(2)->ArgName("knot")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderKnotStyle)
    ->ArgsProduct({{2}, {0, 1}, {0, 1, 2}, {0, 1}})
    ->ArgNames({"knot", "curved", "format", "transform"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutRibbonsSvg)->Arg(0)->Arg(2)->ArgName("knot")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutReliefPng)->Arg(0)->ArgName("knot")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutReliefStl)->Arg(0)->ArgName("knot")->Unit(benchmark::kMillisecond);

BENCHMARK(BM_FillImage)->Arg(SMALL_SIDE)->Arg(LARGE_SIDE)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FwriteBmpBytes)->Arg(SMALL_SIDE)->Arg(LARGE_SIDE)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FwriteSyncRenameBmpBytes)->Arg(SMALL_SIDE)->Arg(LARGE_SIDE)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteBmp)->Arg(SMALL_SIDE)->Arg(LARGE_SIDE)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePng)->Arg(SMALL_SIDE)->Arg(LARGE_SIDE)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteJpeg)->Arg(SMALL_SIDE)->Arg(LARGE_SIDE)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
