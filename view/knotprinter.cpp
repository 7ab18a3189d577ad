// SPDX-License-Identifier: GPL-3.0-or-later
// CKnotPrinter: printing and print preview at a size chosen in the
// print-size dialog.
#include "view/knotprinter.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "dialogs/dialogsize.h"
#include "dialogs/filedialogs.h"
#include "dialogs/printsizedlg.h"
#include "export/localpath.h"
#include "model/plexoradoc.h"
#include "render/drawsurface.h"
#include "render/knotpicture.h"
#include "services/appmessage.h"
#include "services/helppage.h"
#include "services/sharedprinter.h"
#include "services/waitcursor.h"

CKnotPrinter::CKnotPrinter(QWidget* view, CPlexoraDoc* doc, CKnotPicture& picture)
    : m_pView(view), m_pDoc(doc), m_picture(picture)
{
}

// A print job carries the document's name: the print queue and a PDF's
// title show it, and printing to a file proposes "<name>.pdf" (in the folder
// of the last file printed to, where there was one).
void CKnotPrinter::NameJob(QPrinter* printer) const
{
    printer->setDocName(PathFromLocalString(m_pDoc->GetTitle()));
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
        const QFileInfo last(printer->outputFileName());
        printer->setOutputFileName(last.dir().filePath(ExportFileName(*m_pDoc, QStringLiteral(".pdf"))));
    }
}

void CKnotPrinter::Print(bool preview)
{
    QPrinter& printer = SharedPrinter();
    NameJob(&printer);
    if (preview) {
        if (!OnBeginPrinting(&printer))
            return;
        QPrintPreviewDialog dialog(&printer, m_pView);
        dialog.setObjectName(QStringLiteral("printPreview"));
        SetHelpPage(&dialog, QStringLiteral("printing.html"));
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, m_pView, [this](QPrinter* p) { PrintTo(p); });
        ExecLargeDialog(dialog, QStringLiteral("Print Preview"));
        return;
    }
    QPrintDialog dialog(&printer, m_pView);
    dialog.setObjectName(QStringLiteral("printDialog"));
    SetHelpPage(&dialog, QStringLiteral("printing.html"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (OnBeginPrinting(&printer))
        PrintTo(&printer);
}

// Chooses the print size: the default fits the page less an inch; a size
// confirmed earlier is kept while the printer and the image stay the same.
bool CKnotPrinter::OnBeginPrinting(QPrinter* printer)
{
    const double W = m_pDoc->FrameWidth(), H = m_pDoc->FrameHeight();
    PrintMetrics metrics{};
    metrics[PM_PAGE_WIDTH] = printer->width();
    metrics[PM_PAGE_HEIGHT] = printer->height();
    metrics[PM_IMAGE_HEIGHT] = H;
    metrics[PM_IMAGE_WIDTH] = W;
    metrics[PM_WIDTH_MM] = printer->widthMM();
    metrics[PM_HEIGHT_MM] = printer->heightMM();
    metrics[PM_DPI_X] = printer->logicalDpiX();
    metrics[PM_DPI_Y] = printer->logicalDpiY();
    if (metrics[PM_PAGE_WIDTH] <= 0 || metrics[PM_PAGE_HEIGHT] <= 0)
        return false;

    PrintSize size{m_picture.m_nPrintWidth, m_picture.m_nPrintHeight};
    BeginPrintSize(metrics, m_printMetrics, m_bPrintSizeSet, size);
    m_picture.m_nPrintWidth = size.nWidth;
    m_picture.m_nPrintHeight = size.nHeight;

    CPrintSizeDlg dlg(m_pView->window()); // centred over the main window
    dlg.SetPrintState(metrics, m_bPrintSizeSet, m_savedPrintSize);
    if (dlg.exec() == QDialog::Accepted) {
        const PrintSize size = dlg.GetPrintSize(m_bPrintSizeSet, m_savedPrintSize);
        m_picture.m_nPrintWidth = size.nWidth;
        m_picture.m_nPrintHeight = size.nHeight;
    }
    // Cancel prints at the size held before the dialog.
    return true;
}

void CKnotPrinter::PrintTo(QPrinter* printer)
{
    {
        CWaitCursor wait;
        CDrawSurface surface(printer, true);
        if (surface.IsActive())
            m_picture.RenderKnot(*m_pDoc, surface);
    }
    if (printer->printerState() == QPrinter::Error)
        AppMessage::Show(m_pView, QObject::tr("The knot could not be printed."));
}
