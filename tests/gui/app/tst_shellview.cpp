// SPDX-License-Identifier: GPL-3.0-or-later
// The main window around the knot views: window sizes that fit the screen,
// the remembered main-window geometry, Cascade and Tile, the View menu's
// zoom and Redo on their keys, the keyboard routes between windows, the
// folder file dialogs start in, and the view's panes in the status bar.
#include <QtTest>

#include <QFile>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScreen>

#include "app/childframe.h"
#include "app/framestatusbar.h"
#include "helpers/editorfixture.h"
#include "helpers/whenmodal.h"
#include "model/plexoradoc.h"
#include "services/commandids.h"
#include "view/plexoraview.h"

class TestShellView : public QObject, public EditorFixture {
    Q_OBJECT

    QList<QMdiSubWindow*> Windows() const { return Frame()->MdiArea()->subWindowList(); }
    void Keys(const QKeySequence& keys) { QTest::keySequence(Frame()->windowHandle(), keys); }

private slots:
    void initTestCase() { UseOwnSettings(); }
    void init()
    {
        ClearSettings();
        StartEditor();
    }
    void cleanup()
    {
        StopWatchers();
        StopEditor();
    }

    void windowsFitTheScreen()
    {
        const QSize available = Frame()->screen()->availableGeometry().size();
        QVERIFY(Frame()->width() <= available.width() && Frame()->height() <= available.height());
        // A tiny picture still gets a usable window; a huge one stays
        // inside the area.
        CChildFrame* child = Frame()->ActiveChild();
        QVERIFY(child);
        const QSize area = Frame()->MdiArea()->viewport()->size();
        child->SizeToPicture(QSize(30, 30), area);
        QCOMPARE(child->size(), CChildFrame::kMinimumSize);
        child->SizeToPicture(QSize(5000, 5000), area);
        QCOMPARE(child->size(), area);
    }

    // In a small main window, new windows still open wholly inside the
    // area, where the placement put them or moved back into it.
    void newWindowsOpenInsideASmallArea()
    {
        Frame()->resize(600, 440);
        QTRY_COMPARE(Frame()->size(), QSize(600, 440));
        for (int i = 0; i < 3; ++i) {
            Frame()->OnCommand(ID_WINDOW_NEW);
            const QRect area = Frame()->MdiArea()->viewport()->rect();
            QMdiSubWindow* w = Frame()->ActiveChild();
            QVERIFY2(area.contains(w->geometry()), qPrintable(QStringLiteral("window %1").arg(i)));
        }
    }

    // While the knot windows are maximised, a new window (on the same
    // document or a new one) comes up maximised over the whole area too,
    // not shrunk to its picture.
    void windowsOpenedWhileMaximisedFillTheArea()
    {
        Frame()->ActiveChild()->showMaximized();
        for (int command : {ID_WINDOW_NEW, ID_FILE_NEW}) {
            Frame()->OnCommand(command);
            CChildFrame* child = Frame()->ActiveChild();
            QVERIFY(child);
            QVERIFY(child->isMaximized());
            QTRY_COMPARE(child->size(), Frame()->MdiArea()->viewport()->size());
        }
        // Restored, the last one shows its whole picture.
        CChildFrame* child = Frame()->ActiveChild();
        child->showNormal();
        QTRY_VERIFY(child->GetActiveView()->maximumViewportSize().width() >= 332);
        QVERIFY(child->GetActiveView()->maximumViewportSize().height() >= 332);
    }

    // A screen reader hears the document's name as the window shows it,
    // also after Save As has renamed it.
    void accessibleNameFollowsSaveAs()
    {
        Frame()->OnCommand(ID_WINDOW_NEW);
        CPlexoraDoc* doc = Frame()->ActiveDocument();
        QVERIFY(m_pApp->DocTemplate()->DoSave(doc, m_dir.filePath(QStringLiteral("renamed.knot"))));
        for (QMdiSubWindow* w : Windows())
            QCOMPARE(qobject_cast<CChildFrame*>(w)->GetActiveView()->accessibleName(),
                     QStringLiteral("Knot renamed.knot"));
    }

    void mainWindowGeometryIsRemembered()
    {
        Frame()->setGeometry(QRect(Frame()->geometry().topLeft(), QSize(640, 480)));
        QTRY_COMPARE(Frame()->size(), QSize(640, 480));
        Frame()->close();
        QVERIFY(OpenAppSettings().contains(QStringLiteral("Main Window/Geometry")));
        StopEditor();
        StartEditor();
        QCOMPARE(Frame()->size(), QSize(640, 480));
    }

    // Cascade keeps each window big enough for its picture (within the
    // area) and never below the smallest window size.
    void cascadeKeepsPicturesVisible()
    {
        for (int i = 0; i < 3; ++i)
            Frame()->OnCommand(ID_WINDOW_NEW);
        QCOMPARE(Windows().size(), 4);
        Frame()->OnCommand(ID_WINDOW_CASCADE);
        const QRect area = Frame()->MdiArea()->viewport()->rect();
        QSet<int> tops;
        for (QMdiSubWindow* w : Windows()) {
            auto* frame = qobject_cast<CChildFrame*>(w);
            QVERIFY(area.contains(w->geometry()));
            QVERIFY(w->width() >= CChildFrame::kMinimumSize.width());
            QVERIFY(w->height() >= CChildFrame::kMinimumSize.height());
            const QSize shown = frame->GetActiveView()->maximumViewportSize();
            QVERIFY(shown.width() >= 332 || w->geometry().right() >= area.right() - 1);
            QVERIFY(shown.height() >= 332 || w->geometry().bottom() >= area.bottom() - 1);
            tops << w->y();
        }
        QCOMPARE(tops.size(), 4); // every title bar shows
    }

    // Tile shares out the area above the minimised windows, which stay in
    // sight and can be clicked; a maximised window takes part as a normal one.
    void tileLeavesMinimisedWindowsInSight()
    {
        for (int i = 0; i < 5; ++i)
            Frame()->OnCommand(ID_WINDOW_NEW);
        const QList<QMdiSubWindow*> all = Windows();
        QCOMPARE(all.size(), 6);
        all[1]->showMinimized();
        all[4]->showMinimized();
        all[2]->showMaximized();
        Frame()->MdiArea()->setActiveSubWindow(all[3]);
        Frame()->OnCommand(ID_WINDOW_TILE_HORZ);
        QApplication::processEvents();
        const QRect area = Frame()->MdiArea()->viewport()->rect();
        int tiledArea = 0;
        for (QMdiSubWindow* w : all) {
            QVERIFY(area.contains(w->geometry()));
            if (w->isMinimized())
                continue;
            QVERIFY(!w->isMaximized());
            tiledArea += w->width() * w->height();
            for (QMdiSubWindow* icon : {all[1], all[4]}) {
                QVERIFY(icon->isMinimized());
                QVERIFY2(!w->geometry().intersects(icon->geometry()), qPrintable(w->windowTitle()));
                // What is at the minimised window's middle is that window.
                QWidget* hit = Frame()->MdiArea()->viewport()->childAt(icon->geometry().center());
                QVERIFY(hit == icon || icon->isAncestorOf(hit));
            }
        }
        // The tiled windows use the room above the minimised ones.
        const int top = std::min(all[1]->y(), all[4]->y());
        QCOMPARE(tiledArea, area.width() * top);
        QCOMPARE(Frame()->MdiArea()->activeSubWindow(), all[3]);
    }

    void zoomAndRedoKeys()
    {
        CPlexoraView* view = Frame()->ActiveView();
        CPlexoraDoc* doc = Frame()->ActiveDocument();
        const struct {
            const char* keys;
            double zoom;
        } zooms[] = {{"Ctrl++", 1.5}, {"Ctrl+=", 2.0}, {"Ctrl+-", 1.5}, {"Ctrl+0", 1.0}};
        for (const auto& z : zooms) {
            Keys(QKeySequence(QString::fromLatin1(z.keys)));
            QCOMPARE(view->Zoom(), z.zoom);
            QCOMPARE(Frame()->StatusBar()->ViewInfoText(2), view->ZoomText());
        }
        Frame()->ActiveChild()->resize(300, 250);
        QTRY_VERIFY(view->maximumViewportSize().width() < 332);
        Keys(QKeySequence(QStringLiteral("Ctrl+9")));
        QVERIFY(view->Zoom() < 1.0);

        // An edit with the left button, taken back and put back again.
        Keys(QKeySequence(QStringLiteral("Ctrl+0")));
        const KnotGrid start = doc->Grid();
        const BandStep r = view->Picture().FrameGeometry(*doc).GetBand(0).records[3];
        const QPoint at = view->Mapping().ImageToClient(QPointF(r.px, r.py)).toPoint();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        const KnotGrid edited = doc->Grid();
        QVERIFY(edited != start);
        QVERIFY(Frame()->Action(ID_EDIT_UNDO)->isEnabled());
        QVERIFY(!Frame()->Action(ID_EDIT_REDO)->isEnabled());
        Keys(QKeySequence(QStringLiteral("Ctrl+Z")));
        QCOMPARE(doc->Grid(), start);
        QVERIFY(!Frame()->Action(ID_EDIT_UNDO)->isEnabled());
        QVERIFY(Frame()->Action(ID_EDIT_REDO)->isEnabled());
        Keys(QKeySequence(QStringLiteral("Ctrl+Y")));
        QCOMPARE(doc->Grid(), edited);
        QVERIFY(!Frame()->Action(ID_EDIT_REDO)->isEnabled());
        Keys(QKeySequence(QStringLiteral("Ctrl+Z")));
        Keys(QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
        QCOMPARE(doc->Grid(), edited);
    }

    void keyboardRoutesBetweenWindows()
    {
        Frame()->OnCommand(ID_WINDOW_NEW);
        Frame()->OnCommand(ID_WINDOW_NEW);
        QCOMPARE(Windows().size(), 3);
        QMdiSubWindow* active = Frame()->MdiArea()->activeSubWindow();
        Keys(QKeySequence(QStringLiteral("Ctrl+Tab")));
        QVERIFY(Frame()->MdiArea()->activeSubWindow() != active);
        Keys(QKeySequence(QStringLiteral("Ctrl+Shift+Tab")));
        QCOMPARE(Frame()->MdiArea()->activeSubWindow(), active);
        Keys(QKeySequence(QStringLiteral("Ctrl+F4")));
        ProcessDeferredDeletes();
        QCOMPARE(Windows().size(), 2);
        QVERIFY(!Windows().contains(active));

        Keys(QKeySequence(Qt::Key_F10));
        QVERIFY(Frame()->menuBar()->activeAction());
        QCOMPARE(Frame()->menuBar()->activeAction(), Frame()->menuBar()->actions().first());
        QTest::keyClick(Frame()->menuBar(), Qt::Key_Escape);
        QTest::keyClick(Frame()->menuBar(), Qt::Key_Escape);

        // Alt+K is the Knot menu's mnemonic.
        const QList<QAction*> menus = Frame()->menuBar()->actions();
        QVERIFY(std::any_of(menus.begin(), menus.end(), [](QAction* a) { return a->text() == "&Knot"; }));
    }

    // The file dialogs and the print preview open at about 80 % of the
    // screen, then at the size the user last gave them.
    void largeDialogsFitTheScreenAndRememberTheirSize()
    {
        const QSize expected = Frame()->screen()->availableGeometry().size() * 0.8;
        const struct {
            int command;
            const char* name;
        } dialogs[] = {{ID_FILE_OPEN, "openKnotDialog"}, {ID_FILE_PRINT_PREVIEW, "printPreview"}};
        for (const auto& d : dialogs) {
            for (const QSize& wanted : {expected, QSize(500, 400)}) {
                QSize shown;
                const QString name = QString::fromLatin1(d.name);
                bool seen = false;
                // The print preview first asks for the print size: OK.
                std::function<void()> watch = [&] {
                    WhenModal(
                        [&](QWidget* w) {
                            if (w->objectName() != name) {
                                static_cast<QDialog*>(w)->accept();
                                watch();
                                return;
                            }
                            seen = true;
                            shown = w->size();
                            w->resize(500, 400);
                            static_cast<QDialog*>(w)->reject();
                        },
                        nullptr, Watch::Required);
                };
                watch();
                Frame()->OnCommand(d.command);
                StopWatchers();
                QVERIFY2(seen, d.name);
                QCOMPARE(shown, wanted);
                Frame()->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(Frame()));
            }
        }
    }

    // Save As, the picture exports and Open start in the document's folder,
    // else the folder last used, else Pictures, else home: never in the
    // working folder.
    void fileDialogsStartInTheDocumentsFolder()
    {
        const QByteArray oldHome = qgetenv("HOME");
        const QString oldCurrent = QDir::currentPath();
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", oldHome);
            QDir::setCurrent(oldCurrent);
        });
        QDir root(m_dir.path());
        for (const char* folder : {"home", "cwd", "out", "docs"})
            QVERIFY(root.mkpath(QLatin1String(folder)));
        qputenv("HOME", QFile::encodeName(root.filePath(QStringLiteral("home"))));
        QVERIFY(QDir::setCurrent(root.filePath(QStringLiteral("cwd"))));
        const QString home = root.filePath(QStringLiteral("home")), pictures = home + QStringLiteral("/Pictures"),
                      out = root.filePath(QStringLiteral("out")), docs = root.filePath(QStringLiteral("docs"));

        const struct {
            int command;
            const char* before; // a folder to make first
            QString start;
            QString choose; // empty: Cancel
        } steps[] = {
            {ID_FILE_SAVE_AS, nullptr, home, QString()},
            {ID_FILE_SAVE_BITMAP, "home/Pictures", pictures, out + QStringLiteral("/a.bmp")},
            {ID_FILE_SAVE_AS, nullptr, out, docs + QStringLiteral("/k.knot")},
            {ID_FILE_SAVE_PNG, nullptr, docs, out + QStringLiteral("/b.png")},
            {ID_FILE_SAVE_SVG, nullptr, docs, QString()},
            {ID_FILE_SAVE_JPEG, nullptr, docs, QString()},
            {ID_FILE_OPEN, nullptr, docs, QString()},
        };
        for (const auto& step : steps) {
            if (step.before)
                QVERIFY(root.mkpath(QLatin1String(step.before)));
            QString start;
            CModalDriver driver(CModalDriver::IsFileDialog(), [&](QWidget* w) {
                start = qobject_cast<QFileDialog*>(w)->directory().absolutePath();
                if (step.choose.isEmpty())
                    CModalDriver::Reject()(w);
                else
                    CModalDriver::AcceptFile(step.choose)(w);
            });
            Frame()->OnCommand(step.command);
            QVERIFY(driver.Handled());
            QCOMPARE(start, step.start);
            if (!step.choose.isEmpty())
                QVERIFY(QFileInfo(step.choose).isFile());
            Frame()->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(Frame()));
        }
    }

    // ... and the main window keeps its size however long the texts are:
    // the panes give way.
    void statusBarShowsWhatIsUnderThePointer()
    {
        CPlexoraView* view = Frame()->ActiveView();
        CPlexoraDoc* doc = Frame()->ActiveDocument();
        Frame()->OnCommand(ID_KNOT_MIRROR_HALF_TURN);
        QApplication::processEvents();
        const QSize size = Frame()->size();
        const BandStep r = view->Picture().FrameGeometry(*doc).GetBand(0).records[5];
        QMouseEvent move(QEvent::MouseMove, QPointF(r.px, r.py),
                         QPointF(view->viewport()->mapToGlobal(QPoint(r.px, r.py))), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        QVERIFY(Frame()->StatusBar()->ViewInfoText(0).startsWith(
            QStringLiteral("Vertex %1, %2: ").arg(r.x + 1).arg(r.y + 1)));
        QVERIFY(Frame()->StatusBar()->ViewInfoText(1).startsWith(QStringLiteral("Band 1 of ")));
        QCOMPARE(Frame()->StatusBar()->ViewInfoText(2), QStringLiteral("Zoom 100%"));
        QVERIFY(!Frame()->StatusBar()->ViewInfoText(3).isEmpty());
        QVERIFY(!Frame()->StatusBar()->ViewInfoText(4).isEmpty());
        QApplication::processEvents();
        QCOMPARE(Frame()->size(), size);
        Frame()->OnCommand(ID_KNOT_MIRROR_OFF);
    }
};

QTEST_MAIN(TestShellView)
#include "tst_shellview.moc"
