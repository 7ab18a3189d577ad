// SPDX-License-Identifier: GPL-3.0-or-later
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

TEST(RandomKnot, TargetsStartVertexAndFirstBand)
{
    // One test document searching again at each size in turn; the start
    // vertex is where the last trace left it.
    struct Case {
        int columns, rows, target, startX, startY, band0Steps;
    };
    const Case cases[] = {
        {11, 11, 524, 10, 9, 528},
        {3, 3, 44, 1, 1, 48},
        {3, 29, 408, 0, 4, 360}, // the target is out of reach: all 50 passes run
        {30, 29, 3594, 24, 16, 40},
    };
    auto doc = MakeTestDoc();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << "x" << c.rows);
        doc->m_nColumns = c.columns;
        doc->m_nRows = c.rows;
        doc->RandomKnot();
        EXPECT_EQ(doc->TargetSteps(), c.target);
        EXPECT_EQ(doc->m_nStartX, c.startX);
        EXPECT_EQ(doc->m_nStartY, c.startY);
        EXPECT_EQ(doc->BandLength(0), c.band0Steps);
        // Both snapshots hold the same grid afterwards.
        EXPECT_EQ(doc->UndoGrid(), doc->OlderUndoGrid());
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
