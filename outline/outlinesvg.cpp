// SPDX-License-Identifier: GPL-3.0-or-later
// The outline as SVG.
#include "outline/outlinefiles.h"

#include <charconv>
#include <cstdio>

namespace {

// A line width laser software reads as "cut here" (a thousandth of an inch).
constexpr double kHairlineMm = 0.0254;

// std::to_chars is used because it ignores the locale: a decimal comma would break both the path
// data and the viewBox.
void AppendNumber(std::string& out, double v)
{
    // Four decimals keep the shapes' own 0.1 micrometre grid, so a ring that
    // is simple stays simple; trailing zeros are dropped.
    char text[32];
    const auto r = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 4);
    char* end = r.ptr;
    // Fixed notation with four decimals always contains a point, so this stops there at the latest
    // and whole digits are kept: "100.0000" becomes "100." and then "100".
    while (end > text && end[-1] == '0')
        --end;
    if (end > text && end[-1] == '.')
        --end;
    // A tiny negative such as -0.00001 rounds to "-0.0000" and is trimmed to "-0"; it is written
    // as plain 0.
    if (end - text == 2 && text[0] == '-' && text[1] == '0')
        out += '0';
    else
        out.append(text, end);
}

// Appends one subpath, such as "M0 0L10 0L10 5Z". The letters separate the points, so rings can
// follow one another in the same path data.
void AppendRing(std::string& out, const std::vector<PointD>& points, bool closed)
{
    for (size_t i = 0; i < points.size(); ++i) {
        out += i == 0 ? 'M' : 'L';
        AppendNumber(out, points[i].x);
        out += ' ';
        AppendNumber(out, points[i].y);
    }
    if (closed)
        out += 'Z';
}

std::string Colour(COLORREF c)
{
    // Exactly room for '#', six hex digits and the terminating zero, so each component must stay
    // within 0 to 255.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", RedOf(c), GreenOf(c), BlueOf(c));
    return text;
}

// Works one character at a time, so the ampersands it adds are not escaped again: "A<B & C"
// becomes "A&lt;B &amp; C". Other bytes pass unchanged and must already be UTF-8, as the XML
// declaration says.
std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Name and paint go in unescaped, so they must be valid attribute text. The caller closes the
// group.
void OpenLayer(std::string& out, const std::string& name, const std::string& paint)
{
    out += "<g id=\"" + name + "\" inkscape:groupmode=\"layer\" inkscape:label=\"" + name + "\" " + paint + ">\n";
}

} // namespace

std::string EncodeOutlineSvg(const KnotOutline& outline, OutlineStyle style, const std::string& title)
{
    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    out +=
        "<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" version=\"1.1\" width=\"";
    // The same two numbers serve as the size and as the viewBox; if they differed, the drawing
    // would no longer be 1:1.
    AppendNumber(out, outline.width);
    out += "mm\" height=\"";
    AppendNumber(out, outline.height);
    out += "mm\" viewBox=\"0 0 ";
    AppendNumber(out, outline.width);
    out += ' ';
    AppendNumber(out, outline.height);
    out += "\">\n";
    if (!title.empty())
        out += "<title>" + Escaped(title) + "</title>\n";
    std::string hairline;
    AppendNumber(hairline, kHairlineMm);

    if (style == OutlineStyle::Lattice) {
        OpenLayer(out, "cut", "fill=\"none\" stroke=\"#ff0000\" stroke-width=\"" + hairline + "\"");
        for (const OutlinePiece& piece : outline.lattice)
            for (const Ring& ring : piece.rings) {
                out += "<path d=\"";
                AppendRing(out, ring, true);
                out += "\"/>\n";
            }
        out += "</g>\n";
        OpenLayer(out, "engrave", "fill=\"none\" stroke=\"#0000ff\" stroke-width=\"" + hairline + "\"");
        for (const Polyline& line : outline.engrave) {
            out += "<path d=\"";
            AppendRing(out, line, false);
            out += "\"/>\n";
        }
        out += "</g>\n";
        out += "</svg>\n";
        return out;
    }

    // Each band gets its group, even when no piece belongs to it, and its pieces keep their order
    // from outline.pieces.
    for (int b = 0; b < static_cast<int>(outline.bands.size()); ++b) {
        const OutlineBand& band = outline.bands[static_cast<size_t>(b)];
        const std::string colour = Colour(band.colour);
        // The even-odd rule leaves holes unfilled, which works only because all rings of a piece
        // share one path element below.
        const std::string paint = style == OutlineStyle::Ribbons
                                      ? "fill=\"" + colour + "\" fill-rule=\"evenodd\" stroke=\"none\""
                                      : "fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"" + hairline + "\"";
        OpenLayer(out, "band-" + std::to_string(band.slot), paint);
        for (const OutlinePiece& piece : outline.pieces) {
            if (piece.band != b)
                continue;
            out += "<path d=\"";
            for (const Ring& ring : piece.rings)
                AppendRing(out, ring, true);
            out += "\"/>\n";
        }
        out += "</g>\n";
    }
    out += "</svg>\n";
    return out;
}
