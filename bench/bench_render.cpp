// SPDX-License-Identifier: GPL-3.0-or-later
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
#include "render/knotexport.h"
#include "render/knotpicture.h"
#ifdef PLEXORA_BENCH_VIEW
#include "view/viewmapping.h"
#endif

namespace {

// The default knot: 11 x 11 at 332 x 332.
void BM_RenderDefault(benchmark::State& state)
{
    auto doc = MakeTestDoc();
    CKnotPicture picture;
    picture.CreateImage(doc->FrameWidth(), doc->FrameHeight());
    picture.m_transform.SetMode(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        picture.RenderKnot(*doc);
        benchmark::DoNotOptimize(picture.Image().constBits());
    }
}
BENCHMARK(BM_RenderDefault)->Arg(TM_NONE)->Arg(TM_ELLIPTIC)->ArgName("mode")->Unit(benchmark::kMillisecond);

// Both band styles in one run, exact and smooth, plain and through each
// transformation: the default knot at its frame size and the 30 x 29 knot
// at 1000 x 1000. `changed` 0 draws the same document again (a repaint);
// 1 changes it before every picture (the window's background colour, which
// the picture does not show), so the picture's geometry is made afresh, as
// after an edit.
void BM_RenderStyle(benchmark::State& state)
{
    auto doc = MakeTestDoc();
    if (state.range(0) == 1) {
        doc->FillGrid(30, 29, VS_CROSSING);
        doc->SetFrameSize(1000, 1000);
    }
    CKnotPicture picture;
    picture.CreateImage(doc->FrameWidth(), doc->FrameHeight());
    picture.m_bSmooth = state.range(1) != 0;
    picture.m_style = state.range(2) ? BandStyle::Curved : BandStyle::Classic;
    picture.m_transform.SetMode(static_cast<int>(state.range(3)));
    const bool changed = state.range(4) != 0;
    const COLORREF backgrounds[2] = {doc->BackgroundColor(), doc->BackgroundColor() ^ 0x010101u};
    int n = 0;
    for (auto _ : state) {
        if (changed)
            doc->SetBackgroundColor(backgrounds[++n % 2]);
        picture.RenderKnot(*doc);
        benchmark::DoNotOptimize(picture.Image().constBits());
    }
}
void StyleArgs(benchmark::internal::Benchmark* b)
{
    for (int changed : {0, 1})
        for (int knot : {0, 1})
            for (int smooth : {0, 1})
                for (int mode : {TM_NONE, TM_ELLIPTIC, TM_POLAR_EXP, TM_POLAR_LINEAR})
                    for (int curved : {0, 1})
                        b->Args({knot, smooth, curved, mode, changed});
}
BENCHMARK(BM_RenderStyle)
    ->Apply(StyleArgs)
    ->ArgNames({"knot", "smooth", "curved", "mode", "changed"})
    ->Unit(benchmark::kMillisecond);

// 30 x 29 all Crossings (20 bands) at a frame size, as each kind of
// picture: the view's exact picture, the view's smooth one, and the
// exported transparent and smooth transparent pictures. Each is drawn into
// an image it has drawn before, as the view draws into its own.
enum PictureKind { kExact, kSmooth, kTransparent, kSmoothTransparent };

void BM_RenderLarge(benchmark::State& state)
{
    auto doc = MakeTestDoc();
    doc->FillGrid(30, 29, VS_CROSSING);
    doc->SetFrameSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
    doc->SetThickness(state.range(1) / 10.0);
    const auto kind = static_cast<PictureKind>(state.range(2));
    CKnotPicture picture;
    picture.CreateImage(doc->FrameWidth(), doc->FrameHeight());
    picture.m_bSmooth = kind == kSmooth;
    DrawOptions options;
    options.smooth = kind == kSmoothTransparent;
    options.transparent = kind == kTransparent || kind == kSmoothTransparent;
    QImage exported;
    for (auto _ : state) {
        if (options.transparent) {
            RenderKnotImage(picture, *doc, options, exported);
            benchmark::DoNotOptimize(exported.constBits());
        } else {
            picture.RenderKnot(*doc);
            benchmark::DoNotOptimize(picture.Image().constBits());
        }
    }
}
void LargeArgs(benchmark::internal::Benchmark* b)
{
    for (int size : {1000, 5000})
        for (int thickness10 : {10, 16})
            for (int kind : {kExact, kSmooth, kTransparent, kSmoothTransparent})
                b->Args({size, thickness10, kind});
}
BENCHMARK(BM_RenderLarge)->Apply(LargeArgs)->ArgNames({"size", "thickness10", "kind"})->Unit(benchmark::kMillisecond);

// The thickest band the file allows, at the largest frame: a few seconds a
// picture, so one iteration each.
void ThickArgs(benchmark::internal::Benchmark* b)
{
    for (int kind : {kExact, kSmooth, kTransparent, kSmoothTransparent})
        b->Args({5000, 1000, kind});
}
BENCHMARK(BM_RenderLarge)
    ->Name("BM_RenderThick")
    ->Apply(ThickArgs)
    ->ArgNames({"size", "thickness10", "kind"})
    ->Iterations(1)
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

// A repaint of a zoomed view while scrolling: the 30 x 29 knot rendered at
// the zoom (times the device pixel ratio), only the part a 1000 x 700 window
// shows, then copied to the window. Each iteration scrolls to another place
// of the enlarged picture (8000 x 8000 for a 1000 x 1000 frame at 8x), in
// either band style.
void BM_ZoomedScrollRepaint(benchmark::State& state)
{
    auto doc = MakeTestDoc();
    doc->FillGrid(30, 29, VS_CROSSING);
    const int frame = static_cast<int>(state.range(1));
    doc->SetFrameSize(frame, frame);
    const double zoom = static_cast<double>(state.range(0));
    CKnotPicture picture;
    picture.m_style = state.range(2) ? BandStyle::Curved : BandStyle::Classic;
    picture.CreateImage(frame, frame);
    picture.RenderKnot(*doc);
    QImage part(1000, 700, QImage::Format_RGB32);
    QImage window(1000, 700, QImage::Format_RGB32);
    const int span = static_cast<int>(frame * zoom);
    int step = 0;
    for (auto _ : state) {
        // Scroll positions spread over the whole picture, bands and frame.
        const QPoint origin((step * 1237) % std::max(1, span - 1000), (step * 2719) % std::max(1, span - 700));
        ++step;
        picture.RenderKnotScaled(*doc, part, zoom, origin);
        QPainter painter(&window);
        painter.drawImage(0, 0, part);
        painter.end();
        benchmark::DoNotOptimize(window.constBits());
    }
}
void ZoomArgs(benchmark::internal::Benchmark* b)
{
    for (int curved : {0, 1}) {
        b->Args({2, 1000, curved});
        b->Args({8, 1000, curved});
        b->Args({16, 1000, curved}); // 8x on a screen of ratio 2
        b->Args({16, 5000, curved}); // the largest frame, likewise
    }
}
BENCHMARK(BM_ZoomedScrollRepaint)
    ->Apply(ZoomArgs)
    ->ArgNames({"scale", "frame", "curved"})
    ->Unit(benchmark::kMillisecond);

#ifdef PLEXORA_BENCH_VIEW
// One left-click edit on the default knot: hit test through the view's
// mapping, the vertex to its next state, the trace, the frame-size render
// and the repaint of the window from it. On a screen of device pixel ratio
// 2 the repaint draws the knot again at twice the size.
void BM_LeftClickEdit(benchmark::State& state)
{
    auto doc = MakeTestDoc();
    CKnotPicture picture;
    picture.CreateImage(doc->FrameWidth(), doc->FrameHeight());
    picture.RenderKnot(*doc);
    CViewMapping mapping;
    mapping.SetFrameSize(QSize(doc->FrameWidth(), doc->FrameHeight()));
    const int ratio = static_cast<int>(state.range(0));
    QImage window(420 * ratio, 420 * ratio, QImage::Format_RGB32);
    QImage device(332 * ratio, 332 * ratio, QImage::Format_RGB32);
    const QPoint clicks[] = {{120, 140}, {200, 90}, {60, 250}, {300, 300}};
    int n = 0;
    for (auto _ : state) {
        const ViewHit hit = mapping.HitTest(picture.FrameGeometry(*doc), mapping.ClientToImage(clicks[n++ % 4]));
        doc->SetVertexAt(hit.step.x, hit.step.y, (doc->Grid().cells[hit.step.x][hit.step.y] + 1) % 3);
        picture.RenderKnot(*doc);
        if (ratio != 1)
            picture.RenderKnotScaled(*doc, device, ratio, QPoint(0, 0));
        QPainter painter(&window);
        painter.fillRect(window.rect(), Qt::darkGreen);
        painter.drawImage(0, 0, ratio == 1 ? picture.Image() : device);
        painter.end();
        benchmark::DoNotOptimize(window.constBits());
    }
}
BENCHMARK(BM_LeftClickEdit)->Arg(1)->Arg(2)->ArgName("ratio")->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK_MAIN();
