// SPDX-License-Identifier: GPL-3.0-or-later
// File dialogs of the editor: knot files and picture exports. The desktop's
// own dialogs are used unless PLEXORA_NO_NATIVE_DIALOGS is set (tests).
#pragma once
#include <QFileDialog>
#include <QString>

class QWidget;

// Options for every file dialog of the application.
QFileDialog::Options FileDialogOptions();

// What every file dialog of the application gets before it shows: the
// options above and an icon provider that never reads a file (so a FIFO or
// a file under /proc in the listing cannot block the dialog).
void PrepareFileDialog(QFileDialog& dialog);

// Turns a filter in the "Name (*.ext)|*.ext||" form into the form the
// desktop shows ("Name (*.ext)").
QString DesktopFilter(const QString& pipeFilter);

// A Save dialog for a picture export: filter, proposed name, default suffix;
// asks before overwriting. Returns the chosen path, or empty on Cancel.
QString AskExportPath(QWidget* parent, const QString& pipeFilter, const QString& initialName,
                      const QString& defaultSuffix);
