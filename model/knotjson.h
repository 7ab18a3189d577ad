// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON description of a knot document (plexora-cli prints it, the
// fixture tests compare it) and a short human-readable summary.
#pragma once
#include <ostream>

class CPlexoraDoc;

void WriteKnotJson(std::ostream& out, const CPlexoraDoc& doc);
// A short human-readable summary.
void WriteKnotSummary(std::ostream& out, const CPlexoraDoc& doc);
