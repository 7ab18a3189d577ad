// SPDX-License-Identifier: GPL-3.0-or-later
// Print size arithmetic: the default size, the largest fit with and without
// margin, the unit conversions, OK and the remembered state.
#include "dialogs/printsizecalc.h"
#include "tests/common/printmetrics.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class PrintSizeCalcTest : public ::testing::Test {
protected:
    void SetUp() override { m_calc.SetPrintState(TestPrinterMetrics(), false, PrintSizeSettings{}); }
    CPrintSizeCalc m_calc;
};

} // namespace

TEST(PrintSizeDefault, OneInchLessThanThePageKeepingTheAspect)
{
    PrintSize s = DefaultPrintSize(4800, 6600, 600, 600, 332, 332);
    EXPECT_EQ(s.nWidth, 4200);
    EXPECT_EQ(s.nHeight, 4200);
    // A wide image is limited by the width.
    s = DefaultPrintSize(4800, 6600, 600, 600, 600, 300);
    EXPECT_EQ(s.nWidth, 4200);
    EXPECT_EQ(s.nHeight, 2100);
}

TEST_F(PrintSizeCalcTest, OpensWithTheLargestSizeAndThePage)
{
    const PrintSizeSettings& s = m_calc.m_settings;
    EXPECT_EQ(s.bLargest, 1);
    EXPECT_EQ(s.bMargin, 0);
    EXPECT_EQ(s.nPageWidth, 4800u);
    EXPECT_EQ(s.nPageHeight, 6600u);
    EXPECT_EQ(s.nWidth, 4800u);
    EXPECT_EQ(s.nHeight, 4800u);
    EXPECT_DOUBLE_EQ(s.dWidthInches, 8.0);
    EXPECT_DOUBLE_EQ(s.dHeightInches, 8.0);
    EXPECT_DOUBLE_EQ(s.dWidthMm, 203.2);
    EXPECT_DOUBLE_EQ(s.dHeightMm, 203.2);
}

TEST_F(PrintSizeCalcTest, MarginWithLargestTickedRecomputes)
{
    m_calc.m_settings.bMargin = 1;
    EXPECT_TRUE(m_calc.OnMarginClicked());
    const PrintSizeSettings& s = m_calc.m_settings;
    EXPECT_EQ(s.nWidth, 4500u);
    EXPECT_EQ(s.nHeight, 4500u);
    EXPECT_DOUBLE_EQ(s.dWidthInches, 7.5);
    EXPECT_DOUBLE_EQ(s.dHeightMm, 190.5);

    m_calc.m_settings.bMargin = 0;
    EXPECT_TRUE(m_calc.OnMarginClicked());
    EXPECT_EQ(m_calc.m_settings.nWidth, 4800u);
}

TEST_F(PrintSizeCalcTest, MarginWithLargestClearedChangesOnlyWhatNoLongerFits)
{
    PrintSizeSettings& s = m_calc.m_settings;
    s.bLargest = 0;
    // Types the width without the margin, then ticks Margin: whether the
    // size had to change.
    const auto tickMarginAfterWidth = [&](uint32_t width) {
        s.bMargin = 0;
        s.nWidth = width;
        m_calc.FromWidthPixels();
        s.bMargin = 1;
        return m_calc.OnMarginClicked();
    };
    EXPECT_FALSE(tickMarginAfterWidth(4400));
    EXPECT_EQ(s.nWidth, 4400u);
    EXPECT_EQ(s.nHeight, 4400u);

    // 4600 is wider than the 4500 pixels left beside the margin.
    EXPECT_TRUE(tickMarginAfterWidth(4600));
    EXPECT_EQ(s.nWidth, 4500u);
}

// Each field the focus leaves decides the size; the others follow the aspect
// of a 664 x 332 image (2 : 1).
TEST(PrintSizeConversion, EveryFieldDrivesTheOthers)
{
    struct Case {
        const char* name;
        std::function<void(PrintSizeSettings&)> type;
        void (CPrintSizeCalc::*convert)();
        uint32_t width, height;
    };
    const Case cases[] = {
        // 500.5 pixels: a conversion rounds to the nearest pixel.
        {"width pixels", [](PrintSizeSettings& s) { s.nWidth = 1001; }, &CPrintSizeCalc::FromWidthPixels, 1001, 501},
        // 0.41 inches at 600 dpi are 246 pixels (245.99999999999997).
        {"inches that fall just short", [](PrintSizeSettings& s) { s.dWidthInches = 0.41; },
         &CPrintSizeCalc::FromWidthInches, 246, 123},
        {"height pixels", [](PrintSizeSettings& s) { s.nHeight = 700; }, &CPrintSizeCalc::FromHeightPixels, 1400, 700},
        {"width inches", [](PrintSizeSettings& s) { s.dWidthInches = 2.0; }, &CPrintSizeCalc::FromWidthInches, 1200,
         600},
        {"height inches", [](PrintSizeSettings& s) { s.dHeightInches = 1.5; }, &CPrintSizeCalc::FromHeightInches, 1800,
         900},
        {"width mm", [](PrintSizeSettings& s) { s.dWidthMm = 254.0; }, &CPrintSizeCalc::FromWidthMm, 6000, 3000},
        {"height mm", [](PrintSizeSettings& s) { s.dHeightMm = 25.4; }, &CPrintSizeCalc::FromHeightMm, 1200, 600},
        // A negative length prints nothing rather than wrapping around.
        {"negative inches", [](PrintSizeSettings& s) { s.dWidthInches = -2.0; }, &CPrintSizeCalc::FromWidthInches, 0,
         0},
        {"huge mm", [](PrintSizeSettings& s) { s.dHeightMm = 1e300; }, &CPrintSizeCalc::FromHeightMm, 4294967295u,
         4294967295u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPrintSizeCalc calc;
        calc.SetPrintState(TestPrinterMetrics(664, 332), false, PrintSizeSettings{});
        c.type(calc.m_settings);
        (calc.*c.convert)();
        const PrintSizeSettings& s = calc.m_settings;
        EXPECT_EQ(s.nWidth, c.width);
        EXPECT_EQ(s.nHeight, c.height);
        // The lengths describe the same size, before truncation to pixels.
        EXPECT_NEAR(s.dWidthInches * 600.0, c.width, 1.0);
        EXPECT_NEAR(s.dHeightInches * 600.0, c.height, 1.0);
        EXPECT_NEAR(s.dWidthMm, s.dWidthInches * 25.4, 1e-9 * (1.0 + s.dWidthMm));
        EXPECT_NEAR(s.dHeightMm, s.dHeightInches * 25.4, 1e-9 * (1.0 + s.dHeightMm));
        EXPECT_EQ(s.nPageWidth, 4800u);
    }
}

TEST_F(PrintSizeCalcTest, TwoInchesWideGives1200Pixels)
{
    m_calc.m_settings.dWidthInches = 2.0;
    m_calc.FromWidthInches();
    EXPECT_EQ(m_calc.m_settings.nWidth, 1200u);
    EXPECT_EQ(m_calc.m_settings.nHeight, 1200u);
    EXPECT_DOUBLE_EQ(m_calc.m_settings.dHeightMm, 50.8);
}

TEST_F(PrintSizeCalcTest, OkFitsBothPixelFieldsAndRemembersTheSettings)
{
    m_calc.m_settings.bLargest = 0;
    m_calc.m_settings.nWidth = 1000;
    m_calc.m_settings.nHeight = 300;
    bool bSet = false;
    PrintSizeSettings saved;
    const PrintSize size = m_calc.GetPrintSize(bSet, saved);
    EXPECT_EQ(size.nWidth, 300);
    EXPECT_EQ(size.nHeight, 300);
    EXPECT_TRUE(bSet);
    EXPECT_EQ(saved.nWidth, 1000u);
    EXPECT_EQ(saved.bLargest, 0);

    // The next print opens with what was confirmed, page fields included.
    CPrintSizeCalc next;
    next.SetPrintState(TestPrinterMetrics(), true, saved);
    EXPECT_EQ(next.m_settings.nWidth, 1000u);
    EXPECT_EQ(next.m_settings.nHeight, 300u);
    EXPECT_EQ(next.m_settings.bLargest, 0);

    // Zero pixels print nothing.
    m_calc.m_settings.nHeight = 0;
    const PrintSize zero = m_calc.GetPrintSize(bSet, saved);
    EXPECT_EQ(zero.nWidth, 0);
    EXPECT_EQ(zero.nHeight, 0);
}

TEST(PrintSizeBegin, DefaultConfirmedAndForgottenSizes)
{
    PrintMetrics remembered{};
    bool bSet = false;
    PrintSize size{};

    // First print: the default size.
    BeginPrintSize(TestPrinterMetrics(), remembered, bSet, size);
    EXPECT_EQ(size.nWidth, 4200);
    EXPECT_EQ(size.nHeight, 4200);
    EXPECT_FALSE(bSet);
    EXPECT_EQ(remembered, TestPrinterMetrics());

    // Confirmed, then printed again on the same printer: kept.
    bSet = true;
    size = PrintSize{1200, 1200};
    BeginPrintSize(TestPrinterMetrics(), remembered, bSet, size);
    EXPECT_TRUE(bSet);
    EXPECT_EQ(size.nWidth, 1200);

    // Another resolution alone is not a change.
    PrintMetrics finer = TestPrinterMetrics();
    finer[PM_DPI_X] = 1200.0;
    finer[PM_DPI_Y] = 1200.0;
    EXPECT_FALSE(PrintMetricsChanged(TestPrinterMetrics(), finer));

    // A changed image size forgets the confirmed size, yet Cancel still
    // prints at the size confirmed before.
    BeginPrintSize(TestPrinterMetrics(400, 332), remembered, bSet, size);
    EXPECT_FALSE(bSet);
    EXPECT_EQ(size.nWidth, 1200);
    EXPECT_EQ(remembered[PM_IMAGE_WIDTH], 400.0);

    for (int i : {PM_PAGE_WIDTH, PM_PAGE_HEIGHT, PM_IMAGE_HEIGHT, PM_IMAGE_WIDTH, PM_WIDTH_MM, PM_HEIGHT_MM}) {
        SCOPED_TRACE(i);
        PrintMetrics other = TestPrinterMetrics();
        other[i] += 1.0;
        EXPECT_TRUE(PrintMetricsChanged(TestPrinterMetrics(), other));
    }
}
