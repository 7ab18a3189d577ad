// The JSON description of a knot document that plexora-cli prints.
#pragma once
#include <ostream>

class CPlexoraDoc;

void WriteKnotJson(std::ostream& out, const CPlexoraDoc& doc);
// A short human-readable summary.
void WriteKnotSummary(std::ostream& out, const CPlexoraDoc& doc);
