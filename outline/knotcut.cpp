// SPDX-License-Identifier: GPL-3.0-or-later
// The file for making things: checks, geometry, writer.
#include "outline/knotcut.h"

#include <algorithm>
#include <cmath>

#include "outline/knotoutline.h"
#include "outline/outlinefiles.h"
#include "outline/relief.h"

namespace {

// Checks the settings, reads the knot's centre lines and hands them to the outline or relief
// geometry, whose result is then encoded as the file's bytes. Each public maker runs
// CheckCutOptions before it touches the document, and the later steps lean on that: they choose
// between two formats or views without testing for the rest. A failure returns false and passes
// its text up through the reason pointer, which Fail allows to be null.
bool Fail(std::string* reason, const std::string& text)
{
    if (reason)
        *reason = text;
    return false;
}

// Relief would fall into the default too, but MakeCutFile returns from its relief branch before
// asking for a style.
OutlineStyle StyleOf(CutKind kind)
{
    switch (kind) {
    case CutKind::Outline: return OutlineStyle::Outline;
    case CutKind::Lattice: return OutlineStyle::Lattice;
    default: return OutlineStyle::Ribbons;
    }
}

} // namespace

bool CheckCutOptions(const CutOptions& o, std::string* reason)
{
    const bool relief = o.kind == CutKind::Relief;
    const bool mesh = o.format == CutFormat::Png || o.format == CutFormat::Stl;
    if (relief && !mesh)
        return Fail(reason, std::string("a relief is a height map: write it as PNG or STL, not ") +
                                (o.format == CutFormat::Svg ? "SVG" : "DXF"));
    if (!relief && mesh)
        return Fail(reason, std::string("ribbons, outlines and lattices are shapes to cut: write them as SVG or "
                                        "DXF, not ") +
                                (o.format == CutFormat::Png ? "PNG" : "STL"));
    if (o.view == CutView::Polar)
        return Fail(reason,
                    "the polar views lay the picture's two ends over each other, where no crossing says "
                    "which strand is on top: cut the knot without a transformation or with the elliptic "
                    "one");
    // This comes before the range tests because every comparison with NaN is false, so a NaN width
    // would pass them both.
    if (!std::isfinite(o.widthMm) || !std::isfinite(o.gapMm))
        return Fail(reason, "the size and the gap must be numbers");
    // Zero and negative widths pass on purpose, as they ask for the picture's own size: 0.5 is
    // refused, 0 is not. The gap's upper limit is tested in ComputeKnotOutline, where the ribbon's
    // width in millimetres is known.
    if (o.widthMm > 0.0 && o.widthMm < 1.0)
        return Fail(reason, "a knot narrower than 1 mm cannot be cut");
    if (o.widthMm > 5080.0)
        return Fail(reason, "a knot wider than 5080 mm (200 in) cannot be cut");
    if (relief) {
        if (o.resolution < 2 || o.resolution > 8000)
            return Fail(reason, "the relief's resolution must be 2 to 8000 samples across");
        // Written as negated comparisons so that NaN is refused along with values out of range.
        if (!(o.depthMm > 0.0) || !(o.depthMm <= 1000.0) || !(o.baseMm > 0.0) || !(o.baseMm <= 1000.0))
            return Fail(reason, "the relief's depth and base must be above 0 and at most 1000 mm");
    }
    return true;
}

// Any view but Plain takes the caller's mapping, Polar included, so the options must have passed
// CheckCutOptions first.
static KnotCentrelines LinesFor(const CPlexoraDoc& doc, const CutOptions& options)
{
    return ReadBandCentrelines(doc, options.view == CutView::Plain ? PictureMapping() : options.mapping,
                               options.style == CutStyle::Curved ? BandStyle::Curved : BandStyle::Classic);
}

bool MakeKnotOutline(const CPlexoraDoc& doc, const CutOptions& options, KnotOutline* outline, std::string* reason)
{
    if (!CheckCutOptions(options, reason))
        return false;
    OutlineRequest request;
    request.widthMm = options.widthMm;
    request.gapMm = options.gapMm;
    // Ribbons and outlines ask for the same pieces; the two differ only in the style given to the
    // encoder later.
    request.pieces = options.kind != CutKind::Lattice;
    request.lattice = options.kind == CutKind::Lattice;
    return ComputeKnotOutline(LinesFor(doc, options), request, outline, reason);
}

bool MakeKnotRelief(const CPlexoraDoc& doc, const CutOptions& options, HeightMap* map, std::string* reason)
{
    // The && keeps the order: the centre lines are read only once the options have passed.
    return CheckCutOptions(options, reason) && ComputeRelief(LinesFor(doc, options), options.resolution, map, reason);
}

bool MakeCutFile(const CPlexoraDoc& doc, const CutOptions& options, std::string* bytes, std::string* reason)
{
    if (!CheckCutOptions(options, reason))
        return false;
    if (options.kind == CutKind::Relief) {
        // Read once and used for both the height map and the scale, so the samples and the
        // millimetre size describe the same lines.
        const KnotCentrelines lines = LinesFor(doc, options);
        HeightMap map;
        OutlineScale scale;
        if (!ComputeRelief(lines, options.resolution, &map, reason) ||
            !ComputeOutlineScale(lines, options.widthMm, &scale, reason))
            return false;
        // This has to wait for the map: the resolution fixes only the samples across, and a knot
        // taller than it is wide has more of them down its height.
        if (options.format == CutFormat::Stl && std::max(map.width, map.height) > kMaxStlSide)
            return Fail(reason, "an STL relief takes at most " + std::to_string(kMaxStlSide) +
                                    " samples on its longer side, and this one would be " + std::to_string(map.width) +
                                    " x " + std::to_string(map.height) + ": choose a lower resolution");
        *bytes = options.format == CutFormat::Png
                     ? EncodeReliefPng(map, scale.width)
                     : EncodeReliefStl(map, scale.width, scale.height, options.depthMm, options.baseMm);
        // The encoders report failure by returning no bytes, so by this point the caller's string
        // has already been overwritten.
        if (bytes->empty())
            return Fail(reason, "the relief could not be encoded");
        return true;
    }
    KnotOutline outline;
    if (!MakeKnotOutline(doc, options, &outline, reason))
        return false;
    // The check has left only SVG and DXF for these kinds, so whatever is not SVG is written as
    // DXF. The title goes to the SVG alone.
    const OutlineStyle style = StyleOf(options.kind);
    *bytes = options.format == CutFormat::Svg ? EncodeOutlineSvg(outline, style, options.title)
                                              : EncodeOutlineDxf(outline, style);
    return true;
}
