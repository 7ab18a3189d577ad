// SPDX-License-Identifier: GPL-3.0-or-later
// plexora-cli cut: a knot as shapes and files for making things.
#pragma once
#include "cli/clicommands.h"

int CmdCut(const Args& args);

extern const char* const kCutHelp;
