// SPDX-License-Identifier: GPL-3.0-or-later
// The subcommands of plexora-cli. Each returns the process exit status and
// throws CliError for bad input.
#pragma once
#include <string>
#include <vector>

using Args = std::vector<std::string>;

int CmdNew(const Args& args);
int CmdInfo(const Args& args);
int CmdEdit(const Args& args);
int CmdRender(const Args& args);

extern const char* const kNewHelp;
extern const char* const kInfoHelp;
extern const char* const kEditHelp;
extern const char* const kRenderHelp;
