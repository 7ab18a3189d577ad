// SPDX-License-Identifier: GPL-3.0-or-later
// plexora-cli: generate, inspect, edit and render knots from a terminal.
#include <QGuiApplication>
#include <malloc.h>
#include <cstring>
#include <iostream>
#include <new>

#include "cli/cliargs.h"
#include "cli/clicommands.h"
#include "cli/cmdcut.h"
#include "cli/cmdthumbnail.h"
#include "plexora_version.h"

namespace {

const char* const kUsage =
    "usage: plexora-cli COMMAND [ARGS]\n"
    "Commands:\n"
    "  new      make a new random knot\n"
    "  info     print a knot file's settings and bands\n"
    "  edit     apply editing operations to a knot file\n"
    "  render   draw a knot file (or a random knot) as BMP, JPEG, PNG, SVG or PDF\n"
    "  thumbnail  draw a knot file as a small PNG picture for file managers\n"
    "  cut      make a knot file into shapes to cut (SVG, DXF) or a relief (PNG, STL)\n"
    "Run 'plexora-cli COMMAND --help' for a command's options.\n";

bool WantsHelp(const Args& args)
{
    for (const auto& a : args)
        if (a == "--help" || a == "-h")
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt shares large fills out to a pool of drawing threads, and each of
    // them would take a 64 MB malloc arena of its own. Under a memory limit
    // (file managers run thumbnailers under one) those reservations leave no
    // room for the threads' stacks, and a drawing thread that cannot start
    // is waited for without end. One shared arena keeps the address space
    // what the picture needs.
    mallopt(M_ARENA_MAX, 1);
    if (argc < 2) {
        std::cerr << kUsage;
        return 1;
    }
    const std::string command = argv[1];
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsage;
        return 0;
    }
    if (command == "--version") {
        std::cout << "plexora-cli " << PLEXORA_VERSION_STRING << "\n";
        return 0;
    }
    Args args(argv + 2, argv + argc);

    struct Entry {
        const char* name;
        int (*run)(const Args&);
        const char* help;
        const char* action;
    };
    const Entry entries[] = {{"new", CmdNew, kNewHelp, "make the knot"},
                             {"info", CmdInfo, kInfoHelp, "read the knot"},
                             {"edit", CmdEdit, kEditHelp, "edit the knot"},
                             {"render", CmdRender, kRenderHelp, "draw and save the picture"},
                             {"thumbnail", CmdThumbnail, kThumbnailHelp, "make the thumbnail"},
                             {"cut", CmdCut, kCutHelp, "make the file"}};
    for (const Entry& e : entries) {
        if (command != e.name)
            continue;
        if (WantsHelp(args)) {
            std::cout << e.help;
            return 0;
        }
        try {
            return e.run(args);
        } catch (const CliError& error) {
            std::cerr << "plexora-cli " << e.name << ": " << error.message << "\n";
            return 1;
        } catch (const std::bad_alloc&) {
            std::cerr << "plexora-cli " << e.name << ": Not enough memory to " << e.action << "\n";
            return 1;
        }
    }
    std::cerr << "plexora-cli: unknown command '" << command << "'\n" << kUsage;
    return 1;
}
