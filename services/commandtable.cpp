// SPDX-License-Identifier: GPL-3.0-or-later
// The command registry: an entry's texts and keys as the menus show them,
// and the checks that keep the tables sound.
#include "services/commandtable.h"

#include <QSet>

namespace {

// Turns the raw strings and flags of a command table into entries, keeps them in a registry that
// is searched by id, and checks the whole set for contradictions. Building an entry or appending
// it rejects nothing: unreadable keys and repeated ids are kept so that the check can report them
// later. The check returns readable messages, and an empty list means that it found nothing.
QString ScopeName(CommandScope scope)
{
    switch (scope) {
    case CommandScope::Application: return QStringLiteral("application");
    case CommandScope::Frame: return QStringLiteral("main window");
    case CommandScope::View: return QStringLiteral("knot view");
    }
    return QString();
}

} // namespace

// Flags are tested as separate bits, so one command can carry several of them.
CommandInfo MakeCommandInfo(CommandScope scope, int id, const char* text, const char* prompt, const char* keys,
                            unsigned flags, bool hasHandler, bool checkable, int radioGroup)
{
    CommandInfo info;
    info.id = id;
    info.scope = scope;
    info.text = QString::fromUtf8(text);
    // Where a prompt has a line break, the text before it is the status-bar
    // prompt and the text after it the tooltip.
    const QString full = QString::fromUtf8(prompt);
    // With "Opens a file\nOpen" the break is at 12: the status tip is "Opens a file" and the
    // tooltip, from 13 on, "Open". Without a break the tooltip stays empty.
    const int brk = full.indexOf(QLatin1Char('\n'));
    info.statusTip = brk < 0 ? full : full.left(brk);
    info.toolTip = brk < 0 ? QString() : full.mid(brk + 1);
    const QString keyList = QString::fromLatin1(keys);
    // Keys are separated by a semicolon and a space: "Ctrl+Z; Alt+Backspace" gives two, and the
    // order counts, since Problems compares the menu text with the first. An empty string gives
    // none.
    for (const QString& key : keyList.split(QStringLiteral("; "), Qt::SkipEmptyParts)) {
        const QKeySequence sequence(key, QKeySequence::PortableText);
        // The test for empty must come first, because the second one reads the sequence's first
        // key.
        if (sequence.isEmpty() || sequence[0].key() == Qt::Key_unknown)
            info.badKeys << key;
        else
            info.shortcuts << sequence;
    }
    info.checkable = checkable;
    info.radioGroup = radioGroup;
    info.popup = (flags & kCommandPopup) != 0;
    info.list = (flags & kCommandList) != 0;
    info.noHandler = (flags & kCommandNoHandler) != 0;
    info.hasHandler = hasHandler;
    return info;
}

// Reduces the menu text to plain words: "Save && &Close...\tCtrl+W" becomes "Save & Close".
// Removing an ampersand moves the next character into its place and the loop then steps past it,
// which is how the second of a pair survives.
QString CommandAccessibleName(const CommandInfo& info)
{
    QString name = info.text.section(QLatin1Char('\t'), 0, 0);
    // "&&" stands for one ampersand, a single one marks the mnemonic.
    for (int i = 0; i < name.size(); ++i)
        if (name.at(i) == QLatin1Char('&'))
            name.remove(i, 1);
    if (name.endsWith(QLatin1String("...")))
        name.chop(3);
    name = name.trimmed();
    // A text with nothing left falls back on the tooltip, then on the status tip, so the name is
    // empty only when these are blank too.
    if (name.isEmpty())
        name = (info.toolTip.isEmpty() ? info.statusTip : info.toolTip).trimmed();
    return name;
}

void CCommandRegistry::Append(const CommandInfo& info)
{
    // The first command with an id keeps the index, and a later one is stored but not found by
    // Find. The size before push_back is the position the new entry will get.
    if (!m_index.contains(info.id))
        m_index.insert(info.id, m_commands.size());
    m_commands.push_back(info);
}

// The pointer leads into the registry's own list, so do not keep it across an Append, which may
// move the entries. An unknown id gives nullptr.
const CommandInfo* CCommandRegistry::Find(int id) const
{
    const auto it = m_index.constFind(id);
    return it == m_index.constEnd() ? nullptr : &m_commands[it.value()];
}

QStringList CCommandRegistry::Problems() const
{
    QStringList problems;
    QSet<int> ids;
    QHash<QKeySequence, int> keys;
    QHash<int, CommandScope> groups; // radio group -> the scope of its first item
    for (const CommandInfo& info : m_commands) {
        const QString name = QStringLiteral("command %1 (%2)").arg(info.id).arg(ScopeName(info.scope));
        // Looked up before the insert, so the first holder of an id passes and each later one is
        // reported.
        if (ids.contains(info.id))
            problems << QStringLiteral("%1: its id is used by another command").arg(name);
        ids.insert(info.id);
        // Together with the next test this requires exactly one of the two: a handler, or the mark
        // that there is none.
        if (!info.hasHandler && !info.noHandler)
            problems << QStringLiteral("%1: no handler").arg(name);
        if (info.hasHandler && info.noHandler)
            problems << QStringLiteral("%1: marked as having no handler, but has one").arg(name);
        if (info.popup && info.scope != CommandScope::View)
            problems << QStringLiteral("%1: a popup item that is not a command of the knot view").arg(name);
        if (info.radioGroup != 0) {
            // The menus show the choice each item's tick reads, from the
            // object that carries the group out.
            if (!info.checkable)
                problems << QStringLiteral("%1: a radio item without a tick").arg(name);
            // The first item of a group sets the scope that later items are compared with, so the
            // order of the commands decides which item is reported.
            const auto group = groups.constFind(info.radioGroup);
            if (group == groups.constEnd())
                groups.insert(info.radioGroup, info.scope);
            else if (group.value() != info.scope)
                problems << QStringLiteral("%1: radio group %2 has items of the %3 too")
                                .arg(name)
                                .arg(info.radioGroup)
                                .arg(ScopeName(group.value()));
        }
        for (const QString& key : info.badKeys)
            problems << QStringLiteral("%1: \"%2\" is not a key").arg(name, key);
        for (const QKeySequence& key : info.shortcuts) {
            const auto other = keys.constFind(key);
            // Entries with the same id may share a key here; their clash is already reported as a
            // repeated id.
            if (other != keys.constEnd() && other.value() != info.id)
                problems << QStringLiteral("%1: %2 is also the key of command %3")
                                .arg(name, key.toString(QKeySequence::PortableText))
                                .arg(other.value());
            // Replaces the earlier holder, so a third command with the same key is reported
            // against the second, not the first.
            keys.insert(key, info.id);
        }
        // The menu shows the accelerator after a tab: it must be the key
        // that works.
        const int tab = info.text.indexOf(QLatin1Char('\t'));
        // For "&Copy\tCtrl+C" the tab is at 5 and the shown key is "Ctrl+C". The comparison is of
        // exact text in Qt's portable form, so another spelling of the same key is reported. A
        // command with shortcuts but no tab in its text is not checked.
        if (tab >= 0) {
            const QString shown = info.text.mid(tab + 1);
            if (info.shortcuts.isEmpty() || info.shortcuts.first().toString(QKeySequence::PortableText) != shown)
                problems << QStringLiteral("%1: the menu names %2, the first key is %3")
                                .arg(name, shown,
                                     info.shortcuts.isEmpty()
                                         ? QStringLiteral("none")
                                         : info.shortcuts.first().toString(QKeySequence::PortableText));
        }
    }
    return problems;
}
