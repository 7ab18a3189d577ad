// SPDX-License-Identifier: GPL-3.0-or-later
// A start-up picture that colours a band directly: must be reported.
#include "model/plexoradoc.h"

void PlantedColours(CPlexoraDoc& doc) { doc.m_crBand[3] = MakeRGB(1, 2, 3); }
