// SPDX-License-Identifier: GPL-3.0-or-later
// The help window: a QTextBrowser on the manual's pages. It goes only to
// pages inside the manual's folder; web and mail links go to the desktop's
// browser and mail program, and any other link is not followed.
#include "app/helpwindow.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QWindow>

namespace {

bool IsWebLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

class CHelpBrowser : public QTextBrowser {
public:
    CHelpBrowser(const QUrl& home, QWidget* parent)
        : QTextBrowser(parent), m_strFolder(QFileInfo(QFileInfo(home.toLocalFile()).absolutePath()).canonicalFilePath())
    {
    }

protected:
    // Every way to a page comes here: links, Home, the editor's help calls.
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override
    {
        const QUrl url = name.isRelative() ? source().resolved(name) : name;
        if (IsWebLink(url)) {
            QDesktopServices::openUrl(url);
            return;
        }
        const QString suffix = QFileInfo(url.toLocalFile()).suffix().toLower();
        if (Inside(url) && (suffix == QLatin1String("html") || suffix == QLatin1String("htm")))
            QTextBrowser::doSetSource(url, type);
    }

    // Pictures and style sheets come from the manual's folder only.
    QVariant loadResource(int type, const QUrl& name) override
    {
        const QUrl url = name.isRelative() ? source().resolved(name) : name;
        return Inside(url) ? QTextBrowser::loadResource(type, name) : QVariant();
    }

private:
    // A file in the manual's folder or below it, after symbolic links.
    bool Inside(const QUrl& url) const
    {
        if (!url.isLocalFile() || m_strFolder.isEmpty())
            return false;
        const QString path = QFileInfo(url.toLocalFile()).canonicalFilePath();
        return !path.isEmpty() && path.startsWith(m_strFolder + QLatin1Char('/'));
    }

    QString m_strFolder;
};

} // namespace

const char CHelpWindow::kDefaultTitle[] = "Plexora Help";

CHelpWindow::CHelpWindow(const QUrl& home, QWidget* parent) : QMainWindow(parent), m_home(home)
{
    setObjectName(QStringLiteral("helpWindow"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    // A window of its own beside the editor, not a child of its area.
    setWindowFlag(Qt::Window, true);

    m_pBrowser = new CHelpBrowser(home, this);
    m_pBrowser->setObjectName(QStringLiteral("helpBrowser"));
    m_pBrowser->setOpenLinks(true);
    // Web links too go through the browser's own check of every link.
    m_pBrowser->setOpenExternalLinks(false);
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

    resize(kDefaultSize);
    UpdateTitle();
}

void CHelpWindow::ShowPage(const QUrl& page)
{
    if (m_pBrowser->source() != page)
        m_pBrowser->setSource(page);
    if (!m_bPlaced) {
        m_bPlaced = true;
        PlaceOnScreen();
    }
    FollowModalDialog();
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

// The window manager's frame is only known once it has framed a window:
// the main window's frame stands for the one this window will get.
void CHelpWindow::PlaceOnScreen()
{
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QMargins frame;
    if (owner && owner->isVisible()) {
        const QRect outer = owner->frameGeometry(), inner = owner->geometry();
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    }
    const QSize size = kDefaultSize.boundedTo(area.size().shrunkBy(frame)).expandedTo(minimumSizeHint());
    resize(size);
    // Centred over the main window, then moved inside the free area; move()
    // places the frame's corner.
    const QSize outer = size.grownBy(frame);
    const QPoint centre = owner && owner->isVisible() ? owner->frameGeometry().center() : area.center();
    QPoint corner(centre.x() - outer.width() / 2, centre.y() - outer.height() / 2);
    corner.setX(std::clamp(corner.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())));
    corner.setY(std::clamp(corner.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
    move(corner);
}

// A modal dialog blocks every window but those it owns (its transient
// children). While one is open the help window is one of them; when it
// goes, the window belongs to the dialog under it, or the main window.
void CHelpWindow::FollowModalDialog()
{
    if (!windowHandle())
        create();
    QWidget* modal = QApplication::activeModalWidget();
    QWindow* dialog = modal && modal->window() != this ? modal->window()->windowHandle() : nullptr;
    if (dialog) {
        windowHandle()->setTransientParent(dialog);
        connect(dialog, &QObject::destroyed, this, &CHelpWindow::FollowModalDialog, Qt::UniqueConnection);
        return;
    }
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    windowHandle()->setTransientParent(owner ? owner->windowHandle() : nullptr);
}

void CHelpWindow::UpdateTitle()
{
    const QString title = m_pBrowser->documentTitle().trimmed();
    setWindowTitle(title.isEmpty() ? QString::fromLatin1(kDefaultTitle) : title);
}
