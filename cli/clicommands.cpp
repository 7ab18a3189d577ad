// SPDX-License-Identifier: GPL-3.0-or-later
// plexora-cli new / info / edit / render.
#include "cli/clicommands.h"

#include <QImage>
#include <QString>
#include <cctype>
#include <iostream>
#include <memory>
#include <random>
#include <vector>

#include "cli/cliargs.h"
#include "export/localpath.h"
#include "export/pictureformats.h"
#include "model/atomicwrite.h"
#include "model/drawnbands.h"
#include "model/knotjson.h"
#include "model/knotsearch.h"
#include "model/plexoradoc.h"
#include "model/sharedrandom.h"
#include "render/knotpicture.h"

// Carries out the commands new, info, edit and render. Parse sorts the arguments into an Options
// of raw text, RandomSource makes the document, and the command then changes it and prints, saves
// or draws it. Mistakes are thrown as CliError, while a missed aim or an unconfirmed write comes
// back as an exit status. Output is written only after the options and operations have been
// checked, so a mistyped one leaves an existing output file as it was.
const char* const kNewHelp =
    "usage: plexora-cli new [-o FILE.knot] [--columns N --rows M] [--seed N] [--json]\n"
    "                       [--symmetry S] [--bands N] [--crossing-share F]\n"
    "  Makes a new random knot exactly as the editor does at start-up.\n"
    "  --columns/--rows apply new crossing counts (3..30 / 3..29), then a new random knot.\n"
    "  --seed N (0..4294967295) makes the same knot for the same N, every time.\n"
    "  -o saves it; --json prints it as JSON (otherwise a summary is printed).\n"
    "  Any of the following makes the random knot as the editor's Random Knot... does:\n"
    "  --symmetry none|left-right|top-bottom|both|half-turn   (default none)\n"
    "  --bands N          the number of bands to aim for, 1..20 (default 1)\n"
    "  --crossing-share F the share of Crossing vertices, 0..1 (default 0.6)\n"
    "  When the band count is not reached, the closest knot found is still\n"
    "  made, standard error says how close it came, and the exit status is 3.\n";
const char* const kInfoHelp =
    "usage: plexora-cli info FILE.knot [--json] [--start X,Y]\n"
    "  Opens the knot as the editor would and prints its settings and bands.\n"
    "  --start X,Y traces again from vertex (X, Y).\n";
const char* const kEditHelp =
    "usage: plexora-cli edit FILE.knot -o OUT.knot [--seed N] OP...\n"
    "  Applies the operations in order and saves the result.\n"
    "  --seed N (0..4294967295): the same random knots for the same N, every time.\n"
    "  Operations:\n"
    "    tb | lr | all          top-bottom, left-right or all-axes symmetry\n"
    "    set:h@PX,PY            set the vertex nearest to image point (PX, PY) Horizontal\n"
    "    set:v@PX,PY            ... Vertical\n"
    "    set:c@PX,PY            ... Crossing\n"
    "    undo                   undo the last change\n"
    "    crossings:CxR          new crossing counts\n"
    "    random                 a new random knot\n";
// The limits quoted in these texts are plain words; the checks are in the commands below and in
// the argument helpers, so a changed limit has to be changed in both places.
const char* const kRenderHelp =
    "usage: plexora-cli render FILE.knot -o OUT.{bmp,jpg,jpeg,png,svg,pdf} [options]\n"
    "       plexora-cli render --random -o OUT.{bmp,jpg,jpeg,png,svg,pdf} [options]\n"
    "  Draws the knot as a new editor window would and writes the picture.\n"
    "  SVG and PDF are vector pictures of the same drawing.\n"
    "  --frame WxH                      frame size in pixels (30..5000 each)\n"
    "  --transform none|elliptic|polar-exp|polar-linear\n"
    "  --axes MAJOR,MINOR               ellipse axes (0.001..100 each)\n"
    "  --thickness T                    band thickness (0.5..1.6)\n"
    "  --start X,Y                      trace again from vertex (X, Y)\n"
    "  --seed N                         with --random: the same knot for the same N\n"
    "                                   (0..4294967295)\n"
    "  --symmetry S, --bands N, --crossing-share F\n"
    "                                   with --random: a knot aimed as 'new' makes it\n"
    "  --style classic|curved           the bands as straight runs with corners (the\n"
    "                                   default) or as smooth curves\n"
    "  --smooth                         anti-aliased edges (BMP, JPEG, PNG; SVG is always smooth)\n"
    "  --crisp                          SVG: ask viewers for hard pixel edges, within a\n"
    "                                   pixel of the exact picture at its size\n"
    "  --transparent                    leave the frame unpainted (PNG, SVG, PDF)\n"
    "  --size LENGTH                    SVG or PDF width: a number and mm, cm, in or pt\n"
    "                                   (e.g. 180mm); PDF default 96 pixels to the inch,\n"
    "                                   SVG default the size in pixels\n";

namespace {

// Values stay as text until a command parses them. An empty string means the option was not given,
// which is unambiguous because Parse refuses empty values.
struct Options {
    std::vector<std::string> positional;
    std::string output;
    bool json = false;
    bool random = false;
    bool smooth = false;
    bool crisp = false;
    bool transparent = false;
    std::string size;
    std::string columns, rows, start, frame, transform, axes, thickness, seed;
    std::string symmetry, bands, crossingShare, style;
    // Naming an option is enough, even with its default value: "--bands 1" alone switches from the
    // plain random knot to the search.
    bool Aimed() const { return !symmetry.empty() || !bands.empty() || !crossingShare.empty(); }
};

// Walks the arguments once. The list holds the options a command accepts, both those with a value
// and the flags --smooth, --crisp and --transparent; --json and --random are recognised without
// it. An option given twice keeps its last value.
Options Parse(const Args& args, const std::vector<std::string>& valueOptions)
{
    Options o;
    auto wants = [&](const std::string& name) {
        for (const auto& v : valueOptions)
            if (v == name)
                return true;
        return false;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--json") {
            o.json = true;
        } else if (a == "--random") {
            o.random = true;
        } else if (a == "--smooth" && wants(a)) {
            o.smooth = true;
        } else if (a == "--crisp" && wants(a)) {
            o.crisp = true;
        } else if (a == "--transparent" && wants(a)) {
            o.transparent = true;
        } else if (a.size() > 1 && a[0] == '-' && wants(a)) {
            if (i + 1 >= args.size())
                throw CliError{a + " needs a value"};
            // The next argument is taken as the value even when it starts with a dash, so "--seed
            // -5" reaches the seed parser and fails there with a message about the number.
            const std::string& v = args[++i];
            // An empty value is a mistake (an unset shell variable), never
            // a request for the default.
            if (v.empty())
                throw CliError{a + " needs a value, not an empty string"};
            // An option added to a command's list needs a branch here as well, or its value would
            // be consumed and dropped.
            if (a == "-o" || a == "--output")
                o.output = v;
            else if (a == "--columns")
                o.columns = v;
            else if (a == "--rows")
                o.rows = v;
            else if (a == "--start")
                o.start = v;
            else if (a == "--frame")
                o.frame = v;
            else if (a == "--transform")
                o.transform = v;
            else if (a == "--axes")
                o.axes = v;
            else if (a == "--thickness")
                o.thickness = v;
            else if (a == "--size")
                o.size = v;
            else if (a == "--seed")
                o.seed = v;
            else if (a == "--symmetry")
                o.symmetry = v;
            else if (a == "--bands")
                o.bands = v;
            else if (a == "--crossing-share")
                o.crossingShare = v;
            else if (a == "--style")
                o.style = v;
        } else if (a.size() > 1 && a[0] == '-' && a.find(':') == std::string::npos) {
            // Options that exist but are not in this command's list also end here, such as --frame
            // given to info. A lone "-" or a dashed word with a colon becomes a positional
            // argument instead.
            throw CliError{"unknown option " + a};
        } else {
            o.positional.push_back(a);
        }
    }
    return o;
}

// Where a document's random numbers come from: the clock and the working
// folder, or, with --seed N, N alone: the shared source starts at N, the
// generator reads N as its clock (whole seconds) and an empty folder, so the
// same N gives the same knots whenever and wherever the tool runs.
class RandomSource {
public:
    // Throws CliError for a bad seed, so building the source early reports the mistake before a
    // document is made.
    explicit RandomSource(const std::string& seed)
    {
        if (seed.empty())
            return;
        const uint32_t n = ParseSeedArg(seed, "--seed");
        m_bSeeded = true;
        m_nSeed = n;
        // n is captured by value because the function is called after this constructor has
        // returned.
        m_env.clock = [n] { return CKnotRandom::ClockReading(static_cast<time_t>(n), 0); };
        // Reports success with no names, so the contents of the working folder cannot influence a
        // seeded knot.
        m_env.listDirectory = [](std::vector<std::string>& names) {
            names.clear();
            return true;
        };
    }
    // Restarts the shared source on each seeded call, so the result does not depend on what drew
    // numbers earlier in the process.
    std::unique_ptr<CPlexoraDoc> MakeDocument() const
    {
        if (!m_bSeeded)
            return std::make_unique<CPlexoraDoc>();
        // Seeding comes before construction, so that numbers drawn while the document is being
        // built already follow from the seed.
        SharedRandom::Seed(m_nSeed);
        return std::make_unique<CPlexoraDoc>(&m_env);
    }

private:
    // A flag of its own, since 0 is a valid seed and could not stand for "none".
    bool m_bSeeded = false;
    uint32_t m_nSeed = 0;
    CKnotRandom::Environment m_env;
};

std::unique_ptr<CPlexoraDoc> NewDocument(const RandomSource& source)
{
    auto doc = source.MakeDocument();
    doc->OnNewDocument();
    // CmdRender passes the document's title on with the picture, so a random knot is exported
    // under this one.
    doc->SetTitle("Tessaly1");
    return doc;
}

// Opens a file as the editor does: a new document, then the file read into it.
std::unique_ptr<CPlexoraDoc> OpenDocument(const std::string& path, const RandomSource& source = RandomSource(""))
{
    auto doc = source.MakeDocument();
    doc->OnNewDocument();
    std::string error;
    // A failed open ends the command with the document's own message; the warning below concerns
    // only files that did open.
    if (!doc->OnOpenDocument(path, &error))
        throw CliError{error};
    // A damaged file still opens; the repair is told, the exit status stays.
    if (!doc->OpenWarning().empty())
        std::cerr << "plexora-cli: " << doc->OpenWarning() << "\n";
    return doc;
}

// The aims of --symmetry, --bands and --crossing-share.
KnotAims ParseAims(const Options& o)
{
    // Options not given keep the defaults of KnotAims. The commands call this before they make a
    // document, so a bad aim fails early.
    KnotAims aims;
    if (!o.symmetry.empty() && !ParseKnotSymmetry(o.symmetry, &aims.symmetry))
        throw CliError{"--symmetry: unknown symmetry '" + o.symmetry +
                       "' (use none, left-right, top-bottom, both or half-turn)"};
    if (!o.bands.empty())
        aims.bands = ParseIntArg(o.bands, KnotAims::kMinBands, KnotAims::kMaxBands, "--bands");
    if (!o.crossingShare.empty())
        aims.crossingShare = ParseDoubleArg(o.crossingShare, 0.0, 1.0, "--crossing-share");
    return aims;
}

// The aimed search, from --seed N when given (so the same N gives the same
// knot), from the system's entropy otherwise. Returns the exit status.
int SearchWithAims(CPlexoraDoc& doc, const KnotAims& aims, const std::string& seed)
{
    // The seed text is parsed a second time here, so one N drives both the document's own random
    // numbers and the search.
    const uint32_t n = seed.empty() ? std::random_device()() : ParseSeedArg(seed, "--seed");
    const KnotSearchResult result = RandomKnotWithAims(doc, aims, n);
    if (result.reached)
        return 0;
    // Missing the aims is not an error: the document stays usable, and the caller goes on to save
    // or draw it and returns this status at the end.
    std::cerr << "plexora-cli: " << KnotSearchShortfall(result, aims, doc.Columns(), doc.Rows()) << "\n";
    return kExitAimsMissed;
}

// The format the output's suffix names; nullptr for none.
const PictureFormatEntry* FormatOf(const std::string& path)
{
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a folder: in "out.d/knot" the dot is at 3 and the
    // slash at 5, so there is no suffix.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return nullptr;
    std::string ext = path.substr(dot + 1);
    // Makes "knot.PNG" and "knot.png" equal. The cast to unsigned char matters because tolower is
    // undefined for negative char values other than EOF.
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return PictureFormatOfSuffix(QString::fromLatin1(ext.c_str()));
}

// The limits come from the document's present grid, so this must run after the file is read or the
// knot is made. With 11 columns X may be 0..10.
void ApplyStart(CPlexoraDoc& doc, const std::string& start)
{
    if (start.empty())
        return;
    int x = 0, y = 0;
    ParseIntPair(start, ',', 0, doc.Columns() - 1, 0, doc.Rows() - 1, x, y, "--start");
    doc.SetStartVertex(x, y);
}

int Save(CPlexoraDoc& doc, const std::string& path)
{
    std::string error;
    AtomicWriteResult result;
    if (!doc.OnSaveDocument(path, &error, &result))
        throw CliError{error};
    // After a successful save the error text can still hold a warning, which FinishWrite prints.
    return FinishWrite(result, error);
}

// The one message for a drawing that ran out of memory, whichever step did.
std::string NoMemoryToDraw(const CPlexoraDoc& doc)
{
    // Reads the frame size at the time of the call, so it has to be called after --frame has been
    // applied.
    return "Not enough memory to draw the knot at " + std::to_string(doc.FrameWidth()) + " x " +
           std::to_string(doc.FrameHeight()) + " pixels";
}

// The JSON gives each record where the frame-size picture draws it.
void Print(const CPlexoraDoc& doc, bool json)
{
    if (json) {
        const KnotGeometry geometry = ComputeFrameGeometry(doc);
        WriteKnotJson(std::cout, doc, &geometry);
    } else
        WriteKnotSummary(std::cout, doc);
}

} // namespace

// Turns a write that did not fail into an exit status. A warning is printed whatever the stage,
// but it does not change the status; only the stage SyncDir does.
int FinishWrite(const AtomicWriteResult& result, const std::string& warning)
{
    if (!warning.empty())
        std::cerr << "plexora-cli: " << warning << "\n";
    return result.stage == AtomicWriteStage::SyncDir ? kExitNotConfirmed : 0;
}

// Options are checked first, then the document is made, resized, filled, saved and printed in that
// order.
int CmdNew(const Args& args)
{
    const Options o =
        Parse(args, {"-o", "--output", "--columns", "--rows", "--seed", "--symmetry", "--bands", "--crossing-share"});
    if (!o.positional.empty())
        throw CliError{"unexpected argument " + o.positional.front()};
    // True when exactly one of the two is given.
    if (o.columns.empty() != o.rows.empty())
        throw CliError{"--columns and --rows go together"};
    // Zero stands for "not given", which works because the smallest allowed counts are above zero.
    int columns = 0, rows = 0;
    if (!o.columns.empty()) {
        columns = ParseIntArg(o.columns, MIN_COLUMNS, MAX_COLUMNS, "--columns");
        rows = ParseIntArg(o.rows, MIN_ROWS, MAX_ROWS, "--rows");
    }
    const KnotAims aims = ParseAims(o);
    auto doc = NewDocument(RandomSource(o.seed));
    if (columns)
        doc->ApplyCrossingCounts(columns, rows);
    // The new counts are already in place, so the search works on the requested grid. Without
    // aims, changed counts call for a fresh random knot; with neither, the knot from OnNewDocument
    // is kept.
    int status = 0;
    if (o.Aimed())
        status = SearchWithAims(*doc, aims, o.seed);
    else if (columns)
        doc->RandomKnot();
    const int saved = o.output.empty() ? 0 : Save(*doc, o.output);
    // With -o and no --json nothing is printed; with both, the knot is saved first and then
    // printed.
    if (o.json || o.output.empty())
        Print(*doc, o.json);
    // One status has to cover two outcomes: an unconfirmed write outranks missed aims, which
    // standard error has already reported.
    return saved ? saved : status;
}

// Reads and prints only. A new start vertex changes the document in memory, never the file.
int CmdInfo(const Args& args)
{
    const Options o = Parse(args, {"--start"});
    if (o.positional.size() != 1)
        throw CliError{"info needs exactly one FILE.knot"};
    auto doc = OpenDocument(o.positional[0]);
    ApplyStart(*doc, o.start);
    Print(*doc, o.json);
    return 0;
}

// The first positional argument is the file and the rest are operations, each acting on the result
// of the one before. An operation is checked only when its turn comes, but saving is last, so a
// bad one discards the earlier changes without writing anything.
int CmdEdit(const Args& args)
{
    const Options o = Parse(args, {"-o", "--output", "--seed"});
    if (o.positional.empty())
        throw CliError{"edit needs FILE.knot"};
    if (o.output.empty())
        throw CliError{"edit needs -o OUT.knot"};
    auto doc = OpenDocument(o.positional[0], RandomSource(o.seed));
    for (size_t i = 1; i < o.positional.size(); ++i) {
        const std::string& op = o.positional[i];
        if (op == "tb") {
            doc->OnSymmetryTopBottom();
        } else if (op == "lr") {
            doc->OnSymmetryLeftRight();
        } else if (op == "all") {
            doc->OnSymmetryAllAxes();
        } else if (op == "undo") {
            doc->OnEditUndo();
        } else if (op == "random") {
            doc->RandomKnot();
        } else if (op.rfind("crossings:", 0) == 0) {
            int c = 0, r = 0;
            // The prefix is 10 characters long, so "crossings:12x10" leaves "12x10". The whole
            // operation is passed as the name, so an error shows which one was wrong.
            ParseIntPair(op.substr(10), 'x', MIN_COLUMNS, MAX_COLUMNS, MIN_ROWS, MAX_ROWS, c, r, op);
            // Unlike in CmdNew, no random knot follows; "random" is an operation of its own.
            doc->ApplyCrossingCounts(c, r);
        } else if (op.size() > 6 && op.rfind("set:", 0) == 0 && op[5] == '@') {
            // In "set:h@120,140" the state letter is at index 4, the @ at 5 and the point starts
            // at 6. The length test above ensures that these positions exist.
            const char kind = op[4];
            const VertexState state = kind == 'h'   ? VS_HORIZONTAL
                                      : kind == 'v' ? VS_VERTICAL
                                      : kind == 'c' ? VS_CROSSING
                                                    : -1;
            // Works as a marker because the vertex states themselves are not negative.
            if (state < 0)
                throw CliError{"unknown state in " + op + " (use h, v or c)"};
            // The wide limits let points outside the picture through, and these too go to the
            // nearest vertex. The geometry is computed anew for each operation, since an earlier
            // one may have changed the grid.
            int px = 0, py = 0;
            ParseIntPair(op.substr(6), ',', -1000000, 1000000, -1000000, 1000000, px, py, op);
            // A point of the frame-size picture, in which the knot is
            // centred: the vertex is the one drawn nearest, as a click in
            // the editor finds it.
            const DrawnHit hit = ComputeFrameGeometry(*doc).FindNearest(KnotPoint{px, py});
            doc->SetVertexAt(hit.step.x, hit.step.y, state);
        } else {
            throw CliError{"unknown operation " + op};
        }
    }
    return Save(*doc, o.output);
}

// Checks the options against the output format and each other, then makes the document, applies
// the settings, renders it and writes the picture. The order of the checks decides which message a
// command line with several mistakes gets.
int CmdRender(const Args& args)
{
    const Options o = Parse(
        args, {"-o", "--output", "--frame", "--transform", "--axes", "--thickness", "--start", "--smooth", "--crisp",
               "--transparent", "--size", "--seed", "--symmetry", "--bands", "--crossing-share", "--style"});
    const BandStyle style = o.style.empty() ? BandStyle::Classic : ParseStyleArg(o.style);
    if (o.output.empty())
        throw CliError{"render needs -o OUT.{bmp,jpg,jpeg,png,svg,pdf}"};
    // The format is settled first because the checks below depend on its flags.
    const PictureFormatEntry* format = FormatOf(o.output);
    if (!format)
        throw CliError{"unknown picture type for " + o.output + ": use .bmp, .jpg, .jpeg, .png, .svg or .pdf"};
    const bool pdf = format->format == PictureFormat::Pdf;
    if (o.transparent && !(format->flags & kFormatTransparent))
        throw CliError{"--transparent needs PNG, SVG or PDF: BMP and JPEG have no transparency"};
    if (o.smooth && pdf)
        throw CliError{"--smooth is for BMP, JPEG, PNG and SVG: PDF viewers always draw smooth edges"};
    if (o.crisp && format->format != PictureFormat::Svg)
        throw CliError{"--crisp is for SVG only: the other pictures are exact unless --smooth"};
    if (o.crisp && o.smooth)
        throw CliError{"--crisp and --smooth ask for opposite edges: choose one"};
    if (!o.size.empty() && !(format->flags & kFormatVector))
        throw CliError{"--size is for SVG and PDF only: a raster picture's size is --frame"};
    // Without --size the default LengthArg has 0 points and an empty unit, and these are passed on
    // below as "no size given".
    const LengthArg size = o.size.empty() ? LengthArg{} : ParseLengthArg(o.size, "--size");
    // The first test is true both when --random comes with a file and when neither is given, as
    // the two sides then differ; the second catches several files.
    if (o.random != o.positional.empty() || o.positional.size() > 1)
        throw CliError{"render needs either FILE.knot or --random"};
    if (!o.seed.empty() && !o.random)
        throw CliError{"--seed goes with --random: a knot file is drawn as it is"};
    if (o.Aimed() && !o.random)
        throw CliError{"--symmetry, --bands and --crossing-share go with --random: a knot file is drawn as it is"};
    const KnotAims aims = ParseAims(o);
    // Made even when a file is drawn; the seed is then empty, since --seed without --random was
    // refused above.
    const RandomSource source(o.seed);

    int mode = TM_NONE;
    if (o.transform.empty() || o.transform == "none")
        mode = TM_NONE;
    else if (o.transform == "elliptic")
        mode = TM_ELLIPTIC;
    else if (o.transform == "polar-exp")
        mode = TM_POLAR_EXP;
    else if (o.transform == "polar-linear")
        mode = TM_POLAR_LINEAR;
    else
        throw CliError{"--transform: unknown transformation '" + o.transform + "'"};
    // Zero again means "not given", which cannot clash with a real size because the smallest frame
    // is larger.
    int frameW = 0, frameH = 0;
    if (!o.frame.empty())
        ParseIntPair(o.frame, 'x', MIN_FRAME_SIZE, MAX_FRAME_SIZE, MIN_FRAME_SIZE, MAX_FRAME_SIZE, frameW, frameH,
                     "--frame");
    double major = 0.0, minor = 0.0;
    if (!o.axes.empty())
        ParseAxesArg(o.axes, major, minor);
    // Only a thickness from the command line is held to this range here; one stored in the file is
    // used as the document has it.
    double thickness = 0.0;
    if (!o.thickness.empty())
        thickness = ParseDoubleArg(o.thickness, 0.5, 1.6, "--thickness");

    auto doc = o.random ? NewDocument(source) : OpenDocument(o.positional[0]);
    // The search replaces the knot, so it must come before the start vertex, which is a choice
    // made on the final knot.
    const int searched = o.Aimed() ? SearchWithAims(*doc, aims, o.seed) : 0;
    ApplyStart(*doc, o.start);
    if (frameW)
        doc->SetFrameSize(frameW, frameH);
    if (!o.thickness.empty())
        doc->SetThickness(thickness);

    // As a new window shows it: the first render without a transformation,
    // then the ellipse configured and the transformation chosen.
    CKnotPicture picture;
    picture.m_style = style;
    picture.m_report = [](const QString& text) { std::cerr << "plexora-cli:" << text.toStdString() << "\n"; };
    // Built after the frame size is final, so it names the size really asked for, and before the
    // image memory is requested.
    const std::string noMemory = NoMemoryToDraw(*doc);
    if (!picture.CreateImage(doc->FrameWidth(), doc->FrameHeight()))
        throw CliError{noMemory};
    if (!picture.RenderKnot(*doc))
        throw CliError{noMemory};
    // Giving --axes alone also leads to a second render, with the mode still TM_NONE.
    if (!o.axes.empty() || mode != TM_NONE) {
        if (!o.axes.empty())
            picture.m_transform.SetEllipseAxes(major, minor);
        picture.m_transform.SetMode(mode);
        if (!picture.RenderKnot(*doc))
            throw CliError{noMemory};
    }
    const QString path = PathFromLocalString(o.output);
    QString error;
    DrawOptions options;
    options.smooth = o.smooth;
    options.transparent = o.transparent;
    // Without options the picture is the view's own, byte for byte.
    PictureSource drawing{picture, *doc, options, PathFromLocalString(doc->GetTitle()), size.points};
    // The SVG gets the width as the user wrote it, while the drawing also carries it in points:
    // "7in" gives 7, "in" and 504.
    drawing.svg.width = size.value;
    drawing.svg.unit = QString::fromStdString(size.unit);
    drawing.svg.crisp = o.crisp;
    AtomicWriteResult result;
    // Tells two failures apart: false after the call means the picture could not be drawn, and the
    // memory message is used; true means that the error text describes what went wrong.
    bool drawn = true;
    if (!WritePicture(*format, drawing, path, &error, &result, &drawn)) {
        // SVG and PDF fail when their memory cannot be had; the PDF page,
        // which could fail too, has a size the options already checked.
        if (!drawn)
            throw CliError{noMemory + (format->flags & kFormatVector ? std::string(" as ") + format->name : "")};
        throw CliError{LocalPathString(error)};
    }
    const int written = FinishWrite(result, LocalPathString(error));
    // The same precedence as in CmdNew: the write's status first, then that of the search, which
    // is 0 when no aims were given.
    return written ? written : searched;
}
