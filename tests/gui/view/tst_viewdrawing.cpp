// SPDX-License-Identifier: GPL-3.0-or-later
// Long drawings of a large, thick knot: they run on a worker thread while
// every window goes on repainting, user input waits until they are done, and
// the picture is the one a drawing on the spot makes.
#include <QtTest>

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#ifdef PLEXORA_HAVE_QPA
#include <qpa/qwindowsysteminterface.h>
#endif

#include "tests/common/docinternals.h"
#include "tests/common/samegeometry.h"
#include "helpers/knotviewfixture.h"
#include "model/drawnbands.h"
#include "render/backgroundrender.h"
#include "render/knotpicture.h"

namespace {

// Another top-level window, as the main window or a dialog beside the knot.
class PaintCounter : public QWidget {
public:
    int paints = 0;
    int paintsWhileDrawing = 0;
    const CPlexoraView* view = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++paints;
        if (view && view->IsDrawing())
            ++paintsWhileDrawing;
        QPainter(this).fillRect(rect(), Qt::white);
    }
};

// Counts the events a widget receives while the view draws.
class EventCounter : public QObject {
public:
    const CPlexoraView* view = nullptr;
    int paintsWhileDrawing = 0;
    int inputWhileDrawing = 0;

    bool eventFilter(QObject*, QEvent* event) override
    {

        if (view && view->IsDrawing()) {
            if (event->type() == QEvent::Paint)
                ++paintsWhileDrawing;
            if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
                event->type() == QEvent::KeyPress)
                ++inputWhileDrawing;
        }
        return false;
    }
};

// Holds the worker after its drawing until released (or 20 s passed), so a
// test sees the drawing in progress however fast the machine is.
struct WorkerGate {
    std::atomic<bool> release{false};
    std::atomic<int> waits{0};

    WorkerGate()
    {
        CBackgroundRender::s_workerHook = [this] {
            ++waits;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!release.load() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        };
    }
    ~WorkerGate() { CBackgroundRender::s_workerHook = nullptr; }
};

QRgb RgbOf(COLORREF c) { return qRgb(RedOf(c), GreenOf(c), BlueOf(c)); }

// A large, thick knot: 30 x 29 crossings on a big frame at thickness 100.
void MakeThick(CPlexoraDoc& doc, int frame)
{
    doc.FillGrid(30, 29, VS_CROSSING);
    PlexoraDocInternals::FrameWidth(doc) = PlexoraDocInternals::FrameHeight(doc) = frame;
    PlexoraDocInternals::Thickness(doc) = 100.0;
}

} // namespace

class TestViewDrawing : public QObject {
    Q_OBJECT

    KnotViewFixture f;

private slots:
    void init() { f.Open(); }
    void cleanup() { f.Close(); }

    // While a long drawing runs, another window, and the view itself, take
    // the paints they are sent; the view shows its previous picture (or its
    // background before the first one) and a click on it waits. Once the
    // drawing is done the click edits the vertex under it.
    void windowsRepaintWhileDrawing_data()
    {
        QTest::addColumn<bool>("firstDrawing");
        QTest::newRow("drawing again after a change") << false;
        QTest::newRow("first drawing of a new window") << true;
    }
    void windowsRepaintWhileDrawing()
    {
        QFETCH(bool, firstDrawing);
        CPlexoraDoc& doc = *f.m_doc;
        MakeThick(doc, 1000);
        std::unique_ptr<CPlexoraView> fresh;
        CPlexoraView* view = f.m_view.get();
        if (firstDrawing) {
            fresh = std::make_unique<CPlexoraView>(&doc);
            view = fresh.get();
            view->resize(420, 420);
            view->OnInitialUpdate();
        } else {
            // The old picture on screen, drawn at the thick knot's size.
            view->OnDocumentUpdate(nullptr, 0);
            QVERIFY(view->Picture().IsDrawn());
            QCOMPARE(view->Picture().Image().size(), QSize(1000, 1000));
        }
        // What the window must show meanwhile: its old picture, or nothing
        // but the background.
        QImage expected(50, 50, QImage::Format_RGB32);
        if (firstDrawing)
            expected.fill(RgbOf(doc.BackgroundColor()));
        else
            expected = view->Picture().Image().copy(0, 0, 50, 50);
        const QImage oldPicture = view->Picture().Image().copy();

        PaintCounter other;
        other.view = view;
        other.resize(200, 150);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        EventCounter counter;
        counter.view = view;
        view->viewport()->installEventFilter(&counter);

        const QPoint vertex = f.TracedVertex(3, 3);
        const KnotGrid before = doc.Grid();

        WorkerGate gate;
        bool sawDrawing = false, clicked = false;
        QImage shown;
        QElapsedTimer clock;
        QTimer tick;
        tick.setInterval(5);
        connect(&tick, &QTimer::timeout, [&] {
            if (!view->IsDrawing())
                return;
            if (!sawDrawing) {
                sawDrawing = true;
                clock.start();
                shown = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(0, 0, 50, 50);
#ifdef PLEXORA_HAVE_QPA
                // A click on the window shown before, queued the way the
                // display queues one.
                if (!firstDrawing) {
                    QWindow* window = view->windowHandle();
                    const QPoint local = view->viewport()->mapTo(view, f.ClientOfVertex(vertex.x(), vertex.y()));
                    const QPoint global = window->mapToGlobal(local);
                    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                        window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
                    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                        window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
                    clicked = true;
                }
#endif
            }
            other.update();
            view->viewport()->update();
            // A few rounds of the loop after the click, then let it finish.
            if ((other.paintsWhileDrawing >= 3 && counter.paintsWhileDrawing >= 3) || clock.elapsed() > 15000)
                gate.release = true;
        });
        tick.start();

        if (firstDrawing) {
            view->show();
            QVERIFY(QTest::qWaitForWindowExposed(view));
            QTRY_VERIFY_WITH_TIMEOUT(view->Picture().IsDrawn() && !view->IsDrawing(), 30000);
        } else {
            PlexoraDocInternals::EdgeColor(doc) = MakeRGB(10, 200, 30);
            view->Refresh();
        }
        tick.stop();

        QVERIFY(sawDrawing);
        QCOMPARE(gate.waits.load(), 1);
        QVERIFY(other.paintsWhileDrawing >= 3);
        QVERIFY(counter.paintsWhileDrawing >= 3);
        QCOMPARE(shown, expected);
        QCOMPARE(counter.inputWhileDrawing, 0);
        QVERIFY(doc.Grid() == before);
        QVERIFY(view->Picture().IsDrawn());
        QVERIFY(view->Picture().Image() != oldPicture);

        if (firstDrawing)
            return;
        if (!clicked)
            QSKIP("Qt's platform headers are not installed: no queued click to hold back");
        // The click comes after the drawing and edits a vertex (drawing once more).
        QTRY_VERIFY_WITH_TIMEOUT(doc.Grid() != before, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!view->IsDrawing(), 30000);
    }

    // The picture a worker draws is the one drawn on the spot, pixel for
    // pixel, and the geometry the view keeps for its hit tests is the one
    // such a drawing makes. A small knot is drawn on the spot, as always.
    void pictureIsTheOneDrawnOnTheSpot_data()
    {
        QTest::addColumn<int>("frame");
        QTest::addColumn<double>("thickness");
        QTest::addColumn<bool>("smooth");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("onWorker");
        QTest::addColumn<int>("style");
        const int classic = int(BandStyle::Classic), curved = int(BandStyle::Curved);
        QTest::newRow("thick") << 1300 << 100.0 << false << int(TM_NONE) << true << classic;
        QTest::newRow("thick, smooth") << 1300 << 100.0 << true << int(TM_NONE) << true << classic;
        QTest::newRow("thick, elliptic") << 1300 << 40.0 << false << int(TM_ELLIPTIC) << true << classic;
        QTest::newRow("thick, curved") << 1300 << 40.0 << false << int(TM_NONE) << true << curved;
        QTest::newRow("small, drawn on the spot") << 600 << 1.0 << false << int(TM_NONE) << false << classic;
    }
    void pictureIsTheOneDrawnOnTheSpot()
    {
        QFETCH(int, frame);
        QFETCH(double, thickness);
        QFETCH(bool, smooth);
        QFETCH(int, mode);
        QFETCH(bool, onWorker);
        QFETCH(int, style);
        CPlexoraDoc& doc = *f.m_doc;
        CPlexoraView& view = *f.m_view;
        // The picture keeps the geometry of the old size.
        doc.FillGrid(30, 29, VS_CROSSING);
        view.OnDocumentUpdate(nullptr, 0);
        view.Picture().m_bSmooth = smooth;
        view.Picture().m_style = BandStyle(style);
        view.Picture().m_transform.SetEllipseAxes(1.3, 0.6);
        view.Picture().m_transform.SetMode(mode);
        PlexoraDocInternals::FrameWidth(doc) = PlexoraDocInternals::FrameHeight(doc) = frame;
        PlexoraDocInternals::Thickness(doc) = thickness;
        CKnotPicture spot;
        spot.m_bSmooth = smooth;
        spot.m_style = BandStyle(style);
        spot.m_transform = view.Picture().m_transform;

        WorkerGate gate;
        gate.release = true;
        view.OnDocumentUpdate(nullptr, 0);
        QCOMPARE(gate.waits.load(), onWorker ? 1 : 0);
        QVERIFY(!view.IsDrawing());

        QVERIFY(spot.CreateImage(frame, frame));
        QVERIFY(spot.RenderKnot(doc));
        QCOMPARE(view.Picture().Image().size(), QSize(frame, frame));
        QVERIFY(view.Picture().Image() == spot.Image());
        // The geometry drawn (on the worker, from a snapshot) is the one the
        // view's hit tests go on using: the document's at the new size.
        const KnotGeometry& kept = view.Picture().Geometry();
        QVERIFY(SameGeometry(kept, spot.Geometry()));
        QCOMPARE(&view.Picture().FrameGeometry(doc), &kept);
        QVERIFY(SameGeometry(kept, ComputeFrameGeometry(doc, view.Picture().m_transform)));
    }
};

QTEST_MAIN(TestViewDrawing)
#include "tst_viewdrawing.moc"
