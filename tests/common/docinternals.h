// SPDX-License-Identifier: GPL-3.0-or-later
// Write access to the document's state for tests that set up or damage it
// on purpose: the stored knot and settings without the trace, snapshot and
// update that the document's operations add, and the traced state (a literal
// trace to compare with, stale or empty band slots). Everything else reads
// the document through its accessors and changes it through its operations.
#pragma once
#include "model/plexoradoc.h"

struct PlexoraDocInternals {
    static KnotGrid& Grid(CPlexoraDoc& doc) { return doc.m_grid; }
    static int& Columns(CPlexoraDoc& doc) { return doc.m_nColumns; }
    static int& Rows(CPlexoraDoc& doc) { return doc.m_nRows; }
    static int& StartX(CPlexoraDoc& doc) { return doc.m_nStartX; }
    static int& StartY(CPlexoraDoc& doc) { return doc.m_nStartY; }
    static int& FrameWidth(CPlexoraDoc& doc) { return doc.m_nFrameWidth; }
    static int& FrameHeight(CPlexoraDoc& doc) { return doc.m_nFrameHeight; }
    static double& Thickness(CPlexoraDoc& doc) { return doc.m_dThickness; }
    static COLORREF& EdgeColor(CPlexoraDoc& doc) { return doc.m_crEdge; }
    static COLORREF& BandColor(CPlexoraDoc& doc, int k) { return doc.m_crBand[k]; }

    static BandStepList& StepList(CPlexoraDoc& doc, int k) { return doc.m_stepLists[k]; }
    static CBandPath& BandPath(CPlexoraDoc& doc, int k) { return *doc.m_pBands[k]; }
    static int& BandLength(CPlexoraDoc& doc, int k) { return doc.m_nBandSteps[k]; }
};
