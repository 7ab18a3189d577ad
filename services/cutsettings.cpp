// SPDX-License-Identifier: GPL-3.0-or-later
// Export for Cutting's choices in the application's settings file.
#include "services/cutsettings.h"

#include <cmath>

#include "services/appsettings.h"

namespace {

const QString kKind = QStringLiteral("Cutting/Kind");
const QString kShapeFormat = QStringLiteral("Cutting/ShapeFileType");
const QString kReliefFormat = QStringLiteral("Cutting/ReliefFileType");
const QString kUnit = QStringLiteral("Cutting/Unit");
const QString kWidth = QStringLiteral("Cutting/WidthMm");
const QString kGap = QStringLiteral("Cutting/GapMm");
const QString kResolution = QStringLiteral("Cutting/Resolution");
const QString kDepth = QStringLiteral("Cutting/DepthMm");

const struct {
    CutKind kind;
    const char* name;
} kKinds[] = {{CutKind::Ribbons, "ribbons"},
              {CutKind::Outline, "outline"},
              {CutKind::Lattice, "lattice"},
              {CutKind::Relief, "relief"}};

const struct {
    CutFormat format;
    const char* name;
} kFormats[] = {{CutFormat::Svg, "svg"}, {CutFormat::Dxf, "dxf"}, {CutFormat::Png, "png"}, {CutFormat::Stl, "stl"}};

bool ReadKind(const QString& name, CutKind* kind)
{
    for (const auto& row : kKinds)
        if (name == QLatin1String(row.name)) {
            *kind = row.kind;
            return true;
        }
    return false;
}

bool ReadFormat(const QString& name, CutFormat* format)
{
    for (const auto& row : kFormats)
        if (name == QLatin1String(row.name)) {
            *format = row.format;
            return true;
        }
    return false;
}

QString KindName(CutKind kind)
{
    for (const auto& row : kKinds)
        if (row.kind == kind)
            return QLatin1String(row.name);
    return QString();
}

QString FormatName(CutFormat format)
{
    for (const auto& row : kFormats)
        if (row.format == format)
            return QLatin1String(row.name);
    return QString();
}

// A stored number, or nothing when it is missing, no number or outside
// [low, high].
bool ReadNumber(const QSettings& settings, const QString& key, double low, double high, double* value)
{
    bool ok = false;
    const double d = settings.value(key).toDouble(&ok);
    if (!ok || !std::isfinite(d) || d < low || d > high)
        return false;
    *value = d;
    return true;
}

} // namespace

CutChoices CCutSettings::Choices()
{
    const QSettings settings = OpenAppSettings();
    CutChoices c;
    CutKind kind = c.kind;
    if (ReadKind(settings.value(kKind).toString(), &kind))
        c.kind = kind;
    CutFormat format = c.shapeFormat;
    if (ReadFormat(settings.value(kShapeFormat).toString(), &format) &&
        (format == CutFormat::Svg || format == CutFormat::Dxf))
        c.shapeFormat = format;
    if (ReadFormat(settings.value(kReliefFormat).toString(), &format) &&
        (format == CutFormat::Png || format == CutFormat::Stl))
        c.reliefFormat = format;
    const QString unit = settings.value(kUnit).toString();
    if (unit == QLatin1String("mm") || unit == QLatin1String("in"))
        c.unit = unit;
    // Sizes the dialog could not have kept fall back to the defaults.
    ReadNumber(settings, kWidth, 0.0, 5080.0, &c.widthMm);
    double gap = 0.0;
    if (ReadNumber(settings, kGap, -1.0, 1000.0, &gap))
        c.gapMm = gap < 0.0 ? -1.0 : gap;
    double resolution = 0.0;
    if (ReadNumber(settings, kResolution, 2, 8000, &resolution))
        c.resolution = static_cast<int>(resolution);
    ReadNumber(settings, kDepth, 0.01, 1000.0, &c.depthMm);
    return c;
}

void CCutSettings::SetChoices(const CutChoices& c)
{
    QSettings settings = OpenAppSettings();
    settings.setValue(kKind, KindName(c.kind));
    settings.setValue(kShapeFormat, FormatName(c.shapeFormat));
    settings.setValue(kReliefFormat, FormatName(c.reliefFormat));
    settings.setValue(kUnit, c.unit);
    settings.setValue(kWidth, c.widthMm);
    settings.setValue(kGap, c.gapMm);
    settings.setValue(kResolution, c.resolution);
    settings.setValue(kDepth, c.depthMm);
}
