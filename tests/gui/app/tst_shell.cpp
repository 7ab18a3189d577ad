// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the editor's shell: start-up, menus and toolbar, knot windows and
// their titles, save / close / open, the save-changes question, the
// recent-file list, the status bar panes, About and the command line.
#include <QtTest>

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include "tests/common/docinternals.h"
#include "app/childframe.h"
#include "app/commandline.h"
#include "app/framestatusbar.h"
#include "helpers/editorfixture.h"
#include "helpers/whenmodal.h"
#include "model/plexoradoc.h"
#include "services/commandids.h"
#include "view/plexoraview.h"

// Runs the editor inside the test process and works it as a user would, through commands, menu
// actions, mouse and keys, then reads the outcome from captions, window titles, documents and
// files. init() and cleanup() start and stop an application around every test and data row, so
// each begins with one unchanged knot window, Tessaly1. A modal dialog holds up the call that
// opens it, so a CModalDriver is set up before that call and asked afterwards whether it handled
// one. Closed windows are deleted late, which is why ProcessDeferredDeletes() comes before windows
// or documents are counted. commandLine and terminalOptions differ: they test the parser alone and
// the built program as a separate process.
class CShellTest : public QObject, public EditorFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startUp();
    void startUpWithFiles_data();
    void startUpWithFiles();
    void menus_data();
    void menus();
    void toolbar();
    void promptOnHover();
    void windowsAndTitles();
    void modifiedMarkInEveryWindowState();
    void saveCloseReopen();
    void saveChangesQuestion_data();
    void saveChangesQuestion();
    void exitAsksForEachDocument();
    void openFailureKeepsEverything();
    void openOffersKnotsAndAllFiles();
    void saveFailureKeepsDocument();
    void openAlreadyOpenActivates();
    void recentFiles();
    void statusPanes();
    void aboutAndPrintSetup();
    void commandLine_data();
    void commandLine();
    void terminalOptions();

private:
    QList<QMdiSubWindow*> Windows() const { return Frame()->MdiArea()->subWindowList(); }
    // Reads the title from the platform window, where Qt has already turned the modified state
    // into a visible mark; windowTitle() would still hold the placeholder. Empty as long as the
    // main window has no platform window.
    QString Caption() const { return Frame()->windowHandle() ? Frame()->windowHandle()->title() : QString(); }
    QString WriteKnot(const QString& name, CPlexoraDoc* pSaved = nullptr);
};

void CShellTest::initTestCase() { UseOwnSettings(); }

void CShellTest::init()
{
    // A fresh settings file and a fresh application for every test.
    ClearSettings();
    StartEditor();
}

void CShellTest::cleanup() { StopEditor(); }

// Saves a newly constructed document under m_dir and returns its path, or an empty string if the
// save fails. It goes through the document class alone, so no window opens and the recent-file
// list is not touched.
QString CShellTest::WriteKnot(const QString& name, CPlexoraDoc* pSaved)
{
    CPlexoraDoc doc;
    const QString path = m_dir.filePath(name);
    std::string error;
    if (!doc.OnSaveDocument(QFile::encodeName(path).toStdString(), &error))
        return QString();
    if (pSaved) {
        PlexoraDocInternals::Grid(*pSaved) = PlexoraDocInternals::Grid(doc);
        PlexoraDocInternals::Columns(*pSaved) = PlexoraDocInternals::Columns(doc);
        PlexoraDocInternals::Rows(*pSaved) = PlexoraDocInternals::Rows(doc);
    }
    return path;
}

void CShellTest::startUp()
{
    QCOMPARE(Windows().size(), 1);
    CChildFrame* frame = Frame()->ActiveChild();
    QVERIFY(frame);
    QCOMPARE(frame->windowTitle(), QStringLiteral("Tessaly1"));
    QCOMPARE(Caption(), QStringLiteral("Plexora - Tessaly1"));
    QVERIFY(!frame->GetDocument()->IsModified());
    QVERIFY(frame->GetDocument()->BandLength(0) > 0);

    // The whole default knot fits without scrolling.
    const QSize room = frame->GetActiveView()->maximumViewportSize();
    // maximumViewportSize() is the room the view has when no scroll bars are shown, so the result
    // does not depend on whether they happen to be there.
    QVERIFY2(room.width() >= 332 && room.height() >= 332,
             qPrintable(QStringLiteral("%1x%2").arg(room.width()).arg(room.height())));

    // A change shows as the desktop's modified mark on the main window.
    frame->GetDocument()->SetModifiedFlag(true);
    QVERIFY(Frame()->isWindowModified());
    QCOMPARE(Caption(), QStringLiteral("Plexora - Tessaly1*"));
}

void CShellTest::startUpWithFiles_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("messages");
    QTest::newRow("one file") << QStringList{"one.knot"} << true << QStringList{"one.knot"} << 0;
    QTest::newRow("two files") << QStringList{"one.knot", "two.knot"} << true << QStringList{"one.knot", "two.knot"}
                               << 0;
    // No test writes gone.knot. The expectation is one message for it, while the files after it
    // still open.
    QTest::newRow("a missing file among them")
        << QStringList{"gone.knot", "two.knot"} << true << QStringList{"two.knot"} << 1;
    // The editor stays without a knot window.
    QTest::newRow("only a missing file") << QStringList{"gone.knot"} << true << QStringList{} << 1;
}

void CShellTest::startUpWithFiles()
{
    QFETCH(QStringList, names);
    QFETCH(bool, starts);
    QFETCH(QStringList, titles);
    QFETCH(int, messages);
    // Both files are written for every row, so a row's outcome depends on its arguments alone.
    WriteKnot(QStringLiteral("one.knot"));
    WriteKnot(QStringLiteral("two.knot"));
    // This option turns the splash screen off, as the rows of commandLine_data show.
    QStringList args{QStringLiteral("-Embedding")};
    for (const QString& name : names)
        args << m_dir.filePath(name);

    // init() has already started an application without files. It has to go, late deletions
    // included, before another is built; the new one takes its place in m_pApp, so cleanup() stops
    // that one.
    delete m_pApp;
    ProcessDeferredDeletes();
    m_pApp = new CPlexoraApp;
    // The message stands over the shown main window, with a warning icon.
    bool overFrame = false;
    // The icon and position are noted while the box is on the screen and checked after
    // InitInstance has returned.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Where no message is expected the driver gets 200 instead of 5000, so those rows do not wait
    // long for nothing. The distance in the handler adds both directions: centres 15 pixels apart
    // across and 20 down make 35, which is below the limit of 40.
    CModalDriver message(
        CModalDriver::IsMessageBox(),
        [&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            icon = box->icon();
            CMainFrame* frame = m_pApp->MainFrame();
            overFrame = frame->isVisible() && box->parentWidget() == frame &&
                        (box->frameGeometry().center() - frame->frameGeometry().center()).manhattanLength() < 40;
            box->button(QMessageBox::Ok)->click();
        },
        messages ? 5000 : 200);
    // The start succeeds even when the sole file is missing: the main window stays open with no
    // knot window in it.
    QCOMPARE(m_pApp->InitInstance(args), starts);
    QCOMPARE(message.Handled(), messages > 0);
    if (messages) {
        QVERIFY(message.Text().contains(QStringLiteral("gone.knot")));
        QCOMPARE(icon, QMessageBox::Warning);
        QVERIFY(overFrame);
        QVERIFY(Frame()->isVisible());
    }
    // Titles are taken in order of creation, so the files must also have opened in the order of
    // the arguments.
    QStringList shown;
    for (QMdiSubWindow* window : Frame()->MdiArea()->subWindowList(QMdiArea::CreationOrder))
        shown << window->windowTitle();
    QCOMPARE(shown, titles);
}

void CShellTest::menus_data()
{
    QTest::addColumn<bool>("knotWindow");
    QTest::addColumn<QStringList>("titles");
    // One list for each title, in the same order. The texts are the raw ones, with mnemonic marks
    // and with the accelerator after a tab, and "-" stands for a separator.
    QTest::addColumn<QList<QStringList>>("items");

    // The View and Help entries common to both sets are written once; the knot window's View menu
    // adds its zoom and drawing entries to them.
    const QStringList view = {"&Toolbar", "&Status Bar", "&Bands"};
    const QStringList help = {"&Help Topics", "-", "&About Plexora..."};
    QTest::newRow("128 no knot window") << false << QStringList{"&File", "&View", "&Help"}
                                        << QList<QStringList>{
                                               {"&New\tCtrl+N", "New from &Template...", "&Open...\tCtrl+O", "-",
                                                "P&rint Setup...", "-", "Recent File", "-", "E&xit"},
                                               view,
                                               help};
    QTest::newRow("129 knot window") << true << QStringList{"&File", "&Edit", "&View", "&Window", "&Help", "&Knot"}
                                     << QList<QStringList>{
                                            {"&New\tCtrl+N",
                                             "New from &Template...",
                                             "&Open...\tCtrl+O",
                                             "&Close",
                                             "&Save\tCtrl+S",
                                             "Save &As...",
                                             "Save Knot as Bitmap",
                                             "Save Knot as \"JPEG\"",
                                             "Save Knot as SVG...",
                                             "Save Knot as PNG...",
                                             "Save Knot as PDF...",
                                             "Export for Cutting...",
                                             "-",
                                             "&Print...\tCtrl+P",
                                             "Print Pre&view",
                                             "P&rint Setup...",
                                             "-",
                                             "Recent File",
                                             "-",
                                             "E&xit"},
                                            {"&Undo\tCtrl+Z", "&Redo\tCtrl+Shift+Z", "-", "Cu&t\tCtrl+X",
                                             "&Copy\tCtrl+C", "&Paste\tCtrl+V"},
                                            view + QStringList{"-", "Zoom &In\tCtrl++", "Zoom &Out\tCtrl+-",
                                                               "&Actual Size\tCtrl+0", "&Fit in Window\tCtrl+9", "-",
                                                               "Smooth Edges", "Show Crossing Points"},
                                            {"&New Window", "&Cascade", "&Tile", "&Arrange Icons", "-", "&1 Tessaly1"},
                                            help,
                                            {"Change Colors of Bands in Knot",
                                             "Change the Color of Band Edges",
                                             "Change the Bitmap Frame color",
                                             "BackGroundColor",
                                             "-",
                                             "Number of Knot Intersections",
                                             "Set Thickness of Knot Bands",
                                             "Change Image Size",
                                             "-",
                                             "Top-Bottom Symmetry",
                                             "Left-Right Symmetry",
                                             "Symmetry on all Axis",
                                             "Mirror Edits",
                                             "-",
                                             "Tranform Knot View",
                                             "Band Style",
                                             "-",
                                             "Random New Knot",
                                             "Random Knot...",
                                             "-",
                                             "Transparent Background"}};
}

void CShellTest::menus()
{
    QFETCH(bool, knotWindow);
    QFETCH(QStringList, titles);
    QFETCH(QList<QStringList>, items);

    // Closing the start-up window is what makes the main window change to its other menu set. The
    // pending deletion has to run first, or the closed window could still be counted.
    if (!knotWindow) {
        Frame()->ActiveChild()->close();
        ProcessDeferredDeletes();
        QCOMPARE(Windows().size(), 0);
        QCOMPARE(Caption(), QStringLiteral("Plexora"));
    }
    const QList<QMenu*> menus = Frame()->CurrentMenus();
    QCOMPARE(menus, Frame()->MenuSet(knotWindow));
    QStringList shown;
    for (QMenu* menu : menus)
        shown << menu->title();
    QCOMPARE(shown, titles);
    // The titles were compared just before, so a menu too many has already failed and items[i]
    // stays in range.
    for (int i = 0; i < menus.size(); ++i) {
        // The signal is sent by hand so that a menu which brings itself up to date on opening does
        // so without appearing on the screen.
        emit menus[i]->aboutToShow();
        QCOMPARE(MenuTexts(menus[i]), items[i]);
    }
    // The Knot menu's submenus: a choice of five, Off at first, and one of
    // two, Classic at first.
    if (knotWindow) {
        const struct {
            const char* title;
            QStringList items;
            const char* chosen;
        } submenus[] = {{"Mirror Edits", {"Off", "Left-Right", "Top-Bottom", "Both Axes", "Half Turn"}, "Off"},
                        {"Band Style", {"Classic", "Curved"}, "Classic"}};
        for (const auto& expected : submenus) {
            // Index 5 is the Knot menu, the sixth title of the knot window's set; the other set
            // has three menus, hence the condition around this block.
            QMenu* submenu = FindMenuAction(menus[5], QLatin1String(expected.title))->menu();
            QVERIFY(submenu);
            emit submenu->aboutToShow();
            QCOMPARE(MenuTexts(submenu), expected.items);
            QVERIFY(FindMenuAction(submenu, QLatin1String(expected.chosen))->isChecked());
        }
    }

    // The greyed placeholder of the empty recent-file list; Cut and Paste
    // never work; the Knot commands only with a knot window; Undo and Redo
    // not before the new knot has changed.
    QVERIFY(!FindMenuAction(menus[0], QStringLiteral("Recent File"))->isEnabled());
    QVERIFY(!Frame()->Action(ID_EDIT_CUT)->isEnabled());
    QVERIFY(!Frame()->Action(ID_EDIT_PASTE)->isEnabled());
    QVERIFY(!Frame()->Action(ID_EDIT_UNDO)->isEnabled());
    QVERIFY(!Frame()->Action(ID_EDIT_REDO)->isEnabled());
    // These commands need a knot, so their enabled state must equal knotWindow, and one loop
    // serves both rows.
    for (int id : {ID_EDIT_COPY, ID_KNOT_RANDOM, ID_FILE_SAVE, ID_FILE_PRINT, ID_TOOLBAR_SAVE_JPEG})
        QCOMPARE(Frame()->Action(id)->isEnabled(), knotWindow);
    QVERIFY(Frame()->Action(ID_FILE_NEW)->isEnabled());
}

void CShellTest::toolbar()
{
    // Command ids in toolbar order, with -1 for a separator: twelve buttons and four separators.
    const int expected[] = {ID_FILE_NEW,
                            ID_FILE_OPEN,
                            -1,
                            ID_FILE_SAVE,
                            -1,
                            ID_EDIT_COPY,
                            -1,
                            ID_FILE_PRINT,
                            -1,
                            ID_TOOLBAR_SAVE_BITMAP,
                            ID_TOOLBAR_SAVE_JPEG,
                            ID_FILE_SAVE_SVG,
                            ID_KNOT_IMAGE_SIZE,
                            ID_KNOT_CROSSINGS,
                            ID_TOOLBAR_BAND_COLORS,
                            ID_APP_ABOUT};
    const QList<QAction*> actions = Frame()->ToolBar()->actions();
    // Checked before the loop because expected[i] is read for each action on the toolbar.
    QCOMPARE(actions.size(), int(std::size(expected)));
    for (int i = 0; i < actions.size(); ++i) {
        if (expected[i] == -1) {
            QVERIFY(actions[i]->isSeparator());
            continue;
        }
        QCOMPARE(actions[i]->data().toInt(), expected[i]);
        QVERIFY(!actions[i]->icon().isNull());
        QVERIFY(!actions[i]->toolTip().isEmpty());
        QVERIFY(!actions[i]->statusTip().isEmpty());
    }
    // Tips are the text after the prompt's line break.
    QCOMPARE(Frame()->Action(ID_KNOT_CROSSINGS)->toolTip(), QStringLiteral("Set the number of knot crossings"));
    // The same prompt text feeds two places: the part before its line break goes to the status
    // bar, as promptOnHover checks, and the part after it becomes the tip.
    QCOMPARE(Frame()->Action(ID_TOOLBAR_BAND_COLORS)->toolTip(), QStringLiteral("Set the colors of the knot bands"));
    QCOMPARE(Frame()->Action(ID_FILE_NEW)->toolTip(), QStringLiteral("New"));

    // The accelerator table, second keys included.
    const struct {
        int id;
        QStringList keys;
    } accelerators[] = {{ID_EDIT_COPY, {"Ctrl+C", "Ctrl+Ins"}},
                        {ID_EDIT_PASTE, {"Ctrl+V", "Shift+Ins"}},
                        {ID_EDIT_UNDO, {"Ctrl+Z", "Alt+Backspace"}},
                        {ID_EDIT_CUT, {"Ctrl+X", "Shift+Del"}},
                        {ID_FILE_NEW, {"Ctrl+N"}},
                        {ID_HELP, {"F1"}},
                        {ID_CONTEXT_HELP, {"Shift+F1"}},
                        {ID_NEXT_PANE, {"F6"}}};
    for (const auto& a : accelerators) {
        QStringList keys;
        // The portable form spells the keys the same in any language. The lists are compared in
        // order, so the first key has to stay first; for Copy that is Ctrl+C, the one its menu
        // entry shows.
        for (const QKeySequence& k : Frame()->Action(a.id)->shortcuts())
            keys << k.toString(QKeySequence::PortableText);
        QCOMPARE(keys, a.keys);
    }
}

void CShellTest::promptOnHover()
{
    // A toolbar button: the prompt shows while the pointer is over it and
    // the idle text comes back afterwards.
    QWidget* button = Frame()->ToolBar()->widgetForAction(Frame()->Action(ID_KNOT_CROSSINGS));
    // widgetForAction() gives null for an action that is not on the toolbar.
    QVERIFY(button);
    CFrameStatusBar* bar = Frame()->StatusBar();
    QCOMPARE(bar->PaneText(0), QStringLiteral("For Help, press F1"));
    QTest::mouseMove(button);
    // Hover events and the status text arrive through the event loop, so the comparison is
    // repeated until it holds or times out. The blank at the end belongs to the prompt.
    QTRY_COMPARE(bar->PaneText(0), QStringLiteral("Set the number of knot crossings in both height and width "));
    // Any place away from the button will do; the pointer has to leave it for the prompt to go.
    QTest::mouseMove(Frame()->MdiArea()->viewport(), QPoint(600, 500));
    QTRY_COMPARE(bar->PaneText(0), QStringLiteral("For Help, press F1"));

    // A menu item.
    QMenu* knot = Frame()->CurrentMenus().last();
    // popup() returns at once, unlike exec(), so the test itself can move the pointer over the
    // open menu. It waits until the menu is on the screen before it does.
    knot->popup(Frame()->mapToGlobal(QPoint(100, 100)));
    QVERIFY(QTest::qWaitForWindowExposed(knot));
    QAction* symmetry = FindMenuAction(knot, QStringLiteral("Symmetry on all Axis"));
    QTest::mouseMove(knot, knot->actionGeometry(symmetry).center());
    QTRY_COMPARE(bar->PaneText(0), QStringLiteral("Atempt to make the knot symetrical, verticaly and horizontaly"));
    knot->close();

    // The knot popup's items, as the menus' do; the idle text comes back
    // when the popup closes. UNDO is enabled once there is a change to take
    // back.
    QTRY_COMPARE(bar->PaneText(0), QStringLiteral("For Help, press F1"));
    Frame()->OnCommand(ID_KNOT_RANDOM);
    const struct {
        const char* item;
        const char* prompt;
    } items[] = {{"Set Vertical", "Set Closest knot betex to a non-crossing vertical pair"},
                 {"Set Crossing", "Set nearest vertex to a a crossing pair"},
                 {"UNDO", "This will undo the last knot horizontal. vertical or crossing  change"}};
    // The action is put on the popup's own geometry, so each prompt is read from a freshly opened
    // popup, and the idle text has to be back before the next round starts.
    for (const auto& item : items) {
        QString shown;
        WhenPopup([&](QWidget* w) {
            auto* popup = qobject_cast<QMenu*>(w);
            QAction* action = FindMenuAction(popup, QString::fromLatin1(item.item));
            QVERIFY(action);
            QTest::mouseMove(popup, popup->actionGeometry(action).center());
            QTRY_VERIFY(!bar->currentMessage().isEmpty());
            // Copied before the popup closes, because closing brings back the idle text.
            shown = bar->PaneText(0);
            popup->close();
        });
        // Shift+F10 asks for the context menu from the keyboard. The lambda given to WhenPopup is
        // in place by then and closes the popup when it has read the prompt.
        QTest::keyClick(Frame()->ActiveView(), Qt::Key_F10, Qt::ShiftModifier);
        QCOMPARE(shown, QString::fromLatin1(item.prompt));
        QTRY_COMPARE(bar->PaneText(0), QStringLiteral("For Help, press F1"));
    }
}

void CShellTest::windowsAndTitles()
{
    Frame()->OnCommand(ID_FILE_NEW);
    QCOMPARE(Windows().size(), 2);
    QCOMPARE(Frame()->ActiveChild()->windowTitle(), QStringLiteral("Tessaly2"));
    QCOMPARE(Caption(), QStringLiteral("Plexora - Tessaly2"));
    QCOMPARE(Frame()->CurrentMenus(), Frame()->MenuSet(true));

    // A second window on Tessaly2 numbers both of its windows.
    CPlexoraDoc* pDoc = Frame()->ActiveDocument();
    Frame()->OnCommand(ID_WINDOW_NEW);
    // Three windows but two documents: New Window adds a view of the active document, which is why
    // pDoc must still be the active one.
    QCOMPARE(Windows().size(), 3);
    QCOMPARE(Frame()->ActiveDocument(), pDoc);
    const QList<CChildFrame*> frames = Template()->FramesOf(pDoc);
    QCOMPARE(frames.size(), 2);
    QCOMPARE(frames[0]->windowTitle(), QStringLiteral("Tessaly2:1"));
    QCOMPARE(frames[1]->windowTitle(), QStringLiteral("Tessaly2:2"));
    QCOMPARE(Caption(), QStringLiteral("Plexora - Tessaly2"));

    QMenu* window = Frame()->WindowMenu();
    emit window->aboutToShow();
    // mid(4) skips New Window, Cascade, Tile and Arrange Icons, which leaves the separator and the
    // window list.
    QCOMPARE(MenuTexts(window).mid(4), (QStringList{"-", "&1 Tessaly1", "&2 Tessaly2:1", "&3 Tessaly2:2"}));
    QVERIFY(FindMenuAction(window, QStringLiteral("&3 Tessaly2:2"))->isChecked());
    QVERIFY(!FindMenuAction(window, QStringLiteral("&1 Tessaly1"))->isChecked());

    // Choosing an entry activates its window.
    FindMenuAction(window, QStringLiteral("&1 Tessaly1"))->trigger();
    QCOMPARE(Frame()->ActiveChild()->windowTitle(), QStringLiteral("Tessaly1"));
    QCOMPARE(Caption(), QStringLiteral("Plexora - Tessaly1"));

    // An edit through one window shows in both; closing one of the two
    // windows of a modified document does not ask, and renumbers nothing
    // but the title.
    pDoc->SetModifiedFlag(true);
    {
        // Shows that no dialog appears: the driver watches for 300 ms, and the wait of 350 ms
        // outlasts it before Handled() is read.
        CModalDriver none(CModalDriver::IsAnyModal(), CModalDriver::Reject(), 300);
        frames[1]->close();
        QTest::qWait(350);
        QVERIFY(!none.Handled());
    }
    ProcessDeferredDeletes();
    // The document lives on with its first window, so pDoc and frames[0] are still valid. With one
    // window left, the ":1" goes from its title.
    QCOMPARE(Template()->FramesOf(pDoc).size(), 1);
    QCOMPARE(frames[0]->windowTitle(), QStringLiteral("Tessaly2"));

    // Arrange Icons lines minimised windows up along the bottom.
    for (QMdiSubWindow* w : Windows())
        w->showMinimized();
    Frame()->OnCommand(ID_WINDOW_ARRANGE);
    const int bottom = Frame()->MdiArea()->viewport()->height();
    // Starting at -1 lets the first window stand at x = 0, while each later one has to be further
    // right than the one before.
    int left = -1;
    for (QMdiSubWindow* w : Frame()->MdiArea()->subWindowList(QMdiArea::CreationOrder)) {
        // QRect::bottom() is the last row inside the rectangle, hence the + 1: a window with y =
        // 470 and a height of 30 has its bottom at 499 and ends at 500.
        QCOMPARE(w->geometry().bottom() + 1, bottom);
        QVERIFY(w->x() > left);
        left = w->x();
    }
}

void CShellTest::modifiedMarkInEveryWindowState()
{
    CChildFrame* frame = Frame()->ActiveChild();
    CPlexoraDoc* pDoc = frame->GetDocument();
    // The change comes from a real command, so the path from knot to document flag to caption is
    // tested as a whole. startUp sets the flag directly instead.
    Frame()->OnCommand(ID_KNOT_SYMMETRY_LR);
    QVERIFY(pDoc->IsModified());
    QCOMPARE(Caption(), QStringLiteral("Plexora - Tessaly1*"));

    // Maximised, the window's name moves into brackets, once.
    frame->showMaximized();
    // The star stands behind the bracket, not inside it. A window may report its new state late,
    // so the caption is compared repeatedly.
    QTRY_COMPARE(Caption(), QStringLiteral("Plexora - [Tessaly1]*"));
    frame->showNormal();
    QTRY_COMPARE(Caption(), QStringLiteral("Plexora - Tessaly1*"));
    QVERIFY(Frame()->isWindowModified());

    // Saved while maximised, then changed again: the mark follows the flag.
    frame->showMaximized();
    QTRY_COMPARE(Caption(), QStringLiteral("Plexora - [Tessaly1]*"));
    // Clearing the flag stands in for a save: it removes the mark without a file or a new name, so
    // the caption should lose its star and nothing else.
    pDoc->SetModifiedFlag(false);
    QTRY_COMPARE(Caption(), QStringLiteral("Plexora - [Tessaly1]"));
    Frame()->OnCommand(ID_KNOT_RANDOM);
    QTRY_COMPARE(Caption(), QStringLiteral("Plexora - [Tessaly1]*"));
    frame->showNormal();
    QTRY_COMPARE(Caption(), QStringLiteral("Plexora - Tessaly1*"));
    Frame()->OnCommand(ID_KNOT_SYMMETRY_TB);
    QCOMPARE(Caption(), QStringLiteral("Plexora - Tessaly1*"));

    // A second, maximised window on a named file.
    const QString path = WriteKnot(QStringLiteral("a.knot"));
    QVERIFY(m_pApp->OpenDocumentFile(path));
    // The opened file gets a window of its own beside the changed Tessaly1, so the caption must
    // follow the active window's name and flag and not those of the first.
    CChildFrame* second = Frame()->ActiveChild();
    QVERIFY(second != frame);
    second->showMaximized();
    QTRY_COMPARE(Caption(), QStringLiteral("Plexora - [a.knot]"));
    Frame()->OnCommand(ID_KNOT_SYMMETRY_ALL);
    QTRY_COMPARE(Caption(), QStringLiteral("Plexora - [a.knot]*"));
    second->showNormal();
    QTRY_COMPARE(Caption(), QStringLiteral("Plexora - a.knot*"));
}

void CShellTest::saveCloseReopen()
{
    CPlexoraDoc* pDoc = Frame()->ActiveDocument();
    // The grid and the first band's colour are copied because the document is destroyed before the
    // file is opened again.
    const KnotGrid grid = pDoc->Grid();
    const COLORREF band0 = pDoc->BandColor(0);
    const QString path = m_dir.filePath(QStringLiteral("roundtrip.knot"));

    // Save of a document without a file asks for a name, proposing the title.
    QString proposed;
    {
        // AcceptFile first hands out the name the dialog proposes and then accepts it with the
        // given path, so one dialog answers both questions.
        CModalDriver save(CModalDriver::IsFileDialog(), CModalDriver::AcceptFile(path, &proposed));
        Frame()->OnCommand(ID_FILE_SAVE);
        QVERIFY(save.Handled());
    }
    QCOMPARE(proposed, QStringLiteral("Tessaly1.knot"));
    // A knot file has a fixed size, so a different one means an incomplete or foreign file.
    QCOMPARE(QFileInfo(path).size(), qint64(CPlexoraDoc::kFileSize));
    QCOMPARE(Frame()->ActiveChild()->windowTitle(), QStringLiteral("roundtrip.knot"));
    QCOMPARE(Caption(), QStringLiteral("Plexora - roundtrip.knot"));
    QCOMPARE(m_pApp->RecentFiles().Files(), QStringList{path});

    // A second Save writes to the same file without asking.
    {
        // Marking the document as modified gives the second save something to clear. The wait is
        // longer than the driver's 300 ms, so a late dialog would still be seen.
        CModalDriver none(CModalDriver::IsAnyModal(), CModalDriver::Reject(), 300);
        pDoc->SetModifiedFlag(true);
        Frame()->OnCommand(ID_FILE_SAVE);
        QVERIFY(!pDoc->IsModified());
        QTest::qWait(350);
        QVERIFY(!none.Handled());
    }

    // The document was just saved, so closing asks nothing. From here on pDoc is no longer valid.
    Frame()->OnCommand(ID_FILE_CLOSE);
    ProcessDeferredDeletes();
    QCOMPARE(Windows().size(), 0);
    QVERIFY(Template()->Documents().isEmpty());

    {
        CModalDriver open(CModalDriver::IsFileDialog(), CModalDriver::AcceptFile(path));
        Frame()->OnCommand(ID_FILE_OPEN);
        QVERIFY(open.Handled());
    }
    // A new object read from the file; it is compared with the copies taken at the start.
    CPlexoraDoc* pOpened = Frame()->ActiveDocument();
    QVERIFY(pOpened);
    QVERIFY(pOpened->Grid() == grid);
    QCOMPARE(pOpened->BandColor(0), band0);
    QVERIFY(!pOpened->IsModified());
    QVERIFY(!Frame()->Action(ID_EDIT_UNDO)->isEnabled()); // the history starts with the file
    QCOMPARE(Frame()->ActiveChild()->windowTitle(), QStringLiteral("roundtrip.knot"));
}

void CShellTest::saveChangesQuestion_data()
{
    // The button travels as an int and is turned back into a StandardButton where the answer is
    // given.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    QTest::newRow("cancel keeps the window") << int(QMessageBox::Cancel) << false << false;
    QTest::newRow("no closes without saving") << int(QMessageBox::No) << true << false;
    QTest::newRow("yes saves, then closes") << int(QMessageBox::Yes) << true << true;
}

void CShellTest::saveChangesQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, saved);

    // A real change through the Knot menu marks the document.
    Frame()->OnCommand(ID_KNOT_SYMMETRY_LR);
    QVERIFY(Frame()->ActiveDocument()->IsModified());
    // The answer's number makes a file name of its own for each row, and an old file is removed
    // first, so finding the file afterwards proves that this row wrote it.
    const QString path = m_dir.filePath(QStringLiteral("answered-%1.knot").arg(answer));
    QFile::remove(path);

    CModalDriver question(CModalDriver::IsMessageBox(), CModalDriver::ClickButton(QMessageBox::StandardButton(answer)));
    // Tessaly1 has no file yet, so Yes leads on to the file dialog. For No and Cancel the same
    // driver shows that this dialog stays away, with a shorter time to wait.
    CModalDriver save(CModalDriver::IsFileDialog(), CModalDriver::AcceptFile(path), saved ? 5000 : 300);
    // The question is asked and answered inside close(), so both drivers must be ready before it.
    Frame()->ActiveChild()->close();
    ProcessDeferredDeletes();
    QVERIFY(question.Handled());
    QCOMPARE(question.Text(), QStringLiteral("Save changes to Tessaly1?"));
    QCOMPARE(question.Title(), QStringLiteral("\"Plexora\""));
    // Cancel must leave both window and document; No and Yes must remove both, since this was the
    // document's one window.
    QCOMPARE(Windows().size(), closes ? 0 : 1);
    QCOMPARE(Template()->Documents().size(), closes ? 0 : 1);
    QCOMPARE(QFileInfo::exists(path), saved);
    QCOMPARE(save.Handled(), saved);
}

void CShellTest::exitAsksForEachDocument()
{
    Frame()->OnCommand(ID_FILE_NEW);
    for (CPlexoraDoc* pDoc : Template()->Documents())
        pDoc->SetModifiedFlag(true);

    // Cancel at the second question stops the exit with everything open.
    {
        // The drivers go by the text of the question, so each document gets its own answer
        // whichever is asked about first.
        CModalDriver first(CModalDriver::IsMessageBoxWithText(QStringLiteral("Save changes to Tessaly1?")),
                           CModalDriver::ClickButton(QMessageBox::No));
        CModalDriver second(CModalDriver::IsMessageBoxWithText(QStringLiteral("Save changes to Tessaly2?")),
                            CModalDriver::ClickButton(QMessageBox::Cancel));
        Frame()->OnCommand(ID_APP_EXIT);
        QVERIFY(first.Handled());
        QVERIFY(second.Handled());
    }
    QVERIFY(Frame()->isVisible());
    // The No given for Tessaly1 must not have closed it already: questions come first, and windows
    // close once none of them is cancelled.
    QCOMPARE(Windows().size(), 2);

    // No to both: the main window closes with its knot windows.
    {
        // Both documents are still marked as modified after the cancelled exit, so both questions
        // come again.
        CModalDriver first(CModalDriver::IsMessageBoxWithText(QStringLiteral("Save changes to Tessaly1?")),
                           CModalDriver::ClickButton(QMessageBox::No));
        CModalDriver second(CModalDriver::IsMessageBoxWithText(QStringLiteral("Save changes to Tessaly2?")),
                            CModalDriver::ClickButton(QMessageBox::No));
        Frame()->OnCommand(ID_APP_EXIT);
        QVERIFY(first.Handled());
        QVERIFY(second.Handled());
    }
    ProcessDeferredDeletes();
    // The main window is closed but still exists, because the application is not deleted until
    // cleanup(); Frame() can therefore still be asked.
    QVERIFY(!Frame()->isVisible());
    QCOMPARE(Windows().size(), 0);
    QVERIFY(Template()->Documents().isEmpty());
}

void CShellTest::openFailureKeepsEverything()
{
    const QString missing = m_dir.filePath(QStringLiteral("missing.knot"));
    CModalDriver message(CModalDriver::IsMessageBox(), CModalDriver::ClickButton(QMessageBox::Ok));
    // A failed open returns null after the message. The checks below make sure that it left no
    // empty window behind and put nothing into the recent-file list.
    QVERIFY(!m_pApp->OpenDocumentFile(missing));
    QVERIFY(message.Handled());
    QVERIFY2(message.Text().contains(missing), qPrintable(message.Text()));
    QCOMPARE(Windows().size(), 1);
    QCOMPARE(Frame()->ActiveChild()->windowTitle(), QStringLiteral("Tessaly1"));
    QVERIFY(m_pApp->RecentFiles().IsEmpty());
}

void CShellTest::openOffersKnotsAndAllFiles()
{
    // A knot under another extension opens through "All Files (*)".
    const QString saved = WriteKnot(QStringLiteral("other.knot"));
    const QString path = m_dir.filePath(QStringLiteral("knot.backup"));
    // QFile::copy() does not overwrite, so a file left under this name would make it fail.
    QFile::remove(path);
    QVERIFY(QFile::copy(saved, path));
    QStringList filters;
    CModalDriver open(CModalDriver::IsFileDialog(), [&](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        filters = dialog->nameFilters();
        // Index 1 is the second filter, the one for all files. If there were no second filter,
        // value(1) would give an empty string and not read past the end.
        dialog->selectNameFilter(filters.value(1));
        // AcceptFile() returns a handler; calling it here on the same dialog lets the filter be
        // chosen before the path is accepted.
        CModalDriver::AcceptFile(path)(w);
    });
    Frame()->OnCommand(ID_FILE_OPEN);
    QVERIFY(open.Handled());
    QCOMPARE(filters, (QStringList{"TessalyKnots (*.knot)", "All Files (*)"}));
    QCOMPARE(Frame()->ActiveChild()->windowTitle(), QStringLiteral("knot.backup"));
}

void CShellTest::saveFailureKeepsDocument()
{
    // A file where a folder should be: the save fails with a message and
    // the document keeps its name and its changes.
    const QString blocker = WriteKnot(QStringLiteral("blocker.knot"));
    CPlexoraDoc* pDoc = Frame()->ActiveDocument();
    pDoc->SetModifiedFlag(true);
    CModalDriver message(CModalDriver::IsMessageBox(), CModalDriver::ClickButton(QMessageBox::Ok));
    // The path treats the file blocker.knot as a folder, so nothing can be created below it
    // whatever rights the test runs with.
    QVERIFY(!Template()->DoSave(pDoc, blocker + QStringLiteral("/inside.knot")));
    QVERIFY(message.Handled());
    QVERIFY2(message.Text().contains(QStringLiteral("inside.knot")), qPrintable(message.Text()));
    QCOMPARE(Frame()->ActiveChild()->windowTitle(), QStringLiteral("Tessaly1"));
    QVERIFY(pDoc->IsModified());
    QVERIFY(pDoc->GetPathName().empty());
    // The file in the way must also be untouched, and its unchanged size is the sign of that.
    QCOMPARE(QFileInfo(blocker).size(), qint64(CPlexoraDoc::kFileSize));
    QVERIFY(m_pApp->RecentFiles().IsEmpty());
}

void CShellTest::openAlreadyOpenActivates()
{
    const QString a = WriteKnot(QStringLiteral("a.knot")), b = WriteKnot(QStringLiteral("b.knot"));
    CPlexoraDoc* pA = m_pApp->OpenDocumentFile(a);
    CPlexoraDoc* pB = m_pApp->OpenDocumentFile(b);
    QVERIFY(pA && pB && pA != pB);
    QCOMPARE(Frame()->ActiveDocument(), pB);
    // Another spelling of the same path finds the open document.
    const QString other = m_dir.path() + QStringLiteral("/./a.knot");
    // The same pointer must come back, not merely an equal document: two documents on one file
    // could overwrite each other's changes.
    QCOMPARE(m_pApp->OpenDocumentFile(other), pA);
    QCOMPARE(Frame()->ActiveDocument(), pA);
    // Three are Tessaly1 from the start, a.knot and b.knot; the third open call added neither a
    // document nor a window.
    QCOMPARE(Template()->Documents().size(), 3);
    QCOMPARE(Windows().size(), 3);
}

void CShellTest::recentFiles()
{
    QStringList paths;
    // One file more than the list holds, so that the oldest entry has to fall out.
    for (int i = 1; i <= 8; ++i) {
        paths << WriteKnot(QStringLiteral("recent%1.knot").arg(i));
        QVERIFY(m_pApp->OpenDocumentFile(paths.last()));
    }
    // Seven entries, newest first, in the menus of both sets.
    const CRecentFileList& list = m_pApp->RecentFiles();
    // list is a reference and follows the later changes. With eight files opened, list[i] is
    // paths[7 - i]: list[0] is recent8, list[6] is recent2, and recent1 has dropped out.
    QCOMPARE(list.Count(), 7);
    QCOMPARE(list[0], paths[7]);
    QCOMPARE(list[6], paths[1]);
    QMenu* file = Frame()->CurrentMenus().first();
    QStringList texts = MenuTexts(file);
    // After the separator that follows Print Setup.
    const int first = int(texts.indexOf(QStringLiteral("P&rint Setup...")) + 2);
    // first is the index of Print Setup plus two, past that entry and its separator, so it points
    // at the entry numbered 1.
    QCOMPARE(texts.value(first - 1), QStringLiteral("-"));
    QCOMPARE(texts.mid(first, 7).first(), QStringLiteral("&1 ") + paths[7]);
    QCOMPARE(texts.mid(first, 7).last(), QStringLiteral("&7 ") + paths[1]);
    QCOMPARE(texts.value(first + 7), QStringLiteral("-"));
    QVERIFY(MenuTexts(Frame()->MenuSet(false).first()).contains(QStringLiteral("&1 ") + paths[7]));

    // Kept in the INI settings.
    CRecentFileList stored(7);
    // A second list object filled from the settings alone shows that the entries were written out
    // and are not just held in memory.
    stored.ReadList();
    QCOMPARE(stored.Files(), list.Files());

    // An entry whose file has gone: a message, and the entry is dropped.
    QVERIFY(QFile::remove(paths[4]));
    // The window must go too: while the document is open, choosing its entry could simply bring it
    // to the front, as openAlreadyOpenActivates shows, and the missing file would not be noticed.
    for (CChildFrame* f : Template()->FramesOf(Template()->FindDocument(paths[4])))
        f->close();
    ProcessDeferredDeletes();
    // paths[4] is list[7 - 4], so index 3, and the menu counts from 1, which makes it number 4.
    const QString entry = QStringLiteral("&4 ") + paths[4];
    QAction* gone = FindMenuAction(file, entry);
    QVERIFY(gone);
    CModalDriver message(CModalDriver::IsMessageBox(), CModalDriver::ClickButton(QMessageBox::Ok));
    gone->trigger();
    QVERIFY(message.Handled());
    QVERIFY(message.Text().contains(paths[4]));
    QCOMPARE(list.Count(), 6);
    QVERIFY(!list.Files().contains(paths[4]));
    texts = MenuTexts(file);
    QVERIFY(!texts.contains(entry));
    // The entries below move up and are numbered again: paths[3] was number 5 and takes the place
    // of the dropped one.
    QCOMPARE(texts.value(first + 3), QStringLiteral("&4 ") + paths[3]);
    // Read again from the settings, because the removal has to be stored as well; otherwise the
    // entry would be back at the next start.
    stored.ReadList();
    QCOMPARE(stored.Count(), 6);
}

void CShellTest::statusPanes()
{
    CFrameStatusBar* bar = Frame()->StatusBar();
    QVERIFY(bar->m_timer.isActive());
    QCOMPARE(bar->m_timer.interval(), 1000);

    // English names whatever the locale, zero-padded day, trailing blank.
    QCOMPARE(CFrameStatusBar::FormatDate(QDate(2026, 12, 22)), QStringLiteral("Tue, December 22, 2026 "));
    // The 2 becomes "02". In the times below, hours and minutes are joined by a colon, but the
    // seconds follow after a blank.
    QCOMPARE(CFrameStatusBar::FormatDate(QDate(2027, 5, 2)), QStringLiteral("Sun, May 02, 2027 "));
    QCOMPARE(CFrameStatusBar::FormatTime(QTime(15, 4, 5)), QStringLiteral("15:04 05 "));
    QCOMPARE(CFrameStatusBar::FormatTime(QTime(0, 0, 0)), QStringLiteral("00:00 00 "));

    // The date pane is exactly as wide as its text, and grows with it.
    QLabel* date = bar->Pane(bar->m_nDatePane);
    // The expected width is worked out from the bar's own font, so the check holds with whatever
    // font the machine has.
    const QFontMetrics metrics(bar->font());
    int previous = 0;
    // The shorter text comes first, "Sun, May 02, 2027 " and then "Wed, September 22, 2027 ", so
    // the pane has to grow in the second round.
    for (const QDate& day : {QDate(2027, 5, 2), QDate(2027, 9, 22)}) {
        bar->m_clock = [day] { return QDateTime(day, QTime(9, 30, 0)); };
        // Called directly, so the test need not wait for the timer. The lambda holds day by value
        // because the bar keeps it beyond this round of the loop.
        bar->UpdatePanes();
        QCOMPARE(date->text(), CFrameStatusBar::FormatDate(day));
        QCOMPARE(date->contentsRect().width(), metrics.horizontalAdvance(date->text()));
        QVERIFY(date->contentsRect().width() > previous);
        previous = date->contentsRect().width();
    }

    // Lock keys: real states where they can be read, greyed names otherwise.
    bar->m_lockKeys = [] { return LockKeyState{true, true, false, true}; };
    // The values are known, caps, num and scroll in that order. With known states a key that is
    // off has an empty pane, so NUM is blank here.
    bar->UpdatePanes();
    QCOMPARE(bar->PaneText(1), QStringLiteral("CAP"));
    QCOMPARE(bar->PaneText(2), QString());
    QCOMPARE(bar->PaneText(3), QStringLiteral("SCRL"));
    QVERIFY(bar->Pane(1)->isEnabled());
    bar->m_lockKeys = [] { return LockKeyState{false, false, false, false}; };
    bar->UpdatePanes();
    // With unknown states the name is shown but disabled, which keeps "cannot tell" apart from
    // "off", where the pane is empty.
    QCOMPARE(bar->PaneText(2), QStringLiteral("NUM"));
    QVERIFY(!bar->Pane(2)->isEnabled());

    // With no input at all the clock still moves.
    bar->m_clock = [] { return QDateTime::currentDateTime(); };
    // The real clock is put back first, because a fixed one would show the same time at every
    // tick.
    bar->UpdatePanes();
    const QString before = bar->PaneText(bar->m_nTimePane);
    // The time includes seconds and the timer runs once a second, so 2500 ms leaves room for two
    // ticks even if one comes late.
    QTRY_VERIFY_WITH_TIMEOUT(bar->PaneText(bar->m_nTimePane) != before, 2500);
}

void CShellTest::aboutAndPrintSetup()
{
    QString text;
    QString licence;
    // The dialog is found by its object name, and its texts are copied out before OK is clicked,
    // so the comparisons below do not need the dialog any more.
    CModalDriver about([](QWidget* w) { return w->objectName() == QLatin1String("aboutDialog"); },
                       [&text, &licence](QWidget* w) {
                           auto* version = w->findChild<QLabel*>(QStringLiteral("aboutText"));
                           auto* licenceLine = w->findChild<QLabel*>(QStringLiteral("aboutLicence"));
                           text = version->text();
                           licence = licenceLine->text();
                           // The licence stands on its own line, below the version line.
                           QVERIFY(licenceLine->geometry().top() >= version->geometry().bottom());
                           QVERIFY(!w->findChild<QLabel*>(QStringLiteral("aboutIcon"))->pixmap().isNull());
                           auto* ok = w->findChild<QPushButton*>();
                           QCOMPARE(ok->text(), QStringLiteral("OK"));
                           ok->click();
                       });
    // The click goes to the real toolbar button, so the link from button to command is tested too,
    // where other tests call OnCommand directly.
    QTest::mouseClick(Frame()->ToolBar()->widgetForAction(Frame()->Action(ID_APP_ABOUT)), Qt::LeftButton);
    QVERIFY(about.Handled());
    QCOMPARE(about.Title(), QStringLiteral("About Plexora"));
    QCOMPARE(text, QStringLiteral("Plexora Version 2.0 (beta)"));
    QCOMPARE(licence, QStringLiteral("Free software under the GNU General Public License, version 3 or later"));

    // Print Setup works without a knot window, on the shared printer.
    Frame()->ActiveChild()->close();
    ProcessDeferredDeletes();
    // The dialog is dismissed again; what counts is that the command opens one with no document to
    // take a printer from.
    CModalDriver setup(CModalDriver::IsAnyModal(), CModalDriver::Reject());
    Frame()->OnCommand(ID_FILE_PRINT_SETUP);
    QVERIFY(setup.Handled());
}

void CShellTest::commandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("splash");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("unknown");
    // Relative file names are expected as absolute paths, built from the folder the test runs in.
    const QString cwd = QDir::currentPath();
    QTest::newRow("nothing") << QStringList{} << true << QStringList{} << QStringList{};
    QTest::newRow("-Embedding") << QStringList{"-Embedding"} << false << QStringList{} << QStringList{};
    QTest::newRow("/automation") << QStringList{"/automation"} << false << QStringList{} << QStringList{};
    // An option may start with "-" or "/" and is matched without regard to case. The file after it
    // is still taken.
    QTest::newRow("/EMBEDDING and a file")
        << QStringList{"/EMBEDDING", "k.knot"} << false << QStringList{cwd + "/k.knot"} << QStringList{};
    // A leading "/" also begins an absolute path, so a word that is no known option is kept as a
    // file, even with "Embedding" in its name.
    QTest::newRow("absolute paths stay files") << QStringList{"/tmp/Embedding.knot", "/x/y.knot"} << true
                                               << QStringList{"/tmp/Embedding.knot", "/x/y.knot"} << QStringList{};
    // After "--" a word is a file even if it looks like an option, so the splash screen stays on
    // here.
    QTest::newRow("after --") << QStringList{"--", "-Automation"} << true << QStringList{cwd + "/-Automation"}
                              << QStringList{};
    // An unknown word with "-" is recorded and parsing goes on: the file behind it is still found.
    QTest::newRow("unknown option") << QStringList{"-frobnicate", "a.knot"} << true << QStringList{cwd + "/a.knot"}
                                    << QStringList{"-frobnicate"};
}

void CShellTest::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(bool, splash);
    QFETCH(QStringList, files);
    QFETCH(QStringList, unknown);
    CCommandLineInfo info;
    info.ParseCommandLine(args);
    QCOMPARE(info.m_bShowSplash, splash);
    QCOMPARE(info.m_files, files);
    QCOMPARE(info.m_unknownOptions, unknown);
    // With no files the editor starts with a new knot, otherwise it opens the files. An option
    // alone does not change this.
    QCOMPARE(info.m_nShellCommand, files.isEmpty() ? CCommandLineInfo::FileNew : CCommandLineInfo::FileOpen);
}

void CShellTest::terminalOptions()
{
    // The editor answers --version and --help without any display.
    const QString editor = QStringLiteral(PLEXORA_EDITOR_PATH);
    QVERIFY2(QFileInfo(editor).isExecutable(), qPrintable(editor));
    // The child gets a copy of the environment without the platform and display settings, so the
    // options must be answered before anything tries to open a window. The test's own environment
    // stays as it is.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    for (const auto& [option, expected] : {std::pair{"--version", "plexora 2.0.0.2\n"},
                                           std::pair{"--help", "Usage: plexora [options] [file.knot ...]\n"}}) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(editor, {QString::fromLatin1(option)});
        // Also false when the program cannot be started at all, so a failure here is not
        // necessarily a timeout.
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        // Compares the beginning of the output, so the help text after its usage line can change
        // without breaking the test.
        QVERIFY2(process.readAllStandardOutput().startsWith(expected), option);
    }
}

QTEST_MAIN(CShellTest)
#include "tst_shell.moc"
