// SPDX-License-Identifier: GPL-3.0-or-later
// Command routing of the main window: the active view's commands, the
// frame's own (document, window and bar commands) and the application's.
#include <QAction>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QToolBar>

#include "app/childframe.h"
#include "app/doctemplate.h"
#include "app/framestatusbar.h"
#include "app/mainframe.h"
#include "app/mainframeowner.h"
#include "services/commandids.h"
#include "services/commandtable.h"
#include "view/plexoraview.h"

namespace {

// The window commands need a knot window to act on.
bool HasDocument(const CMainFrame& frame) { return frame.ActiveDocument() != nullptr; }

} // namespace

// The array is a function-local static, built on the first call and kept, so the table handed out
// refers to entries that outlive the call. An entry holds the id, the menu text, a status text and
// a short name split by a newline, and the shortcuts, then the function that runs the command, the
// test for enabled and the test for ticked. The functions are captureless lambdas written inside a
// member, so they may use the frame's private fields. OnCommand and CommandState find them here by
// id.
CCommandTable<CMainFrame> CMainFrame::Commands()
{
    using F = CMainFrame;
    static const CommandEntry<F> table[] = {
        {ID_FILE_CLOSE, "&Close", "Close the active document\nClose", "",
         [](F& f) {
             // HasDocument vouches for the document only, so the template is tested apart from it.
             if (f.m_pTemplate)
                 f.m_pTemplate->CloseDocument(f.ActiveDocument());
         },
         HasDocument},
        {ID_FILE_SAVE, "&Save\tCtrl+S", "Save the active document\nSave", "Ctrl+S",
         [](F& f) {
             if (f.m_pTemplate)
                 f.m_pTemplate->DoFileSave(f.ActiveDocument());
         },
         HasDocument},
        {ID_FILE_SAVE_AS, "Save &As...", "Save the active document with a new name\nSave As", "",
         [](F& f) {
             if (f.m_pTemplate)
                 f.m_pTemplate->DoSave(f.ActiveDocument(), QString());
         },
         HasDocument},
        // Nothing in the editor cuts or pastes: the items stay greyed.
        {ID_EDIT_CUT, "Cu&t\tCtrl+X", "Cut the selection and put it on the Clipboard\nCut", "Ctrl+X; Shift+Del",
         nullptr, nullptr, nullptr, kCommandNoHandler},
        {ID_EDIT_PASTE, "&Paste\tCtrl+V", "Insert Clipboard contents\nPaste", "Ctrl+V; Shift+Ins", nullptr, nullptr,
         nullptr, kCommandNoHandler},
        {ID_VIEW_TOOLBAR, "&Toolbar", "Show or hide the toolbar\nToggle ToolBar", "",
         [](F& f) { f.m_wndToolBar->setVisible(f.m_wndToolBar->isHidden()); }, nullptr,
         [](const F& f) { return f.m_wndToolBar && !f.m_wndToolBar->isHidden(); }},
        {ID_VIEW_STATUS_BAR, "&Status Bar", "Show or hide the status bar\nToggle StatusBar", "",
         [](F& f) { f.statusBar()->setVisible(f.statusBar()->isHidden()); }, nullptr,
         [](const F& f) { return f.m_wndStatusBar && !f.m_wndStatusBar->isHidden(); }},
        {ID_VIEW_BANDS, "&Bands", "Show or hide the list of the knot's bands\nBands", "",
         [](F& f) { f.m_wndBands->setVisible(f.m_wndBands->isHidden()); }, nullptr,
         [](const F& f) { return f.m_wndBands && !f.m_wndBands->isHidden(); }},
        {ID_WINDOW_NEW, "&New Window", "Open another window for the active document\nNew Window", "",
         [](F& f) {
             if (f.m_pTemplate)
                 f.m_pTemplate->CreateNewFrame(f.ActiveDocument());
         },
         HasDocument},
        {ID_WINDOW_CASCADE, "&Cascade", "Arrange windows so they overlap\nCascade Windows", "",
         [](F& f) { f.CascadeKnotWindows(); }, HasDocument},
        {ID_WINDOW_TILE_HORZ, "&Tile", "Arrange windows as non-overlapping tiles\nTile Windows", "",
         [](F& f) { f.TileKnotWindows(); }, HasDocument},
        {ID_WINDOW_ARRANGE, "&Arrange Icons", "Arrange icons at the bottom of the window\nArrange Icons", "",
         [](F& f) { f.ArrangeIcons(); }, HasDocument},
        {ID_WINDOW_NEXT, "", "Activate the next knot window\nNext Window", "Ctrl+Tab",
         [](F& f) { f.m_pMdiArea->activateNextSubWindow(); }, HasDocument},
        {ID_WINDOW_PREVIOUS, "", "Activate the previous knot window\nPrevious Window",
         "Ctrl+Shift+Tab; Ctrl+Shift+Backtab", [](F& f) { f.m_pMdiArea->activatePreviousSubWindow(); }, HasDocument},
        // No window is ever split into panes: the keys do nothing.
        {ID_NEXT_PANE, "", "Switch to the next window pane\nNext Pane", "F6", [](F&) {}},
        {ID_PREV_PANE, "", "Switch back to the previous window pane\nPrevious Pane", "Shift+F6", [](F&) {}},
    };
    return table;
}

const CCommandRegistry& CMainFrame::Registry() const { return m_pOwner->Registry(); }

bool CMainFrame::IsCommandEnabled(int id) const { return CommandState(id, StateQuestion::Enabled); }

bool CMainFrame::IsCommandChecked(int id) const { return CommandState(id, StateQuestion::Checked); }

// Whoever carries the command out answers: the active view, the frame's
// own table or the application.
bool CMainFrame::CommandState(int id, StateQuestion question) const
{
    // An id the registry does not know is neither enabled nor ticked, and OnCommand drops it for
    // the same reason.
    const CommandInfo* info = Registry().Find(id);
    if (!info)
        return false;
    const bool enabled = question == StateQuestion::Enabled;
    switch (info->scope) {
    case CommandScope::View: {
        const CPlexoraView* view = ActiveView();
        // With no active view every view command reads as disabled. OnCommand depends on this
        // answer when it calls ActiveView() without testing the pointer again.
        return view && (enabled ? view->IsCommandEnabled(id) : view->IsCommandChecked(id));
    }
    case CommandScope::Frame: return enabled ? Commands().IsEnabled(id, this) : Commands().IsChecked(id, this);
    case CommandScope::Application:
        return enabled ? m_pOwner->IsAppCommandEnabled(id) : m_pOwner->IsAppCommandChecked(id);
    }
    return false;
}

// Runs before a menu built by NewMenu opens and after a frame or application command. It touches
// only the actions in m_actions, so placeholders and list entries keep the state they were made
// with.
void CMainFrame::UpdateCommandStates()
{
    for (auto it = m_actions.constBegin(); it != m_actions.constEnd(); ++it) {
        it.value()->setEnabled(IsCommandEnabled(it.key()));
        // setChecked() emits toggled but not triggered, so bringing a tick up to date does not run
        // the command.
        if (it.value()->isCheckable())
            it.value()->setChecked(IsCommandChecked(it.key()));
    }
}

void CMainFrame::OnCommand(int id)
{
    const CommandInfo* info = Registry().Find(id);
    // The state is asked again because an action may have been greyed or enabled before the last
    // change, and a shortcut can fire without any menu having opened to refresh it. The handlers
    // rely on the test having passed.
    if (!info || !IsCommandEnabled(id))
        return;
    switch (info->scope) {
    // The view tells of the changes it makes itself (commandStatesChanged).
    case CommandScope::View: ActiveView()->OnCommand(id); return;
    case CommandScope::Frame: Commands().Run(id, this); break;
    case CommandScope::Application: m_pOwner->OnAppCommand(id); break;
    }
    // A frame or application command can change the state of others, as closing a document does,
    // so all the actions are refreshed. The frame must still exist when the handler returns.
    UpdateCommandStates();
}

// TileKnotWindows calls this first and then takes the topmost minimised window as the lower limit
// of its grid.
void CMainFrame::ArrangeIcons()
{
    // Minimised windows in a row from the bottom-left corner, wrapping
    // upwards when a row is full.
    const QRect area = m_pMdiArea->viewport()->rect();
    // QRect::bottom() is the last row inside the area, so y starts one below it. In an area 600
    // high y is 600, and a window 30 high lands at 570 and covers rows 570 to 599.
    int x = 0, y = area.bottom() + 1;
    int rowHeight = 0;
    // Creation order keeps each minimised window's place in the row the same, whichever window was
    // active last.
    for (QMdiSubWindow* window : m_pMdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isMinimized())
            continue;
        const QSize size = window->size();
        // In an area 600 wide, windows 250 wide go to x 0 and 250; the third would end at 750, so
        // it starts a new row at x 0.
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            y -= rowHeight;
            rowHeight = 0;
        }
        // The first window of a row sets how far up the next row begins.
        if (rowHeight == 0)
            rowHeight = size.height();
        window->move(x, y - size.height());
        x += size.width();
    }
}
