// SPDX-License-Identifier: GPL-3.0-or-later
// The centre lines of the drawn bands, where the picture draws them, with
// the segments along which each band passes over another strand. This is
// the one place the outline geometry reads the picture's band geometry.
#pragma once
#include <functional>
#include <vector>

#include "bands/knotpoint.h"
#include "bands/knottypes.h"
#include "geometry/knotgeometry.h"
#include "outline/outlinetypes.h"

class CPlexoraDoc;

struct BandCentreline {
    int slot = 0;
    COLORREF colour = 0;
    // A closed polyline in frame pixels: the last point repeats the first.
    std::vector<PointD> points;
    // over[j]: the segment from point j to point j + 1 passes over.
    std::vector<char> over;
    // stretch[j]: the stretch segment j belongs to, the part of the band
    // from corner to corner around one crossing place. Classic bands have
    // one segment per stretch; a curve's stretch is its run of chords from
    // the middle of one section to the middle of the next. The segments of
    // a stretch are consecutive (the first and last wrap round together)
    // and share their over mark.
    std::vector<int> stretch;
};

struct KnotCentrelines {
    int frameWidth = 0;
    int frameHeight = 0;
    // The edge pen's width (the whole ribbon) and the edge colour's border
    // on each side of the band colour, in frame pixels.
    double ribbonWidth = 0.0;
    double borderWidth = 0.0;
    std::vector<BandCentreline> bands;
};

// The view's point mapping: maps a point of the picture drawn `scale` times
// the frame size, as the picture's transformation does for a print. Empty
// for a picture without a transformation.
using PictureMapping = std::function<KnotPoint(KnotPoint point, double scale)>;

// The bands the frame-size picture draws in `style`, through `mapping`.
// The document is left as it is.
KnotCentrelines ReadBandCentrelines(const CPlexoraDoc& doc, const PictureMapping& mapping,
                                    BandStyle style = BandStyle::Classic);
