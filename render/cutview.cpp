// SPDX-License-Identifier: GPL-3.0-or-later
// The view's transformation as the cut geometry's point mapping.
#include "render/cutview.h"

#include <algorithm>
#include <cmath>

#include "geometry/knotlayout.h"
#include "model/plexoradoc.h"
#include "geometry/knottransform.h"

namespace {

int32_t Scaled(int offset, double scale)
{
    const double moved = std::round(offset * scale);
    return std::isfinite(moved) ? static_cast<int32_t>(std::clamp(moved, -2147483648.0, 2147483647.0)) : 0;
}

} // namespace

void SetCutView(CutOptions& options, const CKnotTransform& transform, const CPlexoraDoc& doc)
{
    options.mapping = PictureMapping();
    switch (transform.GetMode()) {
    case TM_NONE: options.view = CutView::Plain; return;
    case TM_ELLIPTIC: options.view = CutView::Elliptic; break;
    default: options.view = CutView::Polar; return;
    }
    CKnotTransform copy(transform);
    copy.SetImageSize(doc.FrameWidth(), doc.FrameHeight());
    // The picture moves every point by the layout's offset before it maps
    // it; the geometry handed to the mapping is `scale` times the frame's,
    // and so is the offset.
    const KnotLayout layout =
        ComputeKnotLayout(doc.Columns(), doc.Rows(), doc.FrameWidth(), doc.FrameHeight(), doc.Thickness());
    const int dx = layout.offsetX, dy = layout.offsetY;
    options.mapping = [copy, dx, dy](KnotPoint p, double scale) mutable {
        copy.SetGeometryOffset(Scaled(dx, scale), Scaled(dy, scale));
        copy.TransformPoint(p, scale);
        return p;
    };
}
