// SPDX-License-Identifier: GPL-3.0-or-later
// CHelpWindow: the editor's own help window: the HTML manual in a text
// browser with Back, Forward and Home, titled with the page shown.
#pragma once
#include <QMainWindow>
#include <QUrl>

class QAction;
class QTextBrowser;

class CHelpWindow : public QMainWindow {
    Q_OBJECT
public:
    // `home` is the manual's contents page.
    explicit CHelpWindow(const QUrl& home, QWidget* parent = nullptr);

    // Shows `page` (a page of the manual, with or without an anchor) and
    // brings the window to the front.
    void ShowPage(const QUrl& page);

    QTextBrowser* Browser() const { return m_pBrowser; }
    QAction* BackAction() const { return m_pBack; }
    QAction* ForwardAction() const { return m_pForward; }
    QAction* HomeAction() const { return m_pHome; }
    const QUrl& Home() const { return m_home; }

    static const char kDefaultTitle[];

private:
    void UpdateTitle();

    QUrl m_home;
    QTextBrowser* m_pBrowser;
    QAction* m_pBack;
    QAction* m_pForward;
    QAction* m_pHome;
};
