// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the view transformations: the documented mappings, the vertical
// line of the elliptic projection, degenerate geometry and point buffers.
#include "geometry/knottransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int32_t INT_MAX32 = std::numeric_limits<int32_t>::max();
constexpr int32_t INT_MIN32 = std::numeric_limits<int32_t>::min();

struct MappingCase {
    std::string name;
    int32_t mode;
    double width, height; // image size at the time of mapping
    int32_t x, y;
    int32_t expectedX, expectedY;
};

// Keeps the test log readable: the case's name instead of its bytes.
void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.name; }

class KnotTransformMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(KnotTransformMapping, MapsPoint)
{
    const MappingCase& c = GetParam();
    CKnotTransform transform(300.0, 300.0);
    transform.SetImageSize(c.width, c.height);
    transform.SetMode(c.mode);
    int32_t x = c.x;
    int32_t y = c.y;
    transform.TransformPoint(x, y);
    EXPECT_EQ(x, c.expectedX);
    EXPECT_EQ(y, c.expectedY);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, KnotTransformMapping,
    ::testing::Values(MappingCase{"NoneUnchanged", TM_NONE, 300, 300, 17, 299, 17, 299},
                      MappingCase{"NoneFarOutside", TM_NONE, 300, 300, -5000, 90000, -5000, 90000},
                      MappingCase{"UnknownModeUnchanged", 7, 300, 300, 40, 60, 40, 60},
                      MappingCase{"NegativeModeUnchanged", -1, 300, 300, 40, 60, 40, 60},
                      MappingCase{"PolarLinearTopToCentre", TM_POLAR_LINEAR, 300, 300, 150, 0, 150, 150},
                      MappingCase{"PolarLinearBottomToRight", TM_POLAR_LINEAR, 300, 300, 150, 300, 300, 150},
                      MappingCase{"PolarLinearNonSquare", TM_POLAR_LINEAR, 400, 200, 200, 200, 400, 100},
                      // x = cx + cx * pi / ANGLE_SPAN, truncated: the angle is just under pi.
                      MappingCase{"PolarLinearHalfTurnLandsLeft", TM_POLAR_LINEAR, 300, 300, 282, 300, 0, 152},
                      MappingCase{"PolarExpBottomToRight", TM_POLAR_EXP, 300, 300, 150, 300, 300, 150},
                      MappingCase{"PolarExpTopNearCentre", TM_POLAR_EXP, 300, 300, 150, 0, 170, 150},
                      MappingCase{"EllipticRightEdge", TM_ELLIPTIC, 300, 300, 300, 150, 250, 150},
                      MappingCase{"EllipticHalfRight", TM_ELLIPTIC, 300, 300, 225, 150, 200, 150},
                      MappingCase{"EllipticLeftEdge", TM_ELLIPTIC, 300, 300, 0, 150, 50, 150},
                      MappingCase{"EllipticBottomRightCorner", TM_ELLIPTIC, 300, 300, 300, 300, 233, 233},
                      MappingCase{"EllipticTopLeftCorner", TM_ELLIPTIC, 300, 300, 0, 0, 66, 66},
                      // Default vertical semi-axis 150 = R: the vertical line is unchanged.
                      MappingCase{"EllipticVerticalLineAbove", TM_ELLIPTIC, 300, 300, 150, 0, 150, 0},
                      MappingCase{"EllipticVerticalLineBelow", TM_ELLIPTIC, 300, 300, 150, 270, 150, 270},
                      MappingCase{"EllipticCentreStays", TM_ELLIPTIC, 300, 300, 150, 150, 150, 150},
                      // Enlarged to 600 x 600 after the ellipse was set for 300 x 300: the
                      // horizontal semi-axis is still 100 pixels.
                      MappingCase{"EllipticEnlargedKeepsOldEllipse", TM_ELLIPTIC, 600, 600, 600, 300, 400, 300},
                      MappingCase{"EllipticEnlargedVerticalLine", TM_ELLIPTIC, 600, 600, 300, 0, 300, 150}),
    [](const ::testing::TestParamInfo<MappingCase>& info) { return info.param.name; });

TEST(KnotTransform, ConstructionGivesDefaultEllipse)
{
    CKnotTransform transform(300.0, 300.0);
    EXPECT_EQ(transform.GetMode(), TM_NONE);
    EXPECT_DOUBLE_EQ(transform.GetRadius(), 150.0);
    EXPECT_DOUBLE_EQ(transform.GetScale(), 50.0);
    EXPECT_DOUBLE_EQ(transform.GetXCoefficient(), 1.0 / (100.0 * 100.0));
    EXPECT_DOUBLE_EQ(transform.GetYCoefficient(), 1.0 / (150.0 * 150.0));

    // The smaller side decides R.
    CKnotTransform wide(500.0, 200.0);
    EXPECT_DOUBLE_EQ(wide.GetRadius(), 100.0);
}

TEST(KnotTransform, SetImageSizeLeavesEllipseAndMode)
{
    CKnotTransform transform(300.0, 300.0);
    transform.SetMode(TM_ELLIPTIC);
    transform.SetImageSize(1000.0, 800.0);
    EXPECT_EQ(transform.GetMode(), TM_ELLIPTIC);
    EXPECT_DOUBLE_EQ(transform.GetScale(), 50.0);
    EXPECT_DOUBLE_EQ(transform.GetRadius(), 400.0);
    EXPECT_DOUBLE_EQ(transform.GetWidth(), 1000.0);

    // Setting the axes again takes the new R.
    transform.SetEllipseAxes(2.0, 4.0);
    EXPECT_DOUBLE_EQ(transform.GetScale(), 100.0);
    EXPECT_DOUBLE_EQ(transform.GetXCoefficient(), 1.0 / (200.0 * 200.0));
    EXPECT_DOUBLE_EQ(transform.GetYCoefficient(), 1.0 / (400.0 * 400.0));
}

// With axes (3, 2) the vertical semi-axis is 100 pixels, so the vertical line
// through the centre is scaled by 100 / 150; its limit must agree with the
// points just beside it.
TEST(KnotTransform, EllipticVerticalLineIsTheLimitOfItsNeighbours)
{
    CKnotTransform transform(300.0, 300.0);
    transform.SetEllipseAxes(3.0, 2.0);
    transform.SetMode(TM_ELLIPTIC);
    for (int32_t y : {0, 60, 149, 151, 240, 300, 900}) {
        SCOPED_TRACE(y);
        int32_t ox = 150, oy = y;
        transform.TransformPoint(ox, oy);
        EXPECT_EQ(ox, 150);
        EXPECT_EQ(oy, static_cast<int32_t>(150.0 + (y - 150) * 100.0 / 150.0));
        for (int32_t nx : {149, 151}) {
            int32_t bx = nx, by = y;
            transform.TransformPoint(bx, by);
            EXPECT_NEAR(bx, ox, 1);
            EXPECT_NEAR(by, oy, 2);
        }
    }
}

// Degenerate geometry must still give defined integers: infinities and
// overflows pin to the int32 range, undefined results leave the point alone.
TEST(KnotTransform, DegenerateResultsAreClampedOrLeftUnchanged)
{
    struct Degenerate {
        const char* name;
        int32_t mode;
        double width, height;
        int32_t x, y, expectedX, expectedY;
    };
    const Degenerate cases[] = {
        {"elliptic on empty image diverges", TM_ELLIPTIC, 0, 0, 10, 10, INT_MAX32, INT_MAX32},
        {"elliptic vertical line on empty image", TM_ELLIPTIC, 0, 0, 0, -10, 0, INT_MIN32},
        {"polar linear on empty image is undefined", TM_POLAR_LINEAR, 0, 0, 10, 10, 10, 10},
        {"polar exponential overflows both ways", TM_POLAR_EXP, 300, 300, 0, 2000000000, INT_MIN32, INT_MAX32},
        {"polar linear far below overflows", TM_POLAR_LINEAR, 4, 1, 2, 2000000000, INT_MAX32, 0},
    };
    for (const Degenerate& c : cases) {
        SCOPED_TRACE(c.name);
        CKnotTransform transform(300.0, 300.0);
        transform.SetImageSize(c.width, c.height);
        transform.SetMode(c.mode);
        int32_t x = c.x, y = c.y;
        transform.TransformPoint(x, y);
        EXPECT_EQ(x, c.expectedX);
        EXPECT_EQ(y, c.expectedY);
    }
}

TEST(KnotTransform, TransformPointsMapsTheRequestedCount)
{
    CKnotTransform transform(300.0, 300.0);
    transform.SetMode(TM_ELLIPTIC);
    const std::vector<KnotPoint> input = {{300, 150}, {225, 150}, {0, 150}};
    const std::vector<KnotPoint> mapped = {{250, 150}, {200, 150}, {50, 150}};
    const struct {
        int count;
        int mappedCount;
    } cases[] = {{-1, 3}, {0, 0}, {2, 2}, {3, 3}, {50, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        CPointBuffer buffer;
        buffer.Reallocate(3);
        for (int i = 0; i < 3; ++i)
            buffer[i] = input[static_cast<size_t>(i)];
        transform.TransformPoints(buffer, c.count);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(buffer[i], i < c.mappedCount ? mapped[static_cast<size_t>(i)] : input[static_cast<size_t>(i)])
                << "point " << i;
    }
}

} // namespace
