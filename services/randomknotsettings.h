// SPDX-License-Identifier: GPL-3.0-or-later
// CRandomKnotSettings: the last choices of the Random Knot dialog, kept in
// the settings file for the next time it opens, in any window.
#pragma once

#include "model/knotsearch.h"

class CRandomKnotSettings {
public:
    // The defaults when nothing (or nothing usable) is stored.
    static KnotAims Aims();
    static void SetAims(const KnotAims& aims);
};
