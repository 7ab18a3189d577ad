// SPDX-License-Identifier: GPL-3.0-or-later
// CPictureSettings: the picture options the editor remembers between
// sessions in its settings file: smooth edges, the band style, the
// crossing points marked and the mirror of vertex edits (the defaults of
// every new window), the transparent background of PNG, SVG and PDF
// exports, and the width of PDF pages.
#pragma once
#include <QString>

#include "geometry/knotgeometry.h"
#include "model/mirroredit.h"

class CPictureSettings {
public:
    static bool SmoothEdges();
    static void SetSmoothEdges(bool on);
    // The band style the last window took.
    static BandStyle Style();
    static void SetStyle(BandStyle style);
    static bool ShowCrossingPoints();
    static void SetShowCrossingPoints(bool on);
    static MirrorMode MirrorEdits();
    static void SetMirrorEdits(MirrorMode mode);
    static bool TransparentBackground();
    static void SetTransparentBackground(bool on);
    // The width chosen for PDF pages in its unit ("mm", "cm", "in", "pt"):
    // 0 while none was chosen, and pages are the picture at 96 pixels to
    // the inch. The unit is kept either way.
    static double PdfWidth();
    static QString PdfWidthUnit();
    static void SetPdfWidth(double width, const QString& unit);
};
