// SPDX-License-Identifier: GPL-3.0-or-later
// CPlexoraView: the SVG, PNG and PDF exports, written as soon as the save
// dialog is confirmed, and the two picture options (smooth edges,
// transparent background).
#include "ui/plexoraview.h"

#include <algorithm>
#include <cmath>

#include "export/localpath.h"
#include "export/pngexport.h"
#include "export/safefile.h"
#include "model/plexoradoc.h"
#include "render/knotexport.h"
#include "ui/filedialogs.h"
#include "ui/picturesettings.h"
#include "ui/waitcursor.h"

DrawOptions CPlexoraView::ExportOptions() const
{
    DrawOptions options;
    options.smooth = m_picture.m_bSmooth;
    options.transparent = CPictureSettings::TransparentBackground();
    return options;
}

void CPlexoraView::OnSaveSvg()
{
    const QString path = AskExportPath(this, QStringLiteral("SVG Files (*.svg)|*.svg||"),
                                       ExportFileName(QStringLiteral(".svg")), QStringLiteral("svg"),
                                       PathFromLocalString(m_pDoc->GetPathName()));
    if (path.isEmpty())
        return;
    QString error;
    bool ok = false;
    {
        CWaitCursor wait;
        const QByteArray svg =
            RenderKnotSvg(m_picture, *m_pDoc, ExportOptions(), PathFromLocalString(m_pDoc->GetTitle()));
        if (svg.isEmpty())
            error = FileWriteError(path, tr("the knot could not be drawn as SVG"));
        else
            ok = WriteFileSafely(path, svg, &error);
    }
    FinishExport(ok, path, error);
}

// The window's own picture (smooth when the window is), or with a
// transparent frame drawn again the same way.
QImage CPlexoraView::ExportImage()
{
    if (!m_picture.HasImage() && m_picture.CreateImage(m_pDoc->FrameWidth(), m_pDoc->FrameHeight()))
        RenderIntoImage();
    const DrawOptions options = ExportOptions();
    if (options.transparent)
        return RenderKnotImage(m_picture, *m_pDoc, options);
    if (!m_picture.HasImage())
        return QImage();
    return m_picture.Image().copy(0, 0, m_pDoc->FrameWidth(), m_pDoc->FrameHeight());
}

void CPlexoraView::OnSavePng()
{
    const QString path = AskExportPath(this, QStringLiteral("PNG Files (*.png)|*.png||"),
                                       ExportFileName(QStringLiteral(".png")), QStringLiteral("png"),
                                       PathFromLocalString(m_pDoc->GetPathName()));
    if (path.isEmpty())
        return;
    QString error;
    bool ok = false;
    {
        CWaitCursor wait;
        const QImage image = ExportImage();
        // The picture exists whenever the window shows one: a null image
        // here is one whose memory could not be had.
        if (image.isNull())
            error = NotEnoughMemoryToSave(path);
        else
            ok = WritePngFile(image, path, &error);
    }
    FinishExport(ok, path, error);
}

// A page of the width chosen in the save dialog. Until the user chooses one
// the page is the picture at 96 pixels to the inch, whatever its size; a
// width typed in is kept for the next PDF, and the picture's own width
// (to the field's precision) goes back to that.
void CPlexoraView::OnSavePdf()
{
    const double natural = m_pDoc->FrameWidth() * PDF_POINTS_PER_PIXEL;
    const double remembered = CPictureSettings::PdfWidth();
    QString unit = CPictureSettings::PdfWidthUnit();
    if (PointsPerUnit(unit) <= 0)
        unit = QStringLiteral("mm");
    PageWidth width{remembered > 0 ? remembered : natural / PointsPerUnit(unit), unit};
    const QString path = AskPdfExportPath(this, ExportFileName(QStringLiteral(".pdf")), width,
                                          PathFromLocalString(m_pDoc->GetPathName()));
    if (path.isEmpty())
        return;
    double points = width.value * PointsPerUnit(width.unit);
    // The field shows at most three decimals: within a thousandth of an
    // inch (less than a pixel at 96 to the inch) the width is the picture's.
    const bool isNatural = std::abs(points - natural) < 0.072;
    if (isNatural)
        points = natural;
    CPictureSettings::SetPdfWidth(isNatural ? 0.0 : width.value, width.unit);
    points = std::clamp(points, kMinPageWidthPoints, kMaxPageWidthPoints);

    QString error;
    bool ok = false;
    {
        CWaitCursor wait;
        DrawOptions options = ExportOptions();
        options.smooth = false; // PDF viewers smooth every page themselves
        const QByteArray pdf =
            RenderKnotPdf(m_picture, *m_pDoc, points, options, PathFromLocalString(m_pDoc->GetTitle()));
        if (pdf.isEmpty())
            error = FileWriteError(path, tr("the knot could not be drawn as PDF"));
        else
            ok = WriteFileSafely(path, pdf, &error);
    }
    FinishExport(ok, path, error);
}

// A setting of this window, and the one new windows start with.
void CPlexoraView::OnViewSmoothEdges()
{
    m_picture.m_bSmooth = !m_picture.m_bSmooth;
    CPictureSettings::SetSmoothEdges(m_picture.m_bSmooth);
    RenderIntoImage();
    viewport()->update();
}

void CPlexoraView::OnKnotTransparentBackground()
{
    CPictureSettings::SetTransparentBackground(!CPictureSettings::TransparentBackground());
}
