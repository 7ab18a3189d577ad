// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the keyboard lock indicators from the X server through Xkb.
#include "app/lockkeys.h"

#include <QGuiApplication>

#if defined(PLEXORA_HAVE_X11) && __has_include(<X11/XKBlib.h>)
#define PLEXORA_LOCKKEYS_X11 1
#include <QtGui/qguiapplication_platform.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <cstring>
#endif

namespace {

#ifdef PLEXORA_LOCKKEYS_X11

// Bit positions of the three indicators in the Xkb indicator mask. The usual
// server layout puts Caps, Num and Scroll Lock at bits 0, 1 and 2, but a
// keymap may order them differently, so the names are read when available.
struct IndicatorBits {
    int caps = 0;
    int num = 1;
    int scroll = 2;
};

IndicatorBits ReadIndicatorBits(Display* pDisplay)
{
    IndicatorBits bits;
    XkbDescPtr pDesc = XkbAllocKeyboard();
    if (pDesc == nullptr)
        return bits;
    pDesc->device_spec = XkbUseCoreKbd;
    if (XkbGetNames(pDisplay, XkbIndicatorNamesMask, pDesc) == Success && pDesc->names != nullptr) {
        IndicatorBits named{-1, -1, -1};
        for (int i = 0; i < XkbNumIndicators; ++i) {
            const Atom atom = pDesc->names->indicators[i];
            if (atom == None)
                continue;
            char* pszName = XGetAtomName(pDisplay, atom);
            if (pszName == nullptr)
                continue;
            if (std::strcmp(pszName, "Caps Lock") == 0)
                named.caps = i;
            else if (std::strcmp(pszName, "Num Lock") == 0)
                named.num = i;
            else if (std::strcmp(pszName, "Scroll Lock") == 0)
                named.scroll = i;
            XFree(pszName);
        }
        // Keep the usual position for any indicator the keymap leaves unnamed.
        if (named.caps >= 0)
            bits.caps = named.caps;
        if (named.num >= 0)
            bits.num = named.num;
        if (named.scroll >= 0)
            bits.scroll = named.scroll;
    }
    XkbFreeKeyboard(pDesc, 0, True);
    return bits;
}

LockKeyState QueryX11(Display* pDisplay)
{
    LockKeyState state{false, false, false, false};
    unsigned int nMask = 0;
    if (XkbGetIndicatorState(pDisplay, XkbUseCoreKbd, &nMask) != Success)
        return state;

    // The names only change with the keymap; reading them once per process
    // keeps the once-a-second status bar update to a single round trip.
    static const IndicatorBits s_bits = ReadIndicatorBits(pDisplay);
    state.known = true;
    state.caps = (nMask >> s_bits.caps) & 1u;
    state.num = (nMask >> s_bits.num) & 1u;
    state.scroll = (nMask >> s_bits.scroll) & 1u;
    return state;
}

#endif

} // namespace

LockKeyState QueryLockKeys()
{
    const LockKeyState unknown{false, false, false, false};
    auto* pApp = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (pApp == nullptr)
        return unknown;
#ifdef PLEXORA_LOCKKEYS_X11
    // The offscreen platform also answers the X11 interface, but with a null
    // display that Xkb would dereference: only trust it under xcb.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return unknown;
    auto* pX11 = pApp->nativeInterface<QNativeInterface::QX11Application>();
    if (pX11 == nullptr || pX11->display() == nullptr)
        return unknown;
    return QueryX11(pX11->display());
#else
    return unknown;
#endif
}
