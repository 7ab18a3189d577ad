// SPDX-License-Identifier: GPL-3.0-or-later
// The vector paths of the bands, compared with the true mapped runs
// sampled densely: every point of the run near the path and every point of
// the path near the run, corners of the mapping kept, over-crossing pieces
// on their strands, and the classic positions where the raster's lie.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "geometry/vectorpath.h"
#include "model/drawnbands.h"
#include "tests/common/testdoc.h"

namespace {

double Distance(KnotPointF a, KnotPointF b) { return std::hypot(a.x - b.x, a.y - b.y); }

double DistanceToSegment(KnotPointF p, KnotPointF a, KnotPointF b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
    const double f = length2 > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
    return Distance(p, KnotPointF{a.x + f * dx, a.y + f * dy});
}

// From p to the polyline, searching the segments from `near` on first (two
// lines along the same run are near each other in order), and all of them
// only when those are not near enough.
double DistanceToPolyline(KnotPointF p, const std::vector<KnotPointF>& line, size_t& near)
{
    double best = Distance(p, line.front());
    size_t at = near;
    const size_t from = near > 4 ? near - 4 : 0, to = std::min(line.size(), near + 16);
    for (size_t i = from; i + 1 < to; ++i) {
        const double d = DistanceToSegment(p, line[i], line[i + 1]);
        if (d < best) {
            best = d;
            at = i;
        }
    }
    if (best > kVectorFlatness / 2)
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            const double d = DistanceToSegment(p, line[i], line[i + 1]);
            if (d < best) {
                best = d;
                at = i;
            }
        }
    near = at;
    return best;
}

// Steps [first, last) of a path, sampled densely.
std::vector<KnotPointF> SamplePath(const VectorPath& path, size_t first, size_t last)
{
    std::vector<KnotPointF> points{path.End(static_cast<ptrdiff_t>(first) - 1)};
    for (size_t i = first; i < last; ++i) {
        const int n = path.steps[i].curve ? 64 : 1;
        for (int k = 1; k <= n; ++k)
            points.push_back(path.At(i, static_cast<double>(k) / n));
    }
    return points;
}

// A run through the layout's mapping, its mapped points moved back by
// `after`, sampled densely.
std::vector<KnotPointF> SampleRun(const GeometryLayout& layout, const QuadCurve& run, double after)
{
    CKnotTransform map = layout.transform;
    const bool maps = !MapsNothing(layout);
    std::vector<KnotPointF> points;
    constexpr int kSamples = 256;
    for (int k = 0; k <= kSamples; ++k) {
        const KnotPointF p = run.At(static_cast<double>(k) / kSamples);
        if (!maps) {
            points.push_back(p);
            continue;
        }
        double x = p.x - map.GetOffsetX(), y = p.y - map.GetOffsetY();
        map.TransformPointExact(x, y, layout.scale);
        points.push_back(KnotPointF{x - after, y - after});
    }
    return points;
}

// The most the two lie apart, each point of one from the other.
double Apart(const std::vector<KnotPointF>& a, const std::vector<KnotPointF>& b)
{
    double worst = 0.0;
    size_t near = 0;
    for (const KnotPointF& p : a)
        worst = std::max(worst, DistanceToPolyline(p, b, near));
    near = 0;
    for (const KnotPointF& p : b)
        worst = std::max(worst, DistanceToPolyline(p, a, near));
    return worst;
}

struct Mapping {
    const char* name;
    int mode;
    double major, minor; // ellipse axes (0: the defaults)
};

const Mapping kMappings[] = {
    {"none", TM_NONE, 0, 0},
    {"elliptic", TM_ELLIPTIC, 0, 0},
    {"elliptic 0.3 x 7", TM_ELLIPTIC, 0.3, 7.0},
    {"polar-exp", TM_POLAR_EXP, 0, 0},
    {"polar-linear", TM_POLAR_LINEAR, 0, 0},
};

GeometryLayout LayoutFor(const CPlexoraDoc& doc, const Mapping& m, BandStyle style, int w, int h)
{
    CKnotTransform transform(doc.FrameWidth(), doc.FrameHeight());
    transform.SetMode(m.mode);
    if (m.major > 0)
        transform.SetEllipseAxes(m.major, m.minor);
    GeometryLayout layout = PictureLayout(doc, w, h, transform);
    layout.style = style;
    return layout;
}

// The records' positions as the classic vector picture moves them.
KnotPointF Moved(const KnotGeometry& g, const BandStep& r)
{
    KnotPointF p;
    RecordPointExact(r, g.Layout().layout.cell, p.x, p.y);
    return KnotPointF{p.x + g.Layout().transform.GetOffsetX() - kWholePixelShift,
                      p.y + g.Layout().transform.GetOffsetY() - kWholePixelShift};
}

} // namespace

// Every run of every band, of both styles, through every mapping, at the
// frame's size and at a print's: the path and the true mapped run lie
// within the flatness of each other, and the over-crossing pieces within it
// of the run they lie on. Where a run crosses a diagonal of the elliptic
// projection's square, the mapping's corner there is a corner of the path.
TEST(VectorPath, PathsFollowTheMappedRunsWithinTheFlatness)
{
    const struct {
        int frame, picture;
    } sizes[] = {{332, 332}, {332, 1000}};
    for (const auto& size : sizes) {
        for (const Mapping& m : kMappings) {
            for (const BandStyle style : {BandStyle::Classic, BandStyle::Curved}) {
                SCOPED_TRACE(testing::Message() << m.name << (style == BandStyle::Curved ? ", curved" : ", classic")
                                                << ", at " << size.picture);
                auto doc = MakeTestDoc();
                doc->SetFrameSize(size.frame, size.frame);
                const KnotGeometry g = ComputeKnotGeometry(*doc, LayoutFor(*doc, m, style, size.picture, size.picture));
                ASSERT_GT(g.BandCount(), 0);
                const GeometryLayout& layout = g.Layout();
                const double after = style == BandStyle::Classic && !MapsNothing(layout) ? kWholePixelShift : 0.0;
                double worst = 0.0;
                int corners = 0, cornersKept = 0;
                for (int k = 0; k < g.BandCount(); ++k) {
                    const KnotGeometry::Band& band = g.GetBand(k);
                    const VectorBand vector = MakeVectorBand(g, k);
                    // The runs: straight between records, or the sections.
                    std::vector<QuadCurve> runs;
                    if (style == BandStyle::Classic)
                        for (size_t j = 0; j + 1 < band.records.size(); ++j)
                            runs.push_back(StraightRun(Moved(g, band.records[j]), Moved(g, band.records[j + 1])));
                    else
                        runs = band.sections;
                    ASSERT_EQ(vector.corners.size(), style == BandStyle::Classic ? runs.size() + 1 : runs.size());
                    std::vector<std::vector<KnotPointF>> truth;
                    for (size_t j = 0; j < runs.size(); ++j) {
                        truth.push_back(SampleRun(layout, runs[j], after));
                        const size_t last = j + 1 < vector.corners.size() ? vector.corners[j + 1]
                                                                          : vector.strand.steps.size();
                        ASSERT_LT(vector.corners[j], last);
                        worst = std::max(worst, Apart(SamplePath(vector.strand, vector.corners[j], last), truth[j]));
                        if (m.mode != TM_ELLIPTIC)
                            continue;
                        // The diagonals through the centre, in mapped points.
                        const double cx = layout.transform.GetWidth() * 0.5 * layout.scale,
                                     cy = layout.transform.GetHeight() * 0.5 * layout.scale;
                        auto side = [&](KnotPointF p, double sign) { return (p.x - cx) - sign * (p.y - cy); };
                        for (const double sign : {1.0, -1.0}) {
                            const KnotPointF a = truth[j].front(), b = truth[j].back();
                            const double sa = side(KnotPointF{a.x + after, a.y + after}, sign),
                                         sb = side(KnotPointF{b.x + after, b.y + after}, sign);
                            if (!(sa * sb < 0.0) || std::fabs(sa) < 1e-3 || std::fabs(sb) < 1e-3)
                                continue;
                            ++corners;
                            bool kept = false;
                            for (size_t i = vector.corners[j]; i + 1 < last; ++i) {
                                const KnotPointF p = vector.strand.steps[i].to;
                                kept |= std::fabs(side(KnotPointF{p.x + after, p.y + after}, sign)) < 1e-6;
                            }
                            cornersKept += kept;
                        }
                    }
                    // Each piece lies on the run of its crossing.
                    ASSERT_EQ(vector.edgePieces.size(), band.crossings.size());
                    ASSERT_EQ(vector.colourPieces.size(), band.crossings.size());
                    for (size_t c = 0; c < band.crossings.size(); ++c) {
                        const size_t j = static_cast<size_t>(band.crossings[c].step);
                        std::vector<KnotPointF> on = truth[j];
                        if (style == BandStyle::Curved)
                            on.insert(on.end(), truth[(j + 1) % truth.size()].begin(),
                                      truth[(j + 1) % truth.size()].end());
                        for (const VectorPath* piece : {&vector.edgePieces[c], &vector.colourPieces[c]}) {
                            ASSERT_FALSE(piece->Empty());
                            size_t near = 0;
                            for (const KnotPointF& p : SamplePath(*piece, 0, piece->steps.size()))
                                worst = std::max(worst, DistanceToPolyline(p, on, near));
                        }
                    }
                }
                EXPECT_LE(worst, kVectorFlatness + 1e-3);
                EXPECT_EQ(cornersKept, corners);
                if (m.mode == TM_ELLIPTIC && style == BandStyle::Classic) {
                    EXPECT_GT(corners, 0);
                }
            }
        }
    }
}

// The classic picture's positions lie where the raster's whole pixels lie
// on average, through every mapping: the raster truncates them (twice
// through a mapping), so exact positions alone would lie half a pixel or,
// stretched by the polar mappings, some pixels beside it. The pieces are
// the middle 0.24 and 0.5 of their runs, shortened before the mapping.
TEST(VectorPath, ClassicPositionsLieWhereTheRasterPutsThemOnAverage)
{
    for (const Mapping& m : kMappings) {
        SCOPED_TRACE(m.name);
        auto doc = MakeTestDoc();
        const KnotGeometry g =
            ComputeKnotGeometry(*doc, LayoutFor(*doc, m, BandStyle::Classic, doc->FrameWidth(), doc->FrameHeight()));
        double sumX = 0.0, sumY = 0.0;
        int n = 0;
        for (int k = 0; k < g.BandCount(); ++k) {
            const KnotGeometry::Band& band = g.GetBand(k);
            const VectorBand vector = MakeVectorBand(g, k);
            ASSERT_EQ(vector.corners.size(), band.points.size());
            for (size_t j = 0; j < band.points.size(); ++j) {
                const KnotPointF p = vector.strand.End(static_cast<ptrdiff_t>(vector.corners[j]) - 1);
                if (m.mode == TM_NONE) {
                    EXPECT_DOUBLE_EQ(p.x, band.exact[j].x - kWholePixelShift);
                    EXPECT_DOUBLE_EQ(p.y, band.exact[j].y - kWholePixelShift);
                }
                sumX += p.x - band.points[j].x;
                sumY += p.y - band.points[j].y;
                ++n;
            }
            for (size_t c = 0; c < band.crossings.size(); ++c) {
                const size_t j = static_cast<size_t>(band.crossings[c].step);
                const double length = Distance(Moved(g, band.records[j]), Moved(g, band.records[j + 1]));
                const struct {
                    const VectorPath* piece;
                    double f;
                } pieces[] = {{&vector.edgePieces[c], 0.24}, {&vector.colourPieces[c], 0.5}};
                for (const auto& piece : pieces) {
                    KnotPointF a = Moved(g, band.records[j]), b = Moved(g, band.records[j + 1]);
                    ShrinkSegmentExact(a, b, piece.f);
                    EXPECT_NEAR(Distance(a, b), piece.f * length, 1e-9);
                    const std::vector<KnotPointF> truth =
                        SampleRun(g.Layout(), StraightRun(a, b), MapsNothing(g.Layout()) ? 0.0 : kWholePixelShift);
                    EXPECT_LT(Distance(piece.piece->start, truth.front()), 1e-9);
                    EXPECT_LT(
                        Distance(piece.piece->End(static_cast<ptrdiff_t>(piece.piece->steps.size()) - 1), truth.back()),
                        1e-9);
                }
            }
        }
        ASSERT_GT(n, 0);
        EXPECT_NEAR(sumX / n, 0.0, 0.15);
        EXPECT_NEAR(sumY / n, 0.0, 0.15);
    }
}
