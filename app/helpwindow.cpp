// SPDX-License-Identifier: GPL-3.0-or-later
// The help window: a QTextBrowser on the manual's pages. Links to other
// pages stay in the window; links that leave the manual (web addresses)
// go to the desktop's browser.
#include "app/helpwindow.h"

#include <QAction>
#include <QDesktopServices>
#include <QIcon>
#include <QKeySequence>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>

const char CHelpWindow::kDefaultTitle[] = "Plexora Help";

CHelpWindow::CHelpWindow(const QUrl& home, QWidget* parent) : QMainWindow(parent), m_home(home)
{
    setObjectName(QStringLiteral("helpWindow"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    // A window of its own beside the editor, not a child of its area.
    setWindowFlag(Qt::Window, true);

    m_pBrowser = new QTextBrowser(this);
    m_pBrowser->setObjectName(QStringLiteral("helpBrowser"));
    m_pBrowser->setOpenLinks(true);
    m_pBrowser->setOpenExternalLinks(true);
    setCentralWidget(m_pBrowser);

    auto* bar = new QToolBar(QStringLiteral("Navigation"), this);
    bar->setObjectName(QStringLiteral("helpToolBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto add = [this, bar](const QString& text, QStyle::StandardPixmap icon, QKeySequence::StandardKey key,
                           const char* name) {
        QAction* action = bar->addAction(style()->standardIcon(icon), text);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(key);
        return action;
    };
    m_pBack = add(QStringLiteral("&Back"), QStyle::SP_ArrowBack, QKeySequence::Back, "helpBack");
    m_pForward = add(QStringLiteral("&Forward"), QStyle::SP_ArrowForward, QKeySequence::Forward, "helpForward");
    m_pHome = add(QStringLiteral("&Home"), QStyle::SP_DirHomeIcon, QKeySequence::UnknownKey, "helpHome");
    m_pHome->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
    addToolBar(Qt::TopToolBarArea, bar);

    m_pBack->setEnabled(false);
    m_pForward->setEnabled(false);
    connect(m_pBack, &QAction::triggered, m_pBrowser, &QTextBrowser::backward);
    connect(m_pForward, &QAction::triggered, m_pBrowser, &QTextBrowser::forward);
    connect(m_pHome, &QAction::triggered, this, [this] { m_pBrowser->setSource(m_home); });
    connect(m_pBrowser, &QTextBrowser::backwardAvailable, m_pBack, &QAction::setEnabled);
    connect(m_pBrowser, &QTextBrowser::forwardAvailable, m_pForward, &QAction::setEnabled);
    connect(m_pBrowser, &QTextBrowser::sourceChanged, this, &CHelpWindow::UpdateTitle);

    resize(720, 640);
    UpdateTitle();
}

void CHelpWindow::ShowPage(const QUrl& page)
{
    if (m_pBrowser->source() != page)
        m_pBrowser->setSource(page);
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void CHelpWindow::UpdateTitle()
{
    const QString title = m_pBrowser->documentTitle().trimmed();
    setWindowTitle(title.isEmpty() ? QString::fromLatin1(kDefaultTitle) : title);
}
