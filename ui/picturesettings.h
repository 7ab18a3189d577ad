// SPDX-License-Identifier: GPL-3.0-or-later
// CPictureSettings: the picture options the editor remembers between
// sessions in its settings file: smooth edges (the default of every new
// window) and the transparent background of PNG and SVG exports.
#pragma once

class CPictureSettings {
public:
    static bool SmoothEdges();
    static void SetSmoothEdges(bool on);
    static bool TransparentBackground();
    static void SetTransparentBackground(bool on);
};
