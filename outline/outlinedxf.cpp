// SPDX-License-Identifier: GPL-3.0-or-later
// The outline as DXF, written by dxflib into memory.
#include "outline/outlinefiles.h"

#include <dl_dxf.h>
#include <dl_writer_ascii.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// dxflib's writers go to a file of their own; this one keeps the text in
// memory, so the file is written whole by the safe writer or not at all.
// The base's file stream is given no name and stays closed.
class MemoryDxfWriter : public DL_WriterA {
public:
    MemoryDxfWriter() : DL_WriterA("", DL_Codes::AC1015) {}

    // std::to_chars ignores the locale, so the decimal separator is a point on every system, as
    // DXF readers expect.
    void dxfReal(int gc, double value) const override
    {
        Code(gc);
        char text[40];
        auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
        // "0.500000" -> "0.5", "2.000000" -> "2.0".
        char* end = r.ptr;
        // The end[-2] test stops at the last digit after the point, so a whole number still reads
        // as a real; the length test keeps end[-2] inside the buffer.
        while (end - text > 2 && end[-1] == '0' && end[-2] != '.')
            --end;
        m_text.append(text, end);
        m_text += '\n';
    }
    void dxfInt(int gc, int value) const override
    {
        Code(gc);
        m_text += std::to_string(value);
        m_text += '\n';
    }
    void dxfHex(int gc, int value) const override
    {
        char text[16];
        std::snprintf(text, sizeof text, "%0X", static_cast<unsigned>(value));
        dxfString(gc, text);
    }
    // A DXF value is one line after its group code, so the text must hold no line break, or every
    // pair after it would be misread. dxfHex and the std::string overload end up here too.
    void dxfString(int gc, const char* value) const override
    {
        Code(gc);
        m_text += value;
        m_text += '\n';
    }
    void dxfString(int gc, const std::string& value) const override { dxfString(gc, value.c_str()); }

    // Moves the text out, so it is called once, after the end-of-file mark has been written.
    std::string Take() { return std::move(m_text); }

private:
    void Code(int gc) const
    {
        // Group codes are right-aligned in three columns, as AutoCAD writes them.
        char text[16];
        std::snprintf(text, sizeof text, "%3d\n", gc);
        m_text += text;
    }

    // Mutable because dxflib declares its write methods const, while here each of them adds to the
    // text.
    mutable std::string m_text;
};

// AutoCAD's colour index nearest to an RGB colour, among the seven
// standard colours and grey (the layer also carries the exact colour).
int NearestIndexColour(COLORREF c)
{
    static const struct {
        int index, r, g, b;
    } standard[] = {{1, 255, 0, 0}, {2, 255, 255, 0}, {3, 0, 255, 0},     {4, 0, 255, 255},
                    {5, 0, 0, 255}, {6, 255, 0, 255}, {7, 255, 255, 255}, {8, 128, 128, 128}};
    int best = 7;
    // Starts at the largest long, so the first entry is always taken; 7 is only the starting
    // value.
    long bestDistance = std::numeric_limits<long>::max();
    for (const auto& s : standard) {
        const long dr = RedOf(c) - s.r, dg = GreenOf(c) - s.g, db = BlueOf(c) - s.b;
        const long d = dr * dr + dg * dg + db * db;
        // Squared distances order the colours as true distances would. On a tie the earlier entry
        // stays. Black is 49152 from the grey and at least 65025 from the others, so it gets index
        // 8.
        if (d < bestDistance) {
            bestDistance = d;
            best = s.index;
        }
    }
    return best;
}

// Packs red into the high byte and blue into the low one, the reverse of a COLORREF: pure red
// gives 0xff0000.
int TrueColour(COLORREF c) { return (RedOf(c) << 16) | (GreenOf(c) << 8) | BlueOf(c); }

struct Layer {
    std::string name;
    int index;
    int rgb;
};

// Writes one polyline on the given layer and skips anything shorter than two points. `height` must
// be the height of the whole drawing, not of the ring, as every shape is mirrored about the same
// line.
void WritePolyline(DL_Dxf& dxf, MemoryDxfWriter& dw, const std::vector<PointD>& points, bool closed,
                   const std::string& layer, double height)
{
    if (points.size() < 2)
        return;
    // Colour and line type by layer (256, BYLAYER).
    const DL_Attributes attributes(layer, 256, -1, -1, "BYLAYER");
    // The vertex count goes out ahead of the vertices, so exactly that many must follow. Flag 1
    // closes the shape, so the first point is not repeated at the end.
    dxf.writePolyline(dw, DL_PolylineData(static_cast<int>(points.size()), 0, 0, closed ? 1 : 0), attributes);
    // Turns y from down to up: on a knot 80 mm high, a point at y = 0 is written at 80 and one at
    // y = 80 at 0.
    for (const PointD& p : points)
        dxf.writeVertex(dw, DL_VertexData(p.x, height - p.y));
    dxf.writePolylineEnd(dw);
}

} // namespace

std::string EncodeOutlineDxf(const KnotOutline& outline, OutlineStyle style)
{
    // In the band styles, layers[i] belongs to outline.bands[i]; the entities below look up their
    // layer name by that position, so the order must stay the same.
    std::vector<Layer> layers;
    if (style == OutlineStyle::Lattice) {
        layers.push_back(Layer{"cut", 1, 0xff0000});
        layers.push_back(Layer{"engrave", 5, 0x0000ff});
    } else {
        for (const OutlineBand& band : outline.bands)
            layers.push_back(
                Layer{"band-" + std::to_string(band.slot), NearestIndexColour(band.colour), TrueColour(band.colour)});
    }

    DL_Dxf dxf;
    MemoryDxfWriter dw;
    // Leaves the HEADER section open, so the variables below still belong to it until sectionEnd.
    // Each is a name under group 9 followed by its values.
    dxf.writeHeader(dw);
    // Millimetres, metric, and the drawing's extent.
    dw.dxfString(9, "$INSUNITS");
    dw.dxfInt(70, 4);
    dw.dxfString(9, "$MEASUREMENT");
    dw.dxfInt(70, 1);
    dw.dxfString(9, "$EXTMIN");
    dw.dxfReal(10, 0.0);
    dw.dxfReal(20, 0.0);
    dw.dxfReal(30, 0.0);
    dw.dxfString(9, "$EXTMAX");
    dw.dxfReal(10, outline.width);
    dw.dxfReal(20, outline.height);
    dw.dxfReal(30, 0.0);
    dw.sectionEnd();

    dw.sectionTables();
    dxf.writeVPort(dw);
    // The number given to a table call is the count of entries announced, so it must change with
    // the entries written below it.
    dw.tableLinetypes(3);
    dxf.writeLinetype(dw, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
    dxf.writeLinetype(dw, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
    dxf.writeLinetype(dw, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
    dw.tableEnd();
    // One more than the bands' or lattice's own layers, for layer "0", which every DXF drawing
    // has.
    dw.tableLayers(static_cast<int>(layers.size()) + 1);
    dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", 7, -1, -1, "CONTINUOUS"));
    for (const Layer& layer : layers)
        dxf.writeLayer(dw, DL_LayerData(layer.name, 0), DL_Attributes("", layer.index, layer.rgb, -1, "CONTINUOUS"));
    dw.tableEnd();
    dw.tableStyle(1);
    dxf.writeStyle(dw, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
    dw.tableEnd();
    dxf.writeView(dw);
    dxf.writeUcs(dw);
    dw.tableAppid(1);
    dxf.writeAppid(dw, "ACAD");
    dw.tableEnd();
    dxf.writeDimStyle(dw, 2.5, 1.25, 0.625, 0.625, 2.5);
    dxf.writeBlockRecord(dw);
    dw.tableEnd();
    dw.sectionEnd();

    // The blocks stay empty: the shapes go straight into the ENTITIES section below.
    dw.sectionBlocks();
    dxf.writeBlock(dw, DL_BlockData("*Model_Space", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(dw, "*Model_Space");
    dxf.writeBlock(dw, DL_BlockData("*Paper_Space", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(dw, "*Paper_Space");
    dxf.writeBlock(dw, DL_BlockData("*Paper_Space0", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(dw, "*Paper_Space0");
    dw.sectionEnd();

    dw.sectionEntities();
    if (style == OutlineStyle::Lattice) {
        for (const OutlinePiece& piece : outline.lattice)
            for (const Ring& ring : piece.rings)
                WritePolyline(dxf, dw, ring, true, "cut", outline.height);
        for (const Polyline& line : outline.engrave)
            WritePolyline(dxf, dw, line, false, "engrave", outline.height);
    } else {
        // piece.band is used as an index without a check, so it must lie within outline.bands.
        // Holes become closed polylines of their own on the same layer as their outer ring.
        for (const OutlinePiece& piece : outline.pieces)
            for (const Ring& ring : piece.rings)
                WritePolyline(dxf, dw, ring, true, layers[static_cast<size_t>(piece.band)].name, outline.height);
    }
    dw.sectionEnd();

    dxf.writeObjects(dw);
    dxf.writeObjectsEnd(dw);
    dw.dxfEOF();
    return dw.Take();
}
