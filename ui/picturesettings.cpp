// SPDX-License-Identifier: GPL-3.0-or-later
// Picture options in the application's settings file.
#include "ui/picturesettings.h"

#include "ui/appsettings.h"

namespace {

// Getters and setters go through OpenAppSettings() on each call and cache nothing here; a key
// never written reads as false.
const QString kSmooth = QStringLiteral("Pictures/SmoothEdges");
const QString kTransparent = QStringLiteral("Pictures/TransparentBackground");

} // namespace

bool CPictureSettings::SmoothEdges() { return OpenAppSettings().value(kSmooth, false).toBool(); }

// Stores the option only; OnViewSmoothEdges flips its own picture's flag and redraws.
void CPictureSettings::SetSmoothEdges(bool on) { OpenAppSettings().setValue(kSmooth, on); }

bool CPictureSettings::TransparentBackground() { return OpenAppSettings().value(kTransparent, false).toBool(); }

// Needs no redraw: ExportOptions reads the option afresh.
void CPictureSettings::SetTransparentBackground(bool on) { OpenAppSettings().setValue(kTransparent, on); }
