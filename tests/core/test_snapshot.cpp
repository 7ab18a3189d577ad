// SPDX-License-Identifier: GPL-3.0-or-later
// The document snapshot a picture is drawn from on another thread.
#include "tests/common/docinternals.h"
#include "tests/common/testdoc.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/drawnbands.h"

namespace {

struct Geometry {
    std::vector<KnotPoint> points[MAX_BANDS];
    int pointCounts[MAX_BANDS] = {};
    int stepCounts[MAX_BANDS] = {};
    CPlexoraDoc::DrawingPositions positions;
};

// The band geometry a picture of `cell` draws, and the drawing positions
// it leaves in the records.
Geometry DrawnGeometry(CPlexoraDoc& doc, double cell)
{
    Geometry g;
    std::vector<KnotPoint> buffer(8192);
    ComputeDrawnBands(doc, cell, buffer.data(), static_cast<int>(buffer.size()), g.pointCounts, g.stepCounts,
                      [&](int band, int points) { g.points[band].assign(buffer.begin(), buffer.begin() + points); });
    g.positions = doc.SaveDrawingPositions();
    return g;
}

void ExpectSameGeometry(const Geometry& a, const Geometry& b)
{
    for (int k = 0; k < MAX_BANDS; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(a.pointCounts[k], b.pointCounts[k]);
        EXPECT_EQ(a.stepCounts[k], b.stepCounts[k]);
        EXPECT_EQ(a.points[k], b.points[k]);
    }
    EXPECT_EQ(a.positions, b.positions);
}

} // namespace

// A snapshot draws what its source draws, takes nothing from the shared
// random source, and lives on its own: drawing it at another size or
// editing and tracing it leaves the source alone, and it still works once
// the source is gone (its band paths point at its own records and grid).
TEST(Snapshot, DrawsLikeItsSourceAndOnItsOwn)
{
    auto doc = MakeTestDoc(7);
    doc->FillGrid(30, 29, VS_CROSSING, 3, 2);
    doc->SetVertexAt(4, 5, VS_HORIZONTAL);
    PlexoraDocInternals::Thickness(*doc) = 1.4;
    const Geometry source = DrawnGeometry(*doc, 12.0);

    const uint32_t random = SharedRandom::State();
    auto snapshot = doc->Snapshot();
    EXPECT_EQ(SharedRandom::State(), random);
    EXPECT_EQ(snapshot->Grid(), doc->Grid());
    EXPECT_EQ(snapshot->Thickness(), 1.4);
    EXPECT_EQ(snapshot->DrawnBandCount(), doc->DrawnBandCount());
    EXPECT_TRUE(snapshot->Views().empty());
    ExpectSameGeometry(DrawnGeometry(*snapshot, 12.0), source);

    // Another size and an edit in the snapshot only.
    DrawnGeometry(*snapshot, 40.0);
    snapshot->SetVertexAt(10, 10, VS_VERTICAL);
    EXPECT_EQ(doc->SaveDrawingPositions(), source.positions);
    EXPECT_NE(doc->Grid(), snapshot->Grid());

    // The edited snapshot traces like a document given the same edit, with
    // its source destroyed.
    auto edited = doc->Snapshot();
    doc.reset();
    edited->SetVertexAt(10, 10, VS_VERTICAL);
    ExpectSameGeometry(DrawnGeometry(*snapshot, 12.0), DrawnGeometry(*edited, 12.0));
}
