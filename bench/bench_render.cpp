// Benchmarks of the knot renderer against the floor of one fill of the
// same image.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <memory>

#include "model/plexoradoc.h"
#include "model/sharedrandom.h"
#include "tests/common/testdoc.h"
#include "render/drawsurface.h"
#include "render/knotpicture.h"

namespace {

// The default knot: 11 x 11 at 332 x 332.
void BM_RenderDefault(benchmark::State& state)
{
    auto doc = MakeTestDoc();
    CKnotPicture picture;
    picture.CreateImage(doc->m_nFrameWidth, doc->m_nFrameHeight);
    picture.m_transform.SetMode(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        picture.RenderKnot(*doc);
        benchmark::DoNotOptimize(picture.Image().constBits());
    }
}
BENCHMARK(BM_RenderDefault)->Arg(TM_NONE)->Arg(TM_ELLIPTIC)->ArgName("mode")->Unit(benchmark::kMillisecond);

// 30 x 29 all Crossings (20 bands) at a frame size.
void BM_RenderLarge(benchmark::State& state)
{
    auto doc = MakeTestDoc();
    doc->FillGrid(30, 29, VS_CROSSING);
    doc->m_nFrameWidth = doc->m_nFrameHeight = static_cast<int>(state.range(0));
    doc->m_dThickness = state.range(1) / 10.0;
    CKnotPicture picture;
    picture.CreateImage(doc->m_nFrameWidth, doc->m_nFrameHeight);
    for (auto _ : state) {
        picture.RenderKnot(*doc);
        benchmark::DoNotOptimize(picture.Image().constBits());
    }
}
BENCHMARK(BM_RenderLarge)->Args({1000, 10})->Args({5000, 16})->ArgNames({"size", "thickness10"})
    ->Unit(benchmark::kMillisecond);

// The floor: one fill of the same image.
void BM_FillFloor(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    QImage image(size, size, QImage::Format_RGB32);
    for (auto _ : state) {
        CDrawSurface surface(&image);
        surface.FillRect(0, 0, size, size, MakeRGB(100, 45, 100));
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_FillFloor)->Arg(332)->Arg(1000)->Arg(5000)->ArgName("size")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
