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

// The folder a file dialog starts in: the folder of the document's file
// (`documentPath`, empty for a document never saved), else the folder last
// used in a file dialog, else the user's Pictures folder, else the home
// folder; never the working folder the program happened to start in.
QString StartFolder(const QString& documentPath);
// Keeps the folder of a file chosen in a file dialog as the last one used.
void RememberFolder(const QString& chosenFile);

// A Save dialog for a picture export of the document whose file is
// `documentPath`: filter, proposed name, default suffix; it starts in
// StartFolder and asks before overwriting. Returns the chosen path, or empty
// on Cancel.
QString AskExportPath(QWidget* parent, const QString& pipeFilter, const QString& initialName,
                      const QString& defaultSuffix, const QString& documentPath);
