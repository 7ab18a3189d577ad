// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the values the settings file keeps. The file is text that anyone
// may edit: each reader gives nothing when the key is missing or what it
// holds is of no use, and the caller keeps its default.
#pragma once
#include <QSettings>
#include <QString>

#include <cmath>
#include <cstddef>
#include <optional>

// A stored whole number.
inline std::optional<int> StoredInt(const QSettings& settings, const QString& key)
{
    bool ok = false;
    const int value = settings.value(key).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// A stored number; "inf" and "nan" read as numbers but are none.
inline std::optional<double> StoredNumber(const QSettings& settings, const QString& key)
{
    bool ok = false;
    const double value = settings.value(key).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A stored number from low to high.
inline std::optional<double> StoredNumber(const QSettings& settings, const QString& key, double low, double high)
{
    const std::optional<double> value = StoredNumber(settings, key);
    if (!value || *value < low || *value > high)
        return std::nullopt;
    return value;
}

// A choice kept by its name: one row of the table of a setting's choices.
template <class T>
struct StoredName {
    T value;
    const char* name;
};

// The choice whose name is stored, matched exactly.
template <class T, std::size_t N>
std::optional<T> StoredChoice(const QSettings& settings, const QString& key, const StoredName<T> (&names)[N])
{
    const QString stored = settings.value(key).toString();
    for (const StoredName<T>& row : names)
        if (stored == QLatin1String(row.name))
            return row.value;
    return std::nullopt;
}

// The name a choice is kept by; empty for one the table lacks.
template <class T, std::size_t N>
QString ChoiceName(T value, const StoredName<T> (&names)[N])
{
    for (const StoredName<T>& row : names)
        if (row.value == value)
            return QLatin1String(row.name);
    return QString();
}
