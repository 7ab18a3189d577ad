// A view that writes the thickness past the document's operation and names
// a stored field for a handler: both must be reported. Reading through the
// accessor and changing through the operation is fine.
#include "model/plexoradoc.h"

void PlantedThickness(CPlexoraDoc* doc, double thickness)
{
    if (doc->Thickness() != thickness)
        doc->SetThickness(thickness);
    doc->m_dThickness = thickness;
}

auto plantedEdge = &CPlexoraDoc::m_crEdge;
