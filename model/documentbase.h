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

    // Called after the modified flag or the title changed (window captions).
    std::function<void()> m_onStateChanged;

private:
    bool m_bModified = false;
    std::string m_strTitle;
    std::string m_strPathName;
    std::vector<CDocObserver*> m_views;
};
