// SPDX-License-Identifier: GPL-3.0-or-later
// CKnotPrinter: printing and print preview of a knot window at a size chosen
// in the print-size dialog, which it remembers for the window's next print
// while the printer and the image stay the same.
#pragma once
#include "dialogs/printsizecalc.h"

class CKnotPicture;
class CPlexoraDoc;
class QPrinter;
class QWidget;

class CKnotPrinter {
public:
    // `view` is the knot window (the parent of dialogs and messages)
    // showing `picture`.
    CKnotPrinter(QWidget* view, CPlexoraDoc* doc, CKnotPicture& picture);

    // The Print and Print Preview commands, on the application's printer.
    void Print(bool preview);
    // The start of a print or preview: the print-size dialog. False when the
    // printer has no usable page.
    bool OnBeginPrinting(QPrinter* printer);
    // Draws the knot on the printer at the print size.
    void PrintTo(QPrinter* printer);
    // Names the print job after the document.
    void NameJob(QPrinter* printer) const;

private:
    QWidget* m_pView;
    CPlexoraDoc* m_pDoc;
    CKnotPicture& m_picture;
    PrintMetrics m_printMetrics{};
    bool m_bPrintSizeSet = false;
    PrintSizeSettings m_savedPrintSize;
};
