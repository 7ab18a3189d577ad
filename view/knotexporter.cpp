// SPDX-License-Identifier: GPL-3.0-or-later
// CKnotExporter: the picture exports, written as soon as the save dialog is
// confirmed, and the clipboard copy.
#include "view/knotexporter.h"

#include <QClipboard>
#include <algorithm>
#include <cmath>
#include <QGuiApplication>
#include <QMimeData>
#include <QObject>
#include <QWidget>

#include "dialogs/filedialogs.h"
#include "export/localpath.h"
#include "export/packeddib.h"
#include "export/pngexport.h"
#include "model/plexoradoc.h"
#include "render/knotexport.h"
#include "render/knotpicture.h"
#include "services/appmessage.h"
#include "services/picturesettings.h"
#include "services/waitcursor.h"

CKnotExporter::CKnotExporter(QWidget* view, CPlexoraDoc* doc, CKnotPicture& picture, std::function<void()> drawPicture,
                             std::function<void(const QString&)> saved)
    : m_pView(view), m_pDoc(doc), m_picture(picture), m_drawPicture(std::move(drawPicture)), m_saved(std::move(saved))
{
}

void CKnotExporter::Report(const QString& text) { AppMessage::Show(m_pView, text); }

DrawOptions CKnotExporter::Options() const
{
    DrawOptions options;
    options.smooth = m_picture.m_bSmooth;
    options.transparent = CPictureSettings::TransparentBackground();
    return options;
}

// The picture is written as soon as the user has named the file.
void CKnotExporter::Save(PictureFormat format)
{
    if (format == PictureFormat::Pdf) {
        SavePdf();
        return;
    }
    const PictureFormatEntry& entry = FindPictureFormat(format);
    const QString extension = QLatin1String(entry.suffix);
    const QString path = AskExportPath(m_pView, QLatin1String(entry.filter),
                                       ExportFileName(*m_pDoc, QLatin1Char('.') + extension), extension,
                                       PathFromLocalString(m_pDoc->GetPathName()));
    if (!path.isEmpty())
        Export(format, path);
}

// The export is written as soon as the user has named the file, from the
// picture as the view shows it (drawn first when the window has never been
// painted, for example when it is minimised), or drawn again with a
// transparent frame. A vector format draws the knot itself. Success says
// nothing; a failure is reported at once.
bool CKnotExporter::Export(PictureFormat format, const QString& path)
{
    const PictureFormatEntry& entry = FindPictureFormat(format);
    if (!(entry.flags & kFormatVector) && !m_picture.HasImage()) {
        if (m_picture.CreateImage(m_pDoc->FrameWidth(), m_pDoc->FrameHeight())) {
            m_drawPicture();
        } else if (!(entry.flags & kFormatTransparent)) {
            Report(QStringLiteral(" could not create new bitmap, try a smaller size"));
            return false;
        }
    }
    QString error;
    bool ok = false;
    {
        CWaitCursor wait;
        const PictureSource source{m_picture, *m_pDoc, Options(), PathFromLocalString(m_pDoc->GetTitle())};
        ok = WritePicture(entry, source, path, &error);
    }
    return Finish(ok, path, error);
}

// A page of the width chosen in the save dialog. Until the user chooses one
// the page is the picture at 96 pixels to the inch, whatever its size; a
// width typed in is kept for the next PDF, and the picture's own width
// (to the field's precision) goes back to that.
void CKnotExporter::SavePdf()
{
    const double natural = m_pDoc->FrameWidth() * PDF_POINTS_PER_PIXEL;
    const double remembered = CPictureSettings::PdfWidth();
    QString unit = CPictureSettings::PdfWidthUnit();
    if (PointsPerUnit(unit) <= 0)
        unit = QStringLiteral("mm");
    PageWidth width{remembered > 0 ? remembered : natural / PointsPerUnit(unit), unit};
    const QString path = AskPdfExportPath(m_pView, ExportFileName(*m_pDoc, QStringLiteral(".pdf")), width,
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
        DrawOptions options = Options();
        options.smooth = false; // PDF viewers smooth every page themselves
        const PictureSource source{m_picture, *m_pDoc, options, PathFromLocalString(m_pDoc->GetTitle()), points};
        ok = WritePicture(FindPictureFormat(PictureFormat::Pdf), source, path, &error);
    }
    Finish(ok, path, error);
}

bool CKnotExporter::Finish(bool ok, const QString& path, const QString& error)
{
    if (!ok) {
        Report(error);
        return false;
    }
    // Written, with something the user must still hear about it.
    if (!error.isEmpty())
        AppMessage::Warn(m_pView, error);
    m_saved(QObject::tr("Saved %1").arg(path));
    return true;
}

// The proposed name of an export: the document's name without its knot
// extension, and the picture's own.
// The picture goes on the clipboard at once: as a BMP image (the packed
// 24-bit DIB behind a file header), as an image every program can paste
// (PNG, with a transparent frame when that option is on) and as SVG, which
// vector editors paste as shapes.
void CKnotExporter::Copy()
{
    if (!m_picture.HasImage() && m_picture.CreateImage(m_pDoc->FrameWidth(), m_pDoc->FrameHeight()))
        m_drawPicture();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || !m_picture.HasImage()) {
        Report(QStringLiteral(" 0 returned by OpenClipBoard"));
        return;
    }
    const QImage image = m_picture.Image().copy(0, 0, m_pDoc->FrameWidth(), m_pDoc->FrameHeight());
    const DrawOptions options = Options();
    const QImage pasted = options.transparent ? RenderKnotImage(m_picture, *m_pDoc, options) : image;
    auto* data = new QMimeData;
    data->setImageData(pasted);
    data->setData(QStringLiteral("image/bmp"), MakeBmpFileBytes(image));
    data->setData(QStringLiteral("image/png"), EncodePng(pasted));
    data->setData(QStringLiteral("image/svg+xml"),
                  RenderKnotSvg(m_picture, *m_pDoc, options, PathFromLocalString(m_pDoc->GetTitle())));
    clipboard->setMimeData(data, QClipboard::Clipboard);
}
