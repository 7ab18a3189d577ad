// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/common/docinternals.h"
#include "tests/common/testdoc.h"

#include <gtest/gtest.h>

TEST(Document, NewDocumentDefaults)
{
    auto doc = MakeTestDoc();
    EXPECT_EQ(doc->Columns(), 11);
    EXPECT_EQ(doc->Rows(), 11);
    EXPECT_EQ(doc->FrameWidth(), 332);
    EXPECT_EQ(doc->FrameHeight(), 332);
    EXPECT_EQ(doc->EdgeColor(), 0u);
    EXPECT_EQ(doc->BandColor(0), 0x0050B496u);
    EXPECT_EQ(doc->BandColor(1), 0x00C8280Au);
    EXPECT_EQ(doc->FrameColor(), 0x00642D64u);
    EXPECT_EQ(doc->BackgroundColor(), 0x00649664u);
    EXPECT_EQ(doc->Thickness(), 1.0);
    EXPECT_EQ(doc->TargetSteps(), 524);
    EXPECT_GT(doc->BandLength(0), 0);
    EXPECT_FALSE(doc->IsModified());
    for (COLORREF c : doc->BandColors())
        EXPECT_EQ(c >> 24, 0u);
}

TEST(Document, ConstructionIsReproducible)
{
    auto a = MakeTestDoc(42);
    const uint32_t stateA = SharedRandom::State();
    auto b = MakeTestDoc(42);
    EXPECT_EQ(SharedRandom::State(), stateA);
    EXPECT_EQ(a->Grid(), b->Grid());
    for (int k = 0; k < MAX_BANDS; ++k)
        EXPECT_EQ(a->BandColor(k), b->BandColor(k));
}

TEST(RandomKnot, TargetsStartVertexAndFirstBand)
{
    // One test document searching again at each size in turn; the start
    // vertex is where the last trace left it.
    struct Case {
        int columns, rows, target, startX, startY, band0Steps;
    };
    const Case cases[] = {
        {11, 11, 524, 8, 6, 528},
        {3, 3, 44, 1, 1, 48},
        {3, 29, 408, 2, 24, 328}, // the target is out of reach: all 50 passes run
        {30, 29, 3594, 19, 10, 3564},
    };
    auto doc = MakeTestDoc();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << "x" << c.rows);
        PlexoraDocInternals::Columns(*doc) = c.columns;
        PlexoraDocInternals::Rows(*doc) = c.rows;
        doc->RandomKnot();
        EXPECT_EQ(doc->TargetSteps(), c.target);
        EXPECT_EQ(doc->StartX(), c.startX);
        EXPECT_EQ(doc->StartY(), c.startY);
        EXPECT_EQ(doc->BandLength(0), c.band0Steps);
    }
}

TEST(RandomKnot, EachSearchIsOneUndoStep)
{
    // A new document has nothing to go back to.
    auto doc = MakeTestDoc();
    const KnotState s0 = doc->State();
    EXPECT_FALSE(doc->CanUndo());
    EXPECT_EQ(doc->UndoGrid(), s0.grid);

    // Each search adds one step holding the knot shown before it; its own
    // candidates never enter the history.
    doc->RandomKnot();
    const KnotState s1 = doc->State();
    doc->RandomKnot();
    EXPECT_EQ(doc->UndoSteps(), 2);
    EXPECT_EQ(doc->UndoGrid(), s1.grid);
    doc->OnEditUndo();
    EXPECT_EQ(doc->State(), s1);
    doc->OnEditUndo();
    EXPECT_EQ(doc->State(), s0);
    EXPECT_FALSE(doc->CanUndo());
    doc->OnEditUndo(); // nothing more to undo
    EXPECT_EQ(doc->State(), s0);
    EXPECT_EQ(doc->RedoSteps(), 2);
}

TEST(RandomKnot, EachSearchGivesANewKnot)
{
    // Candidates come from the search's own random fill, never from the
    // knots the document held before, so every click changes much of the
    // knot: at least a quarter of its vertices.
    auto doc = MakeTestDoc();
    for (int click = 0; click < 12; ++click) {
        SCOPED_TRACE(click);
        const KnotGrid before = doc->Grid();
        doc->RandomKnot();
        int changed = 0;
        for (int x = 0; x < doc->Columns(); ++x)
            for (int y = 0; y < doc->Rows(); ++y)
                changed += doc->Grid().cells[x][y] != before.cells[x][y];
        EXPECT_GE(changed, 121 / 4);
    }
}
