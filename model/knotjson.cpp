// SPDX-License-Identifier: GPL-3.0-or-later
// JSON and text descriptions of a knot document.
#include "model/knotjson.h"

#include <cstdio>
#include <string>
#include <vector>

#include "geometry/knotgeometry.h"
#include "model/plexoradoc.h"

namespace {

std::string Hex(COLORREF c)
{
    // Room for exactly "#rrggbb" and the closing null.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", RedOf(c), GreenOf(c), BlueOf(c));
    return buf;
}

// Any state other than the two named ones is written as C.
char Letter(VertexState s) { return s == VS_HORIZONTAL ? 'H' : s == VS_VERTICAL ? 'V' : 'C'; }

} // namespace

// The JSON is put together by hand, so each loop places its own commas and leaves none after the
// last item. With a null geometry the band records come straight from the document.
void WriteKnotJson(std::ostream& out, const CPlexoraDoc& doc, const KnotGeometry* geometry)
{
    char thickness[32];
    // Seventeen significant digits bring back the same double when read: 0.1 is written as
    // 0.10000000000000001.
    std::snprintf(thickness, sizeof thickness, "%.17g", doc.Thickness());
    out << "{\n";
    out << "  \"columns\": " << doc.Columns() << ",\n";
    out << "  \"rows\": " << doc.Rows() << ",\n";
    out << "  \"frame_width\": " << doc.FrameWidth() << ",\n";
    out << "  \"frame_height\": " << doc.FrameHeight() << ",\n";
    out << "  \"thickness\": " << thickness << ",\n";
    out << "  \"edge_color\": \"" << Hex(doc.EdgeColor()) << "\",\n";
    out << "  \"frame_color\": \"" << Hex(doc.FrameColor()) << "\",\n";
    out << "  \"background_color\": \"" << Hex(doc.BackgroundColor()) << "\",\n";
    out << "  \"band_colors\": [";
    // The whole colour table is written, including colours that no drawn band uses.
    for (int k = 0; k < MAX_BANDS; ++k)
        out << (k ? ", " : "") << '"' << Hex(doc.BandColor(k)) << '"';
    out << "],\n";
    out << "  \"grid\": [\n";
    // Each string holds one x with y running along it, and the full MAX_GRID square is written
    // whatever columns and rows say.
    for (int x = 0; x < MAX_GRID; ++x) {
        out << "    \"";
        for (int y = 0; y < MAX_GRID; ++y)
            out << Letter(doc.Grid().cells[x][y]);
        out << '"' << (x + 1 < MAX_GRID ? ",\n" : "\n");
    }
    out << "  ],\n";
    out << "  \"start\": [" << doc.StartX() << ", " << doc.StartY() << "],\n";
    out << "  \"target_steps\": " << doc.TargetSteps() << ",\n";
    out << "  \"modified\": " << (doc.IsModified() ? "true" : "false") << ",\n";
    out << "  \"bands\": [";
    const int bands = doc.DrawnBandCount();
    for (int k = 0; k < bands; ++k) {
        const int L = doc.BandLength(k);
        out << (k ? "," : "") << "\n    {\"length\": " << L << ", \"steps\": [";
        const BandStepList& list = doc.StepList(k);
        // The geometry may hold fewer bands than the document, and a band beyond its count falls
        // back to the document's records.
        const std::vector<BandStep>* drawn = geometry && k < geometry->BandCount() ? &geometry->GetBand(k).records
                                                                                   : nullptr;
        // The bound includes L, so a band of length 4 writes up to five records, or fewer if the
        // list ends sooner.
        for (int j = 0; j <= L && j < list.Count(); ++j) {
            // The choice is made record by record: where the geometry's list is shorter, the
            // remaining records come from the document.
            const BandStep& r = drawn && size_t(j) < drawn->size() ? (*drawn)[size_t(j)] : list.At(j);
            // Records are arrays without keys, so readers depend on this order of values.
            out << (j ? ", " : "") << '[' << r.x << ", " << r.y << ", " << r.dir << ", " << r.state << ", " << r.px
                << ", " << r.py << ", " << r.mark << ']';
        }
        out << "]}";
    }
    // Without bands the array closes on the same line, as "bands": [].
    out << (bands ? "\n  ],\n" : "],\n");
    out << "  \"coverage\": [\n";
    for (int x = 0; x < MAX_GRID; ++x) {
        out << "    [";
        // The cast makes the value print as a number even if its type is a character type.
        for (int y = 0; y < MAX_GRID; ++y)
            out << (y ? ", " : "") << static_cast<int>(doc.Coverage(x, y));
        out << ']' << (x + 1 < MAX_GRID ? ",\n" : "\n");
    }
    out << "  ]\n}\n";
}

// A shorter text for people: the thickness is printed with the stream's own precision, not the 17
// digits of the JSON, and colours are listed only for the bands drawn.
void WriteKnotSummary(std::ostream& out, const CPlexoraDoc& doc)
{
    out << "crossing points: " << doc.Columns() << " x " << doc.Rows() << "\n";
    out << "frame: " << doc.FrameWidth() << " x " << doc.FrameHeight() << " pixels\n";
    out << "thickness: " << doc.Thickness() << "\n";
    out << "colours: edge " << Hex(doc.EdgeColor()) << ", frame " << Hex(doc.FrameColor()) << ", background "
        << Hex(doc.BackgroundColor()) << "\n";
    out << "start vertex: " << doc.StartX() << ", " << doc.StartY() << "\n";
    const int bands = doc.DrawnBandCount();
    out << "bands: " << bands << " (" << doc.SumBandSteps(MAX_BANDS - 1) << " of " << doc.StepCapacity()
        << " records traced)\n";
    for (int k = 0; k < bands; ++k)
        out << "  band " << k << ": " << doc.BandLength(k) << " steps, colour " << Hex(doc.BandColor(k)) << "\n";
    out << "grid (rows top to bottom):\n";
    // Here y is the outer loop and only the columns and rows in use are shown, so the text looks
    // like the knot. The cell at x 2, y 0 is the third letter of the first line here, but the
    // first letter of the third string in the JSON.
    for (int y = 0; y < doc.Rows(); ++y) {
        out << "  ";
        for (int x = 0; x < doc.Columns(); ++x)
            out << Letter(doc.Grid().cells[x][y]);
        out << "\n";
    }
}
