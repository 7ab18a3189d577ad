// SPDX-License-Identifier: GPL-3.0-or-later
// Caps, Num and Scroll Lock states for the status bar indicators.
#pragma once

// known is false when the platform offers no way to read the keyboard
// indicators (offscreen, Wayland, or a build without X11); the three states
// are then all false and the status bar should leave its panes blank.
struct LockKeyState {
    bool known;
    bool caps;
    bool num;
    bool scroll;
};

// Reads the current indicator states. Needs a QGuiApplication; without one,
// or on a platform other than xcb, it returns known = false.
LockKeyState QueryLockKeys();
