// SPDX-License-Identifier: GPL-3.0-or-later
// The mirrored knot as drawn: its ribbons cover the same pixels as their own
// mirror image.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <vector>

#include "model/plexoradoc.h"
#include "render/knotpicture.h"
#include "tests/common/mirrorcases.h"
#include "tests/common/testdoc.h"

namespace {

// The pixels that are not the frame: the ribbon area.
struct RibbonArea {
    int width = 0, height = 0;
    std::vector<bool> set;
    int left = 0, right = -1, top = 0, bottom = -1; // its bounding box

    RibbonArea(const QImage& image, COLORREF frame) : width(image.width()), height(image.height())
    {
        const QRgb background = qRgb(RedOf(frame), GreenOf(frame), BlueOf(frame));
        set.resize(size_t(width) * size_t(height));
        left = width;
        top = height;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if ((image.pixel(x, y) | 0xff000000u) != background) {
                    set[size_t(y) * size_t(width) + size_t(x)] = true;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
    }
    bool At(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height && set[size_t(y) * size_t(width) + size_t(x)];
    }
    // Whether a pixel within `reach` of (x, y) is (or is not) ribbon.
    bool Near(int x, int y, int reach, bool ribbon) const
    {
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                if (At(x + dx, y + dy) == ribbon)
                    return true;
        return false;
    }
    // Pixels of the bounding box whose mirror image about its middle lies
    // farther than `reach` from a pixel of the same kind: the ribbon area and
    // its flip then differ only along their edges, holes included.
    int Asymmetric(bool flipX, bool flipY, int reach) const
    {
        int count = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (!Near(flipX ? left + right - x : x, flipY ? top + bottom - y : y, reach, At(x, y)))
                    ++count;
        return count;
    }
};

} // namespace

TEST(MirrorPictures, RibbonAreaEqualsItsFlipWithinTwoPixels)
{
    for (const MirrorSize& size : kMirrorSizes)
        for (const MirrorCommand& mirror : kMirrorCommands) {
            SCOPED_TRACE(testing::Message() << size.columns << "x" << size.rows << " " << mirror.name);
            // A band the tracer leaves out (beyond the twentieth, or one that
            // never passes the NW point of an inner vertex) is not drawn, and
            // the picture then lacks its part of the symmetry: the first
            // random knot whose mirror image is traced whole is drawn.
            auto doc = MakeTestDoc();
            doc->ApplyCrossingCounts(size.columns, size.rows);
            bool whole = false;
            for (int attempt = 0; attempt < 10 && !whole; ++attempt) {
                doc->RandomKnot();
                (doc.get()->*mirror.command)();
                whole = doc->SumBandSteps(MAX_BANDS - 1) == doc->StepCapacity();
            }
            ASSERT_TRUE(whole);
            CKnotPicture picture;
            ASSERT_TRUE(picture.CreateImage(doc->FrameWidth(), doc->FrameHeight()));
            ASSERT_TRUE(picture.RenderKnot(*doc));
            const RibbonArea area(picture.Image(), doc->FrameColor());
            ASSERT_GT(area.right, area.left);
            EXPECT_EQ(mirror.flipX ? area.Asymmetric(true, false, 2) : 0, 0) << "left to right";
            EXPECT_EQ(mirror.flipY ? area.Asymmetric(false, true, 2) : 0, 0) << "top to bottom";
        }
}
