// SPDX-License-Identifier: GPL-3.0-or-later
// Sources in a folder the layers do not name: must be reported, or their
// includes would go unchecked.
#include "app/mainframe.h"
