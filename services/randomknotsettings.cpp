// SPDX-License-Identifier: GPL-3.0-or-later
// The Random Knot dialog's choices in the application's settings file.
#include "services/randomknotsettings.h"

#include <algorithm>
#include <cmath>

#include "services/appsettings.h"
#include "services/settingsvalues.h"

namespace {

// Stores the symmetry, the band count and the share of crossings for the next random knot. Aims()
// starts from the defaults of KnotAims; numbers outside their range are moved to the nearest
// limit, not dropped.
const QString kSymmetry = QStringLiteral("RandomKnot/Symmetry");
const QString kBands = QStringLiteral("RandomKnot/Bands");
const QString kCrossings = QStringLiteral("RandomKnot/CrossingPercent");

} // namespace

KnotAims CRandomKnotSettings::Aims()
{
    const QSettings settings = OpenAppSettings();
    KnotAims aims;
    // Parsing works on a copy, so a name it refuses cannot touch the default.
    KnotSymmetry symmetry = aims.symmetry;
    if (ParseKnotSymmetry(settings.value(kSymmetry).toString().toStdString(), &symmetry))
        aims.symmetry = symmetry;
    if (const std::optional<int> bands = StoredInt(settings, kBands))
        aims.bands = std::clamp(*bands, KnotAims::kMinBands, KnotAims::kMaxBands);
    // Stored as a percentage: 70 gives 0.7, and 140 is first cut to 100 and gives 1.0.
    if (const std::optional<int> percent = StoredInt(settings, kCrossings))
        aims.crossingShare = std::clamp(*percent, 0, 100) / 100.0;
    return aims;
}

void CRandomKnotSettings::SetAims(const KnotAims& aims)
{
    QSettings settings = OpenAppSettings();
    settings.setValue(kSymmetry, QString::fromLatin1(KnotSymmetryName(aims.symmetry)));
    settings.setValue(kBands, aims.bands);
    // Rounded, not cut off: 0.29 * 100.0 comes out just below 29 and would otherwise be stored as
    // 28.
    settings.setValue(kCrossings, static_cast<int>(std::lround(aims.crossingShare * 100.0)));
}
