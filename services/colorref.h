// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions between the model's COLORREF values and QColor.
#pragma once

#include "bands/knottypes.h"

#include <QColor>

inline QColor ColorFromColorRef(COLORREF cr) { return QColor(RedOf(cr), GreenOf(cr), BlueOf(cr)); }

inline COLORREF ColorRefFromColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return MakeRGB(rgb.red(), rgb.green(), rgb.blue());
}
