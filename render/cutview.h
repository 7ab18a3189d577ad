// SPDX-License-Identifier: GPL-3.0-or-later
// A window's transformation handed to the shapes for making things: the
// cut geometry sees each band point where the frame-size picture draws it.
#pragma once
#include "outline/knotcut.h"

class CKnotTransform;
class CPlexoraDoc;

// The cut view of `transform` (none, elliptic or polar) and, for the
// elliptic one, the point mapping that draws `doc` as its picture does: the
// knot centred in the frame by the layout's offset, then projected.
void SetCutView(CutOptions& options, const CKnotTransform& transform, const CPlexoraDoc& doc);
