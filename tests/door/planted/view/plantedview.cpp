// SPDX-License-Identifier: GPL-3.0-or-later
// A view that writes the thickness past the document's operation, names a
// stored field for a handler and pops an undo snapshot by itself: all must
// be reported. Reading through the
// accessor and changing through the operation is fine.
#include "model/plexoradoc.h"

void PlantedThickness(CPlexoraDoc* doc, double thickness)
{
    if (doc->Thickness() != thickness)
        doc->SetThickness(thickness);
    doc->m_dThickness = thickness;
    doc->PopUndo();
}

auto plantedEdge = &CPlexoraDoc::m_crEdge;
