// SPDX-License-Identifier: GPL-3.0-or-later
// The knot window: a sub-window around one view.
#include "app/childframe.h"

#include <QCloseEvent>
#include <QIcon>
#include <QMdiArea>
#include <QMenu>
#include <QTimer>

#include <algorithm>

#include "app/childframeowner.h"
#include "resources/iconnames.h"
#include "view/plexoraview.h"

bool CChildFrame::s_bClosingWithoutPrompt = false;

CChildFrame::CChildFrame(CChildFrameOwner* pOwner, CPlexoraDoc* pDoc, QWidget* parent)
    : QMdiSubWindow(parent), m_pOwner(pOwner), m_pDoc(pDoc)
{
    setObjectName(QStringLiteral("knotWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(QIcon(QLatin1String(kKnotDocumentIconPath)));
    m_pView = new CPlexoraView(pDoc, this);
    setWidget(m_pView);
    AddCloseKey();
    connect(this, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates, Qt::WindowStates now) {
        if (!m_bFitOnRestore || (now & (Qt::WindowMaximized | Qt::WindowMinimized)))
            return;
        m_bFitOnRestore = false;
        // Once the sub-window has put its own normal geometry back.
        QTimer::singleShot(0, this, [this] {
            if (QMdiArea* area = mdiArea(); area && !isMaximized() && !isMinimized())
                SizeToPicture(m_pictureSize, area->viewport()->size());
        });
    });
}

CChildFrame::~CChildFrame()
{
    // The sub-window's own destructor still reports state changes, when this
    // part of the object is gone.
    disconnect(this, &QMdiSubWindow::windowStateChanged, this, nullptr);
    Detach();
}

// Ctrl+F4 closes a knot window on every desktop. The sub-window's Close
// item takes the desktop's Close keys, which on X11 are Ctrl+W alone.
void CChildFrame::AddCloseKey()
{
    const QList<QKeySequence> desktop = QKeySequence::keyBindings(QKeySequence::Close);
    const QKeySequence ctrlF4(Qt::CTRL | Qt::Key_F4);
    QMenu* menu = systemMenu();
    if (!menu || desktop.isEmpty() || desktop.contains(ctrlF4))
        return;
    for (QAction* action : menu->actions())
        if (action->shortcuts() == desktop) {
            action->setShortcuts(QList<QKeySequence>{ctrlF4} + desktop);
            return;
        }
}

// The view detaches from its document in its destructor, and the owner
// (the template) deletes the document once its last window is gone: the view goes first.
void CChildFrame::Detach()
{
    if (CPlexoraView* view = m_pView) {
        m_pView = nullptr;
        setWidget(nullptr);
        delete view;
    }
    if (CChildFrameOwner* pOwner = m_pOwner) {
        m_pOwner = nullptr;
        pOwner->OnFrameClosed(this);
    }
}

void CChildFrame::SizeToPicture(const QSize& picture, const QSize& limit)
{
    if (!m_pView)
        return;
    // A maximised window fills the area (the others are maximised with it)
    // and a minimised one is an icon: resizing either would leave a window
    // in that state at the wrong size.
    if (isMaximized() || isMinimized()) {
        // Fitted when it is restored instead.
        m_pictureSize = picture;
        m_bFitOnRestore = true;
        return;
    }
    m_pictureSize = picture;
    QSize extra;
    if (isVisible()) {
        // Laid out: the measured difference to the view's scroll-bar-free
        // viewport is exact whatever the style.
        extra = size() - m_pView->maximumViewportSize();
    } else {
        // Not laid out yet (the main window is still hidden): borders and
        // title bar from the margins, then the view's own frame.
        ensurePolished();
        const QMargins margins = contentsMargins();
        const int frame = 2 * m_pView->frameWidth();
        extra = QSize(margins.left() + margins.right() + frame, margins.top() + margins.bottom() + frame);
        m_bFitOnShow = true;
    }
    // Never smaller than a useful window, never larger than the area.
    resize((picture + extra).expandedTo(kMinimumSize).boundedTo(limit));
}

void CChildFrame::MoveInside(const QSize& area)
{
    if (isMaximized() || isMinimized())
        return;
    const int x = std::max(0, std::min(pos().x(), area.width() - width()));
    const int y = std::max(0, std::min(pos().y(), area.height() - height()));
    if (QPoint(x, y) != pos())
        move(x, y);
}

void CChildFrame::showEvent(QShowEvent* event)
{
    QMdiSubWindow::showEvent(event);
    // The style's real frame sizes are known once the window is first on
    // screen: fit again, once.
    if (m_bFitOnShow && isVisible()) {
        m_bFitOnShow = false;
        if (QMdiArea* area = mdiArea()) {
            SizeToPicture(m_pictureSize, area->viewport()->size());
            MoveInside(area->viewport()->size());
        }
    }
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    if (!s_bClosingWithoutPrompt && m_pOwner && !m_pOwner->CanCloseFrame(this)) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
    // The window itself is deleted later; its view and, with the last
    // window, its document go now, so nothing can reach them in between.
    if (event->isAccepted())
        Detach();
}
