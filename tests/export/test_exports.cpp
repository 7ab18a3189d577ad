// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the picture exports: DIB rows and headers, BMP, packed DIB, JPEG,
// PNG and the guarantee that a failed write leaves no file and keeps an old one.
#include "export/bmpexport.h"
#include "export/dibrows.h"
#include "export/jpegexport.h"
#include "export/packeddib.h"
#include "export/picturefile.h"
#include "export/pngexport.h"
#include "export/safefile.h"
#include "tests/common/picturefilecases.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <csignal>
#include <cstdint>
#include <sys/resource.h>

namespace {

// Reads a little-endian value byte by byte, whatever the host's byte order or the offset's
// alignment. The offset is not checked: offset + 4 bytes must exist.
uint32_t U32(const QByteArray& b, int offset)
{
    // Plain char may be signed, and a byte of 0x80 or more would then extend its sign over the
    // higher bits.
    const auto* p = reinterpret_cast<const uint8_t*>(b.constData() + offset);
    // Bytes e6 0b 05 00 give 0x50be6 = 330726, the size of the 332 x 332 BMP file. The top byte is
    // widened first because shifting it as an int could reach the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t U16(const QByteArray& b, int offset)
{
    const auto* p = reinterpret_cast<const uint8_t*>(b.constData() + offset);
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Every pixel distinct in all three channels, so a swapped channel, a
// mirrored row or a wrong row order shows.
QImage PatternImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Red follows the column, green the row and blue both: pixel (2, 1) is 12, 107, 205. The masks
    // wrap larger sums into a byte, so column 246 has red 0.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((10 + x) & 0xff, (100 + 7 * y) & 0xff, (200 + x + 3 * y) & 0xff));
    return image;
}

// Noise hardly compresses, so the compressed formats also grow past the small file size limit that
// FailingWrites sets.
QImage NoiseImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // The fixed seed gives the same pixels on every run, so a failure can be repeated.
    QRandomGenerator random(12345);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.generate() | 0xff000000u);
    return image;
}

// A file that cannot be opened reads as empty, the same as an empty file, so callers compare the
// contents or the size.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The assertions leave only this helper, not the calling test. The file is closed on return, so
// the data is on disk before an export starts.
void WriteAll(const QString& path, const QByteArray& data)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(data), data.size());
}

// Hidden and system entries are listed too, so a leftover temporary file shows even under a dot
// name. QDir sorts by name unless told otherwise, which matters when several names are compared.
QStringList FolderEntries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

TEST(DibRows, StrideRoundsThreeBytesPerPixelUpToFour)
{
    // The widths take in each remainder: 333 pixels need 999 bytes and get 1000, while 332 and 336
    // already end on a multiple of four and get no padding.
    const struct {
        int width, stride;
    } cases[] = {{1, 4},      {2, 8},      {3, 12},     {4, 12},     {5, 16},      {332, 996},
                 {333, 1000}, {334, 1004}, {335, 1008}, {336, 1008}, {5000, 15000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(DibStride(c.width), c.stride);
        EXPECT_EQ(DibImageSize(c.width, 7), 7 * c.stride);
        // A negative height marks a top-down DIB in its header; the size must come from the
        // magnitude and stay positive.
        EXPECT_EQ(DibImageSize(c.width, -7), 7 * c.stride);
    }
}

TEST(DibRows, RowsAreBgrPaddedWithZerosInEitherOrder)
{
    const QImage image = PatternImage(3, 4); // stride 12: 9 pixel bytes, 3 padding
    const QByteArray bottomUp = ReadDibRows(image, DibRowOrder::BottomUp);
    const QByteArray topDown = ReadDibRows(image, DibRowOrder::TopDown);
    // Fatal checks, because the loops below index up to byte 47 of both arrays.
    ASSERT_EQ(bottomUp.size(), 4 * 12);
    ASSERT_EQ(topDown.size(), 4 * 12);
    for (int row = 0; row < 4; ++row) {
        for (int x = 0; x < 3; ++x) {
            SCOPED_TRACE(testing::Message() << "row " << row << " x " << x);
            // Stored row 0 of the bottom-up form is image row 3, while the top-down form keeps the
            // image's own order.
            const QRgb bottom = image.pixel(x, 3 - row);
            const QRgb top = image.pixel(x, row);
            // Row 2, x 1 starts at byte 2 * 12 + 3 = 27, with blue first, then green and red.
            const int i = row * 12 + 3 * x;
            EXPECT_EQ(uint8_t(bottomUp[i]), qBlue(bottom));
            EXPECT_EQ(uint8_t(bottomUp[i + 1]), qGreen(bottom));
            EXPECT_EQ(uint8_t(bottomUp[i + 2]), qRed(bottom));
            EXPECT_EQ(uint8_t(topDown[i]), qBlue(top));
            EXPECT_EQ(uint8_t(topDown[i + 2]), qRed(top));
        }
        for (int pad = 9; pad < 12; ++pad) {
            EXPECT_EQ(bottomUp[row * 12 + pad], 0);
            EXPECT_EQ(topDown[row * 12 + pad], 0);
        }
    }
}

TEST(DibRows, OtherFormatsAreReadAsTheSamePixels)
{
    // The pattern is opaque, so premultiplying by alpha changes no colour and all the conversions
    // below keep the pixels exactly.
    const QImage image = PatternImage(5, 3);
    const QByteArray expected = ReadDibRows(image, DibRowOrder::BottomUp);
    for (QImage::Format format :
         {QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888, QImage::Format_RGBX8888}) {
        SCOPED_TRACE(int(format));
        EXPECT_EQ(ReadDibRows(image.convertToFormat(format), DibRowOrder::BottomUp), expected);
    }
    // A null image gives no bytes at all, which callers can tell from a picture.
    EXPECT_TRUE(ReadDibRows(QImage(), DibRowOrder::BottomUp).isEmpty());
}

// The information header at `offset` of a DIB of width x height.
void ExpectInfoHeader(const QByteArray& b, int offset, int width, int height)
{
    EXPECT_EQ(U32(b, offset + 0), 40u);
    EXPECT_EQ(int32_t(U32(b, offset + 4)), width);
    // Read as signed, since the sign carries the row order: the positive height expected here
    // means that the bottom row comes first.
    EXPECT_EQ(int32_t(U32(b, offset + 8)), height);
    EXPECT_EQ(U16(b, offset + 12), 1u);
    EXPECT_EQ(U16(b, offset + 14), 24u);
    EXPECT_EQ(U32(b, offset + 16), 0u);
    // The size counts the padding: for 333 x 5 it is 5 * 1000, not 5 * 999.
    EXPECT_EQ(U32(b, offset + 20), uint32_t(height * DibStride(width)));
    // The four remaining fields, resolution and colour table counts, stay zero.
    for (int field = 24; field < 40; field += 4)
        EXPECT_EQ(U32(b, offset + field), 0u) << "field at " << field;
}

// Each test gets a fresh, empty folder that is removed with the fixture, so a listing shows just
// what the test and the export left there.
class ExportFolder : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

TEST_F(ExportFolder, BmpFileHeadersAndSizeFor332)
{
    const QImage image = PatternImage(332, 332);
    const QString path = Path("knot.bmp");
    QString error;
    ASSERT_TRUE(WriteBmpFile(image, path, &error)) << error.toStdString();
    const QByteArray file = ReadAll(path);
    // 14 bytes of file header and 40 of information header make 54; 332 * 3 = 996 is already a
    // multiple of four, so the rows have no padding.
    ASSERT_EQ(file.size(), 54 + 332 * 996);
    EXPECT_EQ(file.left(2), QByteArray("BM"));
    EXPECT_EQ(U32(file, 2), uint32_t(54 + 332 * 996));
    EXPECT_EQ(U16(file, 6), 0u);
    EXPECT_EQ(U16(file, 8), 0u);
    // The pixels start right behind the two headers because 24-bit pictures carry no colour table
    // here.
    EXPECT_EQ(U32(file, 10), 54u);
    ExpectInfoHeader(file, 14, 332, 332);
    EXPECT_EQ(file, MakeBmpFileBytes(image));
    // Only the target remains, so no temporary file was left beside it.
    EXPECT_EQ(FolderEntries(m_dir.path()), QStringList{"knot.bmp"});
    // Qt's own reader agrees on every pixel.
    EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), image);
}

TEST_F(ExportFolder, BmpFirstRowIsTheBottomRow)
{
    QImage image(333, 2, QImage::Format_RGB32); // stride 1000: one padding byte
    image.fill(qRgb(0x11, 0x22, 0x33));
    for (int x = 0; x < 333; ++x)
        image.setPixel(x, 1, qRgb(0xa1, 0xb2, 0xc3));
    const QString path = Path("rows.bmp");
    ASSERT_TRUE(WriteBmpFile(image, path, nullptr));
    const QByteArray file = ReadAll(path);
    ASSERT_EQ(file.size(), 54 + 2 * 1000);
    // Image row 1 is stored first, its colour a1 b2 c3 reversed to blue, green, red.
    EXPECT_EQ(file.mid(54, 3), QByteArray("\xc3\xb2\xa1"));
    // The last pixel of the row, 332 * 3 = 996 bytes in; byte 999 behind it is the padding.
    EXPECT_EQ(file.mid(54 + 996, 3), QByteArray("\xc3\xb2\xa1"));
    EXPECT_EQ(file[54 + 999], 0);
    EXPECT_EQ(file.mid(54 + 1000, 3), QByteArray("\x33\x22\x11"));
    EXPECT_EQ(file[54 + 1999], 0);
}

TEST(PackedDib, HeaderThenBottomUpRowsWithoutColourTable)
{
    // One width without padding and one with a padding byte per row.
    for (int width : {332, 333}) {
        SCOPED_TRACE(width);
        const QImage image = PatternImage(width, 5);
        const QByteArray dib = MakePackedDib(image);
        const int stride = DibStride(width);
        ASSERT_EQ(dib.size(), 40 + 5 * stride);
        ExpectInfoHeader(dib, 0, width, 5);
        EXPECT_EQ(dib.mid(40), ReadDibRows(image, DibRowOrder::BottomUp));
        // The BMP file form is the same DIB behind the 14-byte file header.
        const QByteArray bmp = MakeBmpFileBytes(image);
        EXPECT_EQ(bmp.mid(14), dib);
        EXPECT_EQ(U32(bmp, 2), uint32_t(bmp.size()));
    }
    EXPECT_TRUE(MakePackedDib(QImage()).isEmpty());
    EXPECT_TRUE(MakeBmpFileBytes(QImage()).isEmpty());
}

TEST_F(ExportFolder, JpegReadsBackWithSizeAndColours)
{
    // Top half red, bottom half blue: a swapped channel or a flipped image
    // shows in the colours read back.
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(qRgb(220, 30, 20));
    for (int y = 24; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, qRgb(10, 40, 230));
    const QString path = Path("knot.jpg");
    QString error;
    ASSERT_TRUE(WriteJpegFile(image, path, &error)) << error.toStdString();
    const QByteArray file = ReadAll(path);
    ASSERT_GT(file.size(), 4);
    EXPECT_EQ(file.left(2), QByteArray("\xff\xd8"));
    // The name follows the two-byte start marker, the two-byte segment marker and the two-byte
    // segment length, hence offset 6.
    EXPECT_EQ(file.mid(6, 4), QByteArray("JFIF"));

    const QImage back(path);
    ASSERT_EQ(back.size(), image.size());
    const struct {
        int x, y;
        QRgb colour;
    } probes[] = {{32, 8, qRgb(220, 30, 20)},
                  {5, 3, qRgb(220, 30, 20)},
                  {32, 40, qRgb(10, 40, 230)},
                  {60, 45, qRgb(10, 40, 230)}};
    // JPEG is lossy, so the colours may differ by up to 12. The probes stay at least 16 rows from
    // the edge at row 24, where the two colours could blend.
    for (const auto& p : probes) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        const QRgb got = back.pixel(p.x, p.y);
        EXPECT_NEAR(qRed(got), qRed(p.colour), 12);
        EXPECT_NEAR(qGreen(got), qGreen(p.colour), 12);
        EXPECT_NEAR(qBlue(got), qBlue(p.colour), 12);
    }
    EXPECT_EQ(FolderEntries(m_dir.path()), QStringList{"knot.jpg"});
}

TEST_F(ExportFolder, JpegMissingFolderCannotBeOpened)
{
    const QString path = Path("missing/knot.jpg");
    QString error;
    EXPECT_FALSE(WriteJpegFile(PatternImage(8, 8), path, &error));
    EXPECT_EQ(error, QStringLiteral("Can't open jpeg file"));
    // The export must not create the missing folder either.
    EXPECT_TRUE(FolderEntries(m_dir.path()).isEmpty());
}

TEST_F(ExportFolder, JpegPathLongerThanOldBufferWorks)
{
    QString dir = m_dir.path();
    // Each round adds 33 characters, 330 in all, so the path passes 252 bytes wherever the
    // temporary folder lies, while each single name stays short.
    for (int i = 0; i < 10; ++i)
        dir += QStringLiteral("/folder-with-a-rather-long-name-%1").arg(i);
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString path = dir + QStringLiteral("/knot.jpg");
    ASSERT_GT(QFile::encodeName(path).size(), 252);
    QString error;
    ASSERT_TRUE(WriteJpegFile(PatternImage(16, 16), path, &error)) << error.toStdString();
    EXPECT_EQ(QImage(path).size(), QSize(16, 16));
}

// libjpeg refuses pictures wider than 65500 pixels once the temporary file is
// open: the error must come back as a message, not end the process.
TEST_F(ExportFolder, JpegLibraryErrorKeepsPreviousFile)
{
    const QString path = Path("knot.jpg");
    WriteAll(path, "previous");
    // One row keeps the picture small in memory although its width is over the library's limit.
    QImage wide(70000, 1, QImage::Format_RGB32);
    wide.fill(Qt::white);
    QString error;
    EXPECT_FALSE(WriteJpegFile(wide, path, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Could not write the file ") + path + ": ")) << error.toStdString();
    // The limit appears in the library's own text, so finding it shows that this text reaches the
    // caller.
    EXPECT_TRUE(error.contains("65500")) << error.toStdString();
    EXPECT_EQ(ReadAll(path), QByteArray("previous"));
    EXPECT_EQ(FolderEntries(m_dir.path()), QStringList{"knot.jpg"});
}

// "knot.bmp" and so on.
QString KnotFileName(const PictureFileCase& c) { return QStringLiteral("knot.") + QLatin1String(c.suffix); }

TEST_F(ExportFolder, MissingFolderGivesMessageAndNoFile)
{
    for (const PictureFileCase& w : RasterFileCases()) {
        // The JPEG export has its own text (JpegMissingFolderCannotBeOpened).
        if (w.format == PictureFormat::Jpeg)
            continue;
        SCOPED_TRACE(w.name);
        const QString path = Path(QStringLiteral("missing/") + KnotFileName(w));
        QString error;
        EXPECT_FALSE(w.write(PatternImage(8, 8), path, &error, nullptr));
        EXPECT_EQ(error, QStringLiteral("Could not write the file %1: No such file or directory").arg(path));
    }
    EXPECT_TRUE(FolderEntries(m_dir.path()).isEmpty());
}

TEST_F(ExportFolder, TargetThatIsAFolderIsLeftAlone)
{
    for (const PictureFileCase& w : RasterFileCases()) {
        SCOPED_TRACE(w.name);
        const QString path = Path(KnotFileName(w));
        // The target's name is taken by a folder with something in it, which the export can
        // neither replace nor empty.
        ASSERT_TRUE(QDir().mkpath(path + "/inside"));
        QString error;
        EXPECT_FALSE(w.write(PatternImage(8, 8), path, &error, nullptr));
        EXPECT_TRUE(error.startsWith(QStringLiteral("Could not write the file ") + path + ": ")) << error.toStdString();
        EXPECT_EQ(FolderEntries(path), QStringList{"inside"});
    }
    // One folder per format and nothing else: no temporary file stayed behind any of the failed
    // writes.
    EXPECT_EQ(FolderEntries(m_dir.path()).size(), qsizetype(RasterFileCases().size()));
}

TEST_F(ExportFolder, EmptyPictureIsRefused)
{
    for (const PictureFileCase& w : RasterFileCases()) {
        SCOPED_TRACE(w.name);
        QString error;
        EXPECT_FALSE(w.write(QImage(), Path(KnotFileName(w)), &error, nullptr));
        // The wording is left open here; a refusal just has to come with some message.
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_TRUE(FolderEntries(m_dir.path()).isEmpty());
}

// A write that fails part-way, as on a full disk: a file size limit makes
// every write beyond it fail with EFBIG (for root too). The earlier file must
// survive and the temporary file must be gone.
class FailingWrites : public ExportFolder {
protected:
    void SetUp() override
    {
        ExportFolder::SetUp();
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &m_oldLimit), 0);
        // By default SIGXFSZ ends the process. Ignored, it lets the write return EFBIG, which the
        // export can report.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    }
    void TearDown() override
    {
        // The limit holds for the whole process, so it is lifted here even when a test left early;
        // otherwise later tests would fail on their own files.
        RestoreLimit();
        std::signal(SIGXFSZ, m_oldHandler);
    }
    void LimitFileSize(rlim_t bytes)
    {
        rlimit limit = m_oldLimit;
        // Only the soft limit is lowered. An unprivileged process could not raise a lowered hard
        // limit again, and RestoreLimit would fail.
        limit.rlim_cur = bytes;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    void RestoreLimit() { setrlimit(RLIMIT_FSIZE, &m_oldLimit); }

    rlimit m_oldLimit{};
    void (*m_oldHandler)(int) = SIG_DFL;
};

TEST_F(FailingWrites, PreviousFileSurvivesAndNoTemporaryIsLeft)
{
    const QImage image = NoiseImage(332, 332);
    QStringList expected;
    for (const PictureFileCase& w : RasterFileCases()) {
        SCOPED_TRACE(w.name);
        const QString path = Path(KnotFileName(w));
        WriteAll(path, "previous");
        // The list grows with the loop and is compared with a listing sorted by name, so the cases
        // have to come in the order of their suffixes.
        expected << KnotFileName(w);
        LimitFileSize(4096);
        QString error;
        const bool written = w.write(image, path, &error, nullptr);
        // Lifted before any check, so that neither a failed assertion nor the test's own output
        // runs under the limit.
        RestoreLimit();
        EXPECT_FALSE(written);
        EXPECT_TRUE(error.startsWith(QStringLiteral("Could not write the file ") + path + ": ")) << error.toStdString();
        // The system's text for EFBIG, which shows that the write failed on the limit and not for
        // another reason.
        EXPECT_TRUE(error.contains("File too large")) << error.toStdString();
        EXPECT_EQ(ReadAll(path), QByteArray("previous"));
        EXPECT_EQ(FolderEntries(m_dir.path()), expected);

        // Once writing works again the file is replaced as a whole.
        ASSERT_TRUE(w.write(image, path, &error, nullptr)) << error.toStdString();
        EXPECT_EQ(QImage(path).size(), image.size());
        EXPECT_EQ(FolderEntries(m_dir.path()), expected);
    }
}

TEST_F(ExportFolder, PictureFileChoosesTheFormatByExtension)
{
    // Each raster suffix in either letter case, and the JPEG's other one.
    const struct {
        const char* fileName;
        PictureFormat format;
    } cases[] = {
        {"a.bmp", PictureFormat::Bitmap}, {"b.BMP", PictureFormat::Bitmap}, {"c.jpg", PictureFormat::Jpeg},
        {"d.JPEG", PictureFormat::Jpeg},  {"e.png", PictureFormat::Png},
    };
    const QImage image = PatternImage(20, 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        // The contents are checked by their leading bytes, since the file name alone would not
        // show which encoder ran.
        const QByteArray& magic = PictureFileCaseOf(c.format).magic;
        QString error;
        ASSERT_TRUE(WritePictureFile(image, Path(c.fileName), &error)) << error.toStdString();
        EXPECT_EQ(ReadAll(Path(c.fileName)).left(magic.size()), magic);
    }
    // An unknown suffix and a missing one are both refused, with the path in the message and no
    // file made, instead of falling back to some format.
    for (const char* unknown : {"f.gif", "noextension"}) {
        SCOPED_TRACE(unknown);
        QString error;
        EXPECT_FALSE(WritePictureFile(image, Path(unknown), &error));
        EXPECT_TRUE(error.contains(Path(unknown))) << error.toStdString();
        EXPECT_FALSE(QFile::exists(Path(unknown)));
    }
}

} // namespace
