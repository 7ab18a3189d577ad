// SPDX-License-Identifier: GPL-3.0-or-later
// Printer metrics for the print-size tests: 4800 x 6600 printer pixels at
// 600 dpi (8 x 11 inches).
#pragma once
#include "dialogs/printsizecalc.h"

inline PrintMetrics TestPrinterMetrics(double imageWidth = 332.0, double imageHeight = 332.0)
{
    PrintMetrics m{};
    m[PM_PAGE_WIDTH] = 4800.0;
    m[PM_PAGE_HEIGHT] = 6600.0;
    m[PM_IMAGE_HEIGHT] = imageHeight;
    m[PM_IMAGE_WIDTH] = imageWidth;
    m[PM_WIDTH_MM] = 203.2;
    m[PM_HEIGHT_MM] = 279.4;
    m[PM_DPI_X] = 600.0;
    m[PM_DPI_Y] = 600.0;
    return m;
}
