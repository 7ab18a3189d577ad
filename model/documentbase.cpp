// SPDX-License-Identifier: GPL-3.0-or-later
// Document base: modified flag, title, path and attached views.
#include "model/documentbase.h"

#include <algorithm>

// Keeps a document's flag, title and path, and passes changes on by two routes: m_onStateChanged
// for the flag and title, UpdateAllViews for the attached views. Setting the flag to its present
// value calls nothing, while setting a title always calls back. Inside a batch an update is only
// recorded, and closing the outermost batch sends it.
void CDocumentBase::SetModifiedFlag(bool modified)
{
    if (m_bModified == modified)
        return;
    m_bModified = modified;
    if (m_onStateChanged)
        m_onStateChanged();
}

void CDocumentBase::SetTitle(const std::string& title)
{
    m_strTitle = title;
    if (m_onStateChanged)
        m_onStateChanged();
}

void CDocumentBase::SetPathName(const std::string& path)
{
    m_strPathName = path;
    const size_t slash = path.find_last_of('/');
    // "/a/b.knot" gives the title "b.knot". The path is stored first, so the callback run by
    // SetTitle sees both new values.
    SetTitle(slash == std::string::npos ? path : path.substr(slash + 1));
}

void CDocumentBase::AddView(CDocObserver* view)
{
    // Null and repeated views are ignored, so a view gets each update once.
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CDocumentBase::RemoveView(CDocObserver* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void CDocumentBase::UpdateAllViews(CDocObserver* sender, long hint)
{
    if (m_nUpdateBatch > 0) {
        // Updates of different senders or hints go out as one for all.
        if (m_bUpdateHeld && (sender != m_pHeldSender || hint != m_nHeldHint)) {
            // A null sender means no view is skipped, so views that each sent one of the merged
            // updates all hear of the others.
            m_pHeldSender = nullptr;
            m_nHeldHint = 0;
        } else if (!m_bUpdateHeld) {
            m_pHeldSender = sender;
            m_nHeldHint = hint;
        }
        m_bUpdateHeld = true;
        return;
    }
    // Copy: a view may detach itself while it updates.
    const std::vector<CDocObserver*> views = m_views;
    for (CDocObserver* view : views)
        if (view != sender)
            view->OnDocumentUpdate(sender, hint);
}

void CDocumentBase::EndUpdateBatch()
{
    // The count drops only while a batch is open, so an extra call cannot take it below zero.
    if (m_nUpdateBatch <= 0 || --m_nUpdateBatch > 0 || !m_bUpdateHeld)
        return;
    m_bUpdateHeld = false;
    UpdateAllViews(m_pHeldSender, m_nHeldHint);
}
