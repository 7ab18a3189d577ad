// SPDX-License-Identifier: GPL-3.0-or-later
// CHelpWindow: the editor's own help window: the HTML manual in a text
// browser with Back, Forward and Home, titled with the page shown.
#pragma once
#include <QMainWindow>
#include <QSize>
#include <QUrl>

class QAction;
class QTextBrowser;

class CHelpWindow : public QMainWindow {
    Q_OBJECT
public:
    // `home` is the manual's contents page.
    explicit CHelpWindow(const QUrl& home, QWidget* parent = nullptr);

    // Shows `page` (a page of the manual, with or without an anchor) and
    // brings the window to the front. While a modal dialog is open the
    // window is the dialog's own, so that it can be read and followed
    // although the dialog blocks the application's other windows.
    void ShowPage(const QUrl& page);

    QTextBrowser* Browser() const { return m_pBrowser; }
    QAction* BackAction() const { return m_pBack; }
    QAction* ForwardAction() const { return m_pForward; }
    QAction* HomeAction() const { return m_pHome; }
    const QUrl& Home() const { return m_home; }

    static const char kDefaultTitle[];
    // The size it opens at where the screen has room for it.
    static constexpr QSize kDefaultSize{720, 640};

private:
    void UpdateTitle();
    // The first show: over the main window, inside the screen's free area.
    void PlaceOnScreen();
    // Makes the window belong to the modal dialog open now, or to the main
    // window when there is none.
    void FollowModalDialog();

    QUrl m_home;
    QTextBrowser* m_pBrowser;
    QAction* m_pBack;
    QAction* m_pForward;
    QAction* m_pHome;
    bool m_bPlaced = false;
};
