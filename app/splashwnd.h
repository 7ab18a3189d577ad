// SPDX-License-Identifier: GPL-3.0-or-later
// CSplashWnd: the start-up picture: a borderless 520 by 321 window centred
// on the screen while the main window is built, gone after 5750 ms or at
// the first key or mouse press anywhere in the application.
#pragma once
#include <QImage>
#include <QPixmap>
#include <QWidget>

class CSplashWnd : public QWidget {
    Q_OBJECT
public:
    ~CSplashWnd() override;

    // Whether the picture may be shown at all (the command line's switches).
    static void EnableSplash(bool bEnable = true);
    // Shows the picture unless it is disabled or already on screen.
    static void ShowSplash(QWidget* pParentWnd);
    // Sees every event of the application: a key or mouse-button press
    // closes the picture (returns true when it did). The caller goes on
    // delivering the event either way.
    static bool FilterAppMessage(QEvent* event);

    // The picture on screen, or null.
    static CSplashWnd* Instance() { return s_pInstance; }
    // How long the picture stays, in milliseconds (5750; tests shorten it).
    static void SetDisplayTime(int ms) { s_nDisplayMs = ms; }
    static int DisplayTime() { return s_nDisplayMs; }

    // The picture itself, 520 by 321 logical pixels at the given pixel ratio.
    static QImage CreatePicture(qreal devicePixelRatio = 1.0);
    static constexpr int kWidth = 520;
    static constexpr int kHeight = 321;

    void HideSplash();

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    explicit CSplashWnd(QWidget* pParentWnd);
    bool Create();

    QPixmap m_bmpSplash;
    int m_nTimer = 0;

    static bool s_bEnabled;
    static CSplashWnd* s_pInstance;
    static int s_nDisplayMs;
};
