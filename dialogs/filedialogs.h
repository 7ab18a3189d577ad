// SPDX-License-Identifier: GPL-3.0-or-later
// File dialogs of the editor: knot files and picture exports. The desktop's
// own dialogs are used unless PLEXORA_NO_NATIVE_DIALOGS is set (tests).
#pragma once
#include <QFileDialog>
#include <QString>

class CPlexoraDoc;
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

// The name an export of `doc` proposes: "a.bmp" for "a.knot".
QString ExportFileName(const CPlexoraDoc& doc, const QString& extension);

// A Save dialog for a picture export of the document whose file is
// `documentPath`: filter, proposed name, default suffix; it starts in
// StartFolder and asks before overwriting. Returns the chosen path, or empty
// on Cancel.
QString AskExportPath(QWidget* parent, const QString& pipeFilter, const QString& initialName,
                      const QString& defaultSuffix, const QString& documentPath);

// A page width as the user gives it: a number and a unit, "mm", "cm", "in"
// or "pt".
struct PageWidth {
    double value = 0.0;
    QString unit;
};
// Points (1/72 inch) in one unit of `unit`; 0 for a unit not listed above.
double PointsPerUnit(const QString& unit);
// The page sizes a PDF may have, in points.
constexpr double kMinPageWidthPoints = 1.0;
constexpr double kMaxPageWidthPoints = 14400.0;

// The Save dialog of a PDF export: "PDF Files (*.pdf)" and the proposed
// name, with a width field (a number and a unit) under the file type.
// `width` is proposed and, on OK, holds the width chosen. Always Qt's own
// dialog: the desktop's cannot carry the field.
QString AskPdfExportPath(QWidget* parent, const QString& initialName, PageWidth& width, const QString& documentPath);
