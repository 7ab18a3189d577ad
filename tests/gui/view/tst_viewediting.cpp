// SPDX-License-Identifier: GPL-3.0-or-later
// Editing directly on the knot: left clicks and drags, the keyboard's
// vertex cursor, Undo and Redo over the history, and what the status bar
// and screen readers are told.
#include <QtTest>

#include <QClipboard>
#include <QDialog>
#include <QMenu>
#include <QScrollBar>

#include "tests/common/docinternals.h"
#include "helpers/knotviewfixture.h"
#include "helpers/whenmodal.h"
#include "services/commandids.h"

class TestViewEditing : public QObject, public KnotViewFixture {
    Q_OBJECT

    int Cell(QPoint v) const { return m_doc->Grid().cells[v.x()][v.y()]; }

private slots:
    void init() { Open(); }
    void cleanup()
    {
        StopWatchers();
        Close();
    }

    // H -> V -> C -> H forwards; Shift goes the other way. Every click is
    // one undo step, traces and redraws, as the popup commands do.
    void leftClickCyclesTheNearestVertex()
    {
        const QPoint v = TracedVertex(4, 5);
        const int start = Cell(v);
        for (int i = 1; i <= 4; ++i) {
            const KnotGrid before = m_doc->Grid();
            const QImage picture = m_view->Picture().Image().copy();
            LeftClick(ClientOfVertex(v.x(), v.y()));
            QCOMPARE(Cell(v), (start + i) % 3);
            QCOMPARE(m_doc->UndoGrid(), before);
            QVERIFY(m_doc->IsModified());
            QVERIFY(m_view->Picture().Image() != picture);
            // Nothing else changed.
            KnotGrid expected = before;
            expected.cells[v.x()][v.y()] = Cell(v);
            QCOMPARE(m_doc->Grid(), expected);
        }
        LeftClick(ClientOfVertex(v.x(), v.y()), Qt::ShiftModifier);
        QCOMPARE(Cell(v), (start + 3) % 3);
        LeftClick(ClientOfVertex(v.x(), v.y()), Qt::ShiftModifier);
        QCOMPARE(Cell(v), (start + 2) % 3);
    }

    // A click (or a drag) on the window's background beside the picture,
    // say to bring the window forward, changes nothing.
    void clickBesideThePictureEditsNothing()
    {
        const KnotGrid grid = m_doc->Grid(), undo = m_doc->UndoGrid();
        const QPoint beside(400, 200), below(200, 400);
        LeftClick(beside);
        Mouse(QEvent::MouseButtonPress, below, Qt::LeftButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, QPoint(380, 380), Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, QPoint(380, 380), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(m_doc->Grid(), grid);
        QCOMPARE(m_doc->UndoGrid(), undo);
        // Zoomed in, the same window point lies on the picture again.
        m_view->SetZoom(1.5, QPoint(0, 0));
        LeftClick(beside);
        QVERIFY(m_doc->Grid() != grid);
    }

    // Every vertex the drag passes takes the state of the first click, and
    // one Undo takes the whole stroke back.
    void dragPaintsOneStateWithOneUndoStep()
    {
        const int row = 5;
        const KnotGrid before = m_doc->Grid();
        const QPoint first(2, row);
        const int state = (Cell(first) + 1) % 3;
        Mouse(QEvent::MouseButtonPress, ClientOfVertex(2, row), Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(Cell(first), state);
        // One quick stroke across four vertices: no move event in between.
        Mouse(QEvent::MouseMove, ClientOfVertex(6, row), Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseMove, ClientOfVertex(7, row), Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, ClientOfVertex(7, row), Qt::LeftButton, Qt::NoButton);
        for (int x = 0; x < MAX_GRID; ++x)
            for (int y = 0; y < MAX_GRID; ++y) {
                const bool passed = y == row && x >= 2 && x <= 7;
                QCOMPARE(m_doc->Grid().cells[x][y], passed ? state : before.cells[x][y]);
            }
        QCOMPARE(m_doc->UndoGrid(), before);
        // Moving afterwards without the button edits nothing.
        const KnotGrid after = m_doc->Grid();
        Hover(ClientOfVertex(8, row + 2));
        QCOMPARE(m_doc->Grid(), after);
        m_view->OnCommand(ID_EDIT_UNDO);
        QCOMPARE(m_doc->Grid(), before);
    }

    void cursorKeysMoveTheMarkerAndSetItsVertex()
    {
        QVERIFY(!m_view->IsCursorShown());
        Key(Qt::Key_Right); // the first arrow only shows the cursor
        QVERIFY(m_view->IsCursorShown());
        const QPoint centre(m_doc->Columns() / 2, m_doc->Rows() / 2);
        QCOMPARE(m_view->CursorVertex(), centre);
        Key(Qt::Key_Right);
        Key(Qt::Key_Down);
        Key(Qt::Key_Down);
        Key(Qt::Key_Left);
        Key(Qt::Key_Up);
        QCOMPARE(m_view->CursorVertex(), centre + QPoint(0, 1));
        for (int i = 0; i < 40; ++i)
            Key(Qt::Key_Left);
        QCOMPARE(m_view->CursorVertex().x(), 0); // stops at the border
        for (int i = 0; i < 40; ++i)
            Key(Qt::Key_Down);
        QCOMPARE(m_view->CursorVertex().y(), m_doc->Rows() - 1);

        const struct {
            int key;
            Qt::KeyboardModifiers mods;
            int expected; // -1: the next state, -2: the previous one
        } cases[] = {{Qt::Key_H, Qt::NoModifier, VS_HORIZONTAL}, {Qt::Key_V, Qt::NoModifier, VS_VERTICAL},
                     {Qt::Key_C, Qt::NoModifier, VS_CROSSING},   {Qt::Key_Space, Qt::NoModifier, -1},
                     {Qt::Key_Space, Qt::NoModifier, -1},        {Qt::Key_Space, Qt::ShiftModifier, -2},
                     {Qt::Key_V, Qt::NoModifier, VS_VERTICAL}};
        const QPoint v = m_view->CursorVertex();
        for (const auto& c : cases) {
            const KnotGrid before = m_doc->Grid();
            const int old = Cell(v);
            Key(c.key, c.mods);
            const int want = c.expected == -1 ? (old + 1) % 3 : c.expected == -2 ? (old + 2) % 3 : c.expected;
            QCOMPARE(Cell(v), want);
            QCOMPARE(m_doc->UndoGrid(), before);
        }
        Key(Qt::Key_Escape);
        QVERIFY(!m_view->IsCursorShown());
        const KnotGrid grid = m_doc->Grid();
        Key(Qt::Key_C); // without the cursor the letters do nothing
        QCOMPARE(m_doc->Grid(), grid);
    }

    // When the grid shrinks under the cursor, the cursor moves onto the
    // nearest vertex that is still in the knot: its keys never change a
    // vertex the knot no longer shows.
    void cursorStaysInsideASmallerGrid()
    {
        Key(Qt::Key_Right);
        for (int i = 0; i < 40; ++i) {
            Key(Qt::Key_Right);
            Key(Qt::Key_Down);
        }
        QCOMPARE(m_view->CursorVertex(), QPoint(m_doc->Columns() - 1, m_doc->Rows() - 1));
        QVERIFY(m_doc->ApplyCrossingCounts(4, 5));
        m_view->Refresh();
        QCOMPARE(m_view->CursorVertex(), QPoint(3, 4));
        QVERIFY(m_view->IsCursorShown());
        const KnotGrid before = m_doc->Grid();
        Key(Qt::Key_Space);
        for (int x = 0; x < MAX_GRID; ++x)
            for (int y = 0; y < MAX_GRID; ++y)
                if (x != 3 || y != 4)
                    QCOMPARE(m_doc->Grid().cells[x][y], before.cells[x][y]);
        QCOMPARE(Cell(QPoint(3, 4)), (before.cells[3][4] + 1) % 3);
    }

    // The marker is drawn on the window only.
    void cursorIsNeverInThePicture()
    {
        const QImage picture = m_view->Picture().Image().copy();
        const QImage shownBefore = Viewport()->grab().toImage();
        Key(Qt::Key_Down);
        QVERIFY(m_view->IsCursorShown());
        QApplication::processEvents();
        QCOMPARE(m_view->Picture().Image(), picture);
        QVERIFY(Viewport()->grab().toImage() != shownBefore);
        m_view->OnCommand(ID_EDIT_COPY);
        QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
                 picture.convertToFormat(QImage::Format_RGB32));
    }

    // With the cursor shown, Shift+F10 opens the popup at its vertex and
    // the popup's commands act there.
    void shiftF10OpensAtTheCursor()
    {
        Key(Qt::Key_Down);
        const QPoint v = m_view->CursorVertex();
        const int wanted = Cell(v) == VS_CROSSING ? VS_VERTICAL : VS_CROSSING;
        QPoint shownAt;
        WhenPopup([&](QWidget* w) {
            auto* menu = qobject_cast<QMenu*>(w);
            QVERIFY(menu);
            shownAt = menu->pos();
            for (QAction* a : menu->actions())
                if (a->text() == (wanted == VS_CROSSING ? "Set Crossing" : "Set Vertical"))
                    a->trigger();
            menu->close();
        });
        Key(Qt::Key_F10, Qt::ShiftModifier);
        QCOMPARE(Cell(v), wanted);
        const QPoint expected = Viewport()->mapToGlobal(ClientOfVertex(v.x(), v.y()));
        QVERIFY((shownAt - expected).manhattanLength() <= 2);
    }

    // Undo, the popup's UNDO and Redo are enabled while the history has a
    // step for them: none in a new window, none for a cancelled dialog;
    // a change after an Undo cuts off what Redo could put back.
    void undoAndRedoFollowTheHistory()
    {
        auto enabled = [this] {
            return QList<bool>{m_view->IsCommandEnabled(ID_EDIT_UNDO), m_view->IsCommandEnabled(ID_POPUP_UNDO),
                               m_view->IsCommandEnabled(ID_EDIT_REDO)};
        };
        using States = QList<bool>;
        QCOMPARE(enabled(), (States{false, false, false}));
        bool popupUndo = true;
        WhenPopup([&](QWidget* w) {
            for (QAction* a : qobject_cast<QMenu*>(w)->actions())
                if (a->text() == QStringLiteral("UNDO"))
                    popupUndo = a->isEnabled();
            w->close();
        });
        Key(Qt::Key_F10, Qt::ShiftModifier);
        QVERIFY(!popupUndo);
        WhenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
        m_view->OnCommand(ID_KNOT_CROSSINGS); // marks the document, changes nothing
        QVERIFY(m_doc->IsModified());
        QCOMPARE(enabled(), (States{false, false, false}));

        const QPoint a = TracedVertex(3, 3), b = TracedVertex(7, 6);
        const KnotGrid g0 = m_doc->Grid();
        LeftClick(ClientOfVertex(a.x(), a.y()));
        const KnotGrid g1 = m_doc->Grid();
        LeftClick(ClientOfVertex(b.x(), b.y()));
        const KnotGrid g2 = m_doc->Grid();
        QCOMPARE(enabled(), (States{true, true, false}));

        m_view->OnCommand(ID_EDIT_UNDO);
        QCOMPARE(m_doc->Grid(), g1);
        QCOMPARE(enabled(), (States{true, true, true}));
        m_view->OnCommand(ID_POPUP_UNDO); // the popup's UNDO counts the same
        QCOMPARE(m_doc->Grid(), g0);
        QCOMPARE(enabled(), (States{false, false, true}));
        m_view->OnCommand(ID_EDIT_UNDO); // nothing left to undo
        QCOMPARE(m_doc->Grid(), g0);
        m_view->OnCommand(ID_EDIT_REDO);
        QCOMPARE(m_doc->Grid(), g1);
        m_view->OnCommand(ID_EDIT_REDO);
        QCOMPARE(m_doc->Grid(), g2);
        QCOMPARE(enabled(), (States{true, true, false}));

        m_view->OnCommand(ID_EDIT_UNDO);
        m_view->OnCommand(ID_EDIT_UNDO);
        QCOMPARE(m_doc->Grid(), g0);
        m_view->OnCommand(ID_KNOT_SYMMETRY_LR);
        const KnotGrid mirrored = m_doc->Grid();
        QCOMPARE(enabled(), (States{true, true, false}));
        m_view->OnCommand(ID_EDIT_REDO);
        QCOMPARE(m_doc->Grid(), mirrored);
        m_view->OnCommand(ID_EDIT_UNDO);
        QCOMPARE(m_doc->Grid(), g0);
        QCOMPARE(enabled(), (States{false, false, true}));
    }

    void statusTextFollowsThePointer()
    {
        const BandStep r = DrawnStep(0, 9);
        Hover(ClientOfStep(r));
        static const char* const names[] = {"Horizontal", "Vertical", "Crossing"};
        QCOMPARE(
            m_view->PointerVertexText(),
            QStringLiteral("Vertex %1, %2: %3").arg(r.x + 1).arg(r.y + 1).arg(names[m_doc->Grid().cells[r.x][r.y]]));
        int bands = 0;
        for (int k = 0; k < MAX_BANDS; ++k)
            bands += m_doc->BandPath(k).m_nLength > 0;
        QCOMPARE(m_view->PointerBandText(),
                 QStringLiteral("Band 1 of %1: %2 steps").arg(bands).arg(m_doc->BandLength(0)));
        // A change under a pointer that stays put shows at once.
        const int other = (m_doc->Grid().cells[r.x][r.y] + 1) % 3;
        PlexoraDocInternals::Grid(*m_doc).cells[r.x][r.y] = other;
        m_doc->TraceBands();
        m_doc->UpdateAllViews(nullptr, 0);
        QVERIFY(m_view->PointerVertexText().endsWith(QLatin1String(names[other])));
        // Scrolling brings another vertex under the pointer.
        m_view->SetZoom(4.0);
        m_view->horizontalScrollBar()->setValue(0);
        m_view->verticalScrollBar()->setValue(0);
        Hover(QPoint(200, 200));
        const QString before = m_view->PointerVertexText();
        m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->value() + 200);
        QVERIFY(!m_view->PointerVertexText().isEmpty());
        QVERIFY(m_view->PointerVertexText() != before);
        m_view->verticalScrollBar()->setValue(0);
        m_view->SetZoom(1.0, QPoint(0, 0)); // the picture back in the top-left corner
        // Outside the knot, beside the picture: nothing.
        Hover(QPoint(410, 410));
        QCOMPARE(m_view->PointerVertexText(), QString());
        QCOMPARE(m_view->PointerBandText(), QString());
    }

    // The keys of the vertex cursor tell the status bar about its vertex
    // (and the band "Set Band Color" would colour there) as it moves and
    // changes; a moving pointer takes the status bar back.
    void statusTextFollowsTheCursor()
    {
        static const char* const names[] = {"Horizontal", "Vertical", "Crossing"};
        auto expectCursor = [this] {
            const QPoint v = m_view->CursorVertex();
            QCOMPARE(m_view->PointerVertexText(),
                     QStringLiteral("Vertex %1, %2: %3").arg(v.x() + 1).arg(v.y() + 1).arg(names[Cell(v)]));
            const int band = m_doc->FindBandAtVertex(v.x(), v.y());
            QCOMPARE(m_view->PointerBandText(), QStringLiteral("Band %1 of %2: %3 steps")
                                                    .arg(band + 1)
                                                    .arg(m_doc->DrawnBandCount())
                                                    .arg(m_doc->BandLength(band)));
        };
        // The pointer rests over another vertex of the knot meanwhile.
        const BandStep r = DrawnStep(0, 9);
        Hover(ClientOfStep(r));
        const QString atPointer = m_view->PointerVertexText();
        QVERIFY(!atPointer.isEmpty());

        Key(Qt::Key_Down);
        expectCursor();
        for (int key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left}) {
            const QString before = m_view->PointerVertexText();
            Key(key);
            expectCursor();
            QVERIFY(m_view->PointerVertexText() != before);
        }
        Key(Qt::Key_Space);
        expectCursor();
        Key(Qt::Key_V);
        expectCursor();
        QVERIFY(m_view->PointerVertexText().endsWith(QLatin1String("Vertical")));

        // The pointer moves: its vertex again. Escape hands back as well.
        Hover(ClientOfStep(r) + QPoint(1, 0));
        QCOMPARE(m_view->PointerVertexText().section(QLatin1Char(':'), 0, 0),
                 atPointer.section(QLatin1Char(':'), 0, 0));
        Key(Qt::Key_Left);
        expectCursor();
        Key(Qt::Key_Escape);
        QCOMPARE(m_view->PointerVertexText().section(QLatin1Char(':'), 0, 0),
                 atPointer.section(QLatin1Char(':'), 0, 0));
    }

    void accessibleNameAndDescription()
    {
        QCOMPARE(m_view->accessibleName(), QStringLiteral("Knot Tessaly1"));
        QVERIFY2(m_view->accessibleDescription().startsWith(QStringLiteral("11 by 11 crossing points, ")),
                 qPrintable(m_view->accessibleDescription()));
        QVERIFY(m_view->accessibleDescription().contains(QStringLiteral("332 by 332 pixels")));
    }
};

QTEST_MAIN(TestViewEditing)
#include "tst_viewediting.moc"
