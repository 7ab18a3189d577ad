// SPDX-License-Identifier: GPL-3.0-or-later
// The knot view driven as a user drives it: right clicks and the popup, the
// Knot menu's dialogs, undo, mirrors, exports, copy and printing to PDF.
#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>

#include <functional>
#include <vector>
#include <memory>

#include "tests/common/docinternals.h"
#include "export/packeddib.h"
#include "helpers/knotviewfixture.h"
#include "helpers/modaldriver.h"
#include "helpers/whenmodal.h"
#include "model/plexoradoc.h"
#include "model/sharedrandom.h"
#include "services/commandids.h"
#include "view/knotexporter.h"
#include "view/knotprinter.h"
#include "view/plexoraview.h"
#include "dialogs/printsizedlg.h"
#include "services/sharedprinter.h"

// Drives one knot view through its public commands and through synthetic mouse and key events,
// then compares the document's grid, colours and sizes, the drawn picture and the written files
// with what the action should have produced. Each test works on the fixture's document and view,
// which init opens and cleanup closes. Actions that open a popup or a dialog block until it is
// answered, so a test first registers the answer and then triggers the action; nested dialogs are
// registered from inside the outer answer. Results can therefore be checked as soon as the
// triggering call returns. Output files share one temporary folder.
class TestView : public QObject, public KnotViewFixture {
    Q_OBJECT

private:
    // Lives as long as the test object and is deleted with it, so files from one test or data row
    // are still there in the next. Tests use different file names or remove the old file first.
    QTemporaryDir m_dir;

private slots:
    // Qt Test calls this before every test function and every data row, so no grid change, undo
    // step or title carries over from one to the next.
    void init() { Open(); }

    void cleanup()
    {
        // Runs after a failed test too, when an answer may still be waiting for a dialog that did
        // not open. The watchers go first, while the view still exists.
        StopWatchers();
        Close();
    }

    void rightClickSetCrossingChangesThatVertex()
    {
        // A drawn step position, in image coordinates (the view is not scrolled).
        const BandStep target = DrawnStep(0, 7);
        const int before = m_doc->Grid().cells[target.x][target.y];
        // The wanted state has to differ from the present one, or the edit would change nothing
        // and the undo and redraw checks would fail. A crossing becomes horizontal; a horizontal
        // or vertical vertex becomes a crossing.
        const VertexState wanted = before == VS_CROSSING ? VS_HORIZONTAL : VS_CROSSING;
        const KnotGrid grid = m_doc->Grid();
        QVERIFY(!m_doc->IsModified());
        // A deep copy, so that the redraw after the edit cannot touch the pixels it is compared
        // with.
        const QImage picture = m_view->Picture().Image().copy();

        // The popup runs inside the right click, so its answer must be registered before the click
        // is sent.
        ChoosePopupItem(wanted == VS_CROSSING ? "Set Crossing" : "Set Horizontal");
        RightClickAt(QPoint(target.px, target.py));
        QCOMPARE(m_view->RightClickPoint(), QPoint(target.px, target.py));

        // Goes over the whole array, not just the columns and rows in use, so that a stray write
        // outside the knot is noticed as well.
        for (int x = 0; x < MAX_GRID; ++x)
            for (int y = 0; y < MAX_GRID; ++y)
                QCOMPARE(m_doc->Grid().cells[x][y], (x == target.x && y == target.y) ? wanted : grid.cells[x][y]);
        QCOMPARE(m_doc->UndoGrid(), grid); // undo snapshot pushed
        QVERIFY(m_doc->IsModified());
        QVERIFY(m_view->Picture().Image() != picture); // re-rendered
    }

    // A wide or tall knot stands in the middle of its square picture (the
    // middle of its vertex grid at the picture's middle): a right click and
    // a left click where a vertex is drawn change that vertex and no other.
    void clicksOnACentredKnotChangeTheVertexDrawnThere_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::newRow("wide 20 x 8") << 20 << 8;
        QTest::newRow("tall 8 x 20") << 8 << 20;
    }
    void clicksOnACentredKnotChangeTheVertexDrawnThere()
    {
        QFETCH(int, columns);
        QFETCH(int, rows);
        // The view has drawn the larger knot before: the band lists still
        // hold some of its records, which no click may pick.
        m_doc->FillGrid(columns, rows, VS_HORIZONTAL);
        // The grid was filled directly in the document, so the views are told here; the clicks
        // below need the new knot drawn.
        m_doc->UpdateAllViews(nullptr, 0);
        QCOMPARE(m_view->Mapping().ClientToImage(QPoint(0, 0)), QPoint(0, 0)); // window points are picture points
        // The distance between neighbouring vertices: the 332 pixels are split into one more gap
        // than there are vertices, and the tighter direction decides. For 20 x 8 that is min(332 /
        // 21, 332 / 9) = 15.81, and 8 x 20 gives the same.
        const double s = std::min(332.0 / (columns + 1), 332.0 / (rows + 1));
        // Works out the position independently of the view's own geometry. In the 20 x 8 knot
        // vertex (0, 0) lies at x = 166 - 15.81 * 9.5 = 15.81 and y = 166 - 15.81 * 3.5 = 110.67,
        // cut to (15, 110).
        auto drawnAt = [&](QPoint v) {
            return QPoint(int(166 + s * (v.x() - (columns - 1) / 2.0)), int(166 + s * (v.y() - (rows - 1) / 2.0)));
        };
        // Takes every vertex changed so far, not just the latest: the edits are not undone between
        // the checks, and any vertex missing from the list must still be horizontal.
        auto expectOnly = [&](const std::vector<std::pair<QPoint, int>>& changed) {
            for (int x = 0; x < columns; ++x)
                for (int y = 0; y < rows; ++y) {
                    int expected = VS_HORIZONTAL;
                    for (const auto& c : changed)
                        if (c.first == QPoint(x, y))
                            expected = c.second;
                    QCOMPARE(m_doc->Grid().cells[x][y], expected);
                }
        };
        // Two different vertices away from the middle, where a wrong centring offset would show:
        // (5, 2) and (18, 6) in the wide knot, (2, 5) and (6, 18) in the tall one.
        const QPoint first(columns / 4, rows / 4), second(columns - 2, rows - 2);
        ChoosePopupItem("Set Crossing");
        RightClickAt(drawnAt(first));
        expectOnly({{first, VS_CROSSING}});
        // A left click moves a vertex on to its next state, which after the horizontal fill is
        // vertical.
        LeftClick(drawnAt(second));
        expectOnly({{first, VS_CROSSING}, {second, VS_VERTICAL}});
        // The status bar names the vertex under the pointer.
        Hover(drawnAt(second));
        // The text counts from one while the grid counts from zero: vertex (18, 6) of the wide
        // knot reads "Vertex 19, 7: Vertical".
        QCOMPARE(m_view->PointerVertexText(),
                 QStringLiteral("Vertex %1, %2: Vertical").arg(second.x() + 1).arg(second.y() + 1));
    }

    // Every view of a document shows each change made through one of them:
    // the other window's picture (and so its copy and exports) is the new knot.
    void everyWindowShowsTheChange_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("popup Set Crossing") << 0;
        QTest::newRow("random knot") << 1;
        QTest::newRow("crossing counts") << 2;
        QTest::newRow("edge colour") << 3;
        QTest::newRow("thickness") << 4;
        QTest::newRow("popup band colour") << 5;
    }
    void everyWindowShowsTheChange()
    {
        QFETCH(int, change);
        // A second view on the same document. Being a local, it is destroyed before cleanup closes
        // the document it points to.
        CPlexoraView other(m_doc.get());
        other.resize(420, 420);
        other.OnInitialUpdate();
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QTRY_VERIFY(other.HasImage());
        QApplication::processEvents();
        // Both windows must agree before the change as well; this copy later shows that the
        // picture really became a different one.
        const QImage before = other.Picture().Image().copy();
        QCOMPARE(before, m_view->Picture().Image());

        const BandStep target = DrawnStep(0, 5);
        // The colour is captured by value because the registered answer runs after this helper has
        // returned.
        auto pickColour = [](QColor colour) {
            WhenModal([colour](QWidget* w) {
                auto* cd = qobject_cast<QColorDialog*>(w);
                QVERIFY(cd);
                cd->setCurrentColor(colour);
                cd->accept();
            });
        };
        switch (change) {
        case 0:
            // Picks a state the vertex does not have, so that there is a change to show.
            ChoosePopupItem(m_doc->Grid().cells[target.x][target.y] == VS_CROSSING ? "Set Vertical" : "Set Crossing");
            RightClickAt(QPoint(target.px, target.py));
            break;
        case 1: m_view->OnCommand(ID_KNOT_RANDOM); break;
        case 2:
            WhenModal([](QWidget* w) {
                w->findChild<QLineEdit*>("edit1000")->setText("7");
                w->findChild<QLineEdit*>("edit1001")->setText("5");
                qobject_cast<QDialog*>(w)->accept();
            });
            m_view->OnCommand(ID_KNOT_CROSSINGS);
            break;
        case 3:
            pickColour(QColor(250, 250, 0));
            m_view->OnCommand(ID_KNOT_EDGE_COLOR);
            break;
        case 4:
            WhenModal([](QWidget* w) {
                // Moves the slider through a slider action, as a key or the mouse does, rather
                // than by setting its value.
                w->findChild<QSlider*>("slider1054")->triggerAction(QAbstractSlider::SliderToMaximum);
                qobject_cast<QDialog*>(w)->accept();
            });
            m_view->OnCommand(ID_KNOT_THICKNESS);
            break;
        case 5:
            WhenPopup([pickColour](QWidget* w) {
                auto* menu = qobject_cast<QMenu*>(w);
                for (QAction* a : menu->actions())
                    if (a->text() == "Set Band Color") {
                        // The chooser opens inside trigger(), so its answer has to be registered
                        // first.
                        pickColour(QColor(0, 250, 250));
                        a->trigger();
                    }
                // Triggering an action from code does not close the menu, and the right click
                // returns only once the menu is gone.
                menu->close();
            });
            RightClickAt(QPoint(target.px, target.py));
            break;
        }
        QVERIFY(m_doc->IsModified());
        // Without this check the comparison below would also pass if neither window had been
        // redrawn.
        QVERIFY(m_view->Picture().Image() != before);
        QCOMPARE(other.Picture().Image(), m_view->Picture().Image());
    }

    // Right clicks in a transformed view change the vertex drawn under the
    // cursor, not the one whose untransformed position is there.
    void rightClickInATransformedViewChangesTheVertexShown_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("elliptic") << int(TM_ELLIPTIC);
        QTest::newRow("polar exponential") << int(TM_POLAR_EXP);
        QTest::newRow("polar linear") << int(TM_POLAR_LINEAR);
    }
    void rightClickInATransformedViewChangesTheVertexShown()
    {
        QFETCH(int, mode);
        // The mode is set straight in the picture, without the transform dialog, so the view has
        // to be updated by hand before its transformed picture can be clicked.
        CKnotTransform& transform = m_view->Picture().m_transform;
        transform.SetMode(mode);
        m_view->OnDocumentUpdate(nullptr, 0);
        const QSize room = m_view->viewport()->size();

        // A record drawn well apart from every other vertex, inside the
        // view, whose untransformed neighbourhood holds another vertex.
        struct Drawn {
            // Keeps the record as traced, with its grid vertex and untransformed position, beside
            // the point where the transform draws it.
            BandStep r;
            QPoint at;
        };
        std::vector<Drawn> drawn;
        const KnotGeometry& geometry = m_view->Picture().FrameGeometry(*m_doc);
        for (int k = 0; k < geometry.BandCount(); ++k)
            for (const BandStep& r : geometry.GetBand(k).records) {
                // TransformPoint changes the point in place, so it gets a copy of the record's
                // position.
                KnotPoint p{r.px, r.py};
                transform.TransformPoint(p);
                drawn.push_back({r, QPoint(p.x, p.y)});
            }
        // Points into the vector above, which must not grow from here on.
        const Drawn* chosen = nullptr;
        for (const Drawn& d : drawn) {
            if (!QRect(QPoint(0, 0), room).contains(d.at))
                continue;
            bool apart = true;
            // Bands pass the same vertex more than once, so records of the same vertex do not
            // count as neighbours. Others must be at least 6 pixels away, horizontal and vertical
            // distance added: an offset of (3, 2) is too close, (3, 3) is enough.
            for (const Drawn& e : drawn)
                if ((e.r.x != d.r.x || e.r.y != d.r.y) && (e.at - d.at).manhattanLength() < 6)
                    apart = false;
            // Looks up the drawn point as if there were no transform. It must find a different
            // vertex; otherwise a click that ignored the transform would hit the right one by
            // chance and the test would prove nothing.
            const BandStep old = m_doc->HitTestStep(KnotPoint{d.at.x(), d.at.y()});
            if (apart && (old.x != d.r.x || old.y != d.r.y)) {
                chosen = &d;
                break;
            }
        }
        // Fails when no record qualifies, instead of passing without having clicked.
        QVERIFY(chosen);
        const KnotGrid grid = m_doc->Grid();
        const int vx = chosen->r.x, vy = chosen->r.y;
        const VertexState wanted = grid.cells[vx][vy] == VS_CROSSING ? VS_VERTICAL : VS_CROSSING;
        ChoosePopupItem(wanted == VS_CROSSING ? "Set Crossing" : "Set Vertical");
        RightClickAt(chosen->at);
        for (int x = 0; x < MAX_GRID; ++x)
            for (int y = 0; y < MAX_GRID; ++y)
                QCOMPARE(m_doc->Grid().cells[x][y], (x == vx && y == vy) ? wanted : grid.cells[x][y]);
    }

    // A print draws at printer scale; the next right click still finds the
    // vertex under the cursor.
    void rightClickAfterPrintingChangesTheVertexUnderIt()
    {
        const BandStep target = DrawnStep(0, 9);
        // Either result is something other than a crossing, so "Set Crossing" after the print is a
        // real change.
        const VertexState first = m_doc->Grid().cells[target.x][target.y] == VS_VERTICAL ? VS_HORIZONTAL : VS_VERTICAL;
        ChoosePopupItem(first == VS_VERTICAL ? "Set Vertical" : "Set Horizontal");
        RightClickAt(QPoint(target.px, target.py));
        QCOMPARE(m_doc->Grid().cells[target.x][target.y], first);
        // The same vertex is still drawn at the same point after the trace.
        const BandStep again = m_doc->HitTestStep(KnotPoint{target.px, target.py});
        // The first edit retraces the bands, and another record could then lie nearest to the
        // point. This makes sure that the click after the print is aimed at the same vertex.
        QCOMPARE(QPoint(again.x, again.y), QPoint(target.x, target.y));

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_dir.filePath("between.pdf"));
        printer.setResolution(600);
        // Answers the size dialog that OnBeginPrinting opens, keeping the sizes it proposes.
        WhenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); });
        QVERIFY(m_view->Printer().OnBeginPrinting(&printer));
        m_view->Printer().PrintTo(&printer);

        const KnotGrid grid = m_doc->Grid();
        ChoosePopupItem("Set Crossing");
        RightClickAt(QPoint(target.px, target.py));
        for (int x = 0; x < MAX_GRID; ++x)
            for (int y = 0; y < MAX_GRID; ++y)
                QCOMPARE(m_doc->Grid().cells[x][y], (x == target.x && y == target.y) ? VS_CROSSING : grid.cells[x][y]);
    }

    // Two changes are undone one by one, and a third UNDO finds nothing left and must leave the
    // grid as it is. That is why the start grid is expected twice.
    void popupUndoThreeTimesAfterTwoChanges()
    {
        const KnotGrid start = m_doc->Grid();
        const BandStep a = DrawnStep(0, 3);
        ChoosePopupItem("Set Vertical");
        RightClickAt(QPoint(a.px, a.py));
        const KnotGrid afterFirst = m_doc->Grid();
        // Looked up only now, because the first change retraced the bands and may have moved the
        // steps along them.
        const BandStep b = DrawnStep(0, 11);
        ChoosePopupItem("Set Crossing");
        RightClickAt(QPoint(b.px, b.py));
        for (const KnotGrid* expected : {&afterFirst, &start, &start}) {
            ChoosePopupItem("UNDO");
            RightClickAt(QPoint(5, 5));
            QCOMPARE(m_doc->Grid(), *expected);
        }
    }

    void shiftF10ActsOnTheLastRightClick()
    {
        // Before any right click the point is the image's top-left corner.
        QCOMPARE(m_view->RightClickPoint(), QPoint(0, 0));
        const BandStep target = DrawnStep(0, 9);
        ChoosePopupItem("Set Vertical");
        RightClickAt(QPoint(target.px, target.py));
        // Takes the first edit back in the document itself and then forces the vertex to
        // horizontal, retracing after each change so that the band lists match the grid. The
        // crossing found at the end can then come only from the Shift+F10 popup.
        m_doc->PopUndo();
        m_doc->TraceBands();
        const int vx = target.x, vy = target.y;
        PlexoraDocInternals::Grid(*m_doc).cells[vx][vy] = VS_HORIZONTAL;
        m_doc->TraceBands();
        QPoint popupAt;
        WhenPopup([&](QWidget* w) {
            // The position has to be read while the menu is still open.
            popupAt = w->pos();
            auto* menu = qobject_cast<QMenu*>(w);
            for (QAction* act : menu->actions())
                if (act->text() == "Set Crossing")
                    act->trigger();
            menu->close();
        });
        QTest::keyClick(m_view.get(), Qt::Key_F10, Qt::ShiftModifier);
        QCOMPARE(m_view->RightClickPoint(), QPoint(target.px, target.py));
        QCOMPARE(m_doc->Grid().cells[vx][vy], VS_CROSSING);
        // The popup opens near the view's corner, although its command acts on the vertex of the
        // last right click. The two points are independent, and the test checks both.
        const QPoint corner = m_view->viewport()->mapToGlobal(QPoint(5, 5));
        QVERIFY((popupAt - corner).manhattanLength() <= 2);
    }

    void symmetryAndRandomKnotThenUndo()
    {
        // Undo takes back a mirror and a random knot like any other change.
        const KnotGrid g0 = m_doc->Grid();
        m_view->OnCommand(ID_KNOT_SYMMETRY_LR);
        const KnotGrid mirrored = m_doc->Grid();
        // The fixture's knot is 11 columns wide, so column x has its mirror image in column 10 -
        // x; the outermost pair stands for the rest.
        for (int y = 0; y < 11; ++y)
            QCOMPARE(mirrored.cells[10][y], mirrored.cells[0][y]);
        m_view->OnCommand(ID_KNOT_RANDOM);
        QVERIFY(m_doc->Grid() != mirrored);
        // Undo runs backwards: the first one removes the random knot and brings back the mirrored
        // grid, the second one removes the mirror.
        m_view->OnCommand(ID_EDIT_UNDO);
        QCOMPARE(m_doc->Grid(), mirrored);
        m_view->OnCommand(ID_EDIT_UNDO);
        QCOMPARE(m_doc->Grid(), g0);
    }

    void bandColoursCancelAndOk()
    {
        COLORREF before[MAX_BANDS];
        std::copy(std::begin(m_doc->BandColors()), std::end(m_doc->BandColors()), before);
        // Runs inside the open band colours dialog. The chooser is accepted in both cases; only
        // the outer dialog's OK or Cancel differs, so a colour that reached the document before OK
        // would be caught.
        auto pickRed = [](QWidget* dlg, bool ok) {
            auto* swatch = dlg->findChild<QAbstractButton*>("swatch1092"); // slot 10
            QVERIFY(swatch);
            WhenModal(
                [](QWidget* chooser) {
                    auto* cd = qobject_cast<QColorDialog*>(chooser);
                    QVERIFY(cd);
                    cd->setCurrentColor(QColor(255, 0, 0));
                    cd->accept();
                },
                dlg, Watch::Patient);
            swatch->click();
            if (ok)
                qobject_cast<QDialog*>(dlg)->accept();
            else
                qobject_cast<QDialog*>(dlg)->reject();
        };
        WhenModal([&](QWidget* w) { pickRed(w, false); });
        m_view->OnCommand(ID_KNOT_BAND_COLORS);
        for (int k = 0; k < MAX_BANDS; ++k)
            QCOMPARE(m_doc->BandColor(k), before[k]);
        QVERIFY(!m_doc->IsModified());

        WhenModal([&](QWidget* w) { pickRed(w, true); });
        // The toolbar command has to open the same dialog as the menu command used above.
        m_view->OnCommand(ID_TOOLBAR_BAND_COLORS);
        QCOMPARE(m_doc->BandColor(10), MakeRGB(255, 0, 0));
        // The neighbouring slot shows that the colour went to slot 10 and not one beside it.
        QCOMPARE(m_doc->BandColor(9), before[9]);
        QVERIFY(m_doc->IsModified());
    }

    // The popup's "Set Band Color" opens the chooser at the colour of the
    // band it colours (the lowest band through the vertex).
    void popupBandColourStartsAtTheBandsColour()
    {
        const BandStep target = DrawnStep(0, 7);
        const int band = m_doc->FindBandAtVertex(target.x, target.y);
        // The band number is used as an index below, so a negative result has to stop the test
        // here.
        QVERIFY(band >= 0);
        PlexoraDocInternals::BandColor(*m_doc, band) = MakeRGB(12, 200, 99);
        // Cancel comes first because it must leave the colour alone; the second round can then
        // expect the chooser to open at the same colour. In the other order it would open at (1,
        // 2, 3).
        for (const bool ok : {false, true}) {
            QColor shown;
            WhenPopup([&](QWidget* w) {
                auto* menu = qobject_cast<QMenu*>(w);
                for (QAction* a : menu->actions())
                    if (a->text() == "Set Band Color") {
                        WhenModal([&](QWidget* chooser) {
                            auto* cd = qobject_cast<QColorDialog*>(chooser);
                            QVERIFY(cd);
                            shown = cd->currentColor();
                            if (!ok) {
                                cd->reject();
                                return;
                            }
                            cd->setCurrentColor(QColor(1, 2, 3));
                            cd->accept();
                        });
                        a->trigger();
                    }
                menu->close();
            });
            RightClickAt(QPoint(target.px, target.py));
            // A default QColor is invalid, so a valid one proves that the chooser was opened and
            // read.
            QTRY_VERIFY(shown.isValid());
            QCOMPARE(shown, QColor(12, 200, 99));
            QCOMPARE(m_doc->BandColor(band), ok ? MakeRGB(1, 2, 3) : MakeRGB(12, 200, 99));
        }
    }

    void thicknessSliderEnds_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<double>("expected");
        QTest::newRow("left end") << 0 << 0.5;
        QTest::newRow("right end") << 100 << 1.6;
        // -1 is not a slider position: it tells the test to leave the slider alone. OK must then
        // keep the thickness at 1.0.
        QTest::newRow("unchanged") << -1 << 1.0;
    }
    void thicknessSliderEnds()
    {
        QFETCH(int, position);
        QFETCH(double, expected);
        WhenModal([position](QWidget* w) {
            auto* slider = w->findChild<QSlider*>("slider1054");
            QVERIFY(slider);
            if (position >= 0) {
                // Puts the slider one position short of the end first, so that the action below
                // really moves it and the end value comes from a move, not from a slider already
                // standing there.
                slider->setValue(position == 0 ? 1 : 99);
                slider->triggerAction(position == 0 ? QAbstractSlider::SliderToMinimum
                                                    : QAbstractSlider::SliderToMaximum);
            }
            auto* ok = w->findChild<QPushButton*>("ok");
            if (ok)
                ok->click();
            else
                qobject_cast<QDialog*>(w)->accept();
        });
        m_view->OnCommand(ID_KNOT_THICKNESS);
        QCOMPARE(m_doc->Thickness(), expected);
    }

    // The limits 30 and 5000 are themselves allowed, and the nearest integers outside, 29 and
    // 5001, are refused. The last row is a valid entry that changes nothing.
    void frameSizeBounds_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("29") << "29" << false;
        QTest::newRow("5001") << "5001" << false;
        QTest::newRow("30") << "30" << true;
        QTest::newRow("5000") << "5000" << true;
        QTest::newRow("332, the same size") << "332" << true;
    }
    void frameSizeBounds()
    {
        QFETCH(QString, width);
        QFETCH(bool, accepted);
        // Shared with the callbacks, so the string exists for as long as any of them may still
        // write to it.
        auto message = std::make_shared<QString>();
        WhenModal([&, message](QWidget* w) {
            auto* edit = w->findChild<QLineEdit*>("edit1016");
            QVERIFY(edit);
            edit->setText(width);
            if (!accepted)
                WhenModal(
                    [message](QWidget* box) {
                        if (auto* mb = qobject_cast<QMessageBox*>(box)) {
                            *message = mb->text();
                            mb->accept();
                        }
                    },
                    w, Watch::Patient);
            // A refused entry opens a message box inside accept(). Posting the call lets it run in
            // the event loop of the wait below, where the answer registered for the box can run
            // too. With the dialog as context, the call is dropped if the dialog is destroyed
            // first.
            QTimer::singleShot(0, w, [w] { qobject_cast<QDialog*>(w)->accept(); });
            QTest::qWait(300);
        });
        m_view->OnCommand(ID_KNOT_IMAGE_SIZE);
        if (accepted) {
            QCOMPARE(m_doc->FrameWidth(), width.toInt());
            QCOMPARE(m_view->Picture().Image().width(), width.toInt());
            // The bar covers the part of the picture that does not fit, and its range is 0 when
            // all of it fits, as at width 30.
            QCOMPARE(m_view->horizontalScrollBar()->maximum(),
                     std::max(0, width.toInt() - m_view->viewport()->width()));
            // The file keeps the frame size: a new size is a change to save.
            QCOMPARE(m_doc->IsModified(), width.toInt() != 332);
        } else {
            QCOMPARE(*message, QStringLiteral("Please enter an integer between 30 and 5000."));
            // A refused size must not reach the document, which keeps its 332 pixels.
            QCOMPARE(m_doc->FrameWidth(), 332);
        }
    }

    void randomFunctionalKeepsTheModeButRerenders()
    {
        m_view->Picture().m_transform.SetMode(TM_POLAR_EXP);
        WhenModal([](QWidget* w) {
            auto* radio = w->findChild<QRadioButton*>("radio1059");
            QVERIFY(radio);
            // A real click, so that whatever the dialog connects to the button runs as it does for
            // a user.
            radio->click();
            qobject_cast<QDialog*>(w)->accept();
        });
        m_view->OnCommand(ID_KNOT_TRANSFORM);
        QCOMPARE(m_view->Picture().m_transform.GetMode(), int(TM_POLAR_EXP));
        QVERIFY(m_doc->IsModified());
    }

    void scrollAndPageSizes()
    {
        // A client area of 200 x 100 beside both scroll bars.
        const int frameW = m_view->width() - m_view->maximumViewportSize().width();
        const int frameH = m_view->height() - m_view->maximumViewportSize().height();
        m_view->resize(200 + frameW + m_view->verticalScrollBar()->sizeHint().width(),
                       100 + frameH + m_view->horizontalScrollBar()->sizeHint().height());
        QTRY_COMPARE(m_view->viewport()->size(), QSize(200, 100));
        m_view->OnDocumentUpdate(nullptr, 0);
        // A page is half the client area in each direction: 200 / 2 and 100 / 2.
        QCOMPARE(m_view->PageStep(), QSize(100, 50));
        QCOMPARE(m_view->LineStep(), QSize(3, 3));
        // The last position shows the picture's right edge: 332 - 200 = 132.
        QCOMPARE(m_view->horizontalScrollBar()->maximum(), 332 - 200);
        // The picture starts at the top-left corner.
        QCOMPARE(m_view->horizontalScrollBar()->value(), 0);
        QCOMPARE(m_view->verticalScrollBar()->value(), 0);
    }

    void noScrollBarsWhenThePictureFits()
    {
        // Bars once shown go away again when the window grows.
        m_view->resize(150, 150);
        QTRY_VERIFY(m_view->horizontalScrollBar()->isVisible());
        const int frameW = m_view->width() - m_view->maximumViewportSize().width();
        m_view->resize(332 + frameW, 332 + frameW);
        QTRY_VERIFY(!m_view->horizontalScrollBar()->isVisible());
        QVERIFY(!m_view->verticalScrollBar()->isVisible());
        // An exact fit is the boundary case. A bar left in one direction would take room from the
        // other and so bring up the second bar as well.
        QCOMPARE(m_view->viewport()->size(), QSize(332, 332));
    }

    // Answers the export dialog with `path`; *proposed gets the name it offered.
    static void AnswerExportDialog(const QString& path, QString* proposed = nullptr, QString* filters = nullptr)
    {
        // The pointers are captured by value and written when the dialog appears, so the strings
        // they point to must outlive the command that opens it. A null pointer means that the
        // caller does not want that value.
        WhenModal([=](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            QVERIFY(dialog);
            if (filters)
                *filters = dialog->nameFilters().join(";");
            // AcceptFile returns a callable, run here at once on the same dialog. The filters are
            // read before it because it ends the dialog.
            CModalDriver::AcceptFile(path, proposed)(w);
        });
    }

    void exportsAreWrittenWhenConfirmed_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("filter");
        QTest::newRow("bitmap, new document") << int(ID_FILE_SAVE_BITMAP) << "Tessaly1"
                                              << "Tessaly1.bmp"
                                              << "Bitmap Files (*.bmp)";
        QTest::newRow("bitmap, a.knot") << int(ID_TOOLBAR_SAVE_BITMAP) << "a.knot"
                                        << "a.bmp"
                                        << "Bitmap Files (*.bmp)";
        QTest::newRow("jpeg, a.knot") << int(ID_FILE_SAVE_JPEG) << "a.knot"
                                      << "a.jpg"
                                      << "Jpeg Files (*.jpg)";
        // Only the last extension is replaced, so the dot inside the name stays: "my.best.knot"
        // becomes "my.best.jpg".
        QTest::newRow("jpeg, a dotted name") << int(ID_TOOLBAR_SAVE_JPEG) << "my.best.knot"
                                             << "my.best.jpg"
                                             << "Jpeg Files (*.jpg)";
    }
    void exportsAreWrittenWhenConfirmed()
    {
        QFETCH(int, command);
        QFETCH(QString, title);
        QFETCH(QString, proposed);
        QFETCH(QString, filter);
        m_doc->SetTitle(title.toStdString());
        const bool bitmap = command == ID_FILE_SAVE_BITMAP || command == ID_TOOLBAR_SAVE_BITMAP;
        const QString path = m_dir.filePath(bitmap ? "knot.bmp" : "knot.jpg");
        // Rows of the same format write to the same path, and a file left by an earlier row would
        // satisfy the existence check below.
        QFile::remove(path);
        QString offered, filters;
        AnswerExportDialog(path, &offered, &filters);
        m_view->OnCommand(command);
        QCOMPARE(offered, proposed);
        QVERIFY2(filters.contains(filter), qPrintable(filters));
        // Written before the command returns, with no paint in between.
        QVERIFY(QFile::exists(path));
        const QImage written(path);
        QCOMPARE(written.size(), QSize(332, 332));
        // A bitmap is lossless and can be compared byte for byte with the picture. JPEG changes
        // pixel values, so for it just the size is checked.
        if (bitmap) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), MakeBmpFileBytes(m_view->Picture().Image()));
        }
    }

    void exportsFromAWindowNeverPaintedAndOneAfterAnother()
    {
        // A view that was never on screen (a minimised window) draws its
        // picture for the export.
        CPlexoraView hidden(m_doc.get());
        hidden.OnInitialUpdate();
        // Proves that there is no picture yet, so the first export has to draw one itself.
        QVERIFY(!hidden.HasImage());
        const QString bmp = m_dir.filePath("hidden.bmp"), jpg = m_dir.filePath("hidden.jpg");
        QVERIFY(hidden.Exporter().Export(PictureFormat::Bitmap, bmp));
        QVERIFY(hidden.Exporter().Export(PictureFormat::Jpeg, jpg));
        QFile f(bmp);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The hidden view shares the document, so its export must equal the picture of the visible
        // view.
        QCOMPARE(f.readAll(), MakeBmpFileBytes(m_view->Picture().Image()));
        QCOMPARE(QImage(jpg).size(), QSize(332, 332));
    }

    void failedExportIsReportedAtOnce()
    {
        // The message comes while the export runs, not at some later paint.
        for (auto format : {PictureFormat::Bitmap, PictureFormat::Jpeg}) {
            const bool bitmap = format == PictureFormat::Bitmap;
            const QString path = m_dir.filePath(bitmap ? "no/such/folder/knot.bmp" : "no/such/folder/knot.jpg");
            auto message = std::make_shared<QString>();
            WhenModal([message](QWidget* w) {
                if (auto* mb = qobject_cast<QMessageBox*>(w)) {
                    *message = mb->text();
                    mb->accept();
                }
            });
            // The folder does not exist, so opening the file fails. The message is checked
            // directly after this call, which holds only if the box was shown and answered before
            // Export returned.
            QVERIFY(!m_view->Exporter().Export(format, path));
            if (bitmap)
                QVERIFY2(message->contains("knot.bmp"), qPrintable(*message));
            else
                QCOMPARE(*message, QStringLiteral("Can't open jpeg file"));
            QVERIFY(!QFile::exists(path));
        }
    }

    void copyPutsThePictureOnTheClipboard()
    {
        m_view->OnCommand(ID_EDIT_COPY);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        const QImage image = qvariant_cast<QImage>(data->imageData());
        QCOMPARE(image.size(), QSize(332, 332));
        const QByteArray bmp = data->data("image/bmp");
        const QByteArray dib = MakePackedDib(m_view->Picture().Image());
        // A 40 byte header and 332 rows of 332 * 3 = 996 bytes. 996 is a multiple of 4, so the
        // rows need no padding, and the total is 330712 bytes.
        QCOMPARE(dib.size(), 40 + 332 * 996);
        // A BMP file is a packed DIB behind a 14 byte file header, which is skipped here.
        QCOMPARE(bmp.mid(14), dib);
        QCOMPARE(image.pixel(0, 0), m_view->Picture().Image().pixel(0, 0));
    }

    void printJobIsNamedAfterTheDocument()
    {
        // The last print went to a file: the next one proposes the document's
        // name in the same folder, and the PDF carries it as its title.
        QPrinter& printer = SharedPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_dir.filePath("print.pdf"));
        m_doc->SetTitle("a.knot");
        QString jobName, proposed;
        WhenModal([&](QWidget* w) {
            auto* dialog = qobject_cast<QPrintDialog*>(w);
            QVERIFY(dialog);
            jobName = dialog->printer()->docName();
            // The dialog has several line edits; the output file is recognised by its ending.
            for (QLineEdit* edit : dialog->findChildren<QLineEdit*>())
                if (edit->text().endsWith(".pdf"))
                    proposed = edit->text();
            // The size dialog follows once the print dialog is accepted, so its answer is
            // registered before that.
            WhenModal([](QWidget* size) { qobject_cast<QDialog*>(size)->accept(); }, w, Watch::Patient);
            dialog->accept();
        });
        m_view->OnCommand(ID_FILE_PRINT);
        QCOMPARE(jobName, QStringLiteral("a.knot"));
        QCOMPARE(proposed, m_dir.filePath("a.pdf"));
        QVERIFY(QFile::exists(m_dir.filePath("a.pdf")));
        QProcess info;
        info.start("pdfinfo", {m_dir.filePath("a.pdf")});
        // Just the title check needs the tool; the names and the file have been checked by now
        // even where the test is skipped.
        if (!info.waitForStarted())
            QSKIP("pdfinfo is not installed");
        info.waitForFinished();
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        // Anchored to the start of a line, with the dot escaped, so that neither another field nor
        // a similar name can match.
        QVERIFY2(QRegularExpression("(^|\\n)Title: +a\\.knot\\n").match(text).hasMatch(), qPrintable(text));
    }

    void printsToPdfAtTheChosenSize()
    {
        const QString pdf = m_dir.filePath("knot.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setResolution(600);
        printer.setPageSize(QPageSize(QPageSize::A4));
        // 1200 x 1200 printer pixels: two inches at 600 dpi.
        WhenModal([](QWidget* w) {
            auto* width = w->findChild<QLineEdit*>("edit1033");
            auto* height = w->findChild<QLineEdit*>("edit1038");
            QVERIFY(width && height);
            width->setText("1200");
            height->setText("1200");
            qobject_cast<QDialog*>(w)->accept();
        });
        QVERIFY(m_view->Printer().OnBeginPrinting(&printer));
        // The size typed in the dialog is kept in the picture, where PrintTo finds it;
        // OnBeginPrinting must therefore come first.
        QCOMPARE(m_view->Picture().m_nPrintWidth, 1200);
        QCOMPARE(m_view->Picture().m_nPrintHeight, 1200);
        m_view->Printer().PrintTo(&printer);
        QVERIFY(QFile::exists(pdf));

        // The page shows the frame colour from the printable area's corner
        // for 2 inches, and white beyond.
        QProcess p;
        // At 50 dpi the 1200 printer pixels become 1200 / 600 * 50 = 100. With -singlefile the
        // output is page.png, without a page number.
        p.start("pdftoppm", {"-png", "-r", "50", "-singlefile", pdf, m_dir.filePath("page")});
        if (!p.waitForStarted())
            QSKIP("pdftoppm is not installed");
        p.waitForFinished();
        const QImage page(m_dir.filePath("page.png"));
        // Set this variable to a file path to keep the rendered page for viewing; the temporary
        // folder is deleted at the end.
        if (qEnvironmentVariableIsSet("PLEXORA_KEEP_PAGE"))
            page.save(qEnvironmentVariable("PLEXORA_KEEP_PAGE"));
        QVERIFY(!page.isNull());
        // The knot covers 2 x 2 inches (100 pixels at 50 dpi) from the
        // printable area's corner (the default margins, about 7 pixels).
        QRect drawn;
        // Grows a rectangle around every pixel darker than nearly white. It starts empty, and
        // uniting an empty rectangle with the first pixel gives just that pixel.
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 240)
                    drawn |= QRect(x, y, 1, 1);
        QVERIFY(qAbs(drawn.width() - 100) <= 2);
        QVERIFY(qAbs(drawn.height() - 100) <= 2);
        QVERIFY(qAbs(drawn.left() - 7) <= 2);
        QVERIFY(qAbs(drawn.top() - 7) <= 2);
        // Drawn as vector shapes: no raster image in the file.
        QProcess images;
        images.start("pdfimages", {"-list", pdf});
        // Where pdfimages is missing this check is left out and the rest of the test still counts.
        if (images.waitForStarted()) {
            images.waitForFinished();
            const QByteArray list = images.readAllStandardOutput();
            // After trimming, two header lines hold one line break; each image in the file would
            // add another line.
            QCOMPARE(list.trimmed().count('\n'), 1); // the two header lines only
        }
        // One pixel inside the corner, clear of the smoothed edge. The tolerance of 25 for each
        // channel leaves room for colour differences in the conversion.
        const QRgb corner = page.pixel(drawn.left() + 1, drawn.top() + 1);
        QVERIFY(qAbs(qRed(corner) - 100) < 25 && qAbs(qGreen(corner) - 45) < 25 && qAbs(qBlue(corner) - 100) < 25);
    }
};

// Supplies main with the application object that widgets need. The moc file has to be included
// below because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestView)
#include "tst_view.moc"
