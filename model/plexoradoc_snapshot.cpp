// SPDX-License-Identifier: GPL-3.0-or-later
// CPlexoraDoc: the snapshot a picture is drawn from away from the document.
#include "model/plexoradoc.h"

// Everything the tracer left and the geometry reads is copied; each band
// path is pointed at the copy's own step list and grid. The copy keeps the
// source's revision: a geometry made from it is the source's too.
CPlexoraDoc::CPlexoraDoc(const CPlexoraDoc& source, SnapshotTag)
    : m_nColumns(source.m_nColumns), m_nRows(source.m_nRows), m_nFrameWidth(source.m_nFrameWidth),
      m_nFrameHeight(source.m_nFrameHeight), m_grid(source.m_grid), m_nStartX(source.m_nStartX),
      m_nStartY(source.m_nStartY), m_crEdge(source.m_crEdge), m_crFrame(source.m_crFrame),
      m_crBackground(source.m_crBackground), m_dThickness(source.m_dThickness), m_nTargetSteps(source.m_nTargetSteps)
{
    for (int k = 0; k < MAX_BANDS; ++k) {
        m_crBand[k] = source.m_crBand[k];
        m_stepLists[k] = source.m_stepLists[k];
        m_pBands[k] = std::make_unique<CBandPath>(*source.m_pBands[k]);
        m_pBands[k]->m_pSteps = &m_stepLists[k];
        m_pBands[k]->m_pCells = m_grid.cells;
        m_nBandSteps[k] = source.m_nBandSteps[k];
        m_nBandBefore[k] = source.m_nBandBefore[k];
    }
    for (int x = 0; x < MAX_GRID; ++x)
        for (int y = 0; y < MAX_GRID; ++y)
            m_coverage[x][y] = source.m_coverage[x][y];
    m_nRevision = source.m_nRevision;
}

std::unique_ptr<CPlexoraDoc> CPlexoraDoc::Snapshot() const
{
    return std::unique_ptr<CPlexoraDoc>(new CPlexoraDoc(*this, SnapshotTag{}));
}
