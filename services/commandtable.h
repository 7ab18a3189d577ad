// SPDX-License-Identifier: GPL-3.0-or-later
// The command registry. Every command has one entry, in the table of the
// object that carries it out: the application (`CPlexoraApp`), the main
// window (`CMainFrame`) or the active knot view (`CPlexoraView`). An entry
// holds the id, the menu text, the prompt, the keys, whether it is a check
// item or a popup item, and its handler; the main window's actions, menus,
// toolbar and accessible names, the knot popup, the enabled and checked
// states and the routing of a command are all made from these entries.
#pragma once
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstddef>

// Who carries a command out, and so what its handler receives.
enum class CommandScope { Application, Frame, View };

enum CommandFlag : unsigned {
    // An item of the knot window's popup menu, not an action of the main
    // window: it acts on the last right-click point.
    kCommandPopup = 1u << 0,
    // Stands for a list that a menu fills in (the recent files): the main
    // window makes no action of it.
    kCommandList = 1u << 1,
    // Shown in a menu but never enabled: nothing in the editor carries it
    // out (Cut, Paste). Such an entry has no handler.
    kCommandNoHandler = 1u << 2,
};

// One entry of a command table; `Target` is what the handler works on.
template <class Target>
struct CommandEntry {
    int id;
    const char* text;   // menu text, e.g. "&Copy\tCtrl+C"; "" for toolbar and key-only commands
    const char* prompt; // "status-bar text\ntooltip"; without a line break there is no tooltip of its own
    const char* keys;   // accelerators, "; " between them, the one the menu text names first
    void (*run)(Target& target);
    // Whether the command can run now; null: whenever its target exists.
    bool (*enabled)(const Target& target) = nullptr;
    // The tick of a check item; null for a plain command.
    bool (*checked)(const Target& target) = nullptr;
    unsigned flags = 0; // CommandFlag
    // Check items of one group (a number other than 0, the same for all of
    // them) are radio items: the menus show one choice of the group; which
    // one each item's tick says.
    int radioGroup = 0;
};

// The entries of one scope, in their order.
template <class Target>
class CCommandTable {
public:
    template <std::size_t N>
    CCommandTable(const CommandEntry<Target> (&entries)[N]) : m_pEntries(entries), m_nCount(static_cast<int>(N))
    {
    }

    const CommandEntry<Target>* begin() const { return m_pEntries; }
    const CommandEntry<Target>* end() const { return m_pEntries + m_nCount; }

    // The entry of `id`, or null when this table has none.
    const CommandEntry<Target>* Find(int id) const
    {
        for (const CommandEntry<Target>& entry : *this)
            if (entry.id == id)
                return &entry;
        return nullptr;
    }

    // Whether `id` is in this table, has a handler and may run on `target`
    // now (never without a target).
    bool IsEnabled(int id, const Target* target) const
    {
        const CommandEntry<Target>* entry = Find(id);
        return entry && entry->run && target && (!entry->enabled || entry->enabled(*target));
    }
    bool IsChecked(int id, const Target* target) const
    {
        const CommandEntry<Target>* entry = Find(id);
        return entry && entry->checked && target && entry->checked(*target);
    }
    // Carries `id` out on `target` when it is enabled; false when it is not.
    bool Run(int id, Target* target) const
    {
        if (!IsEnabled(id, target))
            return false;
        Find(id)->run(*target);
        return true;
    }

private:
    const CommandEntry<Target>* m_pEntries;
    int m_nCount;
};

// A command as the menus, the toolbar and the status bar show it.
struct CommandInfo {
    int id = 0;
    CommandScope scope = CommandScope::Application;
    QString text;                  // menu text, e.g. "&Copy\tCtrl+C"; empty for toolbar-only commands
    QString statusTip;             // the prompt before the line break
    QString toolTip;               // the text after the line break, or empty
    QList<QKeySequence> shortcuts; // accelerator keys, the first one is shown in menus
    QStringList badKeys;           // key texts that name no key (a fault of the table)
    bool checkable = false;
    int radioGroup = 0; // 0: not a radio item
    bool popup = false;
    bool list = false;
    bool hasHandler = false;
    bool noHandler = false; // kCommandNoHandler
};

CommandInfo MakeCommandInfo(CommandScope scope, int id, const char* text, const char* prompt, const char* keys,
                            unsigned flags, bool hasHandler, bool checkable, int radioGroup = 0);

template <class Target>
CommandInfo MakeCommandInfo(CommandScope scope, const CommandEntry<Target>& entry)
{
    return MakeCommandInfo(scope, entry.id, entry.text, entry.prompt, entry.keys, entry.flags, entry.run != nullptr,
                           entry.checked != nullptr, entry.radioGroup);
}

// The name a screen reader gives a command's button: its menu text as the
// menu shows it (no mnemonic, accelerator or dots), else its tooltip.
QString CommandAccessibleName(const CommandInfo& info);

// Every command of the editor, gathered from the scopes' tables.
class CCommandRegistry {
public:
    template <class Target>
    void Add(CommandScope scope, const CCommandTable<Target>& table)
    {
        for (const CommandEntry<Target>& entry : table)
            Append(MakeCommandInfo(scope, entry));
    }

    // The command of `id`, or null for an unknown id.
    const CommandInfo* Find(int id) const;
    // Every command, in the order the tables were added.
    const QList<CommandInfo>& Commands() const { return m_commands; }

    // What is wrong with the tables, one line per fault: an id or a key
    // used twice, a command without a handler (or with one and marked as
    // having none), a key that names no key, a menu text whose accelerator
    // is not the command's first key, a popup item outside the knot view,
    // a radio item without a tick or in a group of another scope's items.
    // Empty when all is well.
    QStringList Problems() const;

private:
    void Append(const CommandInfo& info);

    QList<CommandInfo> m_commands;
    QHash<int, int> m_index; // id -> the first command with it
};
