// SPDX-License-Identifier: GPL-3.0-or-later
// CChildFrameOwner: what a knot window asks of the object that made it (the
// document template) when it closes. The window knows its owner only
// through this, so the template's header stays out of the window's files.
#pragma once

class CChildFrame;

class CChildFrameOwner {
public:
    // Whether the window may close now; the last window of a modified
    // document asks to save it first.
    virtual bool CanCloseFrame(CChildFrame* pFrame) = 0;
    // The window has closed (its view is gone): forget it, and its document
    // with the last window.
    virtual void OnFrameClosed(CChildFrame* pFrame) = 0;

protected:
    ~CChildFrameOwner() = default;
};
