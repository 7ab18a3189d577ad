// SPDX-License-Identifier: GPL-3.0-or-later
// The one table of the editor's commands: menu text (with its accelerator
// after a tab), status-bar prompt, tooltip and accelerator keys. Menus, the
// toolbar and the view's popup all read it.
#pragma once
#include <QKeySequence>
#include <QList>
#include <QString>

struct CommandInfo {
    int id = 0;
    QString text;                  // menu text, e.g. "&Copy\tCtrl+C"; empty for toolbar-only commands
    QString statusTip;             // the prompt before the line break
    QString toolTip;               // the text after the line break, or empty
    QList<QKeySequence> shortcuts; // accelerator keys, the first one is shown in menus
};

// The entry of a command, or null for an unknown id.
const CommandInfo* FindCommand(int id);

// Every entry, in table order.
const QList<CommandInfo>& CommandTable();
