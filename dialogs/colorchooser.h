// SPDX-License-Identifier: GPL-3.0-or-later
// ChooseColor: the one colour chooser of the application.
#pragma once

#include "bands/knottypes.h"

class QWidget;

// Runs the colour chooser modally. With withInitial it opens at *colorref,
// otherwise at no particular colour. On OK stores the choice in *colorref and
// returns true; on Cancel leaves it alone and returns false. The 16 custom
// colours are shared by every call while the application runs.
bool ChooseColor(QWidget* parent, COLORREF* colorref, bool withInitial);
