// File dialogs of the editor: knot files and picture exports. The desktop's
// own dialogs are used unless PLEXORA_NO_NATIVE_DIALOGS is set (tests).
#pragma once
#include <QFileDialog>
#include <QString>

class QWidget;

// Options for every file dialog of the application.
QFileDialog::Options FileDialogOptions();

// Turns a filter in the "Name (*.ext)|*.ext||" form into the form the
// desktop shows ("Name (*.ext)").
QString DesktopFilter(const QString& pipeFilter);

// A Save dialog for a picture export: filter, proposed name, default suffix;
// asks before overwriting. Returns the chosen path, or empty on Cancel.
QString AskExportPath(QWidget* parent, const QString& pipeFilter, const QString& initialName,
                      const QString& defaultSuffix);
