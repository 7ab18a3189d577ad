// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON description of a knot document (plexora-cli prints it, the
// fixture tests compare it) and a short human-readable summary.
#pragma once
#include <ostream>

class CPlexoraDoc;
class KnotGeometry;

// The records' drawing positions and marks are those of `geometry` (the
// frame-size picture's, as the command-line tool gives it); without one,
// those the records hold (zero: the document stores none).
void WriteKnotJson(std::ostream& out, const CPlexoraDoc& doc, const KnotGeometry* geometry = nullptr);
// A short human-readable summary.
void WriteKnotSummary(std::ostream& out, const CPlexoraDoc& doc);
