// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up picture window and the filter that closes it.
#include "app/splashwnd.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QScreen>
#include <QTimerEvent>

bool CSplashWnd::s_bEnabled = false;
CSplashWnd* CSplashWnd::s_pInstance = nullptr;
int CSplashWnd::s_nDisplayMs = 5750;

CSplashWnd::CSplashWnd(QWidget* pParentWnd)
    : QWidget(pParentWnd,
              Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("splashWindow"));
    // The keyboard stays with the main window: the picture only watches.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
}

CSplashWnd::~CSplashWnd()
{
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

void CSplashWnd::EnableSplash(bool bEnable) { s_bEnabled = bEnable; }

void CSplashWnd::ShowSplash(QWidget* pParentWnd)
{
    if (!s_bEnabled || s_pInstance)
        return;
    s_pInstance = new CSplashWnd(pParentWnd);
    if (!s_pInstance->Create()) {
        delete s_pInstance;
        return;
    }
    // Painted at once: the rest of the start-up keeps the event loop away.
    s_pInstance->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool CSplashWnd::Create()
{
    const qreal ratio = devicePixelRatioF();
    m_bmpSplash = QPixmap::fromImage(CreatePicture(ratio));
    if (m_bmpSplash.isNull())
        return false;
    setFixedSize(kWidth, kHeight);

    // Centred on the screen: the main window is still hidden.
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->geometry().center() - QPoint(kWidth / 2, kHeight / 2));
    m_nTimer = startTimer(s_nDisplayMs);
    show();
    return true;
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(QRect(0, 0, kWidth, kHeight), m_bmpSplash);
}

void CSplashWnd::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_nTimer)
        HideSplash();
}

// The main window is repainted before and after the picture goes, so no
// trace of it stays behind on a window system without compositing. Every
// visible child is marked first: a repaint of the window alone leaves
// children that are not dirty as they were.
static void RedrawMainWindow(QWidget* main)
{
    if (!main || !main->isVisible())
        return;
    main->update();
    for (QWidget* child : main->findChildren<QWidget*>())
        if (child->isVisible())
            child->update();
    main->repaint();
}

void CSplashWnd::HideSplash()
{
    QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
    RedrawMainWindow(main);
    if (m_nTimer) {
        killTimer(m_nTimer);
        m_nTimer = 0;
    }
    // From here on nothing may reach the picture again; the object itself
    // goes with its window.
    if (s_pInstance == this)
        s_pInstance = nullptr;
    // Where the window system gave the picture the focus after all, it goes
    // back to the main window.
    const bool bHadFocus = isActiveWindow();
    close();
    if (bHadFocus && main && main->isVisible())
        main->activateWindow();
    RedrawMainWindow(main);
}

bool CSplashWnd::FilterAppMessage(QEvent* event)
{
    if (!s_pInstance || !event)
        return false;
    switch (event->type()) {
    // A key bound to a shortcut arrives as ShortcutOverride and may never
    // become a KeyPress, so both count as a press.
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick: s_pInstance->HideSplash(); return true;
    default: return false;
    }
}
