// SPDX-License-Identifier: GPL-3.0-or-later
// Counting colours and indexing pixels in one pass.
#include "export/exactpalette.h"

#include <array>
#include <cstdint>

namespace {

constexpr int kMaxColours = 256;
// Open addressing over four times the palette: a probe rarely goes past
// the first slot.
constexpr uint32_t kSlots = 1024;

struct ColourIndex {
    std::array<QRgb, kSlots> colours{};
    std::array<int16_t, kSlots> indices;
    QList<QRgb> table;

    ColourIndex() { indices.fill(-1); }

    // The colour's index, adding it; -1 once there would be too many.
    int Find(QRgb c)
    {
        uint32_t slot = (c * 2654435761u) >> 22; // 10 bits
        for (;;) {
            const int16_t index = indices[slot];
            if (index < 0)
                break;
            if (colours[slot] == c)
                return index;
            slot = (slot + 1) & (kSlots - 1);
        }
        if (table.size() >= kMaxColours)
            return -1;
        colours[slot] = c;
        indices[slot] = static_cast<int16_t>(table.size());
        table.push_back(c);
        return indices[slot];
    }
};

} // namespace

QImage ExactIndexed8(const QImage& image)
{
    if (image.isNull())
        return QImage();
    const bool alpha = image.hasAlphaChannel();
    const QImage::Format format = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage source = image.format() == format ? image : image.convertToFormat(format);
    const int width = source.width(), height = source.height();

    QImage indexed(width, height, QImage::Format_Indexed8);
    if (indexed.isNull())
        return QImage();
    ColourIndex index;
    QRgb last = 0;
    int lastIndex = -1;
    for (int y = 0; y < height; ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* dst = indexed.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // Knot pictures are long runs of one colour: most pixels match
            // the one before.
            const QRgb c = src[x];
            if (c != last || lastIndex < 0) {
                lastIndex = index.Find(c);
                if (lastIndex < 0)
                    return QImage();
                last = c;
            }
            dst[x] = static_cast<uchar>(lastIndex);
        }
    }
    indexed.setColorTable(index.table);
    return indexed;
}
