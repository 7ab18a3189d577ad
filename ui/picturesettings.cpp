// Picture options in the application's settings file.
#include "ui/picturesettings.h"

#include <QSettings>

namespace {

QSettings OpenSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Plexora"), QStringLiteral("Plexora"));
}

const QString kSmooth = QStringLiteral("Pictures/SmoothEdges");
const QString kTransparent = QStringLiteral("Pictures/TransparentBackground");

} // namespace

bool CPictureSettings::SmoothEdges() { return OpenSettings().value(kSmooth, false).toBool(); }

void CPictureSettings::SetSmoothEdges(bool on) { OpenSettings().setValue(kSmooth, on); }

bool CPictureSettings::TransparentBackground() { return OpenSettings().value(kTransparent, false).toBool(); }

void CPictureSettings::SetTransparentBackground(bool on) { OpenSettings().setValue(kTransparent, on); }
