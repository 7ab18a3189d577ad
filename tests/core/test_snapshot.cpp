// SPDX-License-Identifier: GPL-3.0-or-later
// The document snapshot a picture is drawn from on another thread.
#include "tests/common/docinternals.h"
#include "tests/common/samegeometry.h"
#include "tests/common/testdoc.h"

#include <gtest/gtest.h>

#include "model/drawnbands.h"

namespace {

// The geometry a picture of `cell` draws, neither moved nor transformed.
KnotGeometry DrawnGeometry(const CPlexoraDoc& doc, double cell)
{
    GeometryLayout layout;
    layout.layout.cell = cell;
    return ComputeKnotGeometry(doc, layout);
}

} // namespace

// A snapshot draws what its source draws, takes nothing from the shared
// random source, and lives on its own: editing and tracing it leaves the
// source's geometry alone, and it still works once the source is gone (its
// band paths point at its own records and grid).
TEST(Snapshot, DrawsLikeItsSourceAndOnItsOwn)
{
    auto doc = MakeTestDoc(7);
    doc->FillGrid(30, 29, VS_CROSSING, 3, 2);
    doc->SetVertexAt(4, 5, VS_HORIZONTAL);
    PlexoraDocInternals::Thickness(*doc) = 1.4;
    const KnotGeometry source = DrawnGeometry(*doc, 12.0);
    ASSERT_GT(source.BandCount(), 1);

    const uint32_t random = SharedRandom::State();
    auto snapshot = doc->Snapshot();
    EXPECT_EQ(SharedRandom::State(), random);
    EXPECT_EQ(snapshot->Grid(), doc->Grid());
    EXPECT_EQ(snapshot->Thickness(), 1.4);
    EXPECT_EQ(snapshot->DrawnBandCount(), doc->DrawnBandCount());
    EXPECT_TRUE(snapshot->Views().empty());
    // Its geometry is the source's, and so is its revision.
    EXPECT_TRUE(SameGeometry(DrawnGeometry(*snapshot, 12.0), source));
    EXPECT_EQ(snapshot->Revision(), doc->Revision());

    // An edit in the snapshot only.
    snapshot->SetVertexAt(10, 10, VS_VERTICAL);
    EXPECT_TRUE(SameGeometry(DrawnGeometry(*doc, 12.0), source));
    EXPECT_NE(doc->Grid(), snapshot->Grid());
    EXPECT_NE(snapshot->Revision(), doc->Revision());

    // The edited snapshot traces like a document given the same edit, with
    // its source destroyed.
    auto edited = doc->Snapshot();
    doc.reset();
    edited->SetVertexAt(10, 10, VS_VERTICAL);
    EXPECT_TRUE(SameGeometry(DrawnGeometry(*snapshot, 12.0), DrawnGeometry(*edited, 12.0)));
}
