// SPDX-License-Identifier: GPL-3.0-or-later
// CKnotExporter: a knot window's picture exports and clipboard copy. Every
// format is a row of the picture format table (export/pictureformats.h):
// the save dialog shows the row's filter and proposes the row's suffix, and
// the file is written through the row as soon as the user has named it.
#pragma once
#include <QString>
#include <functional>

#include "export/pictureformats.h"

class CKnotPicture;
class CPlexoraDoc;
class QWidget;

class CKnotExporter {
public:
    // `view` is the knot window (the parent of dialogs and messages) showing
    // `picture`; `drawPicture` draws the picture once it has been created;
    // `saved` puts a text in the status bar.
    CKnotExporter(QWidget* view, CPlexoraDoc* doc, CKnotPicture& picture, std::function<void()> drawPicture,
                  std::function<void(const QString&)> saved);

    // Asks for the file and writes it.
    void Save(PictureFormat format);
    // Writes the window's picture to `path` now; a failure is reported to
    // the user. Returns whether the file was written.
    bool Export(PictureFormat format, const QString& path);
    // The picture on the clipboard.
    void Copy();
    // How exports and copies of the window are drawn.
    DrawOptions Options() const;

private:
    // The end of every picture export: the error at once, or "Saved" in the
    // status bar. Returns ok.
    bool Finish(bool ok, const QString& path, const QString& error);
    // The PDF export, whose save dialog also asks for the page width.
    void SavePdf();
    void Report(const QString& text);

    QWidget* m_pView;
    CPlexoraDoc* m_pDoc;
    CKnotPicture& m_picture;
    std::function<void()> m_drawPicture;
    std::function<void(const QString&)> m_saved;
};
