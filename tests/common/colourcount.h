// SPDX-License-Identifier: GPL-3.0-or-later
// How many different pixel values a picture holds.
#pragma once
#include <QImage>

#include <set>

inline int ColourCount(const QImage& image)
{
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}
