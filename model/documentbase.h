// SPDX-License-Identifier: GPL-3.0-or-later
// CDocumentBase: what every document has: a modified flag, a title, a path
// and the views attached to it, which an update reaches all at once.
#pragma once
#include <functional>
#include <string>
#include <vector>

class CDocObserver {
public:
    virtual ~CDocObserver() = default;
    // The document changed; sender is the observer that caused it, or null.
    virtual void OnDocumentUpdate(CDocObserver* sender, long hint) = 0;
};

class CDocumentBase {
public:
    CDocumentBase() = default;
    virtual ~CDocumentBase() = default;
    CDocumentBase(const CDocumentBase&) = delete;
    CDocumentBase& operator=(const CDocumentBase&) = delete;

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true);

    const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(const std::string& title);
    const std::string& GetPathName() const { return m_strPathName; }
    // Sets the path and, as the title, the file's name.
    void SetPathName(const std::string& path);
    void ClearPathName() { m_strPathName.clear(); }

    void AddView(CDocObserver* view);
    void RemoveView(CDocObserver* view);
    const std::vector<CDocObserver*>& Views() const { return m_views; }
    void UpdateAllViews(CDocObserver* sender, long hint = 0);
    // While a batch is open, updates are held back; the outermost batch
    // sends one when it closes, if any was asked for (a drag that sets
    // several vertices in one pointer move draws the knot once).
    void BeginUpdateBatch() { ++m_nUpdateBatch; }
    void EndUpdateBatch();

    // Called after the modified flag or the title changed (window captions).
    std::function<void()> m_onStateChanged;

private:
    bool m_bModified = false;
    std::string m_strTitle;
    std::string m_strPathName;
    std::vector<CDocObserver*> m_views;
    int m_nUpdateBatch = 0;
    bool m_bUpdateHeld = false;
    CDocObserver* m_pHeldSender = nullptr;
    long m_nHeldHint = 0;
};

// A batch of updates for the life of the object.
class CUpdateBatch {
public:
    explicit CUpdateBatch(CDocumentBase& doc) : m_doc(doc) { m_doc.BeginUpdateBatch(); }
    ~CUpdateBatch() { m_doc.EndUpdateBatch(); }
    CUpdateBatch(const CUpdateBatch&) = delete;
    CUpdateBatch& operator=(const CUpdateBatch&) = delete;

private:
    CDocumentBase& m_doc;
};
