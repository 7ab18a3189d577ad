// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the band centre lines from the picture's band geometry.
#include "outline/bandcentrelines.h"

#include <algorithm>
#include <memory>

#include "bands/bandstep.h"
#include "bands/knotlayout.h"
#include "model/drawnbands.h"
#include "model/plexoradoc.h"

namespace {

// The geometry is computed this many times the frame size and brought back:
// the picture's points are whole pixels, the outline's are not, so the
// shapes keep the proportions the ribbons are meant to have instead of the
// pixel grid's.
constexpr double kFineScale = 1024.0;

} // namespace

KnotCentrelines ReadBandCentrelines(const CPlexoraDoc& doc, const PictureMapping& mapping)
{
    KnotCentrelines result;
    result.frameWidth = doc.FrameWidth();
    result.frameHeight = doc.FrameHeight();
    const KnotLayout layout =
        ComputeKnotLayout(doc.Columns(), doc.Rows(), doc.FrameWidth(), doc.FrameHeight(), doc.Thickness());
    // A pen of width 0 or 1 draws one pixel.
    const int outer = std::max(layout.outerWidth, 1);
    const int inner = std::max(layout.innerWidth, 1);
    result.ribbonWidth = outer;
    result.borderWidth = std::max(0.0, (outer - inner) / 2.0);

    // The band geometry writes drawing positions and marks into the records:
    // a snapshot takes them, so the document keeps those of its view.
    const std::unique_ptr<CPlexoraDoc> snapshot = doc.Snapshot();
    std::vector<KnotPoint> buffer(MAX_BAND_POINTS);
    int pointCounts[MAX_BANDS], stepCounts[MAX_BANDS];
    ComputeDrawnBands(*snapshot, layout.cell * kFineScale, buffer.data(), MAX_BAND_POINTS, pointCounts, stepCounts,
                      [&](int band, int points) {
                          BandCentreline line;
                          line.slot = band;
                          line.colour = doc.BandColor(band);
                          line.points.reserve(static_cast<size_t>(points));
                          for (int j = 0; j < points; ++j) {
                              KnotPoint p = buffer[static_cast<size_t>(j)];
                              if (mapping)
                                  p = mapping(p, kFineScale);
                              line.points.push_back(PointD{p.x / kFineScale, p.y / kFineScale});
                          }
                          const BandStepList& list = snapshot->StepList(band);
                          const int segments = std::max(0, points - 1);
                          line.over.assign(static_cast<size_t>(segments), 0);
                          const int marked = std::min(stepCounts[band], std::min(segments, list.Count() - 1));
                          for (int j = 0; j < marked; ++j)
                              line.over[static_cast<size_t>(j)] = list.At(j).mark == MARK_OVER;
                          if (line.points.size() >= 3)
                              result.bands.push_back(std::move(line));
                      });
    return result;
}
