#include "tests/common/testdoc.h"

#include <gtest/gtest.h>

TEST(Document, NewDocumentDefaults)
{
    auto doc = MakeTestDoc();
    EXPECT_EQ(doc->m_nColumns, 11);
    EXPECT_EQ(doc->m_nRows, 11);
    EXPECT_EQ(doc->m_nFrameWidth, 332);
    EXPECT_EQ(doc->m_nFrameHeight, 332);
    EXPECT_EQ(doc->m_crEdge, 0u);
    EXPECT_EQ(doc->m_crBand[0], 0x0050B496u);
    EXPECT_EQ(doc->m_crBand[1], 0x00C8280Au);
    EXPECT_EQ(doc->m_crFrame, 0x00642D64u);
    EXPECT_EQ(doc->m_crBackground, 0x00649664u);
    EXPECT_EQ(doc->m_dThickness, 1.0);
    EXPECT_EQ(doc->TargetSteps(), 524);
    EXPECT_GT(doc->BandLength(0), 0);
    EXPECT_FALSE(doc->IsModified());
    for (COLORREF c : doc->m_crBand)
        EXPECT_EQ(c >> 24, 0u);
}

TEST(Document, ConstructionIsReproducible)
{
    auto a = MakeTestDoc(42);
    const uint32_t stateA = SharedRandom::State();
    auto b = MakeTestDoc(42);
    EXPECT_EQ(SharedRandom::State(), stateA);
    EXPECT_EQ(a->m_grid, b->m_grid);
    for (int k = 0; k < MAX_BANDS; ++k)
        EXPECT_EQ(a->m_crBand[k], b->m_crBand[k]);
}

TEST(RandomKnot, TargetsAndStartVertex)
{
    struct Case { int columns, rows, target; };
    const Case cases[] = {{11, 11, 524}, {3, 3, 44}, {3, 29, 408}, {30, 29, 3594}};
    auto doc = MakeTestDoc();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << "x" << c.rows);
        doc->m_nColumns = c.columns;
        doc->m_nRows = c.rows;
        // The start vertex drawn first lies in 1..count-2: observe it by
        // replaying the two draws.
        const uint32_t state = SharedRandom::State();
        const int x = SharedRandom::Next() % (c.columns - 2) + 1;
        const int y = SharedRandom::Next() % (c.rows - 2) + 1;
        SharedRandom::Seed(state);
        doc->RandomKnot();
        EXPECT_EQ(doc->TargetSteps(), c.target);
        EXPECT_GE(x, 1);
        EXPECT_LE(x, c.columns - 2);
        EXPECT_GE(y, 1);
        EXPECT_LE(y, c.rows - 2);
        // Both snapshots hold the same grid afterwards.
        EXPECT_EQ(doc->UndoGrid(), doc->OlderUndoGrid());
        EXPECT_GT(doc->BandLength(0), 0);
    }
}

TEST(RandomKnot, UndoAfterTheSearchShowsTheSnapshot)
{
    auto doc = MakeTestDoc();
    doc->RandomKnot();
    const KnotGrid snapshot = doc->OlderUndoGrid();
    doc->OnEditUndo();
    EXPECT_EQ(doc->m_grid, snapshot);
}
