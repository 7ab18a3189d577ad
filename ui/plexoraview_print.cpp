// SPDX-License-Identifier: GPL-3.0-or-later
// CPlexoraView: clipboard copy, printing and print preview at a size chosen
// in the print-size dialog.
#include "ui/plexoraview.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "export/localpath.h"
#include "export/packeddib.h"
#include "export/pngexport.h"
#include "render/knotexport.h"
#include "export/printsizecalc.h"
#include "model/plexoradoc.h"
#include "render/drawsurface.h"
#include "ui/helppage.h"
#include "ui/printsizedlg.h"
#include "ui/sharedprinter.h"
#include "ui/dialogsize.h"
#include "ui/waitcursor.h"

// The picture goes on the clipboard at once: as a BMP image (the packed
// 24-bit DIB behind a file header), as an image every program can paste
// (PNG, with a transparent frame when that option is on) and as SVG, which
// vector editors paste as shapes.
void CPlexoraView::OnEditCopy()
{
    if (!m_picture.HasImage() && m_picture.CreateImage(m_pDoc->FrameWidth(), m_pDoc->FrameHeight()))
        RenderIntoImage();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || !m_picture.HasImage()) {
        Report(QStringLiteral(" 0 returned by OpenClipBoard"));
        return;
    }
    const QImage image = m_picture.Image().copy(0, 0, m_pDoc->FrameWidth(), m_pDoc->FrameHeight());
    const DrawOptions options = ExportOptions();
    const QImage pasted = options.transparent ? RenderKnotImage(m_picture, *m_pDoc, options) : image;
    auto* data = new QMimeData;
    data->setImageData(pasted);
    data->setData(QStringLiteral("image/bmp"), MakeBmpFileBytes(image));
    data->setData(QStringLiteral("image/png"), EncodePng(pasted));
    data->setData(QStringLiteral("image/svg+xml"),
                  RenderKnotSvg(m_picture, *m_pDoc, options, PathFromLocalString(m_pDoc->GetTitle())));
    clipboard->setMimeData(data, QClipboard::Clipboard);
}

// A print job carries the document's name: the print queue and a PDF's
// title show it, and printing to a file proposes "<name>.pdf" (in the folder
// of the last file printed to, where there was one).
void CPlexoraView::NameJob(QPrinter* printer) const
{
    printer->setDocName(PathFromLocalString(m_pDoc->GetTitle()));
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
        const QFileInfo last(printer->outputFileName());
        printer->setOutputFileName(last.dir().filePath(ExportFileName(QStringLiteral(".pdf"))));
    }
}

void CPlexoraView::OnFilePrint(bool preview)
{
    QPrinter& printer = SharedPrinter();
    NameJob(&printer);
    if (preview) {
        if (!OnBeginPrinting(&printer))
            return;
        QPrintPreviewDialog dialog(&printer, this);
        dialog.setObjectName(QStringLiteral("printPreview"));
        SetHelpPage(&dialog, QStringLiteral("printing.html"));
        connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintTo(p); });
        ExecLargeDialog(dialog, QStringLiteral("Print Preview"));
        return;
    }
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("printDialog"));
    SetHelpPage(&dialog, QStringLiteral("printing.html"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (OnBeginPrinting(&printer))
        PrintTo(&printer);
}

// Chooses the print size: the default fits the page less an inch; a size
// confirmed earlier is kept while the printer and the image stay the same.
bool CPlexoraView::OnBeginPrinting(QPrinter* printer)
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

    CPrintSizeDlg dlg(window()); // centred over the main window
    dlg.SetPrintState(metrics, m_bPrintSizeSet, m_savedPrintSize);
    if (dlg.exec() == QDialog::Accepted) {
        const PrintSize size = dlg.GetPrintSize(m_bPrintSizeSet, m_savedPrintSize);
        m_picture.m_nPrintWidth = size.nWidth;
        m_picture.m_nPrintHeight = size.nHeight;
    }
    // Cancel prints at the size held before the dialog.
    return true;
}

void CPlexoraView::PrintTo(QPrinter* printer)
{
    {
        CWaitCursor wait;
        CDrawSurface surface(printer, true);
        if (surface.IsActive())
            m_picture.RenderKnot(*m_pDoc, surface);
    }
    if (printer->printerState() == QPrinter::Error)
        Report(tr("The knot could not be printed."));
}
