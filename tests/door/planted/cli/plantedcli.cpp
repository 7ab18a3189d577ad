// SPDX-License-Identifier: GPL-3.0-or-later
// A command that casts the grid's constness away and one that borrows the
// tests' raw access: both must be reported.
#include "model/plexoradoc.h"
#include "tests/common/docinternals.h"

void PlantedGrid(CPlexoraDoc* doc) { const_cast<KnotGrid&>(doc->Grid()).cells[0][0] = VS_CROSSING; }

void PlantedInternals(CPlexoraDoc* doc) { PlexoraDocInternals::Columns(*doc) = 5; }
