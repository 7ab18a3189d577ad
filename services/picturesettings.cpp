// SPDX-License-Identifier: GPL-3.0-or-later
// Picture options in the application's settings file.
#include "services/picturesettings.h"

#include "services/appsettings.h"

namespace {

const QString kSmooth = QStringLiteral("Pictures/SmoothEdges");
const QString kStyle = QStringLiteral("Pictures/BandStyle");
const QString kCurved = QStringLiteral("curved");
const QString kCrossingPoints = QStringLiteral("Pictures/ShowCrossingPoints");
const QString kMirrorEdits = QStringLiteral("Editing/MirrorEdits");
const QString kTransparent = QStringLiteral("Pictures/TransparentBackground");
const QString kPdfWidth = QStringLiteral("Pictures/PdfWidth");
const QString kPdfWidthUnit = QStringLiteral("Pictures/PdfWidthUnit");

} // namespace

bool CPictureSettings::SmoothEdges() { return OpenAppSettings().value(kSmooth, false).toBool(); }

void CPictureSettings::SetSmoothEdges(bool on) { OpenAppSettings().setValue(kSmooth, on); }

// Stored by name; anything else is the classic style.
BandStyle CPictureSettings::Style()
{
    return OpenAppSettings().value(kStyle).toString() == kCurved ? BandStyle::Curved : BandStyle::Classic;
}

void CPictureSettings::SetStyle(BandStyle style)
{
    OpenAppSettings().setValue(kStyle, style == BandStyle::Curved ? kCurved : QStringLiteral("classic"));
}

bool CPictureSettings::ShowCrossingPoints() { return OpenAppSettings().value(kCrossingPoints, false).toBool(); }

void CPictureSettings::SetShowCrossingPoints(bool on) { OpenAppSettings().setValue(kCrossingPoints, on); }

// Stored as the mode's number; a damaged value is Off.
MirrorMode CPictureSettings::MirrorEdits()
{
    bool ok = false;
    const int value = OpenAppSettings().value(kMirrorEdits, 0).toInt(&ok);
    return ok ? MirrorModeFromInt(value) : MirrorMode::Off;
}

void CPictureSettings::SetMirrorEdits(MirrorMode mode) { OpenAppSettings().setValue(kMirrorEdits, int(mode)); }

bool CPictureSettings::TransparentBackground() { return OpenAppSettings().value(kTransparent, false).toBool(); }

void CPictureSettings::SetTransparentBackground(bool on) { OpenAppSettings().setValue(kTransparent, on); }

double CPictureSettings::PdfWidth()
{
    bool ok = false;
    const double width = OpenAppSettings().value(kPdfWidth, 0.0).toDouble(&ok);
    return ok && width > 0 ? width : 0.0;
}

QString CPictureSettings::PdfWidthUnit()
{
    return OpenAppSettings().value(kPdfWidthUnit, QStringLiteral("mm")).toString();
}

void CPictureSettings::SetPdfWidth(double width, const QString& unit)
{
    QSettings settings = OpenAppSettings();
    if (width > 0)
        settings.setValue(kPdfWidth, width);
    else
        settings.remove(kPdfWidth);
    settings.setValue(kPdfWidthUnit, unit);
}
