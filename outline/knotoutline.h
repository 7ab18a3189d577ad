// SPDX-License-Identifier: GPL-3.0-or-later
// The outline geometry: the region each band's ribbon covers, cut where it
// passes under another strand, at a size in millimetres; and the same knot
// as one lattice piece with its crossings as lines.
#pragma once
#include <string>

#include "outline/bandcentrelines.h"
#include "outline/outlinetypes.h"

// Frame pixels to the output's millimetres: the knot's bounding box (its
// ribbons, not the frame) becomes the output, `width` millimetres wide.
struct OutlineScale {
    double mmPerPixel = 0.0;
    PointD origin; // the knot's top-left corner, frame pixels
    double width = 0.0;
    double height = 0.0;
    PointD ToMm(PointD p) const { return PointD{(p.x - origin.x) * mmPerPixel, (p.y - origin.y) * mmPerPixel}; }
};

// The picture at 96 pixels to the inch.
constexpr double kMmPerPicturePixel = 25.4 / 96.0;

// The scale for a knot `widthMm` wide (0 or less: 96 pixels to the inch).
// False, with the reason, when there is no knot or the width is no size.
bool ComputeOutlineScale(const KnotCentrelines& lines, double widthMm, OutlineScale* scale, std::string* reason);

struct OutlineRequest {
    double widthMm = 0.0; // 0 or less: 96 pixels to the inch
    double gapMm = -1.0;  // below 0: the width of the picture's border line
    bool pieces = true;   // the cut pieces (ribbons, outline)
    bool lattice = false; // the lattice and its engrave lines
};

// The knot's shapes. False, with the reason, for a gap wider than a ribbon,
// a size that is no size, or a knot without bands.
bool ComputeKnotOutline(const KnotCentrelines& lines, const OutlineRequest& request, KnotOutline* outline,
                        std::string* reason);
