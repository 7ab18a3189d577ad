// SPDX-License-Identifier: GPL-3.0-or-later
// The mirror images of a vertex edit.
#include "model/mirroredit.h"

namespace {

void Add(MirrorImages& images, int x, int y)
{
    // On a mirror axis (the middle column or row of an odd count) an image
    // falls on a vertex already in the list.
    for (int i = 0; i < images.count; ++i)
        if (images.x[i] == x && images.y[i] == y)
            return;
    images.x[images.count] = x;
    images.y[images.count] = y;
    ++images.count;
}

} // namespace

MirrorImages MirrorImagesOf(MirrorMode mode, int x, int y, int columns, int rows)
{
    MirrorImages images;
    Add(images, x, y);
    if (x < 0 || y < 0 || x >= columns || y >= rows)
        return images;
    const int mx = columns - 1 - x, my = rows - 1 - y;
    switch (mode) {
    case MirrorMode::Off: break;
    case MirrorMode::LeftRight: Add(images, mx, y); break;
    case MirrorMode::TopBottom: Add(images, x, my); break;
    case MirrorMode::BothAxes:
        Add(images, mx, y);
        Add(images, x, my);
        Add(images, mx, my);
        break;
    case MirrorMode::HalfTurn: Add(images, mx, my); break;
    }
    return images;
}

MirrorMode MirrorModeFromInt(int value)
{
    switch (value) {
    case int(MirrorMode::LeftRight): return MirrorMode::LeftRight;
    case int(MirrorMode::TopBottom): return MirrorMode::TopBottom;
    case int(MirrorMode::BothAxes): return MirrorMode::BothAxes;
    case int(MirrorMode::HalfTurn): return MirrorMode::HalfTurn;
    default: return MirrorMode::Off;
    }
}
