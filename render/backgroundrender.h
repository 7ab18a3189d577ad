// SPDX-License-Identifier: GPL-3.0-or-later
// CBackgroundRender: one frame-size drawing of a knot on a worker thread.
// It owns everything the worker touches: a snapshot of the document and a
// picture of its own (image, geometry, transformation), so the
// document and the caller's picture can go on being painted and read on
// the caller's thread meanwhile. The result is handed over on that thread.
#pragma once
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "render/knotpicture.h"

class CPlexoraDoc;

class CBackgroundRender {
public:
    // Copies what drawing `picture` from `doc` reads. IsReady() is false
    // when the memory for the copy cannot be had.
    CBackgroundRender(const CPlexoraDoc& doc, const CKnotPicture& picture);
    // Waits for the worker.
    ~CBackgroundRender();
    CBackgroundRender(const CBackgroundRender&) = delete;
    CBackgroundRender& operator=(const CBackgroundRender&) = delete;

    bool IsReady() const { return m_pDoc && m_picture.HasImage(); }

    // Starts drawing. `wake` is called on the worker thread once the result
    // is ready; it must be safe to call from there.
    void Start(std::function<void()> wake);
    bool IsFinished() const { return m_bFinished.load(std::memory_order_acquire); }

    // Waits for the worker, then gives `picture` the drawing and its
    // geometry (when it succeeded). Returns whether the knot was drawn; the
    // failures the renderer reported go to `reports`.
    bool Finish(CKnotPicture& picture, std::vector<QString>* reports);

    // Tests: runs on the worker thread after the drawing, before the result
    // is announced, so a test can hold a drawing in progress.
    static std::function<void()> s_workerHook;

private:
    void Run();

    std::unique_ptr<CPlexoraDoc> m_pDoc;
    CKnotPicture m_picture;
    std::vector<QString> m_reports; // written by the worker only
    bool m_bDrawn = false;
    std::function<void()> m_wake;
    std::thread m_thread;
    std::atomic<bool> m_bFinished{false};
};
