// The one table of the editor's commands: menu text (with its accelerator
// after a tab), status-bar prompt and tooltip. Menus, the toolbar and the
// view's popup all read it. (The view uses FindCommand, text and statusTip.)
#pragma once
#include <QString>

struct CommandInfo {
    int id = 0;
    QString text;      // menu text, e.g. "&Copy\tCtrl+C"; empty for toolbar-only commands
    QString statusTip; // the prompt before the line break
    QString toolTip;   // the text after the line break, or empty
};

// The entry of a command, or null for an unknown id.
const CommandInfo* FindCommand(int id);
