// SPDX-License-Identifier: GPL-3.0-or-later
// Transparent and smooth raster pictures, and the indexed PNG writer.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "tests/common/docinternals.h"
#include "export/exactpalette.h"
#include "export/pngexport.h"
#include "model/plexoradoc.h"
#include "render/knotexport.h"
#include "render/knotpicture.h"
#include "tests/common/colourcount.h"
#include "tests/common/testdoc.h"

namespace {

QRgb Rgb(COLORREF c) { return qRgb(RedOf(c), GreenOf(c), BlueOf(c)); }

std::unique_ptr<CPlexoraDoc> ThreeBandKnot()
{
    auto doc = TwoBandTestDoc();
    PlexoraDocInternals::FrameWidth(*doc) = 300;
    PlexoraDocInternals::FrameHeight(*doc) = 220;
    return doc;
}

QImage Exact(CKnotPicture& picture, CPlexoraDoc& doc, int mode = TM_NONE)
{
    EXPECT_TRUE(picture.CreateImage(doc.FrameWidth(), doc.FrameHeight()));
    picture.m_transform.SetMode(mode);
    picture.RenderKnot(doc);
    return picture.Image();
}

QImage Smooth(CKnotPicture& picture, CPlexoraDoc& doc)
{
    DrawOptions options;
    options.smooth = true;
    return RenderKnotImage(picture, doc, options);
}

QImage Decode(const QByteArray& png) { return QImage::fromData(png, "PNG"); }

// The PNG colour type, byte 25 of the file (IHDR): 3 palette, 2 RGB, 6 RGBA.
int ColourType(const QByteArray& png) { return png.size() > 25 ? static_cast<uchar>(png[25]) : -1; }

} // namespace

// Every pixel that is frame-coloured in the normal picture is fully
// transparent; every other pixel is opaque and exactly the same colour.
TEST(PictureOptions, TransparentFrameLeavesTheBandsExact)
{
    for (int mode : {TM_NONE, TM_ELLIPTIC, TM_POLAR_LINEAR}) {
        SCOPED_TRACE(mode);
        auto doc = ThreeBandKnot();
        CKnotPicture picture;
        const QImage exact = Exact(picture, *doc, mode);
        DrawOptions options;
        options.transparent = true;
        const QImage transparent = RenderKnotImage(picture, *doc, options);
        ASSERT_EQ(transparent.size(), exact.size());
        ASSERT_TRUE(transparent.hasAlphaChannel());
        const QRgb frame = Rgb(doc->FrameColor());
        int clear = 0;
        for (int y = 0; y < exact.height(); ++y) {
            for (int x = 0; x < exact.width(); ++x) {
                const QRgb e = exact.pixel(x, y) | 0xff000000u, t = transparent.pixel(x, y);
                if (e == frame) {
                    ASSERT_EQ(qAlpha(t), 0) << x << "," << y;
                    ++clear;
                } else {
                    ASSERT_EQ(t, e) << x << "," << y;
                }
            }
        }
        EXPECT_GT(clear, 0);

        // Drawn again into the same image, or into one another holder
        // shares (which keeps its pixels), the picture is the same.
        QImage reused = transparent;
        const QImage held = reused;
        ASSERT_TRUE(RenderKnotImage(picture, *doc, options, reused));
        EXPECT_EQ(reused, transparent);
        const QImage before = reused.copy();
        ASSERT_TRUE(RenderKnotImage(picture, *doc, options, reused));
        EXPECT_EQ(reused, before);
        EXPECT_EQ(held, transparent);

        // Through the PNG writer: indexed with a transparent palette entry,
        // decoded to the same pixels.
        const QByteArray png = EncodePng(transparent);
        EXPECT_EQ(ColourType(png), 3);
        EXPECT_EQ(Decode(png).convertToFormat(QImage::Format_ARGB32), transparent);
    }
}

// Smooth edges: the same drawing with blended edge pixels. Mapped back to
// the knot's colours it is nearly the exact picture, and the exact picture
// is not changed by having drawn a smooth one.
TEST(PictureOptions, SmoothIsTheSameDrawingAntiAliased)
{
    auto doc = ThreeBandKnot();
    CKnotPicture picture;
    const QImage exact = Exact(picture, *doc).copy();
    const QImage smooth = Smooth(picture, *doc);
    EXPECT_LE(ColourCount(exact), 5);
    EXPECT_GT(ColourCount(smooth), 20);
    const std::set<QRgb> palette = {Rgb(doc->FrameColor()), Rgb(doc->EdgeColor()), Rgb(doc->BandColor(0)),
                                    Rgb(doc->BandColor(1))};
    qint64 same = 0;
    for (int y = 0; y < exact.height(); ++y) {
        for (int x = 0; x < exact.width(); ++x) {
            const QRgb c = smooth.pixel(x, y);
            QRgb best = 0;
            int bestDistance = 1 << 30;
            for (QRgb p : palette) {
                const int d = (qRed(p) - qRed(c)) * (qRed(p) - qRed(c)) +
                              (qGreen(p) - qGreen(c)) * (qGreen(p) - qGreen(c)) +
                              (qBlue(p) - qBlue(c)) * (qBlue(p) - qBlue(c));
                if (d < bestDistance) {
                    bestDistance = d;
                    best = p;
                }
            }
            same += best == (exact.pixel(x, y) | 0xff000000u);
        }
    }
    EXPECT_GE(double(same) / (exact.width() * exact.height()), 0.97);

    // Transparent and smooth: laid over the frame colour, the same picture.
    DrawOptions options;
    options.smooth = options.transparent = true;
    const QImage clear = RenderKnotImage(picture, *doc, options);
    ASSERT_EQ(clear.format(), QImage::Format_ARGB32);
    QImage laid(clear.size(), QImage::Format_RGB32);
    laid.fill(Rgb(doc->FrameColor()));
    QPainter(&laid).drawImage(0, 0, clear);
    int partial = 0;
    for (int y = 0; y < clear.height(); ++y) {
        for (int x = 0; x < clear.width(); ++x) {
            const QRgb a = laid.pixel(x, y), b = smooth.pixel(x, y);
            partial += qAlpha(clear.pixel(x, y)) != 0 && qAlpha(clear.pixel(x, y)) != 255;
            ASSERT_LE(std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)), 6)
                << x << "," << y;
        }
    }
    EXPECT_GT(partial, 100);

    picture.RenderKnot(*doc);
    EXPECT_EQ(picture.Image(), exact);
    // A smooth window picture is the same as the smooth export.
    picture.m_bSmooth = true;
    picture.RenderKnot(*doc);
    EXPECT_EQ(picture.Image(), smooth);
}

// Ellipse axes the dialog and the command line refuse still reach the
// renderer from a program's own settings, and map points to the ends of
// the integer range: every picture of every mode and style is drawn whole.
TEST(PictureOptions, EveryPictureTakesAnyEllipseAxes)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double hostile[] = {
        0.0,    -1.0,  std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::quiet_NaN(), inf, -inf,
        -1e300, 1e300, std::numeric_limits<double>::max()};
    std::vector<std::unique_ptr<CPlexoraDoc>> docs;
    docs.push_back(ThreeBandKnot());
    docs.push_back(MakeTestDoc()); // small: points on the centre line land far outside
    docs.back()->SetFrameSize(60, 45);
    for (auto& doc : docs) {
        for (int mode : {TM_ELLIPTIC, TM_POLAR_EXP, TM_POLAR_LINEAR}) {
            for (double axis : hostile) {
                for (const auto& axes :
                     {std::make_pair(axis, 1.5), std::make_pair(0.001, axis), std::make_pair(axis, axis)}) {
                    for (BandStyle style : {BandStyle::Classic, BandStyle::Curved}) {
                        SCOPED_TRACE(testing::Message()
                                     << doc->FrameWidth() << " mode " << mode << ", axes " << axes.first << ", "
                                     << axes.second << (style == BandStyle::Curved ? ", curved" : ""));
                        CKnotPicture picture;
                        picture.m_style = style;
                        ASSERT_TRUE(picture.CreateImage(doc->FrameWidth(), doc->FrameHeight()));
                        picture.RenderKnot(*doc);
                        picture.m_transform.SetEllipseAxes(axes.first, axes.second);
                        picture.m_transform.SetMode(mode);
                        EXPECT_TRUE(picture.RenderKnot(*doc));
                        for (int kind = 1; kind < 4; ++kind) {
                            DrawOptions options;
                            options.smooth = (kind & 1) != 0;
                            options.transparent = (kind & 2) != 0;
                            EXPECT_EQ(RenderKnotImage(picture, *doc, options).size(), picture.Image().size());
                        }
                    }
                }
            }
        }
    }
}

TEST(PictureOptions, ExactPaletteCountsUpTo256Colours)
{
    QImage image(32, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            image.setPixel(x, y, qRgb((y * 32 + x) % 256, 7, 9));
    const QImage indexed = ExactIndexed8(image);
    ASSERT_FALSE(indexed.isNull());
    EXPECT_EQ(indexed.colorCount(), 256);
    EXPECT_EQ(indexed.convertToFormat(QImage::Format_RGB32), image);

    image.setPixel(5, 5, qRgb(1, 2, 3)); // the 257th colour
    EXPECT_TRUE(ExactIndexed8(image).isNull());
    EXPECT_TRUE(ExactIndexed8(QImage()).isNull());
}

// Indexed where the colours allow it, true colour otherwise; always the same
// pixels when read back.
TEST(PictureOptions, PngIsIndexedWhenExactAndReadsBackTheSame)
{
    auto doc = ThreeBandKnot();
    CKnotPicture picture;
    const QImage exact = Exact(picture, *doc).copy();
    const QImage smooth = Smooth(picture, *doc);
    QImage noise(64, 64, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            noise.setPixel(x, y, random.generate() | 0xff000000u);
    QImage twoColours(70, 3, QImage::Format_RGB32); // packed one bit per pixel, odd row length
    twoColours.fill(qRgb(1, 2, 3));
    twoColours.setPixel(69, 2, qRgb(250, 251, 252));

    const struct {
        const char* name;
        QImage image;
        int colourType;
        // -1: either; a smooth picture of few colours is still exact as a palette
    } cases[] = {
        {"exact knot", exact, 3}, {"smooth knot", smooth, -1}, {"noise", noise, 2}, {"two colours", twoColours, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString reason;
        const QByteArray png = EncodePng(c.image, &reason);
        ASSERT_FALSE(png.isEmpty()) << reason.toStdString();
        if (c.colourType >= 0) {
            EXPECT_EQ(ColourType(png), c.colourType);
        }
        EXPECT_EQ(Decode(png).convertToFormat(QImage::Format_RGB32), c.image.convertToFormat(QImage::Format_RGB32));
    }

    // Smaller than Qt's own true-colour file of the same knot.
    QByteArray qtPng;
    QBuffer buffer(&qtPng);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImageWriter(&buffer, "png").write(exact));
    EXPECT_LT(EncodePng(exact).size(), qtPng.size());
}
