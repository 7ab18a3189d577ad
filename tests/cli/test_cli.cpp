// SPDX-License-Identifier: GPL-3.0-or-later
// plexora-cli end to end: the program is run as a user would run it.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Runs the command-line program as a child process and checks its exit status, its messages and
// the files it writes. Cli() carries out one run and returns a CliRun; Info() uses it to read a
// knot file back through "info --json", so an edited or new knot is judged by what the program
// itself reports. The CliTool fixture gives each test a temporary folder of its own, in which
// Path() names the files. Runs share nothing but those files, so a test has to make its knot
// before another run can read it.
struct CliRun {
    int status = -1;
    QByteArray out, err;
};

// An empty folder or environment means that the program inherits the test's own. A given
// environment replaces the inherited one completely, so a caller who wants to add one variable has
// to start from a copy of the system's.
CliRun Cli(const QStringList& args, const QString& workDir = QString(),
           const QProcessEnvironment& env = QProcessEnvironment())
{
    QProcess p;
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    if (!env.isEmpty())
        p.setProcessEnvironment(env);
    p.start(QStringLiteral(PLEXORA_CLI_PATH), args);
    // Waits for at most 60 seconds.
    p.waitForFinished(60000);
    // A crash becomes -1. The tests ask for 0, 1 or 3, so a crash cannot pass for an expected
    // error.
    return CliRun{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
                  p.readAllStandardError()};
}

// The checks are EXPECT and not ASSERT, because ASSERT can only be used in a function that returns
// void. When the run or the parsing fails, the caller gets an empty object, and its own checks
// fail after this one.
QJsonObject Info(const QString& path, const QStringList& extra = {})
{
    const CliRun r = Cli(QStringList{QStringLiteral("info"), path, QStringLiteral("--json")} + extra);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(r.out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return doc.object();
}

class CliTool : public testing::Test {
protected:
    // Made anew for each test and removed with its contents when the test ends, so file names such
    // as a.knot can be used again in every test.
    QTemporaryDir m_dir;
    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
};

} // namespace

TEST_F(CliTool, NewInfoAndJsonShape)
{
    const CliRun made = Cli({"new", "-o", Path("a.knot")}, m_dir.path());
    ASSERT_EQ(made.status, 0) << made.err.toStdString();
    EXPECT_EQ(QFile(Path("a.knot")).size(), 1020);

    const QJsonObject info = Info(Path("a.knot"));
    EXPECT_EQ(info["columns"].toInt(), 11);
    EXPECT_EQ(info["rows"].toInt(), 11);
    EXPECT_EQ(info["frame_width"].toInt(), 332);
    EXPECT_EQ(info["thickness"].toDouble(), 1.0);
    EXPECT_EQ(info["frame_color"].toString(), "#642d64");
    EXPECT_EQ(info["band_colors"].toArray().size(), 20);
    EXPECT_EQ(info["band_colors"].toArray()[0].toString(), "#96b450");
    const QJsonArray grid = info["grid"].toArray();
    // The grid is reported at its full 30 by 30 size although this knot uses 11 by 11. Each entry
    // is a column: the entry's index is x, and the place of a character in its string is y.
    ASSERT_EQ(grid.size(), 30);
    EXPECT_EQ(grid[0].toString().size(), 30);
    EXPECT_EQ(info["target_steps"].toInt(), 524);
    const QJsonArray bands = info["bands"].toArray();
    ASSERT_GE(bands.size(), 1);
    const QJsonObject band0 = bands[0].toObject();
    const int length = band0["length"].toInt();
    const QJsonArray steps = band0["steps"].toArray();
    // One record more than the band's length, because the closing record is listed as well.
    ASSERT_EQ(steps.size(), length + 1);
    // The tests use four of the seven numbers by their place: 0 and 1 are the vertex's x and y, 4
    // and 5 the point in the picture where it is drawn.
    EXPECT_EQ(steps[0].toArray().size(), 7);
    // The closing record repeats the start record's vertex and direction.
    EXPECT_EQ(steps[length].toArray()[0], steps[0].toArray()[0]);
    EXPECT_EQ(steps[0].toArray()[2].toInt(), 3);
    // The records are given where the frame-size picture draws them.
    EXPECT_GT(steps[0].toArray()[4].toInt(), 0);
    EXPECT_EQ(info["coverage"].toArray().size(), 30);

    // --columns/--rows and --start.
    const CliRun sized = Cli({"new", "--columns", "5", "--rows", "4", "-o", Path("s.knot")}, m_dir.path());
    ASSERT_EQ(sized.status, 0) << sized.err.toStdString();
    const QJsonObject s = Info(Path("s.knot"), {"--start", "1,1"});
    EXPECT_EQ(s["columns"].toInt(), 5);
    EXPECT_EQ(s["rows"].toInt(), 4);
    // The target is not stored: an opened file has the new document's.
    EXPECT_EQ(s["target_steps"].toInt(), 524);
    // The first record of the first band; --start decides its vertex.
    const QJsonArray first = s["bands"].toArray()[0].toObject()["steps"].toArray()[0].toArray();
    EXPECT_EQ(first[0].toInt(), 1);
    EXPECT_EQ(first[1].toInt(), 1);
}

TEST_F(CliTool, EditOperations)
{
    ASSERT_EQ(Cli({"new", "-o", Path("a.knot")}, m_dir.path()).status, 0);
    const CliRun r = Cli({"edit", Path("a.knot"), "-o", Path("b.knot"), "lr"}, m_dir.path());
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Each string is a column, so mirroring left to right swaps whole strings: 0 with 10, up to 4
    // with 6. Column 5 is its own mirror image and is not compared. Only the first 11 characters
    // belong to the knot.
    const QJsonArray before = Info(Path("a.knot"))["grid"].toArray();
    const QJsonArray after = Info(Path("b.knot"))["grid"].toArray();
    // Column x mirrors onto column 10 - x; the columns beyond the knot stay.
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(after[10 - x].toString().left(11), before[x].toString().left(11)) << x;
    for (int x = 11; x < 30; ++x)
        EXPECT_EQ(after[x], before[x]) << x;

    // Set the vertex under record 0 of band 0, then undo it.
    const QJsonObject info = Info(Path("a.knot"));
    // The vertex and the picture point come from the same record, so they belong together wherever
    // the trace began.
    const QJsonArray rec = info["bands"].toArray()[0].toObject()["steps"].toArray()[0].toArray();
    const int vx = rec[0].toInt(), vy = rec[1].toInt();
    const QString at = QString("%1,%2").arg(rec[4].toInt()).arg(rec[5].toInt());
    const QChar old = before[vx].toString()[vy];
    // The new state has to differ from the old one, or the check would also pass when the edit did
    // nothing: C becomes H, anything else becomes C.
    const QString state = old == 'C' ? "h" : "c";
    ASSERT_EQ(Cli({"edit", Path("a.knot"), "-o", Path("c.knot"), "set:" + state + "@" + at}).status, 0);
    EXPECT_EQ(Info(Path("c.knot"))["grid"].toArray()[vx].toString()[vy], state.toUpper()[0]);
    // Operations of one command are carried out in the order given, so this undo takes back the
    // set before it in the same run.
    ASSERT_EQ(Cli({"edit", Path("a.knot"), "-o", Path("d.knot"), "set:" + state + "@" + at, "undo"}).status, 0);
    EXPECT_EQ(Info(Path("d.knot"))["grid"].toArray()[vx].toString()[vy], old);

    // Here it only matters that a chain of operations succeeds and that the new column count
    // reaches the saved file.
    ASSERT_EQ(Cli({"edit", Path("a.knot"), "-o", Path("e.knot"), "crossings:7x6", "random", "tb", "all"}).status, 0);
    EXPECT_EQ(Info(Path("e.knot"))["columns"].toInt(), 7);
}

TEST_F(CliTool, SeedGivesTheSameKnotEveryTimeAndEverywhere)
{
    // Each command runs twice with one seed, in two folders with different
    // files, and once with another seed.
    ASSERT_EQ(Cli({"new", "--seed", "1", "-o", Path("in.knot")}).status, 0);
    // The second folder has another path and holds files the first one lacks, so a result that
    // depended on the working folder would differ between the runs.
    QTemporaryDir elsewhere;
    for (const char* name : {"x.knot", "y.png", "z"}) {
        QFile f(elsewhere.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Case {
        const char* name;
        QStringList args; // then --seed N -o OUT
        const char* extension;
    };
    const Case cases[] = {
        {"new", {"new"}, "knot"},
        {"new with counts", {"new", "--columns", "9", "--rows", "7"}, "knot"},
        {"render --random", {"render", "--random"}, "png"},
        {"edit random", {"edit", Path("in.knot"), "random", "tb", "random"}, "knot"},
        {"new aimed", {"new", "--columns", "8", "--rows", "7", "--symmetry", "half-turn", "--bands", "2"}, "knot"},
        {"render --random aimed", {"render", "--random", "--symmetry", "left-right", "--bands", "3"}, "png"},
    };
    // The output path is absolute, so the file lands in the test's folder whichever working folder
    // is used. The checks are EXPECT because this lambda returns a value; a failed run gives empty
    // bytes, which the caller checks for.
    auto run = [&](const Case& c, const char* seed, const QString& folder, const QString& out) {
        const CliRun r = Cli(c.args + QStringList{"--seed", seed, "-o", out}, folder);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        QFile f(out);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter gives every run a new file name (out0.knot, out1.knot, out2.knot and so on),
        // so no run can be judged by a file that an earlier one left.
        auto out = [&] { return m_dir.filePath(QStringLiteral("out%1.%2").arg(n++).arg(c.extension)); };
        // 4000000000 is above 2147483647, the largest signed 32-bit number, so a seed read as a
        // signed int would not get through.
        const QByteArray first = run(c, "4000000000", m_dir.path(), out());
        const QByteArray again = run(c, "4000000000", elsewhere.path(), out());
        const QByteArray other = run(c, "4000000001", m_dir.path(), out());
        EXPECT_FALSE(first.isEmpty());
        // Comparing inside EXPECT_TRUE keeps whole binary files out of the failure message.
        EXPECT_TRUE(first == again);
        EXPECT_FALSE(first == other);
    }
}

// The aimed knot: the symmetry exactly in the saved grid and the band count
// asked, as the editor traces the file; a count the symmetry rules out is
// still saved, with the shortfall told and exit status 3.
TEST_F(CliTool, NewAimsForTheSymmetryAndBandsAsked)
{
    struct Case {
        const char* symmetry;
        int columns, rows, bands;
        bool mirrorX, mirrorY, turn;
    };
    // The three flags say which images the grid must match. "both" asks for the two mirrors,
    // "none" for no match at all, so there only the band count is checked. Odd and even counts are
    // mixed, since an odd count has a middle line that is its own mirror image and an even one has
    // not.
    const Case cases[] = {{"left-right", 6, 6, 1, true, false, false},
                          {"top-bottom", 9, 5, 2, false, true, false},
                          {"both", 11, 9, 3, true, true, false},
                          {"half-turn", 7, 8, 5, false, false, true},
                          {"none", 30, 29, 20, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symmetry);
        const CliRun r =
            Cli({"new", "--columns", QString::number(c.columns), "--rows", QString::number(c.rows), "--symmetry",
                 c.symmetry, "--bands", QString::number(c.bands), "--crossing-share", "0.7", "-o", Path("aimed.knot")});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        const QJsonObject info = Info(Path("aimed.knot"));
        // Bands are counted by a second run that traces the saved file, not taken from what "new"
        // reported.
        EXPECT_EQ(info["bands"].toArray().size(), c.bands);
        const QJsonArray grid = info["grid"].toArray();
        auto at = [&](int x, int y) { return grid[x].toString()[y]; };
        for (int x = 0; x < c.columns; ++x)
            for (int y = 0; y < c.rows; ++y) {
                // The opposite vertex, counted from 0: with 7 columns and 8 rows, 1,2 belongs to
                // 5,5. The left-right mirror uses only mx, the top-bottom mirror only my, and the
                // half turn both.
                const int mx = c.columns - 1 - x, my = c.rows - 1 - y;
                // A symmetry that was not asked for passes at once through its flag. ASSERT ends
                // the test at the first vertex that does not match, instead of reporting hundreds.
                ASSERT_TRUE(!c.mirrorX || at(x, y) == at(mx, y)) << x << "," << y;
                ASSERT_TRUE(!c.mirrorY || at(x, y) == at(x, my)) << x << "," << y;
                ASSERT_TRUE(!c.turn || at(x, y) == at(mx, my)) << x << "," << y;
            }
    }

    // Two bands are out of reach here, because a 6 by 6 knot with left-right symmetry has an odd
    // number of them. The run has to say so and still save its knot.
    const CliRun missed = Cli({"new", "--columns", "6", "--rows", "6", "--symmetry", "left-right", "--bands", "2", "-o",
                               Path("missed.knot")});
    EXPECT_EQ(missed.status, 3);
    EXPECT_TRUE(missed.err.contains("2 were asked for.")) << missed.err.toStdString();
    EXPECT_TRUE(missed.err.contains("always has an odd number of bands")) << missed.err.toStdString();
    // The same size as the 11 by 11 file in the first test: the length does not follow the counts,
    // so this shows that a complete file was written.
    EXPECT_EQ(QFile(Path("missed.knot")).size(), 1020);
}

// set@PX,PY names a point of the picture, where a wide or tall knot stands
// in the middle: the middle of its vertex grid at the picture's middle.
TEST_F(CliTool, EditSetHitsTheVertexDrawnAtThePointOfACentredKnot)
{
    // Two wide knots and a tall one, so that the empty margin lies once above and below and once
    // at the sides.
    const struct {
        int columns, rows, x, y;
    } cases[] = {{20, 8, 4, 2}, {20, 8, 15, 6}, {8, 20, 2, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << "x" << c.rows << " vertex " << c.x << "," << c.y);
        const QStringList counts{"--columns", QString::number(c.columns), "--rows", QString::number(c.rows)};
        ASSERT_EQ(Cli(QStringList{"new", "-o", Path("a.knot")} + counts, m_dir.path()).status, 0);
        const QJsonArray before = Info(Path("a.knot"))["grid"].toArray();
        // The spacing that fits both directions into the 332 pixel frame, whose middle is 166. For
        // 20 by 8 it is the smaller of 332/21 and 332/9, about 15.81. Vertex 4,2 lies 5.5 columns
        // left of the middle and 1.5 rows above it, which gives the point 79,142.
        const double s = std::min(332.0 / (c.columns + 1), 332.0 / (c.rows + 1));
        const int px = int(166 + s * (c.x - (c.columns - 1) / 2.0)), py = int(166 + s * (c.y - (c.rows - 1) / 2.0));
        const QChar old = before[c.x].toString()[c.y];
        const QString state = old == 'C' ? "v" : "c";
        const CliRun r =
            Cli({"edit", Path("a.knot"), "-o", Path("b.knot"), QString("set:%1@%2,%3").arg(state).arg(px).arg(py)});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        const QJsonArray after = Info(Path("b.knot"))["grid"].toArray();
        // Every vertex of the knot is compared, so the test fails when a neighbour was hit and
        // also when more than the one vertex changed.
        for (int x = 0; x < c.columns; ++x)
            for (int y = 0; y < c.rows; ++y)
                EXPECT_EQ(after[x].toString()[y], x == c.x && y == c.y ? state.toUpper()[0] : before[x].toString()[y])
                    << x << "," << y;
    }
}

TEST_F(CliTool, RenderWritesPicturesStandardToolsRead)
{
    ASSERT_EQ(Cli({"new", "-o", Path("a.knot")}, m_dir.path()).status, 0);
    struct Case {
        const char* name;
        QStringList extra;
        int w, h;
    };
    // Without --frame the picture has the default 332 by 332 pixels; the last case shows that
    // width and height are not mixed up.
    const Case cases[] = {
        {"a.bmp", {}, 332, 332},
        {"a.jpg", {"--transform", "elliptic", "--axes", "1.5,2"}, 332, 332},
        {"a.jpeg", {"--transform", "polar-exp"}, 332, 332},
        {"a.png", {"--frame", "640x300", "--thickness", "1.6", "--transform", "polar-linear"}, 640, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun r = Cli(QStringList{"render", Path("a.knot"), "-o", Path(c.name)} + c.extra);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        // The file is read back by Qt; a null image means that it could not be decoded.
        const QImage image(Path(c.name));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), c.w);
        EXPECT_EQ(image.height(), c.h);
    }
    // With --random the command makes its own knot and takes no input file.
    const CliRun random = Cli({"render", "--random", "-o", Path("r.png")}, m_dir.path());
    EXPECT_EQ(random.status, 0) << random.err.toStdString();
    EXPECT_FALSE(QImage(Path("r.png")).isNull());
}

TEST_F(CliTool, RenderVectorAndPictureOptions)
{
    ASSERT_EQ(Cli({"new", "-o", Path("a.knot")}, m_dir.path()).status, 0);
    ASSERT_EQ(Cli({"render", Path("a.knot"), "-o", Path("exact.png")}).status, 0);
    // The picture with no options at all; the transparent, smooth, classic and curved ones below
    // are compared with it.
    const QImage exact(Path("exact.png"));
    struct Case {
        const char* name;
        QStringList extra;
        QByteArray start;
        QByteArray contains;
    };
    // Without --size a PDF page is the frame at 96 pixels to the inch: 332 * 72 / 96 = 249 points.
    // --size sets the width, and the height follows the frame: 180mm for 400x250 gives 180 * 250 /
    // 400 = 112.5mm, and 2in for 400x200 gives 144 by 72 points. 180mm alone is 180 / 25.4 * 72 =
    // 510.236 points. " C" is the curve command of an SVG path, which shows that real curves were
    // written. b.PDF shows that capitals in the extension are accepted.
    const Case cases[] = {
        {"a.svg", {}, "<?xml", "width=\"332\" height=\"332\" viewBox=\"0 0 332 332\""},
        {"t.svg", {"--transparent", "--smooth", "--transform", "elliptic"}, "<?xml", "id=\"band-0\""},
        {"c.svg", {"--crisp"}, "<?xml", " shape-rendering=\"crispEdges\" "},
        {"m.svg",
         {"--size", "180mm", "--frame", "400x250"},
         "<?xml",
         "width=\"180mm\" height=\"112.5mm\" viewBox=\"0 0 400 250\""},
        {"i.svg", {"--size", "7in"}, "<?xml", "width=\"7in\" height=\"7in\" viewBox=\"0 0 332 332\""},
        {"s.svg", {"--smooth"}, "<?xml", "viewBox=\"0 0 332 332\""},
        {"curved.svg", {"--style", "curved"}, "<?xml", " C"},
        {"curved-e.svg", {"--style", "curved", "--transform", "elliptic"}, "<?xml", " C"},
        {"curved.pdf", {"--style", "curved"}, "%PDF", "/MediaBox [0 0 249.000000 249.000000]"},
        {"a.pdf", {"--size", "180mm"}, "%PDF", "/MediaBox [0 0 510.236220 510.236220]"},
        {"b.PDF", {"--size", "2in", "--frame", "400x200"}, "%PDF", "/MediaBox [0 0 144.000000 72.000000]"},
        {"c.pdf", {"--size", "10cm", "--transparent"}, "%PDF", "/MediaBox [0 0 283.464567 283.464567]"},
        {"d.pdf", {}, "%PDF", "/MediaBox [0 0 249.000000 249.000000]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun r = Cli(QStringList{"render", Path("a.knot"), "-o", Path(c.name)} + c.extra);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        QFile f(Path(c.name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.startsWith(c.start));
        EXPECT_TRUE(bytes.contains(c.contains));
    }
    QFile t(Path("t.svg"));
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    const QByteArray transparentSvg = t.readAll();
    EXPECT_FALSE(transparentSvg.contains("id=\"frame\""));
    // Smooth by default; --smooth changes nothing.
    EXPECT_FALSE(transparentSvg.contains("crispEdges"));
    QFile a(Path("a.svg")), s(Path("s.svg"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && s.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), s.readAll());

    // A transparent PNG has no frame; a smooth one blends its edges; both
    // keep the picture's size.
    ASSERT_EQ(Cli({"render", Path("a.knot"), "-o", Path("t.png"), "--transparent"}).status, 0);
    const QImage transparent(Path("t.png"));
    ASSERT_EQ(transparent.size(), exact.size());
    // The corner lies in the frame and outside the knot, so it must be fully transparent.
    EXPECT_EQ(qAlpha(transparent.pixel(0, 0)), 0);
    ASSERT_EQ(Cli({"render", Path("a.knot"), "-o", Path("s.bmp"), "--smooth"}).status, 0);
    const QImage smooth(Path("s.bmp"));
    ASSERT_EQ(smooth.size(), exact.size());
    // Images of different pixel formats count as unequal in Qt, and a BMP and a PNG may load in
    // different ones. Converting both first makes the pixels decide.
    EXPECT_NE(smooth.convertToFormat(QImage::Format_RGB32), exact.convertToFormat(QImage::Format_RGB32));

    // The curved style changes the picture; the classic one is the default.
    ASSERT_EQ(Cli({"render", Path("a.knot"), "-o", Path("k.png"), "--style", "classic"}).status, 0);
    EXPECT_EQ(QImage(Path("k.png")), exact);
    ASSERT_EQ(Cli({"render", Path("a.knot"), "-o", Path("c.png"), "--style", "curved"}).status, 0);
    const QImage curved(Path("c.png"));
    // Checked first, because pictures of different sizes would be unequal whatever the style had
    // drawn.
    ASSERT_EQ(curved.size(), exact.size());
    EXPECT_NE(curved, exact);
}

TEST_F(CliTool, BadInputIsAClearErrorNotACrash)
{
    ASSERT_EQ(Cli({"new", "-o", Path("a.knot")}, m_dir.path()).status, 0);
    struct Case {
        QStringList args;
        // A part of the error text that must appear; the full wording may change around it.
        const char* message;
    };
    // Many cases lie just past a limit: a frame of 29 where 30 is the least, 31 columns where 30
    // is the most, start column 11 in a knot whose last is 10, band counts 0 and 21 around 1..20,
    // and the seed 4294967296, one more than 32 bits hold. 201in is 201 * 72 = 14472 points, above
    // the 14400 allowed, while 0mm is below 1pt.
    const Case cases[] = {
        {{"info", Path("missing.knot")}, "missing.knot"},
        {{"render", Path("a.knot"), "-o", Path("x.png"), "--frame", "29x100"}, "outside 30..5000"},
        {{"render", Path("a.knot"), "-o", Path("x.png"), "--frame", "abc"}, "--frame"},
        {{"render", Path("a.knot"), "-o", Path("x.png"), "--thickness", "2"}, "--thickness"},
        {{"render", Path("a.knot"), "-o", Path("x.png"), "--axes", "0,3"}, "--axes"},
        {{"render", Path("a.knot"), "-o", Path("x.png"), "--transform", "swirl"}, "swirl"},
        {{"render", Path("a.knot"), "-o", Path("x.gif")}, "x.gif"},
        {{"render", Path("a.knot"), "-o", Path("no/dir/x.jpg")}, "jpeg"},
        {{"edit", Path("a.knot"), "-o", Path("b.knot"), "twist"}, "twist"},
        {{"edit", Path("a.knot"), "-o", Path("b.knot"), "crossings:31x5"}, "outside"},
        {{"info", Path("a.knot"), "--start", "11,0"}, "--start"},
        {{"new", "--columns", "5"}, "together"},
        {{"frobnicate"}, "unknown command"},
        {{"render", Path("a.knot"), "-o", Path("x.bmp"), "--transparent"}, "--transparent needs PNG, SVG or PDF"},
        {{"render", Path("a.knot"), "-o", Path("x.jpg"), "--transparent"}, "BMP and JPEG have no transparency"},
        {{"render", Path("a.knot"), "-o", Path("x.pdf"), "--smooth"}, "--smooth"},
        {{"render", Path("a.knot"), "-o", Path("x.png"), "--style", "wavy"}, "unknown style 'wavy'"},
        {{"render", Path("a.knot"), "-o", Path("x.png"), "--size", "10cm"}, "--size is for SVG and PDF"},
        {{"render", Path("a.knot"), "-o", Path("x.svg"), "--size", "10furlongs"}, "not a length"},
        {{"render", Path("a.knot"), "-o", Path("x.pdf"), "--crisp"}, "--crisp is for SVG"},
        {{"render", Path("a.knot"), "-o", Path("x.svg"), "--crisp", "--smooth"}, "choose one"},
        {{"render", Path("a.knot"), "-o", Path("x.pdf"), "--size", "10furlongs"}, "not a length"},
        {{"render", Path("a.knot"), "-o", Path("x.pdf"), "--size", "mm"}, "not a length"},
        {{"render", Path("a.knot"), "-o", Path("x.pdf"), "--size", "0mm"}, "outside 1pt..14400pt"},
        {{"render", Path("a.knot"), "-o", Path("x.pdf"), "--size", "201in"}, "outside 1pt..14400pt"},
        {{"render", Path("a.knot"), "-o", Path("x.pdf"), "--size", ""}, "--size needs a value"},
        {{"render", Path("a.knot"), "-o", Path("x.png"), "--frame", ""}, "--frame needs a value"},
        {{"render", Path("a.knot"), "-o", Path("no/dir/x.svg")}, "x.svg"},
        {{"new", "--smooth"}, "unknown option --smooth"},
        {{"new", "--seed", "-3"}, "--seed: '-3' is not a whole number"},
        {{"new", "--seed", "4294967296"}, "outside 0..4294967295"},
        {{"render", Path("a.knot"), "-o", Path("x.png"), "--seed", "3"}, "--seed goes with --random"},
        {{"new", "--symmetry", "diagonal"}, "--symmetry: unknown symmetry 'diagonal'"},
        {{"new", "--bands", "0"}, "--bands: 0 is outside 1..20"},
        {{"new", "--bands", "21"}, "--bands: 21 is outside 1..20"},
        {{"new", "--bands", "two"}, "--bands: 'two' is not a whole number"},
        {{"new", "--crossing-share", "1.5"}, "--crossing-share: 1.5 is outside 0..1"},
        {{"new", "--crossing-share", "nan"}, "--crossing-share: 'nan' is not a number"},
        {{"render", Path("a.knot"), "-o", Path("x.png"), "--bands", "2"}, "go with --random"},
    };
    for (const Case& c : cases) {
        // The joined arguments name the case in a failure message.
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun r = Cli(c.args);
        // Status 1 is the plain error; it differs from the 3 of a knot that missed its aims and
        // from the -1 that Cli() gives for a crash.
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }
    // Two of the cases above name b.knot as their output, and a refused edit must not leave a file
    // there.
    EXPECT_FALSE(QFile::exists(Path("b.knot")));
    // Asking for help is no error, even without a knot file.
    EXPECT_EQ(Cli({"render", "--help"}).status, 0);
}

// One knot file gives the same bytes on every run, in every format; the PDF
// is dated SOURCE_DATE_EPOCH. The file does not store where its bands were
// traced from, so the pictures are traced from a given vertex (as the
// thumbnail always is).
TEST_F(CliTool, SameFileGivesTheSameBytes)
{
    const QString knot = QStringLiteral(PLEXORA_TEST_DATA "/large-30x29.knot");
    // Cli() replaces the whole environment, so the variable is added to a copy of the system's and
    // the program keeps all the others.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QStringLiteral("1700000000"));
    const struct {
        const char* name;
        QStringList args; // %1 is the output
    } cases[] = {
        {"bmp", {"render", knot, "-o", "%1.bmp", "--start", "1,1"}},
        {"jpeg", {"render", knot, "-o", "%1.jpg", "--start", "1,1"}},
        {"png", {"render", knot, "-o", "%1.png", "--start", "1,1"}},
        {"smooth png", {"render", knot, "-o", "%1.png", "--start", "1,1", "--smooth", "--transparent"}},
        {"svg", {"render", knot, "-o", "%1.svg", "--start", "1,1"}},
        {"pdf", {"render", knot, "-o", "%1.pdf", "--start", "1,1", "--size", "100mm"}},
        {"thumbnail", {"thumbnail", knot, "%1.png", "128"}},
        {"knot", {"edit", knot, "-o", "%1.knot"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes[2];
        for (int run = 0; run < 2; ++run) {
            // A fresh copy for each run, so that "%1" is still there to be replaced the second
            // time.
            QStringList args = c.args;
            QString out;
            // The output is looked for by its "%1", since the thumbnail command takes it as a
            // plain argument before the size and not after -o. "%1.png" becomes run0.png and then
            // run1.png; the input path does not start with "%1" and stays as it is.
            for (QString& a : args)
                if (a.startsWith(QLatin1String("%1"))) {
                    out = m_dir.filePath(QStringLiteral("run%1").arg(run) + a.mid(2));
                    a = out;
                }
            const CliRun r = Cli(args, QString(), env);
            ASSERT_EQ(r.status, 0) << r.err.toStdString();
            QFile f(out);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            bytes[run] = f.readAll();
        }
        // Two empty files would also be equal, so this has to be checked on its own.
        EXPECT_FALSE(bytes[0].isEmpty());
        EXPECT_TRUE(bytes[0] == bytes[1]);
        if (QLatin1String(c.name) == QLatin1String("pdf")) {
            // The time in UTC that lies 1700000000 seconds after the Unix epoch, as set in the
            // environment above. It shows that the variable was used, which equal bytes alone
            // would not: two runs within the same second could agree by chance.
            EXPECT_TRUE(bytes[0].contains("/CreationDate (D:20231114221320")) << bytes[0].left(400).toStdString();
        }
    }
}
