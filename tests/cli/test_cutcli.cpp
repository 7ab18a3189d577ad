// SPDX-License-Identifier: GPL-3.0-or-later
// plexora-cli cut as a user runs it: every kind in every file type it can
// be written as, and clear refusals that leave the target as it was.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The status stays -1 unless a run ends by itself, and no test expects that value, so a crash
// can't pass for success (0) or a refusal (1).
struct CliRun {
    int status = -1;
    QByteArray err;
};

CliRun Cut(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(PLEXORA_CLI_PATH), QStringList{"cut"} + args);
    p.waitForFinished(120000);
    return CliRun{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardError()};
}

// A file that can't be opened reads as empty bytes, so a missing output or a deleted target fails
// the callers' comparisons without a check of its own.
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

uint32_t Le32(const QByteArray& b, int at)
{
    uint32_t v = 0;
    // Goes from the highest byte down: 2C 01 00 00 gives 0x12C, or 300. Without the cast to
    // uint8_t, a byte of 0x80 or more could be sign-extended and overwrite the bits above it. The
    // caller makes sure that at + 3 is inside the array.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}

class CliCut : public testing::Test {
protected:
    QTemporaryDir m_dir;
    const QString m_knot = QStringLiteral(PLEXORA_TEST_DATA "/default-11x11.knot");
    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
};

} // namespace

TEST_F(CliCut, WritesEveryKindInItsFileTypes)
{
    struct Case {
        const char* file;
        QStringList options;
        QByteArray start, contains;
    };
    // The files h.png and h.stl are read again after the loop, so their names, and the 300 samples
    // asked of h.png, must agree with the checks there.
    const Case cases[] = {
        {"r.svg", {"--kind", "ribbons", "--size", "180mm"}, "<?xml", "width=\"180mm\""},
        {"o.svg", {"--kind", "outline", "--gap", "0", "--transform", "elliptic"}, "<?xml", "stroke-width=\"0.0254\""},
        {"l.svg", {"--kind", "lattice", "--gap", "0.5mm"}, "<?xml", "id=\"engrave\""},
        {"r.dxf", {"--kind", "ribbons", "--size", "7in"}, "999", "LWPOLYLINE"},
        {"l.DXF", {"--kind", "lattice", "--frame", "500x400"}, "999", "engrave"},
        {"h.png", {"--kind", "relief", "--resolution", "300"}, "\x89PNG", "IDAT"},
        {"h.stl", {"--kind", "relief", "--resolution", "200", "--depth", "3mm", "--size", "5cm"}, "Plexora", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const CliRun r = Cut(QStringList{m_knot, "-o", Path(c.file)} + c.options);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        const QByteArray bytes = Read(Path(c.file));
        EXPECT_TRUE(bytes.startsWith(c.start));
        EXPECT_TRUE(bytes.contains(c.contains));
    }
    // A 16-bit greyscale PNG, 300 samples wide; a binary STL whose size is
    // its facet count's.
    const QByteArray png = Read(Path("h.png"));
    ASSERT_GT(png.size(), 26);
    // PNG stores the width with its high byte first: 300 is 0x012C, so byte 18 is 1 and byte 19 is
    // 44, and 44 | 1 << 8 gives 300.
    EXPECT_EQ(static_cast<uint8_t>(png[19]) | static_cast<uint8_t>(png[18]) << 8, 300);
    EXPECT_EQ(png[24], 16);
    EXPECT_EQ(png[25], 0);
    const QByteArray stl = Read(Path("h.stl"));
    ASSERT_GT(stl.size(), 84);
    // 80 bytes of header, 4 of count, then 50 for each facet: two facets make 184 bytes. The
    // product is taken in 64 bits, so even the largest count can't overflow it.
    EXPECT_EQ(static_cast<qint64>(stl.size()), 84 + 50 * static_cast<qint64>(Le32(stl, 80)));
}

TEST_F(CliCut, RefusesClearlyAndKeepsTheFileThatWasThere)
{
    struct Case {
        const char* file;
        QStringList options;
        const char* message;
    };
    // Some rows tell two limits apart: 0mm is refused as a size while a gap must go down to -1mm,
    // and 5000 samples lie within 2..8000 yet exceed the mesh's own 4096.
    const Case cases[] = {
        {"x.dxf", {"--kind", "relief"}, "a relief is a height map: write it as PNG or STL, not DXF"},
        {"x.stl", {"--kind", "ribbons"}, "write them as SVG or DXF, not STL"},
        {"x.svg", {"--kind", "ribbons", "--gap", "3mm"}, "the gap of 3 mm is wider than a ribbon (2.117 mm)"},
        {"x.svg", {"--kind", "ribbons", "--size", "0mm"}, "--size: 0mm is outside 1pt..14400pt"},
        {"x.svg", {"--kind", "ribbons", "--gap", "-1mm"}, "--gap: -1mm is outside 0pt..14400pt"},
        {"x.svg", {"--kind", "ribbons", "--style", "wavy"}, "--style: unknown style 'wavy'"},
        {"x.svg", {"--kind", "outline", "--transform", "polar-exp"}, "the polar views lay the picture's two ends"},
        {"x.dxf", {"--kind", "lattice", "--transform", "polar-linear"}, "no crossing says which strand is on top"},
        {"x.svg", {}, "cut needs --kind ribbons, outline, lattice or relief"},
        {"x.svg", {"--kind", "knitted"}, "--kind: unknown kind 'knitted'"},
        {"x.gif", {"--kind", "ribbons"}, "unknown file type for"},
        {"x.png", {"--kind", "relief", "--gap", "1mm"}, "a relief has no gaps"},
        {"x.svg", {"--kind", "ribbons", "--resolution", "300"}, "--resolution and --depth are for --kind relief"},
        {"x.png", {"--kind", "relief", "--depth", "3mm"}, "--depth is for the STL mesh"},
        {"x.png", {"--kind", "relief", "--resolution", "1"}, "--resolution: 1 is outside 2..8000"},
        {"x.stl", {"--kind", "relief", "--resolution", "5000"}, "at most 4096 samples on its longer side"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const QString target = Path(c.file);
        {
            // Rows share names such as x.svg, so the old contents are written anew for each. The
            // inner scope closes the file, which flushes it before the program runs.
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("earlier file");
        }
        const CliRun r = Cut(QStringList{m_knot, "-o", target} + c.options);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        // Compares the whole contents, so a target that was emptied, removed or partly written
        // fails even when the message was right.
        EXPECT_EQ(Read(target), QByteArray("earlier file"));
    }
    // A folder that is not there is a reason, not a crash.
    const CliRun r = Cut({m_knot, "-o", Path("no/dir/x.svg"), "--kind", "ribbons"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("x.svg")) << r.err.toStdString();
    EXPECT_EQ(Cut({"--help"}).status, 0);
}
