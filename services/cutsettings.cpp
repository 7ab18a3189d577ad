// SPDX-License-Identifier: GPL-3.0-or-later
// Export for Cutting's choices in the application's settings file.
#include "services/cutsettings.h"

#include "services/appsettings.h"
#include "services/settingsvalues.h"

namespace {

// Turns one CutChoices value into separate keys of the settings file and back. Choices() starts
// from the defaults of the struct and replaces a field only when its stored value passes a check,
// so a bad entry costs its own field and no other. SetChoices() writes each field without checking
// it; the key names and the two name tables are shared by both directions.
const QString kKind = QStringLiteral("Cutting/Kind");
const QString kShapeFormat = QStringLiteral("Cutting/ShapeFileType");
const QString kReliefFormat = QStringLiteral("Cutting/ReliefFileType");
const QString kUnit = QStringLiteral("Cutting/Unit");
const QString kWidth = QStringLiteral("Cutting/WidthMm");
const QString kGap = QStringLiteral("Cutting/GapMm");
const QString kResolution = QStringLiteral("Cutting/Resolution");
const QString kDepth = QStringLiteral("Cutting/DepthMm");

// The file holds these names, not the enum's numbers, so the enum may be reordered; a changed name
// makes choices stored under the old one read as the default.
const StoredName<CutKind> kKinds[] = {{CutKind::Ribbons, "ribbons"},
                                      {CutKind::Outline, "outline"},
                                      {CutKind::Lattice, "lattice"},
                                      {CutKind::Relief, "relief"}};

const StoredName<CutFormat> kFormats[] = {
    {CutFormat::Svg, "svg"}, {CutFormat::Dxf, "dxf"}, {CutFormat::Png, "png"}, {CutFormat::Stl, "stl"}};

} // namespace

CutChoices CCutSettings::Choices()
{
    const QSettings settings = OpenAppSettings();
    CutChoices c;
    c.kind = StoredChoice(settings, kKind, kKinds).value_or(c.kind);
    const std::optional<CutFormat> shapeFormat = StoredChoice(settings, kShapeFormat, kFormats);
    // kFormats lists the types of both sorts, so "stl" under the shape key is found and has to be
    // turned away here. An empty optional equals neither value, and the default stays.
    if (shapeFormat == CutFormat::Svg || shapeFormat == CutFormat::Dxf)
        c.shapeFormat = *shapeFormat;
    const std::optional<CutFormat> reliefFormat = StoredChoice(settings, kReliefFormat, kFormats);
    if (reliefFormat == CutFormat::Png || reliefFormat == CutFormat::Stl)
        c.reliefFormat = *reliefFormat;
    const QString unit = settings.value(kUnit).toString();
    if (unit == QLatin1String("mm") || unit == QLatin1String("in"))
        c.unit = unit;
    // Sizes the dialog could not have kept fall back to the defaults.
    c.widthMm = StoredNumber(settings, kWidth, 0.0, 5080.0).value_or(c.widthMm);
    // A gap below 0 is brought to the one value -1.0: -0.5 becomes -1.0, while 0 stays a gap of 0.
    // A stored -2 is out of range and leaves the default.
    if (const std::optional<double> gap = StoredNumber(settings, kGap, -1.0, 1000.0))
        c.gapMm = *gap < 0.0 ? -1.0 : *gap;
    // The range is checked before the cast, so the number fits an int; a fraction is cut off,
    // 1000.7 giving 1000.
    if (const std::optional<double> resolution = StoredNumber(settings, kResolution, 2, 8000))
        c.resolution = static_cast<int>(*resolution);
    c.depthMm = StoredNumber(settings, kDepth, 0.01, 1000.0).value_or(c.depthMm);
    return c;
}

void CCutSettings::SetChoices(const CutChoices& c)
{
    QSettings settings = OpenAppSettings();
    settings.setValue(kKind, ChoiceName(c.kind, kKinds));
    settings.setValue(kShapeFormat, ChoiceName(c.shapeFormat, kFormats));
    settings.setValue(kReliefFormat, ChoiceName(c.reliefFormat, kFormats));
    settings.setValue(kUnit, c.unit);
    settings.setValue(kWidth, c.widthMm);
    settings.setValue(kGap, c.gapMm);
    settings.setValue(kResolution, c.resolution);
    settings.setValue(kDepth, c.depthMm);
}
