// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's actions, the two menu sets, the toolbar, and the
// recent-file and window lists in the menus.
#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <new>

#include "app/childframe.h"
#include "app/doctemplate.h"
#include "app/mainframe.h"
#include "app/mainframeowner.h"
#include "app/recentfiles.h"
#include "resources/iconnames.h"
#include "services/appmessage.h"
#include "services/commandids.h"
#include "services/commandtable.h"

namespace {

// Markers share the lists with command ids, so they are negative. NewMenu takes any value below
// this one, other than kRecentFiles, for a submenu marker.
constexpr int kSeparator = -1;
// Marks where a File menu holds its recent-file entries.
constexpr int kRecentFiles = -2;
// Marks a submenu of a menu list (see Submenus).
constexpr int kMirrorEditsMenu = -3;
// A further submenu needs its own value below kRecentFiles and an entry in Submenus(); a marker
// without an entry adds nothing to the menu.
constexpr int kBandStyleMenu = -4;

// The title is read as UTF-8. The ids go through NewMenu like those of a top-level menu, so
// separators work in them too.
struct SubmenuSpec {
    int marker;
    const char* title;
    QList<int> ids;
};

// The submenus the menu lists place by their markers.
const QList<SubmenuSpec>& Submenus()
{
    static const QList<SubmenuSpec> submenus = {
        {kMirrorEditsMenu,
         "Mirror Edits",
         {ID_KNOT_MIRROR_OFF, ID_KNOT_MIRROR_LEFT_RIGHT, ID_KNOT_MIRROR_TOP_BOTTOM, ID_KNOT_MIRROR_BOTH_AXES,
          ID_KNOT_MIRROR_HALF_TURN}},
        {kBandStyleMenu, "Band Style", {ID_KNOT_STYLE_CLASSIC, ID_KNOT_STYLE_CURVED}},
    };
    return submenus;
}

// The toolbar, left to right; kSeparator between groups.
const int kToolbarIds[] = {
    ID_FILE_NEW,          ID_FILE_OPEN,     kSeparator,         ID_FILE_SAVE,      kSeparator,
    ID_EDIT_COPY,         kSeparator,       ID_FILE_PRINT,      kSeparator,        ID_TOOLBAR_SAVE_BITMAP,
    ID_TOOLBAR_SAVE_JPEG, ID_FILE_SAVE_SVG, ID_KNOT_IMAGE_SIZE, ID_KNOT_CROSSINGS, ID_TOOLBAR_BAND_COLORS,
    ID_APP_ABOUT};

// UpdateRecentFileMenu finds the entries to replace by this property, so each action put in the
// recent-file place has to carry it, the greyed placeholder included.
const QString kRecentProperty = QStringLiteral("plexoraRecentEntry");
const QString kWindowProperty = QStringLiteral("plexoraWindowEntry");

// The action of a command placed in a menu or on the toolbar. An id with no
// entry in the registry still shows, greyed and named by its number, so the
// command test can tell which one it is.
QAction* PlacedAction(const QHash<int, QAction*>& actions, int id, QObject* parent)
{
    if (QAction* action = actions.value(id))
        return action;
    auto* orphan = new QAction(QString::number(id), parent);
    orphan->setData(id);
    orphan->setEnabled(false);
    return orphan;
}

} // namespace

// Makes the one action that the menus and the toolbar share for a command, so its text, tick and
// greying change everywhere at once. The frame owns it.
QAction* CMainFrame::AddAction(const CommandInfo& info)
{
    const int id = info.id;
    auto* action = new QAction(info.text, this);
    action->setData(id);
    // Id 42 gives the name "command42", by which the action can be looked up.
    action->setObjectName(QStringLiteral("command%1").arg(id));
    action->setStatusTip(info.statusTip);
    action->setToolTip(info.toolTip.isEmpty() ? info.statusTip : info.toolTip);
    action->setShortcuts(info.shortcuts);
    // The tick is set from the command's state (UpdateCommandStates).
    action->setCheckable(info.checkable);
    // The accelerators work wherever the focus is in the main window, with
    // either menu set on the bar.
    action->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only while its action sits on a widget in the window. Adding it to the
    // frame itself covers commands whose menu is not on the bar, and those in neither menu set,
    // such as ID_WINDOW_NEXT.
    addAction(action);
    // Each command is a boundary for running out of memory: the message
    // comes and the editor, with every unsaved knot, stays.
    connect(action, &QAction::triggered, this, [this, id] {
        // Qt does not support exceptions leaving a slot, so this one is stopped here. Only
        // bad_alloc is caught. The lambda holds the id by value and does not depend on the
        // registry entry.
        try {
            OnCommand(id);
        } catch (const std::bad_alloc&) {
            AppMessage::Show(this, QStringLiteral("Not enough memory to complete the command. Save your work, or "
                                                  "try a smaller picture size."));
        }
    });
    m_actions.insert(id, action);
    return action;
}

void CMainFrame::CreateActions()
{
    // The popup's commands live in the view's own menu, and the recent
    // files are entries of their own. The items of a radio group share an
    // exclusive action group: the menus show them as one choice.
    QHash<int, QActionGroup*> radioGroups;
    for (const CommandInfo& info : Registry().Commands()) {
        if (info.popup || info.list)
            continue;
        QAction* action = AddAction(info);
        if (info.radioGroup != 0) {
            // The reference is into the hash, which adds a null pointer for a group number seen
            // for the first time. The group created below is thereby stored, and later members of
            // the same number find it. Number 0 means no group.
            QActionGroup*& group = radioGroups[info.radioGroup];
            if (!group)
                group = new QActionGroup(this);
            group->addAction(action);
        }
    }
    for (const ToolbarIconName& entry : kToolbarIconNames) {
        const QIcon fallback(QLatin1String(entry.resourcePath));
        const QString theme = QLatin1String(entry.themeName);
        if (QAction* action = m_actions.value(entry.commandId)) {
            // The desktop theme's picture comes first and the built-in one is the fallback; an
            // entry without a theme name goes straight to the built-in one.
            action->setIcon(theme.isEmpty() ? fallback : QIcon::fromTheme(theme, fallback));
            // The pictures belong to the toolbar; the menus stay text only.
            action->setIconVisibleInMenu(false);
        }
    }
}

// Turns a list of ids and markers into a menu, calling itself for submenus. The frame is the
// parent, so a menu lives on while the other set is on the bar.
QMenu* CMainFrame::NewMenu(const QString& title, const QList<int>& ids)
{
    auto* menu = new QMenu(title, this);
    for (int id : ids) {
        if (id == kSeparator) {
            menu->addSeparator();
        } else if (id == kRecentFiles) {
            // OnRecentFilesChanged goes through this list, so each menu with a recent-file place
            // is noted as it is built.
            m_fileMenus << menu;
            // The placeholder holds the position until UpdateRecentFileMenu swaps it for the real
            // entries. The registry must have ID_FILE_MRU_FILE1, as the result of Find is used
            // untested.
            QAction* placeholder = menu->addAction(Registry().Find(ID_FILE_MRU_FILE1)->text);
            placeholder->setData(int(ID_FILE_MRU_FILE1));
            placeholder->setProperty(qPrintable(kRecentProperty), true);
            placeholder->setEnabled(false);
        } else if (id < kSeparator) {
            // kRecentFiles is also below kSeparator, so it has to be tested before this branch. A
            // value of -3 passes both earlier tests and matches the Mirror Edits entry here.
            for (const SubmenuSpec& spec : Submenus())
                if (spec.marker == id) {
                    QMenu* submenu = NewMenu(QString::fromUtf8(spec.title), spec.ids);
                    // "Mirror Edits" becomes "menuMirrorEdits".
                    submenu->setObjectName(QStringLiteral("menu%1").arg(submenu->title().remove(QLatin1Char(' '))));
                    menu->addMenu(submenu);
                }
        } else {
            menu->addAction(PlacedAction(m_actions, id, menu));
        }
    }
    // States can change without a command having run, so they are brought up to date just before
    // the menu is seen. Submenus get the same connection through the recursive call.
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
    return menu;
}

void CMainFrame::CreateMenus()
{
    const QString file = QStringLiteral("&File"), view = QStringLiteral("&View"), help = QStringLiteral("&Help");
    const QList<int> viewIds = {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, ID_VIEW_BANDS};
    // With a knot window the View menu also zooms and smooths.
    const QList<int> knotViewIds = {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR,   ID_VIEW_BANDS,          kSeparator,
                                    ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_OUT,     ID_VIEW_ZOOM_ACTUAL,    ID_VIEW_ZOOM_FIT,
                                    kSeparator,      ID_VIEW_SMOOTH_EDGES, ID_VIEW_CROSSING_POINTS};
    const QList<int> helpIds = {ID_HELP_FINDER, kSeparator, ID_APP_ABOUT};

    // The two sets have separate File, View and Help menus, but the command actions in them are
    // the same objects. Only the recent-file entries are made per menu.
    m_menusWithoutKnot << NewMenu(file, {ID_FILE_NEW, ID_FILE_NEW_FROM_TEMPLATE, ID_FILE_OPEN, kSeparator,
                                         ID_FILE_PRINT_SETUP, kSeparator, kRecentFiles, kSeparator, ID_APP_EXIT})
                       << NewMenu(view, viewIds) << NewMenu(help, helpIds);

    m_pWindowMenu =
        NewMenu(QStringLiteral("&Window"), {ID_WINDOW_NEW, ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE});
    // The window list is rebuilt at each opening, so nothing has to follow windows being opened,
    // closed or renamed in between.
    connect(m_pWindowMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateWindowMenu);
    m_menusWithKnot << NewMenu(file, {ID_FILE_NEW,
                                      ID_FILE_NEW_FROM_TEMPLATE,
                                      ID_FILE_OPEN,
                                      ID_FILE_CLOSE,
                                      ID_FILE_SAVE,
                                      ID_FILE_SAVE_AS,
                                      ID_FILE_SAVE_BITMAP,
                                      ID_FILE_SAVE_JPEG,
                                      ID_FILE_SAVE_SVG,
                                      ID_FILE_SAVE_PNG,
                                      ID_FILE_SAVE_PDF,
                                      ID_FILE_EXPORT_CUTTING,
                                      kSeparator,
                                      ID_FILE_PRINT,
                                      ID_FILE_PRINT_PREVIEW,
                                      ID_FILE_PRINT_SETUP,
                                      kSeparator,
                                      kRecentFiles,
                                      kSeparator,
                                      ID_APP_EXIT})
                    << NewMenu(QStringLiteral("&Edit"),
                               {ID_EDIT_UNDO, ID_EDIT_REDO, kSeparator, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE})
                    << NewMenu(view, knotViewIds) << m_pWindowMenu << NewMenu(help, helpIds)
                    << NewMenu(QStringLiteral("&Knot"),
                               {ID_KNOT_BAND_COLORS,      ID_KNOT_EDGE_COLOR,  ID_KNOT_FRAME_COLOR,
                                ID_KNOT_BACKGROUND_COLOR, kSeparator,          ID_KNOT_CROSSINGS,
                                ID_KNOT_THICKNESS,        ID_KNOT_IMAGE_SIZE,  kSeparator,
                                ID_KNOT_SYMMETRY_TB,      ID_KNOT_SYMMETRY_LR, ID_KNOT_SYMMETRY_ALL,
                                kMirrorEditsMenu,         kSeparator,          ID_KNOT_TRANSFORM,
                                kBandStyleMenu,           kSeparator,          ID_KNOT_RANDOM,
                                ID_KNOT_RANDOM_AIMED,     kSeparator,          ID_KNOT_TRANSPARENT_BACKGROUND});
    // The ampersand that marks the access key is dropped: "&File" becomes "menuFile". Menus with
    // the same title in both sets therefore share a name.
    for (QMenu* menu : m_menusWithoutKnot + m_menusWithKnot)
        menu->setObjectName(QStringLiteral("menu%1").arg(menu->title().remove(QLatin1Char('&'))));
    // Replaces the placeholders with the list as it stands now; both File menus must already be in
    // m_fileMenus.
    OnRecentFilesChanged();
}

void CMainFrame::CreateToolBar()
{
    m_wndToolBar = new QToolBar(QStringLiteral("Toolbar"), this);
    // saveState() and restoreState() recognise a toolbar by its object name, so changing it would
    // lose the remembered position.
    m_wndToolBar->setObjectName(QStringLiteral("toolBar"));
    m_wndToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_wndToolBar->setFloatable(true);
    m_wndToolBar->setIconSize(QSize(20, 20));
    m_wndToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (int id : kToolbarIds) {
        if (id == kSeparator) {
            m_wndToolBar->addSeparator();
            continue;
        }
        QAction* action = PlacedAction(m_actions, id, m_wndToolBar);
        m_wndToolBar->addAction(action);
        // Buttons of toolbar-only commands have no text of their own to
        // give a screen reader.
        const CommandInfo* info = Registry().Find(id);
        if (QWidget* button = m_wndToolBar->widgetForAction(action); button && info) {
            button->setAccessibleName(CommandAccessibleName(*info));
            button->setAccessibleDescription(info->statusTip);
        }
    }
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);

    // The View menu's ticks follow the bars however they are hidden.
    QAction* toolbarToggle = m_actions.value(ID_VIEW_TOOLBAR);
    // The tick is read from isHidden(), the same test the frame's command table uses, and not from
    // the signal's argument. That way both routes to the tick agree.
    connect(m_wndToolBar, &QToolBar::visibilityChanged, toolbarToggle,
            [this, toolbarToggle](bool) { toolbarToggle->setChecked(!m_wndToolBar->isHidden()); });
}

void CMainFrame::ShowMenuSet(bool bKnotWindow)
{
    // m_bMenusShown tells the first call apart: without it, a first request equal to the starting
    // value of m_bKnotMenus would return and leave the bar empty.
    if (m_bMenusShown && bKnotWindow == m_bKnotMenus)
        return;
    m_bMenusShown = true;
    m_bKnotMenus = bKnotWindow;
    // clear() takes the menus off the bar without deleting them, since the frame owns them, so a
    // set can come back later with its contents intact.
    menuBar()->clear();
    for (QMenu* menu : MenuSet(bKnotWindow))
        menuBar()->addMenu(menu);
}

QList<QMenu*> CMainFrame::CurrentMenus() const
{
    // Reads the bar itself, so the answer is what is really shown, in bar order; entries without a
    // menu are left out.
    QList<QMenu*> menus;
    for (QAction* action : menuBar()->actions())
        if (action->menu())
            menus << action->menu();
    return menus;
}

void CMainFrame::OnRecentFilesChanged()
{
    for (QMenu* menu : m_fileMenus)
        UpdateRecentFileMenu(menu);
}

void CMainFrame::UpdateRecentFileMenu(QMenu* menu)
{
    // Out with the old entries, keeping the position of the first one.
    QAction* before = nullptr;
    // A copy of the list, so removing actions from the menu does not disturb the loop.
    const QList<QAction*> actions = menu->actions();
    for (int i = 0; i < actions.size(); ++i) {
        if (!actions[i]->property(qPrintable(kRecentProperty)).toBool())
            continue;
        // The entries stand together, so the last one removed leaves the action that follows the
        // whole block. With separator, A, B, separator, Exit, this is first B and then the second
        // separator, where the new entries go.
        before = i + 1 < actions.size() ? actions[i + 1] : nullptr;
        menu->removeAction(actions[i]);
        // Deletion waits for the event loop, because the entry being removed may be the one whose
        // triggered signal led here.
        actions[i]->deleteLater();
    }
    const CRecentFileList& list = m_pOwner->RecentFiles();
    auto insert = [&](QAction* action) {
        action->setProperty(qPrintable(kRecentProperty), true);
        // With a null position insertAction() appends, which is right when the block was the last
        // thing in the menu.
        menu->insertAction(before, action);
    };
    // An empty list still leaves one marked, greyed entry. Without it the next update would find
    // no position and put the files at the end of the menu.
    if (list.IsEmpty()) {
        auto* placeholder = new QAction(Registry().Find(ID_FILE_MRU_FILE1)->text, menu);
        placeholder->setData(int(ID_FILE_MRU_FILE1));
        placeholder->setEnabled(false);
        insert(placeholder);
        return;
    }
    for (int i = 0; i < list.Count(); ++i) {
        auto* entry = new QAction(list.MenuText(i), menu);
        // The first file has the base id, the second the base id plus one, and so on.
        entry->setData(int(ID_FILE_MRU_FILE1) + i);
        entry->setStatusTip(Registry().Find(ID_FILE_MRU_FILE1)->statusTip);
        // The entry remembers an index and not a path, so the menus must be rebuilt through
        // OnRecentFilesChanged whenever the list changes order or length.
        connect(entry, &QAction::triggered, this, [this, i] { m_pOwner->OnOpenRecentFile(i); });
        insert(entry);
    }
}

void CMainFrame::UpdateWindowMenu()
{
    if (!m_pWindowMenu)
        return;
    // The separator above the windows is in this list as well, so it goes with the entries and
    // does not pile up from one opening to the next.
    for (QAction* action : m_windowListActions) {
        m_pWindowMenu->removeAction(action);
        action->deleteLater();
    }
    m_windowListActions.clear();
    if (!m_pTemplate || !m_pMdiArea)
        return;
    const QList<QMdiSubWindow*> windows = m_pMdiArea->subWindowList(QMdiArea::CreationOrder);
    CChildFrame* active = ActiveChild();
    int n = 0;
    for (QMdiSubWindow* window : windows) {
        auto* frame = qobject_cast<CChildFrame*>(window);
        if (!frame || !frame->GetDocument())
            continue;
        // The separator comes with the first listed window, so a menu with no windows to list does
        // not end in a bare line.
        if (n == 0)
            m_windowListActions << m_pWindowMenu->addSeparator();
        ++n;
        QString title = m_pTemplate->FrameTitle(frame);
        // A single ampersand would be taken for an access key mark: "Loops & Rings" has to be
        // given as "Loops && Rings" to show as written.
        title.replace(QLatin1Char('&'), QLatin1String("&&"));
        // The third window gets "&3" and its title, so the 3 key picks it. The title is filled in
        // last, so a "%1" inside it is not taken for a place to fill.
        QAction* entry = m_pWindowMenu->addAction(QStringLiteral("&%1 %2").arg(n).arg(title));
        entry->setProperty(qPrintable(kWindowProperty), true);
        entry->setStatusTip(QStringLiteral("Activate this window"));
        entry->setCheckable(true);
        entry->setChecked(frame == active);
        connect(entry, &QAction::triggered, this, [this, frame] {
            // The window may have closed since the menu was built, so the pointer is only compared
            // with the area's present windows before it is used.
            if (m_pMdiArea->subWindowList().contains(frame)) {
                m_pMdiArea->setActiveSubWindow(frame);
                // Activating a minimised window does not by itself restore it.
                if (frame->isMinimized())
                    frame->showNormal();
            }
        });
        m_windowListActions << entry;
    }
}
