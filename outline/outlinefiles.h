// SPDX-License-Identifier: GPL-3.0-or-later
// Files of a knot's outline: SVG and DXF, in millimetres, 1:1.
#pragma once
#include <string>

#include "outline/outlinetypes.h"

enum class OutlineStyle {
    Ribbons, // each piece filled in its band's colour
    Outline, // each piece's boundary as a hairline
    Lattice, // the knot as one piece: "cut" and "engrave" lines
};

// An SVG 1.1 document whose width and height are the knot's in millimetres
// and whose user unit is a millimetre: one group (an Inkscape layer) per
// band, named "band-N" after its slot, or the groups "cut" and "engrave".
std::string EncodeOutlineSvg(const KnotOutline& outline, OutlineStyle style, const std::string& title);

// An ASCII DXF (AutoCAD 2000) drawing in millimetres: every ring a closed
// LWPOLYLINE, on one layer per band ("band-N") or on the layers "cut" and
// "engrave" (whose lines are open). Y runs up, from the knot's bottom-left
// corner.
std::string EncodeOutlineDxf(const KnotOutline& outline, OutlineStyle style);
