// SPDX-License-Identifier: GPL-3.0-or-later
// The subcommands of plexora-cli. Each returns the process exit status and
// throws CliError for bad input.
#pragma once
#include <string>
#include <vector>

using Args = std::vector<std::string>;
struct AtomicWriteResult;

// The exit status of a command whose file was written completely but whose
// folder could not be synced afterwards: the file is there, but the system
// could not confirm that it reached the disk.
constexpr int kExitNotConfirmed = 2;
// The exit status of a command whose aimed random knot search came only
// close to the band count asked for: the knot is still saved or drawn, and
// standard error says how close it came.
constexpr int kExitAimsMissed = 3;

// After a file was written: prints the write's warning, if any, on standard
// error and returns the command's exit status (0 or kExitNotConfirmed).
int FinishWrite(const AtomicWriteResult& result, const std::string& warning);

int CmdNew(const Args& args);
int CmdInfo(const Args& args);
int CmdEdit(const Args& args);
int CmdRender(const Args& args);

extern const char* const kNewHelp;
extern const char* const kInfoHelp;
extern const char* const kEditHelp;
extern const char* const kRenderHelp;
