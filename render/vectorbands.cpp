// SPDX-License-Identifier: GPL-3.0-or-later
// The bands of a vector picture.
#include "render/vectorbands.h"

#include <QPainterPath>
#include <QString>

#include <algorithm>
#include <vector>

#include "geometry/vectorpath.h"
#include "model/plexoradoc.h"
#include "render/drawsurface.h"

namespace {

// Draws every band's strand and over-crossing pieces on a surface, from paths made once per band
// and kept until both passes are done. The strand pass runs through all the bands before the piece
// pass begins, so pieces land on top of strands whichever band they belong to. Both passes hand
// lists of path pointers to one helper, which chooses between polylines and a single painter path.
// The caller's pen callback runs before each drawing and can refuse it.
bool Straight(const VectorPath& path)
{
    return std::none_of(path.steps.begin(), path.steps.end(), [](const VectorPath::Step& s) { return s.curve; });
}

QPointF ToQPointF(KnotPointF p) { return QPointF(p.x, p.y); }

void AddPath(QPainterPath& out, const VectorPath& path)
{
    if (path.Empty())
        return;
    // moveTo opens a new subpath, so no line joins this path to the one added before it.
    out.moveTo(ToQPointF(path.start));
    for (const VectorPath::Step& s : path.steps) {
        if (s.curve)
            out.cubicTo(ToQPointF(s.c1), ToQPointF(s.c2), ToQPointF(s.to));
        else
            out.lineTo(ToQPointF(s.to));
    }
}

// Takes only the end of each step and drops control points, so it suits just the paths that
// Straight accepts. Three steps give four points: the start and three ends.
std::vector<KnotPointF> Corners(const VectorPath& path)
{
    std::vector<KnotPointF> points;
    points.reserve(path.steps.size() + 1);
    points.push_back(path.start);
    for (const VectorPath::Step& s : path.steps)
        points.push_back(s.to);
    return points;
}

// Paths of straight lines only are polylines (the unmapped classic band);
// any with curves one path, pieces together.
void DrawPaths(CDrawSurface& surface, const std::vector<const VectorPath*>& paths)
{
    // An empty list passes this test too and draws nothing. One curve anywhere sends the whole
    // list, straight paths included, through the painter path.
    if (std::all_of(paths.begin(), paths.end(), [](const VectorPath* p) { return Straight(*p); })) {
        for (const VectorPath* p : paths) {
            const std::vector<KnotPointF> points = Corners(*p);
            surface.Polyline(points.data(), static_cast<int>(points.size()));
        }
        return;
    }
    QPainterPath all;
    for (const VectorPath* p : paths)
        AddPath(all, *p);
    if (!all.isEmpty())
        surface.Path(all);
}

} // namespace

bool DrawsVectorBands(const KnotGeometry& geometry)
{
    return geometry.Layout().style == BandStyle::Classic || !MapsNothing(geometry.Layout());
}

void DrawVectorBands(const CPlexoraDoc& doc, CDrawSurface& surface, const KnotGeometry& geometry,
                     const std::function<bool(int, COLORREF)>& selectPen)
{
    const KnotLayout& layout = geometry.Layout().layout;
    // The lists below hold pointers into this vector, so it must not grow once it is filled.
    std::vector<VectorBand> bands;
    bands.reserve(static_cast<size_t>(geometry.BandCount()));
    for (int i = 0; i < geometry.BandCount(); ++i)
        bands.push_back(MakeVectorBand(geometry, i));

    for (int i = 0; i < geometry.BandCount(); ++i) {
        // The group opens before a pen is asked for, so it is begun even when both pens are
        // refused.
        surface.BeginGroup(QStringLiteral("band-%1").arg(i));
        const std::vector<const VectorPath*> strand{&bands[static_cast<size_t>(i)].strand};
        // Edge first, colour over it: with an outer width of 9 and an inner one of 5, 2 units of
        // edge stay visible on each side.
        if (selectPen(layout.outerWidth, doc.EdgeColor()))
            DrawPaths(surface, strand);
        if (selectPen(layout.innerWidth, doc.BandColor(i)))
            DrawPaths(surface, strand);
    }

    // The pieces cover every band's strands: groups of their own after the
    // bands.
    for (int i = 0; i < geometry.BandCount(); ++i) {
        surface.BeginGroup(QStringLiteral("band-%1-over").arg(i));
        const VectorBand& band = bands[static_cast<size_t>(i)];
        // All edge pieces of the band come before its colour pieces, so no edge covers the colour
        // of a neighbouring piece.
        const struct {
            int width;
            COLORREF color;
            const std::vector<VectorPath>* pieces;
        } passes[2] = {{layout.outerWidth, doc.EdgeColor(), &band.edgePieces},
                       {layout.innerWidth, doc.BandColor(i), &band.colourPieces}};
        for (const auto& pass : passes) {
            if (!selectPen(pass.width, pass.color))
                continue;
            std::vector<const VectorPath*> pieces;
            pieces.reserve(pass.pieces->size());
            for (const VectorPath& p : *pass.pieces)
                pieces.push_back(&p);
            DrawPaths(surface, pieces);
        }
    }
}
