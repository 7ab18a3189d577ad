// SPDX-License-Identifier: GPL-3.0-or-later
// The knot drawn at an enlarged size for a zoomed or high-DPI view: the
// same picture at 1:1, tiles that match the whole, and nothing left behind
// in the frame-size state the hit test and the exports rely on.
#include <gtest/gtest.h>

#include <QImage>

#include "model/plexoradoc.h"
#include "render/knotpicture.h"
#include "tests/common/samegeometry.h"
#include "tests/common/testdoc.h"

TEST(ScaledRender, OneToOneIsTheFrameSizePicture)
{
    for (int mode : {TM_NONE, TM_ELLIPTIC, TM_POLAR_LINEAR}) {
        SCOPED_TRACE(mode);
        auto doc = MakeTestDoc();
        CKnotPicture picture;
        picture.m_transform.SetMode(mode);
        ASSERT_TRUE(picture.CreateImage(332, 332));
        picture.RenderKnot(*doc);
        QImage scaled(332, 332, QImage::Format_RGB32);
        picture.RenderKnotScaled(*doc, scaled, 1.0, QPoint(0, 0));
        EXPECT_EQ(scaled, picture.Image());
    }
}

// The part of the enlarged picture at any origin is that part of the whole,
// smooth or exact.
TEST(ScaledRender, TilesMatchTheWhole)
{
    for (const bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "smooth" : "exact");
        auto doc = MakeTestDoc();
        CKnotPicture picture;
        picture.m_bSmooth = smooth;
        picture.m_transform.SetMode(TM_ELLIPTIC);
        const double scale = 3.0;
        QImage whole(996, 996, QImage::Format_RGB32);
        picture.RenderKnotScaled(*doc, whole, scale, QPoint(0, 0));
        const QPoint origins[] = {{0, 0}, {123, 457}, {700, 20}, {850, 850}};
        for (const QPoint& origin : origins) {
            SCOPED_TRACE(testing::Message() << origin.x() << "," << origin.y());
            QImage tile(146, 146, QImage::Format_RGB32);
            picture.RenderKnotScaled(*doc, tile, scale, origin);
            EXPECT_EQ(tile, whole.copy(QRect(origin, tile.size())));
        }
    }
}

TEST(ScaledRender, LeavesTheFrameSizeStateAlone)
{
    auto doc = MakeTestDoc();
    CKnotPicture picture;
    ASSERT_TRUE(picture.CreateImage(332, 332));
    picture.RenderKnot(*doc);
    const QImage frame = picture.Image().copy();
    const KnotGeometry before = picture.Geometry();
    const double spacing = picture.m_lastLayout.spacing;

    QImage big(800, 600, QImage::Format_RGB32);
    picture.RenderKnotScaled(*doc, big, 8.0, QPoint(1200, 900));
    EXPECT_EQ(picture.Image(), frame);
    EXPECT_EQ(picture.m_lastLayout.spacing, spacing);
    EXPECT_TRUE(SameGeometry(picture.Geometry(), before));
    // The enlarged geometry really was drawn: bands over the frame colour.
    const QRgb fill = qRgb(RedOf(doc->FrameColor()), GreenOf(doc->FrameColor()), BlueOf(doc->FrameColor()));
    int frameColour = 0;
    for (int y = 0; y < big.height(); y += 7)
        for (int x = 0; x < big.width(); x += 7)
            frameColour += (big.pixel(x, y) & 0xffffff) == (fill & 0xffffff);
    EXPECT_GT(frameColour, 0);
    EXPECT_LT(frameColour, (big.width() / 7) * (big.height() / 7));
}

// Curved bands at every size and edge: unlike the classic picture, the
// zoomed tiles still match the whole, and at 1:1 the zoomed path draws the
// frame-size picture.
TEST(ScaledRender, CurvedPicturesTileAndDifferFromClassic)
{
    for (const bool smooth : {false, true}) {
        SCOPED_TRACE(smooth ? "smooth" : "exact");
        auto doc = MakeTestDoc();
        CKnotPicture classic, curved;
        classic.m_bSmooth = curved.m_bSmooth = smooth;
        curved.m_style = BandStyle::Curved;
        ASSERT_TRUE(classic.CreateImage(332, 332) && curved.CreateImage(332, 332));
        ASSERT_TRUE(classic.RenderKnot(*doc) && curved.RenderKnot(*doc));
        EXPECT_NE(classic.Image(), curved.Image());
        QImage one(332, 332, QImage::Format_RGB32);
        curved.RenderKnotScaled(*doc, one, 1.0, QPoint(0, 0));
        EXPECT_EQ(one, curved.Image());

        curved.m_transform.SetMode(TM_POLAR_EXP);
        QImage whole(1328, 1328, QImage::Format_RGB32);
        curved.RenderKnotScaled(*doc, whole, 4.0, QPoint(0, 0));
        QImage tile(200, 160, QImage::Format_RGB32);
        curved.RenderKnotScaled(*doc, tile, 4.0, QPoint(500, 610));
        EXPECT_EQ(tile, whole.copy(QRect(QPoint(500, 610), tile.size())));
    }
}
