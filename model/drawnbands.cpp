// SPDX-License-Identifier: GPL-3.0-or-later
// The geometry of a document's drawn bands.
#include "model/drawnbands.h"

#include "model/plexoradoc.h"

// Leads from document to layout to geometry: the document's grid, thickness and frame size join
// the picture's size in a layout, and its bands are then computed in that layout.
GeometryLayout PictureLayout(const CPlexoraDoc& doc, int w, int h, const CKnotTransform& transform)
{
    return MakeGeometryLayout(doc.Columns(), doc.Rows(), doc.Thickness(), doc.FrameWidth(), doc.FrameHeight(), w, h,
                              transform);
}

KnotGeometry ComputeKnotGeometry(const CPlexoraDoc& doc, const GeometryLayout& layout)
{
    // Passing the bands instead of the document selects another overload, so this does not call
    // itself.
    return ComputeKnotGeometry(doc.Bands(), layout);
}

KnotGeometry ComputeFrameGeometry(const CPlexoraDoc& doc, const CKnotTransform& transform)
{
    return ComputeKnotGeometry(doc, PictureLayout(doc, doc.FrameWidth(), doc.FrameHeight(), transform));
}
