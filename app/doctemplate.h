// SPDX-License-Identifier: GPL-3.0-or-later
// CDocTemplate: binds knot documents to their windows. It creates
// documents (new or from a file) with a CChildFrame and a CPlexoraView,
// opens further windows on a document, titles them, finds an open document
// by path, asks to save changes, saves, and deletes a document with its
// last window.
#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class CChildFrame;
class CPlexoraDoc;
class QMdiArea;
class QWidget;

class CDocTemplate : public QObject {
    Q_OBJECT
public:
    // The template's string: window title (empty), document name, new-file
    // name, filter name, filter extension, file type id, file type name.
    static const char kTemplateString[];
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
    static QString GetDocString(DocStringIndex index);
    // "*.knot" from the filter extension.
    static QString FilterPattern();
    static QString DefaultSuffix();

    explicit CDocTemplate(QMdiArea* pMdiArea, QObject* parent = nullptr);
    ~CDocTemplate() override;

    // A new document (empty path) or one read from a file, in a new window.
    // A file that cannot be read is reported (or, with `error`, described
    // there for the caller to report) and nothing is created.
    CPlexoraDoc* OpenDocumentFile(const QString& path, QString* error = nullptr);
    // A new untitled document ("Tessaly2", ...) holding the knot of a file,
    // in a new window: saving asks for a name, Undo has nothing to bring
    // back, and the file stays off the recent-file list. A file that cannot
    // be read is reported and nothing is created.
    CPlexoraDoc* OpenTemplate(const QString& path);
    // Another window on an open document.
    CChildFrame* CreateNewFrame(CPlexoraDoc* pDoc);

    // The open document with this file, or null.
    CPlexoraDoc* FindDocument(const QString& path) const;
    QList<CPlexoraDoc*> Documents() const;
    QList<CChildFrame*> FramesOf(const CPlexoraDoc* pDoc) const;
    // Window titles: the document's title, with ":n" when it has several.
    QString FrameTitle(const CChildFrame* pFrame) const;

    // Saving: SaveModified runs DoFileSave, which runs DoSave.
    // SaveModified asks "Save changes to X?" for a modified document and
    // returns false when the user cancels (or the save fails).
    bool SaveModified(CPlexoraDoc* pDoc);
    bool DoFileSave(CPlexoraDoc* pDoc);
    // Saves to `path`, or asks for a name first when it is empty (Save As);
    // the document then carries the new path and title.
    bool DoSave(CPlexoraDoc* pDoc, const QString& path);
    // Asks for the document, then closes all its windows.
    bool CloseDocument(CPlexoraDoc* pDoc);
    // Asks for every modified document; false when one of them is cancelled.
    bool SaveAllModified();
    // Closes every window without asking (after SaveAllModified).
    void CloseAllDocuments();

    // Called by a closing window.
    bool CanCloseFrame(CChildFrame* pFrame);
    void OnFrameClosed(CChildFrame* pFrame);

    // Running number of the next untitled document ("Tessaly1", ...).
    int m_nUntitledCount = 0;

signals:
    // A document's title or modified flag changed, or its windows changed.
    void documentStateChanged(CPlexoraDoc* pDoc);
    // A document was opened from or saved to this path (recent-file list).
    void pathUsed(const QString& path);
    // A knot window was opened, or one was closed.
    void frameCreated(CChildFrame* pFrame);
    void framesChanged();

private:
    QWidget* DialogParent() const;
    void AttachDocument(std::unique_ptr<CPlexoraDoc> pDoc);
    void UpdateFrameTitles(CPlexoraDoc* pDoc);
    void Report(const QString& text) const;

    QMdiArea* m_pMdiArea;
    std::vector<std::unique_ptr<CPlexoraDoc>> m_docs;
    QList<CChildFrame*> m_frames; // in the order they were opened
};
