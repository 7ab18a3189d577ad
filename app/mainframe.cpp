// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: creation, the caption, following the active knot window,
// and closing.
#include "app/mainframe.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QIcon>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QToolBar>

#include "app/childframe.h"
#include "app/doctemplate.h"
#include "app/framestatusbar.h"
#include "app/splashwnd.h"
#include "model/plexoradoc.h"
#include "resources/iconnames.h"
#include "view/bandspanel.h"
#include "view/plexoraview.h"

const char CMainFrame::kAppTitle[] = "Plexora";

CMainFrame::CMainFrame(CMainFrameOwner* pOwner) : m_pOwner(pOwner)
{
    setObjectName(QStringLiteral("mainFrame"));
    setWindowTitle(QLatin1String(kAppTitle));
    setAcceptDrops(true);
    setWindowIcon(
        QIcon::fromTheme(QLatin1String(kApplicationIconThemeName), QIcon(QLatin1String(kApplicationIconPath))));
}

CMainFrame::~CMainFrame()
{
    // The knot windows go while the frame is whole: closing them reports
    // back to the frame through the template.
    if (QMdiArea* area = m_pMdiArea) {
        disconnect(area, nullptr, this, nullptr);
        m_pMdiArea = nullptr;
        delete area;
    }
    if (m_pTemplate)
        disconnect(m_pTemplate, nullptr, this, nullptr);
    // The dock reports its hiding while QWidget takes the window apart.
    if (m_wndBands)
        disconnect(m_wndBands, nullptr, this, nullptr);
    if (m_pBandsPanel)
        disconnect(m_pBandsPanel, nullptr, this, nullptr);
}

bool CMainFrame::LoadFrame()
{
    m_pMdiArea = new QMdiArea(this);
    m_pMdiArea->setObjectName(QStringLiteral("mdiArea"));
    m_pMdiArea->setViewMode(QMdiArea::SubWindowView);
    m_pMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_pMdiArea);
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::OnSubWindowActivated);

    CreateActions();
    CreateMenus();
    CreateToolBar();

    m_wndStatusBar = new CFrameStatusBar(this);
    setStatusBar(m_wndStatusBar);
    // Before the remembered state, which says whether it shows and where.
    CreateBandsPanel();

    // Big enough for a new knot window to show its whole 332 by 332 knot
    // (but never past the screen); the layout is settled now so the first
    // window can size itself.
    resize(FirstSize());
    RestoreWindowState();
    CreateKeyboardRoutes();
    if (layout())
        layout()->activate();

    // The picture stands over the screen while the rest of the start-up runs.
    CSplashWnd::ShowSplash(this);

    ShowMenuSet(false);
    UpdateCommandStates();
    return m_pMdiArea && m_wndToolBar && m_wndStatusBar;
}

void CMainFrame::SetDocTemplate(CDocTemplate* pTemplate)
{
    m_pTemplate = pTemplate;
    connect(pTemplate, &CDocTemplate::frameCreated, this, &CMainFrame::OnFrameCreated);
    connect(pTemplate, &CDocTemplate::framesChanged, this, [this] { OnSubWindowActivated(nullptr); });
    connect(pTemplate, &CDocTemplate::documentStateChanged, this, [this](CPlexoraDoc*) {
        OnUpdateFrameTitle();
        UpdateWindowMenu();
    });
}

CChildFrame* CMainFrame::ActiveChild() const
{
    if (!m_pMdiArea)
        return nullptr;
    // The current window stays current while a dialog has the focus, so
    // commands keep their target.
    auto* frame = qobject_cast<CChildFrame*>(m_pMdiArea->currentSubWindow());
    return frame && frame->GetDocument() ? frame : nullptr;
}

CPlexoraView* CMainFrame::ActiveView() const
{
    CChildFrame* frame = ActiveChild();
    return frame ? frame->GetActiveView() : nullptr;
}

CPlexoraDoc* CMainFrame::ActiveDocument() const
{
    CChildFrame* frame = ActiveChild();
    return frame ? frame->GetDocument() : nullptr;
}

void CMainFrame::OnUpdateFrameTitle()
{
    CPlexoraDoc* pDoc = ActiveDocument();
    if (!pDoc) {
        setWindowModified(false);
        setWindowTitle(QLatin1String(kAppTitle));
        return;
    }
    // "[*]" is where the desktop shows its modified mark. A maximised knot
    // window shares the main window's title bar: its own title stands in
    // brackets in place of the document's name.
    CChildFrame* frame = ActiveChild();
    const QString title = frame->isMaximized()
                              ? QStringLiteral("%1 - [%2][*]").arg(QLatin1String(kAppTitle), frame->windowTitle())
                              : QStringLiteral("%1 - %2[*]")
                                    .arg(QLatin1String(kAppTitle), QString::fromLocal8Bit(pDoc->GetTitle().c_str()));
    // Qt's sub-windows write a caption of their own (without the mark) when
    // they are maximised or restored; this one replaces it.
    setWindowTitle(title);
    setWindowModified(pDoc->IsModified());
}

void CMainFrame::UpdateFrameTitleLater() { QTimer::singleShot(0, this, &CMainFrame::OnUpdateFrameTitle); }

void CMainFrame::OnSubWindowActivated(QMdiSubWindow*)
{
    ShowMenuSet(ActiveChild() != nullptr);
    OnUpdateFrameTitle();
    UpdateFrameTitleLater();
    UpdateCommandStates();
    UpdateWindowMenu();
    ShowViewInfo();
    ShowBands();
}

void CMainFrame::OnFrameCreated(CChildFrame* frame)
{
    connect(frame, &QMdiSubWindow::windowStateChanged, this, &CMainFrame::UpdateFrameTitleLater);
    CPlexoraView* view = frame->GetActiveView();
    connect(view, &CPlexoraView::statusMessage, m_wndStatusBar,
            [this](const QString& text) { m_wndStatusBar->showMessage(text, 5000); });
    connect(view, &CPlexoraView::viewInfoChanged, this, [this, view] {
        if (view == ActiveView()) {
            ShowViewInfo();
            UpdateCommandStates();
        }
    });
    connect(view, &CPlexoraView::commandStatesChanged, this, &CMainFrame::UpdateCommandStates);
    connect(view, &CPlexoraView::documentChanged, this, [this, view] {
        if (view == ActiveView())
            ShowBands();
    });
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Every modified document is asked about first; a Cancel keeps
    // everything open.
    if (m_pTemplate && !m_pTemplate->SaveAllModified()) {
        event->ignore();
        return;
    }
    SaveWindowState();
    if (m_pTemplate)
        m_pTemplate->CloseAllDocuments();
    event->accept();
}
