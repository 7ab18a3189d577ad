// SPDX-License-Identifier: GPL-3.0-or-later
// The height map as a 16-bit greyscale PNG, encoded in memory by libpng.
#include "outline/relief.h"

#include <png.h>

#include <cmath>
#include <csetjmp>
#include <new>
#include <vector>

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    // No exception may cross libpng's C frames: running out of memory is
    // reported the way libpng reports its own errors.
    bool full = false;
    try {
        out->append(reinterpret_cast<const char*>(data), length);
    } catch (const std::bad_alloc&) {
        full = true;
    }
    if (full)
        png_error(png, "out of memory");
}

void NoFlush(png_structp) {}

// libpng reports errors by a long jump out of the encoder; this function
// holds no objects with destructors between the jump's two ends.
bool Encode(const HeightMap& map, png_uint_32 pixelsPerMetre, std::string& out, std::vector<png_byte>& row)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(map.width), static_cast<png_uint_32>(map.height), 16,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (pixelsPerMetre > 0)
        png_set_pHYs(png, info, pixelsPerMetre, pixelsPerMetre, PNG_RESOLUTION_METER);
    png_write_info(png, info);
    for (int y = 0; y < map.height; ++y) {
        // PNG keeps 16-bit samples most significant byte first.
        for (int x = 0; x < map.width; ++x) {
            const uint16_t v = map.At(x, y);
            row[static_cast<size_t>(2 * x)] = static_cast<png_byte>(v >> 8);
            row[static_cast<size_t>(2 * x + 1)] = static_cast<png_byte>(v & 0xff);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::string EncodeReliefPng(const HeightMap& map, double widthMm)
{
    if (map.width <= 0 || map.height <= 0 ||
        map.samples.size() != static_cast<size_t>(map.width) * static_cast<size_t>(map.height))
        return std::string();
    std::string out;
    std::vector<png_byte> row(static_cast<size_t>(map.width) * 2);
    const double perMetre = widthMm > 0.0 ? map.width / (widthMm / 1000.0) : 0.0;
    const png_uint_32 pixelsPerMetre =
        perMetre >= 1.0 && perMetre < 4e9 ? static_cast<png_uint_32>(std::lround(perMetre)) : 0;
    if (!Encode(map, pixelsPerMetre, out, row))
        return std::string();
    return out;
}
