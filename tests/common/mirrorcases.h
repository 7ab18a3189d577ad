// SPDX-License-Identifier: GPL-3.0-or-later
// The document's three mirror commands and the knot sizes they are tried
// on, for the tests of the mirrored grid and of the mirrored picture: odd
// and even counts, square and not, the smallest and the largest.
#pragma once
#include "model/plexoradoc.h"

struct MirrorSize {
    int columns, rows;
};

inline constexpr MirrorSize kMirrorSizes[] = {{11, 11}, {6, 9}, {30, 29}, {3, 4}};

struct MirrorCommand {
    const char* name; // in the tests' traces
    void (CPlexoraDoc::*command)();
    bool flipX, flipY; // whether it mirrors x (left-right) and y (top-bottom)
};

inline constexpr MirrorCommand kMirrorCommands[] = {{"top-bottom", &CPlexoraDoc::OnSymmetryTopBottom, false, true},
                                                    {"left-right", &CPlexoraDoc::OnSymmetryLeftRight, true, false},
                                                    {"all axes", &CPlexoraDoc::OnSymmetryAllAxes, true, true}};
