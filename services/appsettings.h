// SPDX-License-Identifier: GPL-3.0-or-later
// OpenAppSettings: the one settings file of the application (recent files,
// window geometry, dialog sizes, picture options).
#pragma once
#include <QSettings>

inline QSettings OpenAppSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Plexora"), QStringLiteral("Plexora"));
}
