// SPDX-License-Identifier: GPL-3.0-or-later
// CMainFrame: the main window: an MDI area of knot windows, the menus (one
// set without a knot window, one with), the toolbar and the status bar,
// and the routing of every command to the active view, the frame or the
// application.
#pragma once
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QStringList>
#include <QUrl>

class CBandsPanel;
class CChildFrame;
class CCommandRegistry;
template <class Target>
class CCommandTable;
class CDocTemplate;
class CFrameStatusBar;
class CMainFrameOwner;
class CPlexoraDoc;
class CPlexoraView;
struct CommandInfo;
class QAction;
class QDockWidget;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // The owner (the application) outlives the frame.
    explicit CMainFrame(CMainFrameOwner* pOwner);
    ~CMainFrame() override;

    // Creates the toolbar, the status bar and the MDI area, and shows the
    // start-up picture; false when the frame could not be built.
    bool LoadFrame();
    void SetDocTemplate(CDocTemplate* pTemplate);

    QMdiArea* MdiArea() const { return m_pMdiArea; }
    CFrameStatusBar* StatusBar() const { return m_wndStatusBar; }
    QToolBar* ToolBar() const { return m_wndToolBar; }
    // The band panel, docked beside the knot windows (View > Bands).
    QDockWidget* BandsDock() const { return m_wndBands; }
    CBandsPanel* BandsPanel() const { return m_pBandsPanel; }

    // The knot window that commands go to, its view and its document; null
    // while no knot window is open.
    CChildFrame* ActiveChild() const;
    CPlexoraView* ActiveView() const;
    CPlexoraDoc* ActiveDocument() const;

    // The action of a command id (menus, toolbar and accelerators share it).
    QAction* Action(int id) const { return m_actions.value(id); }
    // The menus on the bar now, and the two sets: false is the set shown
    // without a knot window, true the one with.
    QList<QMenu*> CurrentMenus() const;
    const QList<QMenu*>& MenuSet(bool bKnotWindow) const { return bKnotWindow ? m_menusWithKnot : m_menusWithoutKnot; }
    QMenu* WindowMenu() const { return m_pWindowMenu; }

    // Commands: the main window's entries of the command registry, the
    // whole registry (the owner's: the application's, the main window's and
    // the knot view's entries), and the state and routing of any command by
    // its id.
    static CCommandTable<CMainFrame> Commands();
    const CCommandRegistry& Registry() const;
    bool IsCommandEnabled(int id) const;
    bool IsCommandChecked(int id) const;
    void OnCommand(int id);
    void UpdateCommandStates();

    // Refreshes the recent-file entries of both File menus.
    void OnRecentFilesChanged();
    // "Plexora - <document title>" with the modified mark ("Plexora -
    // [<window title>]" while the knot window is maximised).
    void OnUpdateFrameTitle();
    // The same once the events being handled now are done.
    void UpdateFrameTitleLater();
    // Lines the minimised knot windows up along the bottom of the area.
    void ArrangeIcons();

    static const char kAppTitle[];

    // The local .knot files among dropped URLs, in their order.
    static QStringList KnotFilesIn(const QList<QUrl>& urls);
    // The first size of the main window: room for a knot window, within
    // the screen's available area.
    QSize FirstSize() const;
    // The main window's geometry and bar state in the settings file.
    void RestoreWindowState();
    void SaveWindowState() const;
    // Cascade that keeps every window large enough for its picture and
    // its title bar.
    void CascadeKnotWindows();
    // Tile that shares the area above the minimised windows (lined up along
    // the bottom as Arrange Icons does) among the others, so no minimised
    // window ends up under a tiled one.
    void TileKnotWindows();

protected:
    void closeEvent(QCloseEvent* event) override;
    // .knot files dropped from a file manager open as if chosen with Open.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    enum class StateQuestion { Enabled, Checked };
    bool CommandState(int id, StateQuestion question) const;
    void CreateActions();
    QAction* AddAction(const CommandInfo& info);
    void CreateMenus();
    QMenu* CreateFileMenu(bool bKnotWindow);
    QMenu* NewMenu(const QString& title, const QList<int>& ids);
    void CreateToolBar();
    void CreateBandsPanel();
    // The band panel and the band count follow the active window's knot.
    void ShowBands();
    void ShowMenuSet(bool bKnotWindow);
    void UpdateRecentFileMenu(QMenu* menu);
    void UpdateWindowMenu();
    void OnSubWindowActivated(QMdiSubWindow* window);
    void OnFrameCreated(CChildFrame* frame);
    void CreateKeyboardRoutes();
    void ShowViewInfo();

    CMainFrameOwner* m_pOwner;
    CDocTemplate* m_pTemplate = nullptr;
    QMdiArea* m_pMdiArea = nullptr;
    CFrameStatusBar* m_wndStatusBar = nullptr;
    QToolBar* m_wndToolBar = nullptr;
    QDockWidget* m_wndBands = nullptr;
    CBandsPanel* m_pBandsPanel = nullptr;
    QHash<int, QAction*> m_actions;
    QList<QMenu*> m_menusWithoutKnot;
    QList<QMenu*> m_menusWithKnot;
    QList<QMenu*> m_fileMenus;
    QMenu* m_pWindowMenu = nullptr;
    QList<QAction*> m_windowListActions;
    bool m_bKnotMenus = false;
    bool m_bMenusShown = false;
};
