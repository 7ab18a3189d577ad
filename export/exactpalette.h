// SPDX-License-Identifier: GPL-3.0-or-later
// An exact palette form of a picture: the same pixels as an 8-bit indexed
// image, when the picture has at most 256 distinct colours.
#pragma once
#include <QImage>

// Indexed8 with one table entry per distinct colour (alpha kept), in the
// order the colours first appear; a null image when there are more than
// 256 colours or the picture is empty.
QImage ExactIndexed8(const QImage& image);
