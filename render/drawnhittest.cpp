// The hit test of a view's picture.
#include "render/drawnhittest.h"

#include <cmath>
#include <cstdint>

#include "model/plexoradoc.h"
#include "render/knottransform.h"

// Maps each step of the non-empty bands through the view's transformation and keeps the one at the
// smallest straight-line distance from the click.
BandStep HitTestDrawnStep(const CPlexoraDoc& doc, CKnotTransform& transform, KnotPoint click)
{
    double best = 10000000.0;
    BandStep chosen{};
    for (int k = 0; k < MAX_BANDS; ++k) {
        const BandStepList& list = doc.StepList(k);
        if (doc.BandPath(k).m_nLength == 0 || list.Count() == 0)
            continue;
        for (int i = 0; i < list.Count(); ++i) {
            const BandStep& r = list.At(i);
            // TransformPoint changes its argument in place, so it gets a copy; the record returned
            // keeps its untransformed px/py.
            KnotPoint drawn{r.px, r.py};
            transform.TransformPoint(drawn);
            // Widened before subtracting, so far-apart coordinates cannot overflow int.
            const double dx = static_cast<double>(static_cast<int64_t>(click.x) - drawn.x);
            const double dy = static_cast<double>(static_cast<int64_t>(click.y) - drawn.y);
            const double d = std::sqrt(dx * dx + dy * dy);
            // Strictly less: with <= a tie would go to the later step.
            if (d < best) {
                best = d;
                chosen = r;
            }
        }
    }
    return chosen;
}
