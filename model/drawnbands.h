// SPDX-License-Identifier: GPL-3.0-or-later
// The geometry of the bands a document's pictures draw: one pure function
// of the document and a layout, used alike by the renderer, the hit tests,
// the command-line tool and the JSON description.
#pragma once
#include "geometry/knotgeometry.h"

class CPlexoraDoc;

// The layout of a picture of w x h pixels of the document (the frame-size
// picture when they are its frame size), seen through `transform`.
GeometryLayout PictureLayout(const CPlexoraDoc& doc, int w, int h, const CKnotTransform& transform);

// What a picture of the document in that layout draws.
KnotGeometry ComputeKnotGeometry(const CPlexoraDoc& doc, const GeometryLayout& layout);

// The frame-size picture's geometry, seen through `transform` (none when
// not given): the one the view's hit tests and the records' drawing
// positions in the JSON description refer to.
KnotGeometry ComputeFrameGeometry(const CPlexoraDoc& doc,
                                  const CKnotTransform& transform = CKnotTransform(300.0, 300.0));
