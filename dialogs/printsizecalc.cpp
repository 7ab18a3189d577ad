// SPDX-License-Identifier: GPL-3.0-or-later
// Print size arithmetic: largest fit, unit conversions, default size.
#include "dialogs/printsizecalc.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Sizes are kept in unsigned 32-bit fields. A negative or absurdly large
// value typed into an inch or millimetre box must not wrap around, so the
// pixel size is held inside what the fields can represent.
double ClampPixels(double v)
{
    const double top = static_cast<double>(std::numeric_limits<uint32_t>::max());
    // Written as a negated test so that NaN, which fails every ordering comparison, also becomes
    // 0.
    if (!(v > 0.0))
        return 0.0;
    return std::min(v, top);
}

int32_t TruncToInt(double v)
{
    const double top = static_cast<double>(std::numeric_limits<int32_t>::max());
    const double bottom = static_cast<double>(std::numeric_limits<int32_t>::min());
    // std::clamp would let NaN through, and converting NaN or an out-of-range double to an integer
    // is undefined. Fractions are cut toward zero.
    if (std::isnan(v))
        return 0;
    return static_cast<int32_t>(std::clamp(v, bottom, top));
}

} // namespace

CPrintSizeCalc::CPrintSizeCalc() { m_settings.bLargest = 1; }

// Call this before the other methods: they divide by the image size, aspect and resolution set
// here.
void CPrintSizeCalc::SetPrintState(const PrintMetrics& metrics, bool bPrintSizeSet, const PrintSizeSettings& saved)
{
    m_dPageWidth = metrics[PM_PAGE_WIDTH];
    m_dPageHeight = metrics[PM_PAGE_HEIGHT];
    m_dDpiX = metrics[PM_DPI_X];
    m_dDpiY = metrics[PM_DPI_Y];
    m_dImageWidth = metrics[PM_IMAGE_WIDTH];
    m_dImageHeight = metrics[PM_IMAGE_HEIGHT];
    m_dAspect = m_dImageWidth / m_dImageHeight;
    m_dMmPerInch = 25.4;
    // Half an inch in pixels, taken off the whole width or height rather than off each side: 300
    // pixels at 600 dpi.
    m_dMarginX = m_dDpiX / 2.0;
    m_dMarginY = m_dDpiY / 2.0;

    m_settings.nPageHeight = static_cast<uint32_t>(ClampPixels(m_dPageHeight));
    m_settings.nPageWidth = static_cast<uint32_t>(ClampPixels(m_dPageWidth));

    // Saved settings replace the whole structure, including the page size just stored. Otherwise
    // the largest fit is worked out.
    if (bPrintSizeSet)
        m_settings = saved;
    else
        ComputeLargest();
}

double CPrintSizeCalc::AvailableWidth() const { return m_settings.bMargin ? m_dPageWidth - m_dMarginX : m_dPageWidth; }

double CPrintSizeCalc::AvailableHeight() const
{
    return m_settings.bMargin ? m_dPageHeight - m_dMarginY : m_dPageHeight;
}

void CPrintSizeCalc::ComputeLargest()
{
    const double sx = AvailableWidth() / m_dImageWidth;
    const double sy = AvailableHeight() / m_dImageHeight;
    double w, h;
    // The axis with the smaller scale limits the size. An 800 x 600 image on a 4800 x 6600 page
    // has scales 6 and 11, so the width fills the page and the height follows as 3600.
    if (sy > sx) {
        w = sx * m_dImageWidth;
        h = w / m_dAspect;
    } else {
        h = sy * m_dImageHeight;
        w = m_dAspect * h;
    }
    SetSize(w, h);
}

void CPrintSizeCalc::SetSize(double w, double h, bool bRound)
{
    m_dWidth = ClampPixels(w);
    m_dHeight = ClampPixels(h);
    // A size typed in another unit is meant to the nearest pixel: 2 inches
    // are 2400 pixels even where the arithmetic gives 2399.9999.
    m_settings.nWidth = static_cast<uint32_t>(bRound ? std::round(m_dWidth) : m_dWidth);
    m_settings.nHeight = static_cast<uint32_t>(bRound ? std::round(m_dHeight) : m_dHeight);
    // Inches and millimetres come from the unrounded size, so they keep what was typed: 50 mm at
    // 600 dpi is 1181.1 pixels, stored as 1181, yet still shows as 50 mm.
    m_settings.dWidthInches = m_dWidth / m_dDpiX;
    m_settings.dHeightInches = m_dHeight / m_dDpiY;
    m_settings.dWidthMm = m_dWidth * m_dMmPerInch / m_dDpiX;
    m_settings.dHeightMm = m_dHeight * m_dMmPerInch / m_dDpiY;
}

void CPrintSizeCalc::FromWidthPixels()
{
    const uint32_t typed = m_settings.nWidth;
    const double w = static_cast<double>(typed);
    // The other side follows from the image's aspect: at 4:3 a width of 1000 gives a height of
    // 750.
    SetSize(w, w / m_dAspect, true);
    m_settings.nWidth = typed;
}

void CPrintSizeCalc::FromHeightPixels()
{
    const uint32_t typed = m_settings.nHeight;
    const double h = static_cast<double>(typed);
    SetSize(m_dAspect * h, h, true);
    m_settings.nHeight = typed;
}

void CPrintSizeCalc::FromWidthInches()
{
    // Each axis converts with its own resolution, since the two may differ; the aspect is then
    // applied in pixels.
    const double w = m_settings.dWidthInches * m_dDpiX;
    SetSize(w, w / m_dAspect, true);
}

void CPrintSizeCalc::FromHeightInches()
{
    const double h = m_settings.dHeightInches * m_dDpiY;
    SetSize(m_dAspect * h, h, true);
}

void CPrintSizeCalc::FromWidthMm()
{
    const double w = m_settings.dWidthMm * m_dDpiX / m_dMmPerInch;
    SetSize(w, w / m_dAspect, true);
}

void CPrintSizeCalc::FromHeightMm()
{
    const double h = m_settings.dHeightMm * m_dDpiY / m_dMmPerInch;
    SetSize(m_dAspect * h, h, true);
}

void CPrintSizeCalc::OnLargestClicked() { ComputeLargest(); }

// The caller updates bMargin first, as the available size depends on it. Returns true when the
// size was recomputed.
bool CPrintSizeCalc::OnMarginClicked()
{
    // With bLargest set the size is always refitted, because removing the margin makes room for a
    // larger one.
    if (!m_settings.bLargest) {
        const double h = static_cast<double>(m_settings.nHeight);
        const double w = static_cast<double>(m_settings.nWidth);
        // A size that still fits is the user's choice and stays.
        if (!(h > AvailableHeight() || w > AvailableWidth()))
            return false;
    }
    ComputeLargest();
    return true;
}

PrintSize CPrintSizeCalc::GetPrintSize(bool& bPrintSizeSet, PrintSizeSettings& saved) const
{
    const double sw = static_cast<double>(m_settings.nWidth) / m_dImageWidth;
    const double sh = static_cast<double>(m_settings.nHeight) / m_dImageHeight;
    // The fields are whole pixels, so their ratio can be slightly off. The smaller scale restores
    // the aspect within both: 1000 x 751 for an 800 x 600 image gives 1000 x 750.
    const double s = sw < sh ? sw : sh;
    saved = m_settings;
    bPrintSizeSet = true;
    return PrintSize{TruncToInt(s * m_dImageWidth), TruncToInt(s * m_dImageHeight)};
}

PrintSize DefaultPrintSize(double pageWidth, double pageHeight, double dpiX, double dpiY, double imageWidth,
                           double imageHeight)
{
    // A full inch comes off each axis here, unlike the half inch of the margin option. At 600 dpi
    // an 800 x 600 image on a 4800 x 6600 page scales by 5.25, giving 4200 x 3150.
    const double sx = (pageWidth - dpiX) / imageWidth;
    const double sy = (pageHeight - dpiY) / imageHeight;
    const double s = std::min(sx, sy);
    return PrintSize{TruncToInt(s * imageWidth), TruncToInt(s * imageHeight)};
}

bool PrintMetricsChanged(const PrintMetrics& remembered, const PrintMetrics& current)
{
    // The resolution is not compared, so a change in dpi alone does not count.
    for (int i : {PM_WIDTH_MM, PM_HEIGHT_MM, PM_PAGE_WIDTH, PM_PAGE_HEIGHT, PM_IMAGE_HEIGHT, PM_IMAGE_WIDTH}) {
        if (remembered[i] != current[i])
            return true;
    }
    return false;
}

void BeginPrintSize(const PrintMetrics& current, PrintMetrics& remembered, bool& bPrintSizeSet, PrintSize& printSize)
{
    if (!bPrintSizeSet)
        printSize = DefaultPrintSize(current[PM_PAGE_WIDTH], current[PM_PAGE_HEIGHT], current[PM_DPI_X],
                                     current[PM_DPI_Y], current[PM_IMAGE_WIDTH], current[PM_IMAGE_HEIGHT]);
    if (PrintMetricsChanged(remembered, current))
        bPrintSizeSet = false;
    // Stored last, since the comparison above needs the earlier metrics.
    remembered = current;
}
