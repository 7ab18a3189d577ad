// SPDX-License-Identifier: GPL-3.0-or-later
// Where the user manual lives: installed beside the program, in the
// desktop's data folders, or copied beside the build tree's programs, and
// which page answers which help context.
#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>

// Help contexts, as the framework numbers them: the resource id of the
// window plus 0x20000.
enum HelpContext : quint32 {
    HELP_CONTEXT_CONTENTS = 0,
    HELP_CONTEXT_MAIN_FRAME = 0x20080, // the main window with no knot window
    HELP_CONTEXT_KNOT_WINDOW = 0x20081,
};

// The contents pages to look for, most specific first, for a program in
// `programDir`.
QStringList ManualIndexCandidates(const QString& programDir);

// The first candidate that exists, or empty.
QString FindManualIndex(const QStringList& candidates);

// The page of the manual (relative to its folder) that explains a context;
// the contents page for any context it does not know.
QString ManualPageForContext(quint32 context);

// The page's URL inside the manual whose contents page is `index`.
QUrl ManualPageUrl(const QString& index, const QString& page);
