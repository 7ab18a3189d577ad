// SPDX-License-Identifier: GPL-3.0-or-later
// The main window reaching up into the application that owns it: must be
// reported, although app/ may include app/.
#include "app/mainframe.h"
#include "app/plexoraapp.h"
