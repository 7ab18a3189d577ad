// SPDX-License-Identifier: GPL-3.0-or-later
// Picture options in the application's settings file.
#include "services/picturesettings.h"

#include "services/appsettings.h"
#include "services/settingsvalues.h"

namespace {

// Keeps each picture option under a key of its own in the settings file. The class holds no values
// itself: every getter and setter opens the settings through OpenAppSettings(), and the two of a
// pair meet only in the key named here. A getter falls back to a fixed default when its key is
// missing.
const QString kSmooth = QStringLiteral("Pictures/SmoothEdges");
const QString kStyle = QStringLiteral("Pictures/BandStyle");
const QString kCrossingPoints = QStringLiteral("Pictures/ShowCrossingPoints");
const QString kMirrorEdits = QStringLiteral("Editing/MirrorEdits");
const QString kTransparent = QStringLiteral("Pictures/TransparentBackground");
const QString kPdfWidth = QStringLiteral("Pictures/PdfWidth");
const QString kPdfWidthUnit = QStringLiteral("Pictures/PdfWidthUnit");

const StoredName<BandStyle> kStyles[] = {{BandStyle::Classic, "classic"}, {BandStyle::Curved, "curved"}};

} // namespace

bool CPictureSettings::SmoothEdges() { return OpenAppSettings().value(kSmooth, false).toBool(); }

void CPictureSettings::SetSmoothEdges(bool on) { OpenAppSettings().setValue(kSmooth, on); }

// Stored by name; anything else is the classic style.
BandStyle CPictureSettings::Style()
{
    return StoredChoice(OpenAppSettings(), kStyle, kStyles).value_or(BandStyle::Classic);
}

// A style without a row in kStyles would be stored as an empty name and read back as classic, so a
// new BandStyle needs a row there.
void CPictureSettings::SetStyle(BandStyle style) { OpenAppSettings().setValue(kStyle, ChoiceName(style, kStyles)); }

bool CPictureSettings::ShowCrossingPoints() { return OpenAppSettings().value(kCrossingPoints, false).toBool(); }

void CPictureSettings::SetShowCrossingPoints(bool on) { OpenAppSettings().setValue(kCrossingPoints, on); }

// Stored as the mode's number; a damaged value is Off.
MirrorMode CPictureSettings::MirrorEdits()
{
    const std::optional<int> value = StoredInt(OpenAppSettings(), kMirrorEdits);
    // Only a value that is no whole number is caught here; MirrorModeFromInt() is given any
    // number, also one that no mode has.
    return value ? MirrorModeFromInt(*value) : MirrorMode::Off;
}

// The number itself is stored, so renumbering MirrorMode would change the meaning of settings
// already saved.
void CPictureSettings::SetMirrorEdits(MirrorMode mode) { OpenAppSettings().setValue(kMirrorEdits, int(mode)); }

bool CPictureSettings::TransparentBackground() { return OpenAppSettings().value(kTransparent, false).toBool(); }

void CPictureSettings::SetTransparentBackground(bool on) { OpenAppSettings().setValue(kTransparent, on); }

double CPictureSettings::PdfWidth()
{
    const std::optional<double> width = StoredNumber(OpenAppSettings(), kPdfWidth);
    // A missing, unreadable, zero or negative width all come back as 0.0, the value for "none
    // chosen".
    return width && *width > 0 ? *width : 0.0;
}

QString CPictureSettings::PdfWidthUnit()
{
    return OpenAppSettings().value(kPdfWidthUnit, QStringLiteral("mm")).toString();
}

void CPictureSettings::SetPdfWidth(double width, const QString& unit)
{
    QSettings settings = OpenAppSettings();
    // Zero or less removes the key instead of storing it, so PdfWidth() then finds nothing and
    // gives 0. The unit is written in both cases.
    if (width > 0)
        settings.setValue(kPdfWidth, width);
    else
        settings.remove(kPdfWidth);
    settings.setValue(kPdfWidthUnit, unit);
}
