// SPDX-License-Identifier: GPL-3.0-or-later
// CPrintSizeCalc: the arithmetic behind the "Set print size" dialog, and the
// default size and printer comparison used when a print or preview starts.
// Plain C++: the dialog only moves these values in and out of its controls.
#pragma once

#include <array>
#include <cstdint>

// Eight values remembered from the last start of printing, in this order.
enum PrintMetric : int {
    PM_PAGE_WIDTH = 0,   // printable width in printer pixels
    PM_PAGE_HEIGHT = 1,  // printable height in printer pixels
    PM_IMAGE_HEIGHT = 2, // knot image height in pixels
    PM_IMAGE_WIDTH = 3,  // knot image width in pixels
    PM_WIDTH_MM = 4,     // printable width in millimetres
    PM_HEIGHT_MM = 5,    // printable height in millimetres
    PM_DPI_X = 6,        // printer pixels per inch across
    PM_DPI_Y = 7,        // printer pixels per inch down
    PM_COUNT = 8,
};
using PrintMetrics = std::array<double, PM_COUNT>;

// The ten values of the print size dialog, in the order they are exchanged.
struct PrintSizeSettings {
    int32_t bLargest = 0;     // "Use largest size that fits"
    uint32_t nPageHeight = 0; // read-only
    uint32_t nPageWidth = 0;  // read-only
    uint32_t nHeight = 0;
    uint32_t nWidth = 0;
    int32_t bMargin = 0; // "Allow margin"
    double dHeightInches = 0.0;
    double dWidthInches = 0.0;
    double dHeightMm = 0.0;
    double dWidthMm = 0.0;
};

struct PrintSize {
    int32_t nWidth = 0;
    int32_t nHeight = 0;
};

class CPrintSizeCalc {
public:
    CPrintSizeCalc();

    // Takes the view's remembered state: the page fields always follow the
    // metrics; the other fields come from the saved settings while a size is
    // confirmed, otherwise they are the largest size that fits.
    void SetPrintState(const PrintMetrics& metrics, bool bPrintSizeSet, const PrintSizeSettings& saved);

    // Size fields = the largest size with the image's aspect that fits the
    // page (less the half-inch margin when bMargin is set).
    void ComputeLargest();

    // Focus left one of the six size fields: derive the others from it.
    void FromWidthPixels();
    void FromHeightPixels();
    void FromWidthInches();
    void FromHeightInches();
    void FromWidthMm();
    void FromHeightMm();

    // Check box clicks; m_settings already holds the new check states.
    void OnLargestClicked();
    // Returns true when the size fields were recomputed.
    bool OnMarginClicked();

    // After OK: the size that fits both pixel fields with the image's aspect,
    // and the state the view keeps for the next print.
    PrintSize GetPrintSize(bool& bPrintSizeSet, PrintSizeSettings& saved) const;

    double AvailableWidth() const;
    double AvailableHeight() const;

    PrintSizeSettings m_settings;

private:
    // Fills every size field from a size in printer pixels; the pixel
    // fields are rounded (a conversion) or truncated (a fit to the page,
    // which must not grow past it).
    void SetSize(double w, double h, bool bRound = false);

    double m_dPageWidth = 0.0;
    double m_dPageHeight = 0.0;
    double m_dDpiX = 0.0;
    double m_dDpiY = 0.0;
    double m_dImageWidth = 0.0;
    double m_dImageHeight = 0.0;
    double m_dAspect = 0.0;
    double m_dMmPerInch = 25.4;
    double m_dMarginX = 0.0;
    double m_dMarginY = 0.0;
    double m_dWidth = 0.0;
    double m_dHeight = 0.0;
};

// The size used until one is confirmed: one inch less than the printable area
// on each axis, scaled to keep the image's aspect.
PrintSize DefaultPrintSize(double pageWidth, double pageHeight, double dpiX, double dpiY, double imageWidth,
                           double imageHeight);

// True when the page size (pixels or millimetres) or the image size differs
// from the remembered metrics; the resolutions are not compared.
bool PrintMetricsChanged(const PrintMetrics& remembered, const PrintMetrics& current);

// The start of a print or preview, before the dialog runs: sets the default
// size while none is confirmed, forgets a confirmed size when the printer or
// the image changed, and remembers the current metrics. The default is taken
// before the comparison, so a size confirmed for another printer or image is
// still what Cancel keeps this once.
void BeginPrintSize(const PrintMetrics& current, PrintMetrics& remembered, bool& bPrintSizeSet, PrintSize& printSize);
