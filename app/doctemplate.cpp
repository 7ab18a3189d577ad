// SPDX-License-Identifier: GPL-3.0-or-later
// The document template: creating knot documents and their windows,
// titling the windows and finding open documents.
#include "app/doctemplate.h"

#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QStringList>

#include "app/childframe.h"
#include "export/localpath.h"
#include "model/plexoradoc.h"
#include "services/appmessage.h"
#include "view/plexoraview.h"

// Creates knot documents, gives them windows and keeps the two lists in step until a document's
// last window goes. Opening loads a document, passes its ownership to AttachDocument and then
// builds a window in CreateNewFrame. Closing runs the other way: a frame asks CanCloseFrame,
// unless prompting is switched off, and then reports to OnFrameClosed, which drops the document
// once no frame shows it. Changes to a document or to its number of windows reach the titles
// through UpdateFrameTitles.
const char CDocTemplate::kTemplateString[] = "\nTessaly\nTessaly\nTessalyKnots (*.knot)\n.knot\nTessaly Document";

namespace {

QString FromLocalPath(const std::string& path) { return PathFromLocalString(path); }
std::string ToLocalPath(const QString& path) { return LocalPathString(path); }

// Two spellings of one file compare equal; a file that has gone compares
// by its absolute path.
QString ComparablePath(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

QString CDocTemplate::GetDocString(DocStringIndex index)
{
    // The leading newline makes field 0 empty, so docName (1) gives "Tessaly" and filterExt (4)
    // gives ".knot".
    return QString::fromLatin1(kTemplateString).split(QLatin1Char('\n')).value(int(index));
}

QString CDocTemplate::FilterPattern() { return QLatin1Char('*') + GetDocString(filterExt); }

QString CDocTemplate::DefaultSuffix() { return GetDocString(filterExt).mid(1); }

CDocTemplate::CDocTemplate(QMdiArea* pMdiArea, QObject* parent) : QObject(parent), m_pMdiArea(pMdiArea) {}

CDocTemplate::~CDocTemplate()
{
    // Windows still open take their views, then their documents, with them.
    const QList<CChildFrame*> frames = m_frames;
    // Each delete calls back into OnFrameClosed, which takes the frame out of m_frames, so the
    // loop walks a copy.
    for (CChildFrame* frame : frames)
        delete frame;
    // Frees documents that never got a window, as happens when there is no MDI area.
    m_docs.clear();
}

QWidget* CDocTemplate::DialogParent() const { return m_pMdiArea ? m_pMdiArea->window() : nullptr; }

void CDocTemplate::Report(const QString& text) const { AppMessage::Show(DialogParent(), text); }

CPlexoraDoc* CDocTemplate::OpenDocumentFile(const QString& path, QString* pError)
{
    auto pDoc = std::make_unique<CPlexoraDoc>();
    if (path.isEmpty()) {
        pDoc->OnNewDocument();
        // A count of 0 gives "Tessaly1". Closing a document does not lower the count, so its
        // number is not handed out again.
        pDoc->SetTitle(GetDocString(docName).toStdString() + std::to_string(m_nUntitledCount + 1));
        ++m_nUntitledCount;
    } else {
        std::string error;
        // A failed read returns before anything is attached: the unique_ptr frees the document,
        // and neither list has changed.
        if (!pDoc->OnOpenDocument(ToLocalPath(QFileInfo(path).absoluteFilePath()), &error)) {
            const QString text = FromLocalPath(error);
            if (pError)
                *pError = text;
            else
                Report(text);
            return nullptr;
        }
    }
    // A damaged file opens as its reading rules make it, and the user
    // hears what was repaired.
    const std::string warning = pDoc->OpenWarning();
    // Taken before the move below, which leaves pDoc empty.
    CPlexoraDoc* raw = pDoc.get();
    AttachDocument(std::move(pDoc));
    CreateNewFrame(raw);
    if (!warning.empty())
        Report(FromLocalPath(warning));
    if (!path.isEmpty())
        emit pathUsed(FromLocalPath(raw->GetPathName()));
    return raw;
}

CPlexoraDoc* CDocTemplate::OpenTemplate(const QString& path)
{
    auto pDoc = std::make_unique<CPlexoraDoc>();
    std::string error;
    if (!pDoc->OnOpenDocument(ToLocalPath(QFileInfo(path).absoluteFilePath()), &error)) {
        Report(FromLocalPath(error));
        return nullptr;
    }
    const std::string warning = pDoc->OpenWarning();
    // With no path, DoFileSave goes to Save As and cannot overwrite the file the knot came from.
    pDoc->ClearPathName();
    pDoc->SetTitle(GetDocString(docName).toStdString() + std::to_string(m_nUntitledCount + 1));
    ++m_nUntitledCount;
    pDoc->ForgetHistory();
    // Comes after the other changes, so closing the untouched copy does not ask to save it.
    pDoc->SetModifiedFlag(false);
    CPlexoraDoc* raw = pDoc.get();
    AttachDocument(std::move(pDoc));
    CreateNewFrame(raw);
    if (!warning.empty())
        Report(FromLocalPath(warning));
    return raw;
}

void CDocTemplate::AttachDocument(std::unique_ptr<CPlexoraDoc> pDoc)
{
    CPlexoraDoc* raw = pDoc.get();
    // Hooked up only after loading, so the load itself triggers no title update. The callback
    // keeps the raw pointer because ownership moves into m_docs on the next line.
    raw->m_onStateChanged = [this, raw] { UpdateFrameTitles(raw); };
    m_docs.push_back(std::move(pDoc));
}

CChildFrame* CDocTemplate::CreateNewFrame(CPlexoraDoc* pDoc)
{
    if (!pDoc || !m_pMdiArea)
        return nullptr;
    auto* frame = new CChildFrame(this, pDoc);
    // Listed before the titles are set, so FramesOf counts the new window: opening a second one
    // turns "Tessaly1" into "Tessaly1:1" and "Tessaly1:2".
    m_frames << frame;
    m_pMdiArea->addSubWindow(frame);
    frame->GetActiveView()->OnInitialUpdate();
    UpdateFrameTitles(pDoc);
    frame->show();
    // The area's own size: its viewport is not laid out before the main
    // window first shows.
    frame->SizeToPicture(QSize(pDoc->FrameWidth(), pDoc->FrameHeight()), m_pMdiArea->contentsRect().size());
    frame->MoveInside(m_pMdiArea->contentsRect().size());
    m_pMdiArea->setActiveSubWindow(frame);
    frame->GetActiveView()->setFocus();
    emit frameCreated(frame);
    emit framesChanged();
    return frame;
}

CPlexoraDoc* CDocTemplate::FindDocument(const QString& path) const
{
    if (path.isEmpty())
        return nullptr;
    const QString wanted = ComparablePath(path);
    for (const auto& pDoc : m_docs) {
        const QString own = FromLocalPath(pDoc->GetPathName());
        // Untitled documents have no path and can never match.
        if (!own.isEmpty() && ComparablePath(own) == wanted)
            return pDoc.get();
    }
    return nullptr;
}

QList<CPlexoraDoc*> CDocTemplate::Documents() const
{
    QList<CPlexoraDoc*> docs;
    for (const auto& pDoc : m_docs)
        docs << pDoc.get();
    return docs;
}

QList<CChildFrame*> CDocTemplate::FramesOf(const CPlexoraDoc* pDoc) const
{
    QList<CChildFrame*> frames;
    for (CChildFrame* frame : m_frames)
        if (frame->GetDocument() == pDoc)
            frames << frame;
    return frames;
}

QString CDocTemplate::FrameTitle(const CChildFrame* pFrame) const
{
    const CPlexoraDoc* pDoc = pFrame->GetDocument();
    const QString title = FromLocalPath(pDoc->GetTitle());
    const QList<CChildFrame*> frames = FramesOf(pDoc);
    if (frames.size() < 2)
        return title;
    // The number is the window's current place in opening order, not a fixed one: when the second
    // of three closes, ":3" becomes ":2".
    return title + QStringLiteral(":%1").arg(frames.indexOf(const_cast<CChildFrame*>(pFrame)) + 1);
}

void CDocTemplate::UpdateFrameTitles(CPlexoraDoc* pDoc)
{
    for (CChildFrame* frame : FramesOf(pDoc)) {
        frame->setWindowTitle(FrameTitle(frame));
        // A frame that is detaching has already cleared its view but is still listed until
        // OnFrameClosed.
        if (CPlexoraView* view = frame->GetActiveView())
            view->UpdateAccessibleText();
    }
    emit documentStateChanged(pDoc);
}

bool CDocTemplate::CanCloseFrame(CChildFrame* pFrame)
{
    CPlexoraDoc* pDoc = pFrame->GetDocument();
    // Only the last window of a document asks about its changes.
    if (FramesOf(pDoc).size() > 1)
        return true;
    return SaveModified(pDoc);
}

void CDocTemplate::OnFrameClosed(CChildFrame* pFrame)
{
    // A frame that is no longer listed is ignored, so its document is not handled twice.
    if (!m_frames.removeOne(pFrame))
        return;
    CPlexoraDoc* pDoc = pFrame->GetDocument();
    if (FramesOf(pDoc).isEmpty()) {
        for (auto it = m_docs.begin(); it != m_docs.end(); ++it)
            if (it->get() == pDoc) {
                // Destroys the document. The frame has deleted its view by now, which matters
                // because the view detaches from the document in its destructor.
                m_docs.erase(it);
                break;
            }
        // Null, because pDoc no longer points to a live document.
        emit documentStateChanged(nullptr);
    } else {
        // The remaining windows are renumbered, and a single one left loses its ":n".
        UpdateFrameTitles(pDoc);
    }
    emit framesChanged();
}

bool CDocTemplate::CloseDocument(CPlexoraDoc* pDoc)
{
    // False means that nothing was closed: no document was given, the user cancelled or the save
    // failed.
    if (!pDoc || !SaveModified(pDoc))
        return false;
    // The old value is put back rather than false, so a call made while prompting is already off
    // leaves it off.
    const bool old = CChildFrame::s_bClosingWithoutPrompt;
    CChildFrame::s_bClosingWithoutPrompt = true;
    // FramesOf returns a list of its own, which stays intact while closing frames leave m_frames.
    // The last close deletes pDoc, so it must not be used after this loop.
    for (CChildFrame* frame : FramesOf(pDoc))
        frame->close();
    CChildFrame::s_bClosingWithoutPrompt = old;
    return true;
}

bool CDocTemplate::SaveAllModified()
{
    // Stops at the first refusal; documents saved before it stay saved, and no window is closed
    // here.
    for (CPlexoraDoc* pDoc : Documents())
        if (!SaveModified(pDoc))
            return false;
    return true;
}

void CDocTemplate::CloseAllDocuments()
{
    const bool old = CChildFrame::s_bClosingWithoutPrompt;
    CChildFrame::s_bClosingWithoutPrompt = true;
    // A copy again, since each frame that closes removes itself from m_frames.
    const QList<CChildFrame*> frames = m_frames;
    for (CChildFrame* frame : frames)
        frame->close();
    CChildFrame::s_bClosingWithoutPrompt = old;
}
