// SPDX-License-Identifier: GPL-3.0-or-later
// A widget reaching into the application shell: must be reported.
#include "app/mainframe.h"
#include "render/knotpicture.h"
