// SPDX-License-Identifier: GPL-3.0-or-later
// A knot made into a file for making things: the kind of shapes, the file
// type and their settings in, the file's bytes (or the reason why not) out.
// The command line and the editor both go through here.
#pragma once
#include <string>

#include "outline/bandcentrelines.h"
#include "outline/outlinetypes.h"

class CPlexoraDoc;

enum class CutKind { Ribbons, Outline, Lattice, Relief };
enum class CutFormat { Svg, Dxf, Png, Stl };
// How the picture is transformed. The polar views lay the picture's two ends
// over each other, where no crossing decides which strand is on top.
enum class CutView { Plain, Elliptic, Polar };
enum class CutStyle { Classic, Curved };

struct CutOptions {
    CutKind kind = CutKind::Ribbons;
    CutFormat format = CutFormat::Svg;
    CutStyle style = CutStyle::Classic;
    CutView view = CutView::Plain;
    // The view's point mapping for CutView::Elliptic (empty: none).
    PictureMapping mapping;
    double widthMm = 0.0;  // the knot's width; 0 or less: 96 picture pixels to the inch
    double gapMm = -1.0;   // below 0: the width of the picture's border line
    int resolution = 1000; // relief samples across
    double depthMm = 5.0;  // relief height above its base
    double baseMm = 1.0;   // the STL plate under the relief
    std::string title;     // SVG title
};

// False, with the reason, for a kind the file type cannot hold, a view or
// style that cannot be cut, or a setting out of range.
bool CheckCutOptions(const CutOptions& options, std::string* reason);

// The knot's pieces (ribbons, outline, lattice) at the output size.
bool MakeKnotOutline(const CPlexoraDoc& doc, const CutOptions& options, KnotOutline* outline, std::string* reason);

// The relief's height map, `options.resolution` samples wide.
bool MakeKnotRelief(const CPlexoraDoc& doc, const CutOptions& options, HeightMap* map, std::string* reason);

// The whole file.
bool MakeCutFile(const CPlexoraDoc& doc, const CutOptions& options, std::string* bytes, std::string* reason);
