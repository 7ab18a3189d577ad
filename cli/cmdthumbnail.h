// SPDX-License-Identifier: GPL-3.0-or-later
// plexora-cli thumbnail: a small PNG picture of a knot file for file
// managers (see resources/desktop/plexora.thumbnailer).
#pragma once
#include <cstddef>
#include <cstdint>

#include "cli/clicommands.h"

int CmdThumbnail(const Args& args);
extern const char* const kThumbnailHelp;

// True when the first bytes of a file can be the start of a knot record:
// something to read, and every grid letter present one of H, V or C. A
// truncated knot passes; a picture or a text file does not.
bool LooksLikeKnotFile(const uint8_t* pData, size_t n);
