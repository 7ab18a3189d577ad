// SPDX-License-Identifier: GPL-3.0-or-later
// CCutSettings: the last choices of Export for Cutting, kept in the
// settings file for the next time it opens, in any window.
#pragma once
#include <QString>

#include "outline/knotcut.h"

struct CutChoices {
    CutKind kind = CutKind::Ribbons;
    // The file types last chosen for shapes (SVG, DXF) and for a relief
    // (PNG, STL): changing the kind goes back to the one of its sort.
    CutFormat shapeFormat = CutFormat::Svg;
    CutFormat reliefFormat = CutFormat::Png;
    QString unit = QStringLiteral("mm"); // "mm" or "in"
    double widthMm = 0.0;                // 0: the picture at 96 pixels to the inch
    double gapMm = -1.0;                 // below 0: the picture's border line
    int resolution = 1000;               // relief samples across
    double depthMm = 5.0;                // STL relief height above its base

    CutFormat Format() const { return kind == CutKind::Relief ? reliefFormat : shapeFormat; }
};

class CCutSettings {
public:
    // The defaults where nothing (or nothing usable) is stored.
    static CutChoices Choices();
    static void SetChoices(const CutChoices& choices);
};
