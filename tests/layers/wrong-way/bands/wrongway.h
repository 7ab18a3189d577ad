// SPDX-License-Identifier: GPL-3.0-or-later
// A lower layer reaching up into the document: must be reported.
#pragma once
#include "bands/knotpoint.h"
#include "model/plexoradoc.h"
