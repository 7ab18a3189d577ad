// SPDX-License-Identifier: GPL-3.0-or-later
// Write access to the document's traced state for tests that rebuild or
// damage it on purpose (a literal trace to compare with, stale or empty
// band slots). Everything else reads it through the document's accessors.
#pragma once
#include "model/plexoradoc.h"

struct PlexoraDocInternals {
    static BandStepList& StepList(CPlexoraDoc& doc, int k) { return doc.m_stepLists[k]; }
    static CBandPath& BandPath(CPlexoraDoc& doc, int k) { return *doc.m_pBands[k]; }
    static int& BandLength(CPlexoraDoc& doc, int k) { return doc.m_nBandSteps[k]; }
};
