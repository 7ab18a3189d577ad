// SPDX-License-Identifier: GPL-3.0-or-later
// The document on the grid types below it: allowed.
#pragma once
#include "bands/knottypes.h"
#include "model/documentbase.h"
