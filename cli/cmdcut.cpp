// SPDX-License-Identifier: GPL-3.0-or-later
// plexora-cli cut FILE.knot -o OUT --kind KIND: outlines, lattices and
// reliefs at a real size, written through the safe writer.
#include "cli/cmdcut.h"

#include <QByteArray>
#include <QString>
#include <cctype>
#include <iostream>
#include <memory>

#include "cli/cliargs.h"
#include "export/localpath.h"
#include "export/safefile.h"
#include "model/plexoradoc.h"
#include "outline/knotcut.h"
#include "geometry/knottransform.h"
#include "render/cutview.h"

// Turns the command line into a CutOptions, opens the knot and hands both to MakeCutFile, whose
// bytes then go to disk. Parse only collects the text of the options; CmdCut gives it meaning,
// converting names to enum values and lengths to millimetres. Whatever can be judged from the
// arguments alone is checked before the knot is opened, and the output is touched only once the
// whole file has been made in memory. A failure at any of these steps leaves as a CliError
// carrying the message for the user.
const char* const kCutHelp =
    "usage: plexora-cli cut FILE.knot -o OUT.{svg,dxf,png,stl} --kind KIND [options]\n"
    "  Makes the knot into shapes for cutting, engraving, carving or printing, in\n"
    "  millimetres at a real size.\n"
    "  --kind ribbons    each band cut where it passes under, as filled shapes in its\n"
    "                    colour, one layer per band (SVG, DXF)\n"
    "  --kind outline    the same pieces as hairline outlines, one layer per band\n"
    "                    (SVG, DXF)\n"
    "  --kind lattice    the knot as one piece: layer \"cut\" (red) with its outer edge\n"
    "                    and every hole, layer \"engrave\" (blue) with the crossings\n"
    "                    (SVG, DXF)\n"
    "  --kind relief     a height map: a 16-bit greyscale PNG, or a closed STL mesh\n"
    "                    on a base plate\n"
    "  --size LENGTH                    the knot's width: a number and mm, cm, in or pt\n"
    "                                   (e.g. 180mm); default 96 picture pixels to the inch\n"
    "  --gap LENGTH                     room between an under strand and the strand over\n"
    "                                   it (0 lets them touch); default the picture's border\n"
    "                                   line; at most a ribbon's width\n"
    "  --style classic|curved           ribbon style (only classic can be cut so far)\n"
    "  --transform none|elliptic        the view's transformation (the polar views lay the\n"
    "                                   picture's ends over each other and cannot be cut)\n"
    "  --axes MAJOR,MINOR               ellipse axes (0.001..100 each)\n"
    "  --frame WxH                      frame size in pixels (30..5000 each)\n"
    "  --thickness T                    band thickness (0.5..1.6)\n"
    "  --resolution PX                  relief samples across (2..8000, default 1000)\n"
    "  --depth LENGTH                   relief height above the STL's 1 mm base\n"
    "                                   (default 5mm)\n";

namespace {

// ParseLengthArg hands back points, 72 to the inch, while CutOptions holds millimetres. An input
// of 180mm arrives as about 510.24 points and this factor turns it back into 180.
constexpr double kMmPerPoint = 25.4 / 72.0;

// The cast to unsigned char matters: a byte above 127, as in a UTF-8 name, can be negative as a
// plain char, and std::tolower is undefined for that.
std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Picks the format from the ending of the name, ignoring case, so Knot.SVG counts as svg. On
// failure it returns false and leaves format as it was.
bool FormatOf(const std::string& path, CutFormat& format)
{
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder: in out.d/knot the dot is at 3 and the slash
    // at 5, so the name has no ending.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    const std::string ext = Lower(path.substr(dot + 1));
    static const struct {
        const char* ext;
        CutFormat format;
    } formats[] = {{"svg", CutFormat::Svg}, {"dxf", CutFormat::Dxf}, {"png", CutFormat::Png}, {"stl", CutFormat::Stl}};
    for (const auto& f : formats)
        if (ext == f.ext) {
            format = f.format;
            return true;
        }
    return false;
}

// The options as typed. An empty string means the option was not given, and CmdCut relies on that
// to choose defaults and to refuse options that do not fit the kind.
struct CutArgs {
    std::string input, output, kind, size, gap, style, transform, axes, frame, thickness, resolution, depth;
};

// Sorts the arguments into fields without judging their values. Options and the input file may
// come in any order, and an option given twice keeps its last value.
CutArgs Parse(const Args& args)
{
    CutArgs o;
    const struct {
        const char* name;
        // A pointer to member lets one loop fill whichever field a name belongs to, so a new
        // option needs just a field and a row here. Both spellings of the output option share one
        // field.
        std::string CutArgs::*field;
    } options[] = {{"-o", &CutArgs::output},
                   {"--output", &CutArgs::output},
                   {"--kind", &CutArgs::kind},
                   {"--size", &CutArgs::size},
                   {"--gap", &CutArgs::gap},
                   {"--style", &CutArgs::style},
                   {"--transform", &CutArgs::transform},
                   {"--axes", &CutArgs::axes},
                   {"--frame", &CutArgs::frame},
                   {"--thickness", &CutArgs::thickness},
                   {"--resolution", &CutArgs::resolution},
                   {"--depth", &CutArgs::depth}};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool matched = false;
        for (const auto& option : options) {
            if (a != option.name)
                continue;
            if (i + 1 >= args.size())
                throw CliError{a + " needs a value"};
            // Steps over the value so that the outer loop does not read it as an argument of its
            // own. The value is taken whatever it looks like, even if it starts with a dash.
            o.*option.field = args[++i];
            matched = true;
            break;
        }
        if (matched)
            continue;
        // A lone "-" is not treated as an option and falls through to be the input name.
        if (a.size() > 1 && a[0] == '-')
            throw CliError{"unknown option " + a};
        if (!o.input.empty())
            throw CliError{"unexpected argument " + a};
        o.input = a;
    }
    return o;
}

} // namespace

int CmdCut(const Args& args)
{
    const CutArgs a = Parse(args);
    if (a.input.empty())
        throw CliError{"cut needs FILE.knot"};
    if (a.output.empty())
        throw CliError{"cut needs -o OUT.{svg,dxf,png,stl}"};
    // Fields that no option sets below keep the defaults CutOptions gives them.
    CutOptions options;
    if (!FormatOf(a.output, options.format))
        throw CliError{"unknown file type for " + a.output + ": use .svg, .dxf, .png or .stl"};

    static const struct {
        const char* name;
        CutKind kind;
    } kinds[] = {{"ribbons", CutKind::Ribbons},
                 {"outline", CutKind::Outline},
                 {"lattice", CutKind::Lattice},
                 {"relief", CutKind::Relief}};
    if (a.kind.empty())
        throw CliError{"cut needs --kind ribbons, outline, lattice or relief"};
    bool knownKind = false;
    for (const auto& k : kinds)
        if (a.kind == k.name) {
            options.kind = k.kind;
            knownKind = true;
        }
    if (!knownKind)
        throw CliError{"--kind: unknown kind '" + a.kind + "' (ribbons, outline, lattice or relief)"};
    const bool relief = options.kind == CutKind::Relief;
    if (relief && !a.gap.empty())
        throw CliError{"--gap is for ribbons, outlines and lattices: a relief has no gaps"};
    if (!relief && (!a.resolution.empty() || !a.depth.empty()))
        throw CliError{"--resolution and --depth are for --kind relief"};
    // By here a depth implies a relief, so this turns away the PNG relief; --resolution stays open
    // to both relief formats.
    if (!a.depth.empty() && options.format != CutFormat::Stl)
        throw CliError{"--depth is for the STL mesh: a PNG height map has no size in millimetres"};

    // A known style is merely recorded here; whether it can be cut is left to CheckCutOptions.
    if (a.style.empty() || a.style == "classic")
        options.style = CutStyle::Classic;
    else if (a.style == "curved")
        options.style = CutStyle::Curved;
    else
        throw CliError{"--style: unknown style '" + a.style + "' (classic or curved)"};

    int mode = TM_NONE;
    if (a.transform.empty() || a.transform == "none") {
        options.view = CutView::Plain;
    } else if (a.transform == "elliptic") {
        options.view = CutView::Elliptic;
        mode = TM_ELLIPTIC;
    } else if (a.transform == "polar-exp" || a.transform == "polar-linear") {
        // The polar names are recorded as a view instead of being reported as unknown. The mode
        // stays TM_NONE, since only the elliptic block further down uses it.
        options.view = CutView::Polar;
    } else {
        throw CliError{"--transform: unknown transformation '" + a.transform + "'"};
    }
    // The axes are parsed whatever the view, so a malformed pair is refused even where the
    // elliptic block does not run.
    double major = 0.0, minor = 0.0;
    if (!a.axes.empty())
        ParseAxesArg(a.axes, major, minor);
    // Zero stands for "not given". It lies below MIN_FRAME_SIZE, so no accepted frame can be
    // mistaken for it, and testing the width alone is enough later.
    int frameW = 0, frameH = 0;
    if (!a.frame.empty())
        ParseIntPair(a.frame, 'x', MIN_FRAME_SIZE, MAX_FRAME_SIZE, MIN_FRAME_SIZE, MAX_FRAME_SIZE, frameW, frameH,
                     "--frame");
    // Zero again means "not given", as accepted values start at 0.5.
    const double thickness = a.thickness.empty() ? 0.0 : ParseDoubleArg(a.thickness, 0.5, 1.6, "--thickness");
    if (!a.size.empty())
        options.widthMm = ParseLengthArg(a.size, "--size").points * kMmPerPoint;
    // No gap is no gap in any unit.
    if (a.gap == "0")
        options.gapMm = 0.0;
    else if (!a.gap.empty())
        options.gapMm = ParseLengthArg(a.gap, "--gap", 0.0).points * kMmPerPoint;
    if (!a.resolution.empty())
        options.resolution = ParseIntArg(a.resolution, 2, 8000, "--resolution");
    if (!a.depth.empty())
        options.depthMm = ParseLengthArg(a.depth, "--depth").points * kMmPerPoint;
    std::string reason;
    // Judges the options together, before any time is spent on reading the knot.
    if (!CheckCutOptions(options, &reason))
        throw CliError{reason};

    // The knot as the editor opens it.
    auto doc = std::make_unique<CPlexoraDoc>();
    doc->OnNewDocument();
    std::string error;
    if (!doc->OnOpenDocument(a.input, &error))
        throw CliError{error};
    // A warning does not stop the cut: it goes to standard error and the work carries on with what
    // was opened.
    if (!doc->OpenWarning().empty())
        std::cerr << "plexora-cli: " << doc->OpenWarning() << "\n";
    // The overrides must follow OnOpenDocument, because the file brings its own frame and
    // thickness. They must also precede the transformation, which takes its size from the
    // document's frame.
    if (frameW)
        doc->SetFrameSize(frameW, frameH);
    if (thickness > 0.0)
        doc->SetThickness(thickness);
    options.title = PathFromLocalString(doc->GetTitle()).toStdString();

    // The transformation as a new window shows it: sized to the frame, then
    // the ellipse configured.
    if (options.view == CutView::Elliptic) {
        CKnotTransform transform(300.0, 300.0);
        transform.SetImageSize(doc->FrameWidth(), doc->FrameHeight());
        // Without --axes both values are still 0, which is outside the permitted range, so the
        // transformation keeps its own axes.
        if (!a.axes.empty())
            transform.SetEllipseAxes(major, minor);
        transform.SetMode(mode);
        SetCutView(options, transform, *doc);
    }

    std::string bytes;
    // The complete output is built in memory first, so a knot that cannot be made into this kind
    // of file leaves an existing output file as it was.
    if (!MakeCutFile(*doc, options, &bytes, &reason))
        throw CliError{reason};
    QString message;
    if (!WriteFileSafely(PathFromLocalString(a.output), QByteArray::fromStdString(bytes), &message))
        throw CliError{LocalPathString(message)};
    return 0;
}
