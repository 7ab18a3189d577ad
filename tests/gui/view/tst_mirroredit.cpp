// SPDX-License-Identifier: GPL-3.0-or-later
// Knot > Mirror Edits: in each mode a click, a drag, a popup Set command and
// a key of the vertex cursor also set the vertex's mirror images, each as one
// undo step; the main window shows one choice per knot window, remembers the
// last one for new windows and tells it in the status bar.
#include <QtTest>

#include <QActionGroup>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>

#include "tests/common/docinternals.h"
#include "app/childframe.h"
#include "app/doctemplate.h"
#include "app/framestatusbar.h"
#include "app/mainframe.h"
#include "app/plexoraapp.h"
#include "helpers/knotviewfixture.h"
#include "helpers/modaldriver.h"
#include "helpers/ownsettings.h"
#include "helpers/whenmodal.h"
#include "services/commandids.h"
#include "services/picturesettings.h"

namespace {

struct ModeCommand {
    MirrorMode mode;
    int id;
};
const ModeCommand kModeCommands[] = {{MirrorMode::Off, ID_KNOT_MIRROR_OFF},
                                     {MirrorMode::LeftRight, ID_KNOT_MIRROR_LEFT_RIGHT},
                                     {MirrorMode::TopBottom, ID_KNOT_MIRROR_TOP_BOTTOM},
                                     {MirrorMode::BothAxes, ID_KNOT_MIRROR_BOTH_AXES},
                                     {MirrorMode::HalfTurn, ID_KNOT_MIRROR_HALF_TURN}};

// Whether every vertex inside the counts shares its state with its images.
bool IsSymmetric(const CPlexoraDoc& doc, MirrorMode mode)
{
    for (int x = 0; x < doc.Columns(); ++x)
        for (int y = 0; y < doc.Rows(); ++y) {
            const MirrorImages images = MirrorImagesOf(mode, x, y, doc.Columns(), doc.Rows());
            for (int i = 0; i < images.count; ++i)
                if (doc.Grid().cells[images.x[i]][images.y[i]] != doc.Grid().cells[x][y])
                    return false;
        }
    return true;
}

KnotGrid WithImages(KnotGrid grid, const CPlexoraDoc& doc, MirrorMode mode, QPoint v, VertexState state)
{
    const MirrorImages images = MirrorImagesOf(mode, v.x(), v.y(), doc.Columns(), doc.Rows());
    for (int i = 0; i < images.count; ++i)
        grid.cells[images.x[i]][images.y[i]] = state;
    return grid;
}

} // namespace

class TestMirrorEdit : public QObject, public KnotViewFixture {
    Q_OBJECT

    int Cell(QPoint v) const { return m_doc->Grid().cells[v.x()][v.y()]; }
    static QSettings Settings()
    {
        return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Plexora"),
                         QStringLiteral("Plexora"));
    }

    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(UseSettingsFolder(m_dir)); }
    void init()
    {
        Settings().clear();
        Open();
        // 9 x 8 with both mirror symmetries, and so the half turn's too.
        m_doc->FillGrid(9, 8, VS_CROSSING);
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 8; ++y)
                PlexoraDocInternals::Grid(*m_doc).cells[x][y] = (x * 5 + y * y) % 3;
        m_doc->OnSymmetryAllAxes();
    }
    void cleanup()
    {
        StopWatchers();
        Close();
    }

    void everyEditIsMirroredAsOneStep_data()
    {
        QTest::addColumn<int>("which");
        const char* const names[] = {"off", "left-right", "top-bottom", "both axes", "half turn"};
        for (int i = 0; i < 5; ++i)
            QTest::newRow(names[i]) << i;
    }

    void everyEditIsMirroredAsOneStep()
    {
        QFETCH(int, which);
        const MirrorMode mode = kModeCommands[which].mode;
        m_view->OnCommand(kModeCommands[which].id);
        QCOMPARE(m_view->MirrorEdits(), mode);
        for (const ModeCommand& c : kModeCommands)
            QCOMPARE(m_view->IsCommandChecked(c.id), c.mode == mode);
        QVERIFY(IsSymmetric(*m_doc, mode));

        // A left click: the next state at the vertex and its images.
        const QPoint v = TracedVertex(1, 2);
        KnotGrid before = m_doc->Grid();
        LeftClick(ClientOfVertex(v.x(), v.y()));
        QCOMPARE(m_doc->Grid(), WithImages(before, *m_doc, mode, v, (before.cells[v.x()][v.y()] + 1) % 3));
        m_view->OnCommand(ID_EDIT_UNDO);
        QCOMPARE(m_doc->Grid(), before);

        // A drag along a row: its vertices and their images, one step.
        const int row = TracedVertex(1, 1).y();
        const QPoint first = TracedVertex(1, row);
        const VertexState state = (Cell(first) + 1) % 3;
        Mouse(QEvent::MouseButtonPress, ClientOfVertex(first.x(), row), Qt::LeftButton, Qt::LeftButton);
        for (int x = first.x() + 1; x <= 5; ++x)
            Mouse(QEvent::MouseMove, ClientOfVertex(x, row), Qt::NoButton, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, ClientOfVertex(5, row), Qt::LeftButton, Qt::NoButton);
        QVERIFY(IsSymmetric(*m_doc, mode));
        const MirrorImages images = MirrorImagesOf(mode, first.x(), row, m_doc->Columns(), m_doc->Rows());
        for (int i = 0; i < images.count; ++i)
            QCOMPARE(m_doc->Grid().cells[images.x[i]][images.y[i]], state);
        int changed = 0;
        for (int x = 0; x < MAX_GRID; ++x)
            for (int y = 0; y < MAX_GRID; ++y)
                changed += m_doc->Grid().cells[x][y] != before.cells[x][y];
        QVERIFY2(changed > images.count, qPrintable(QString::number(changed)));
        QCOMPARE(m_doc->UndoGrid(), before);
        m_view->OnCommand(ID_EDIT_UNDO);
        QCOMPARE(m_doc->Grid(), before);

        // The popup's Set commands and the vertex cursor's keys, each giving
        // the vertex a state it does not have (an edit that changes nothing
        // is no step of the history).
        const QPoint w = TracedVertex(3, 1);
        const bool horizontal = Cell(w) == VS_HORIZONTAL;
        ChoosePopupItem(horizontal ? QStringLiteral("Set Crossing") : QStringLiteral("Set Horizontal"));
        RightClickAt(ClientOfVertex(w.x(), w.y()));
        QCOMPARE(m_doc->Grid(), WithImages(before, *m_doc, mode, w, horizontal ? VS_CROSSING : VS_HORIZONTAL));
        m_view->OnCommand(ID_POPUP_UNDO);
        QCOMPARE(m_doc->Grid(), before);
        const QPoint u(2, 6);
        const bool vertical = Cell(u) == VS_VERTICAL;
        m_view->SetCursorVertex(u);
        Key(vertical ? Qt::Key_C : Qt::Key_V);
        QCOMPARE(m_doc->Grid(), WithImages(before, *m_doc, mode, u, vertical ? VS_CROSSING : VS_VERTICAL));
        m_view->OnCommand(ID_EDIT_UNDO);
        QCOMPARE(m_doc->Grid(), before);
    }

    // Through the main window: the five items are one exclusive choice that
    // shows the active window's mode; each window keeps its own, a new one
    // starts with the last chosen, and the status bar tells it while a
    // mirror is on.
    void oneChoicePerWindowInTheMenu()
    {
        CPlexoraApp app;
        QVERIFY(app.InitInstance({QStringLiteral("-Embedding")}));
        CMainFrame* frame = app.MainFrame();
        auto cleanupApp = qScopeGuard([&] {
            for (CPlexoraDoc* pDoc : app.DocTemplate()->Documents())
                pDoc->SetModifiedFlag(false);
        });
        QActionGroup* group = frame->Action(ID_KNOT_MIRROR_OFF)->actionGroup();
        QVERIFY(group && group->isExclusive());
        for (const ModeCommand& c : kModeCommands)
            QCOMPARE(frame->Action(c.id)->actionGroup(), group);
        auto checkedIds = [&] {
            frame->UpdateCommandStates();
            QList<int> ids;
            for (const ModeCommand& c : kModeCommands)
                if (frame->Action(c.id)->isChecked())
                    ids << c.id;
            return ids;
        };
        QCOMPARE(checkedIds(), QList<int>{ID_KNOT_MIRROR_OFF});
        QCOMPARE(frame->StatusBar()->ViewInfoText(3), QString());

        QMdiSubWindow* first = frame->ActiveChild();
        CPlexoraView* firstView = frame->ActiveView();
        frame->Action(ID_KNOT_MIRROR_LEFT_RIGHT)->trigger();
        QCOMPARE(firstView->MirrorEdits(), MirrorMode::LeftRight);
        QCOMPARE(checkedIds(), QList<int>{ID_KNOT_MIRROR_LEFT_RIGHT});
        QCOMPARE(frame->StatusBar()->ViewInfoText(3), QStringLiteral("Mirror: Left-Right"));
        // Choosing the choice again keeps it.
        frame->Action(ID_KNOT_MIRROR_LEFT_RIGHT)->trigger();
        QCOMPARE(checkedIds(), QList<int>{ID_KNOT_MIRROR_LEFT_RIGHT});

        frame->OnCommand(ID_WINDOW_NEW);
        CPlexoraView* secondView = frame->ActiveView();
        QVERIFY(secondView != firstView);
        QCOMPARE(secondView->MirrorEdits(), MirrorMode::LeftRight);
        frame->Action(ID_KNOT_MIRROR_HALF_TURN)->trigger();
        QCOMPARE(secondView->MirrorEdits(), MirrorMode::HalfTurn);
        QCOMPARE(firstView->MirrorEdits(), MirrorMode::LeftRight);
        QCOMPARE(frame->StatusBar()->ViewInfoText(3), QStringLiteral("Mirror: Half Turn"));

        frame->MdiArea()->setActiveSubWindow(first);
        QCOMPARE(checkedIds(), QList<int>{ID_KNOT_MIRROR_LEFT_RIGHT});
        QCOMPARE(frame->StatusBar()->ViewInfoText(3), QStringLiteral("Mirror: Left-Right"));
        frame->Action(ID_KNOT_MIRROR_OFF)->trigger();
        QCOMPARE(frame->StatusBar()->ViewInfoText(3), QString());
        QCOMPARE(CPictureSettings::MirrorEdits(), MirrorMode::Off);
        frame->Action(ID_KNOT_MIRROR_BOTH_AXES)->trigger();
        QCOMPARE(CPictureSettings::MirrorEdits(), MirrorMode::BothAxes);
        // A damaged setting is Off.
        Settings().setValue(QStringLiteral("Editing/MirrorEdits"), QStringLiteral("sideways"));
        QCOMPARE(CPictureSettings::MirrorEdits(), MirrorMode::Off);
    }
};

QTEST_MAIN(TestMirrorEdit)
#include "tst_mirroredit.moc"
