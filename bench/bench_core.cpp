// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmarks of the band tracer, the random knot searches and the hit test.
#include <benchmark/benchmark.h>

#include <memory>

#include "model/drawnbands.h"
#include "model/knotsearch.h"
#include "model/plexoradoc.h"
#include "model/sharedrandom.h"
#include "tests/common/docinternals.h"
#include "tests/common/testdoc.h"

namespace {

// The grid and counts only: the benchmark traces them.
void Fill(CPlexoraDoc& doc, int columns, int rows, bool random)
{
    using In = PlexoraDocInternals;
    SharedRandom::Seed(7);
    for (int x = 0; x < MAX_GRID; ++x)
        for (int y = 0; y < MAX_GRID; ++y)
            In::Grid(doc).cells[x][y] = random ? SharedRandom::Next() % 3 : VS_CROSSING;
    In::Columns(doc) = columns;
    In::Rows(doc) = rows;
}

void BM_TraceBands(benchmark::State& state)
{
    auto doc = MakeTestDoc();
    const int columns = static_cast<int>(state.range(0)), rows = static_cast<int>(state.range(1));
    Fill(*doc, columns, rows, state.range(2) != 0);
    for (auto _ : state) {
        PlexoraDocInternals::StartX(*doc) = PlexoraDocInternals::StartY(*doc) = 1;
        doc->TraceBands();
        benchmark::DoNotOptimize(doc->BandLength(0));
    }
    state.counters["bands"] = doc->DrawnBandCount();
    state.counters["records"] = doc->SumBandSteps(MAX_BANDS - 1);
}
BENCHMARK(BM_TraceBands)
    ->Args({11, 11, 0})
    ->Args({30, 29, 0})
    ->Args({11, 11, 1})
    ->Args({30, 29, 1})
    ->ArgNames({"columns", "rows", "random"});

// The trace that ends an edit, with the bands matched to keep their
// colours: what an edit costs beside BM_TraceBands.
void BM_TraceKeepingColours(benchmark::State& state)
{
    auto doc = MakeTestDoc();
    const int columns = static_cast<int>(state.range(0)), rows = static_cast<int>(state.range(1));
    Fill(*doc, columns, rows, state.range(2) != 0);
    for (auto _ : state) {
        doc->SetStartVertex(1, 1);
        benchmark::DoNotOptimize(doc->BandColor(0));
    }
    state.counters["bands"] = doc->DrawnBandCount();
}
BENCHMARK(BM_TraceKeepingColours)
    ->Args({11, 11, 1})
    ->Args({30, 29, 0})
    ->Args({30, 29, 1})
    ->ArgNames({"columns", "rows", "random"});

void BM_RandomKnot(benchmark::State& state)
{
    auto doc = MakeTestDoc();
    doc->ApplyCrossingCounts(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        doc->RandomKnot();
        benchmark::DoNotOptimize(doc->BandLength(0));
    }
    state.SetLabel("ms per search is the time column");
}
BENCHMARK(BM_RandomKnot)->Args({11, 11})->Args({30, 29})->ArgNames({"columns", "rows"})->Unit(benchmark::kMillisecond);

// One count of a grid's bands, what the aimed search does after every
// change it tries: its budget divided by this is its longest run.
void BM_CountKnotBands(benchmark::State& state)
{
    const int columns = static_cast<int>(state.range(0)), rows = static_cast<int>(state.range(1));
    KnotGrid grid;
    SharedRandom::Seed(7);
    for (auto& column : grid.cells)
        for (auto& cell : column)
            cell = SharedRandom::Next() % 3;
    for (auto _ : state)
        benchmark::DoNotOptimize(CountKnotBands(grid, columns, rows).bands);
}
BENCHMARK(BM_CountKnotBands)->Args({11, 11})->Args({30, 29})->ArgNames({"columns", "rows"});

// The aimed search: the time per search (every iteration a new seed) and
// how often it meets its aims ("reached", the share of seeds that did).
void BM_SearchKnot(benchmark::State& state)
{
    const int columns = static_cast<int>(state.range(0)), rows = static_cast<int>(state.range(1));
    KnotAims aims;
    aims.symmetry = static_cast<KnotSymmetry>(state.range(2));
    aims.bands = static_cast<int>(state.range(3));
    aims.crossingShare = double(state.range(4)) / 100.0;
    uint32_t seed = 1;
    int reached = 0, searches = 0;
    double share = 0.0;
    for (auto _ : state) {
        const KnotSearchResult result = SearchKnot(columns, rows, aims, seed++);
        reached += result.reached;
        share += result.crossingShare;
        ++searches;
        benchmark::DoNotOptimize(result.bands);
    }
    state.counters["reached"] = double(reached) / searches;
    state.counters["crossings"] = share / searches;
    state.SetLabel(KnotSymmetryName(aims.symmetry));
}
BENCHMARK(BM_SearchKnot)
    ->ArgsProduct({{6}, {6}, {0, 1, 2, 3, 4}, {1, 2, 4}, {60}})
    ->ArgsProduct({{11}, {11}, {0, 1, 2, 3, 4}, {1, 2, 3, 5}, {60}})
    ->ArgsProduct({{30}, {29}, {0, 1, 2, 3, 4}, {1, 2, 6, 20}, {60}})
    ->Args({11, 11, 0, 1, 20})
    ->Args({11, 11, 0, 1, 90})
    ->Args({30, 29, 3, 1, 90})
    // The hardest aim met on the largest grid: 20 bands, no crossings.
    ->Args({30, 29, 4, 20, 0})
    // More bands than 3 x 3 can hold: the search runs to its bound.
    ->Args({3, 3, 0, 20, 60})
    ->ArgNames({"columns", "rows", "symmetry", "bands", "crossing%"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

void BM_NewDocument(benchmark::State& state)
{
    for (auto _ : state) {
        auto doc = MakeTestDoc();
        benchmark::DoNotOptimize(doc.get());
    }
}
BENCHMARK(BM_NewDocument)->Unit(benchmark::kMillisecond);

// The vertex under the pointer, as each pointer move over the view asks it:
// the drawn step nearest to a picture point, in the frame-size geometry the
// view keeps from its last picture.
void BM_HitTest(benchmark::State& state)
{
    auto doc = MakeTestDoc();
    if (state.range(0) != 11)
        doc->FillGrid(30, 29, VS_CROSSING);
    const KnotGeometry geometry = ComputeFrameGeometry(*doc);
    const KnotPoint points[] = {{120, 140}, {200, 90}, {60, 250}, {300, 300}};
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(geometry.FindNearest(points[n++ % 4]));
}
BENCHMARK(BM_HitTest)->Arg(11)->Arg(30)->ArgName("columns");

// The same with the geometry made for each point (the document's own hit
// test, and what a view pays once after each change).
void BM_HitTestNewGeometry(benchmark::State& state)
{
    auto doc = MakeTestDoc();
    if (state.range(0) != 11)
        doc->FillGrid(30, 29, VS_CROSSING);
    const KnotPoint points[] = {{120, 140}, {200, 90}, {60, 250}, {300, 300}};
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeFrameGeometry(*doc).FindNearest(points[n++ % 4]));
}
BENCHMARK(BM_HitTestNewGeometry)->Arg(11)->Arg(30)->ArgName("columns");

} // namespace

BENCHMARK_MAIN();
