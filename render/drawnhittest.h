// Finding the traced record under a point of a view's picture: the records
// hold untransformed drawing positions, and a transformed view shows each
// of them moved by its transformation.
#pragma once
#include "bands/bandstep.h"
#include "bands/knotpoint.h"

class CKnotTransform;
class CPlexoraDoc;

// The record whose drawn position (its px/py passed through `transform`,
// as the last render mapped it) is nearest to `click`, over all bands with
// steps. Ties keep the lower band and the earlier record, as the document's
// own hit test does; an all-zero record when no band holds steps.
BandStep HitTestDrawnStep(const CPlexoraDoc& doc, CKnotTransform& transform, KnotPoint click);
