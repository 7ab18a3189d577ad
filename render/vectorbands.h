// SPDX-License-Identifier: GPL-3.0-or-later
// The bands of a vector picture (SVG, PDF): drawn from the geometry's exact
// positions, mapped runs followed as the mapping bends them, in the same
// groups and order as the raster picture draws its bands.
#pragma once
#include <functional>

#include "bands/knottypes.h"

class CDrawSurface;
class CPlexoraDoc;
class KnotGeometry;

// Whether the vector picture draws these bands here: the classic style
// always, the curved one through a mapping (without one, its curve
// commands are the exact shape and are drawn with the raster's).
bool DrawsVectorBands(const KnotGeometry& geometry);

// Each band's edge and colour strand (groups "band-N"), then each band's
// over-crossing pieces (groups "band-N-over"). `selectPen` selects a pen
// and says whether it could.
void DrawVectorBands(const CPlexoraDoc& doc, CDrawSurface& surface, const KnotGeometry& geometry,
                     const std::function<bool(int, COLORREF)>& selectPen);
