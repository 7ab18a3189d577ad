// Command routing of the main window: the active view's commands, the
// frame's own (document, window and bar commands) and the application's.
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QToolBar>

#include "app/childframe.h"
#include "app/doctemplate.h"
#include "app/mainframe.h"
#include "app/plexoraapp.h"
#include "ui/commandids.h"
#include "ui/plexoraview.h"

bool CMainFrame::IsCommandEnabled(int id) const
{
    if (CPlexoraView::HandlesCommand(id)) {
        const CPlexoraView* view = ActiveView();
        return view && view->IsCommandEnabled(id);
    }
    switch (id) {
    // Nothing in the editor cuts or pastes.
    case ID_EDIT_CUT:
    case ID_EDIT_PASTE: return false;
    case ID_FILE_CLOSE:
    case ID_FILE_SAVE:
    case ID_FILE_SAVE_AS:
    case ID_WINDOW_NEW:
    case ID_WINDOW_CASCADE:
    case ID_WINDOW_TILE_HORZ:
    case ID_WINDOW_ARRANGE:
    case ID_WINDOW_NEXT:
    case ID_WINDOW_PREVIOUS: return ActiveDocument() != nullptr;
    default: return true;
    }
}

void CMainFrame::UpdateCommandStates()
{
    for (auto it = m_actions.constBegin(); it != m_actions.constEnd(); ++it)
        it.value()->setEnabled(IsCommandEnabled(it.key()));
    const CPlexoraView* view = ActiveView();
    for (int id : {ID_VIEW_SMOOTH_EDGES, ID_KNOT_TRANSPARENT_BACKGROUND})
        if (QAction* action = m_actions.value(id))
            action->setChecked(view && view->IsCommandChecked(id));
}

void CMainFrame::OnCommand(int id)
{
    if (!IsCommandEnabled(id))
        return;
    if (CPlexoraView::HandlesCommand(id)) {
        if (CPlexoraView* view = ActiveView())
            view->OnCommand(id);
        return;
    }
    CPlexoraDoc* pDoc = ActiveDocument();
    switch (id) {
    case ID_FILE_CLOSE:
        if (m_pTemplate)
            m_pTemplate->CloseDocument(pDoc);
        break;
    case ID_FILE_SAVE:
        if (m_pTemplate)
            m_pTemplate->DoFileSave(pDoc);
        break;
    case ID_FILE_SAVE_AS:
        if (m_pTemplate)
            m_pTemplate->DoSave(pDoc, QString());
        break;
    case ID_WINDOW_NEW:
        if (m_pTemplate)
            m_pTemplate->CreateNewFrame(pDoc);
        break;
    case ID_WINDOW_CASCADE: CascadeKnotWindows(); break;
    case ID_WINDOW_NEXT: m_pMdiArea->activateNextSubWindow(); break;
    case ID_WINDOW_PREVIOUS: m_pMdiArea->activatePreviousSubWindow(); break;
    case ID_WINDOW_TILE_HORZ: TileKnotWindows(); break;
    case ID_WINDOW_ARRANGE: ArrangeIcons(); break;
    case ID_VIEW_TOOLBAR: m_wndToolBar->setVisible(m_wndToolBar->isHidden()); break;
    case ID_VIEW_STATUS_BAR: {
        QStatusBar* bar = statusBar();
        bar->setVisible(bar->isHidden());
        Action(ID_VIEW_STATUS_BAR)->setChecked(!bar->isHidden());
        break;
    }
    // No window is ever split into panes.
    case ID_NEXT_PANE:
    case ID_PREV_PANE: break;
    default: m_pApp->OnCommand(id); break;
    }
    UpdateCommandStates();
}

void CMainFrame::ArrangeIcons()
{
    // Minimised windows in a row from the bottom-left corner, wrapping
    // upwards when a row is full.
    const QRect area = m_pMdiArea->viewport()->rect();
    int x = 0, y = area.bottom() + 1;
    int rowHeight = 0;
    for (QMdiSubWindow* window : m_pMdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isMinimized())
            continue;
        const QSize size = window->size();
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            y -= rowHeight;
            rowHeight = 0;
        }
        if (rowHeight == 0)
            rowHeight = size.height();
        window->move(x, y - size.height());
        x += size.width();
    }
}
