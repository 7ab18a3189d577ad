// SPDX-License-Identifier: GPL-3.0-or-later
// Mirrored editing: the vertices an edit of one vertex also sets, so a
// symmetric knot stays symmetric while it is edited by hand.
#pragma once

// How a knot window mirrors the vertex edits made in it. The mirrors map
// column x to column C - 1 - x and row y to row R - 1 - y, as the mirror
// commands do; the half turn does both at once (a rotation by 180 degrees).
enum class MirrorMode { Off, LeftRight, TopBottom, BothAxes, HalfTurn };

// A vertex (x, y) and its mirror images inside the counts, each once, the
// vertex itself first. A vertex outside the counts has no images.
struct MirrorImages {
    int count = 0;
    int x[4] = {};
    int y[4] = {};
};
MirrorImages MirrorImagesOf(MirrorMode mode, int x, int y, int columns, int rows);

// A stored mode read back (a settings file): values outside the modes are Off.
MirrorMode MirrorModeFromInt(int value);
