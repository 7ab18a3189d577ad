// SPDX-License-Identifier: GPL-3.0-or-later
// Zoom and navigation in the knot view: the window <-> picture mapping, the
// zoom steps and commands, Ctrl+wheel around the pointer, the wheel and
// Home/End, hit testing that zoom never changes, pictures rendered at the
// zoomed size, and exports that stay at the frame size.
#include <QtTest>

#include <QClipboard>
#include <QMenu>
#include <QScrollBar>

#include "tests/common/docinternals.h"
#include "helpers/knotviewfixture.h"
#include "helpers/whenmodal.h"
#include "render/knotpicture.h"
#include "services/colorref.h"
#include "services/commandids.h"
#include "view/viewmapping.h"

class TestViewZoom : public QObject, public KnotViewFixture {
    Q_OBJECT

    QPoint Scroll() const
    {
        return QPoint(m_view->horizontalScrollBar()->value(), m_view->verticalScrollBar()->value());
    }
private slots:
    void init() { Open(); }
    void cleanup()
    {
        StopWatchers();
        Close();
    }

    void mapping_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QPoint>("scroll");
        QTest::addColumn<QPoint>("client");
        QTest::addColumn<QPoint>("image");
        QTest::addColumn<QRect>("deviceOfClient"); // of a 10 x 10 square at client
        QTest::newRow("1:1") << 1.0 << 1.0 << QPoint(0, 0) << QPoint(17, 40) << QPoint(17, 40) << QRect(17, 40, 10, 10);
        QTest::newRow("scrolled") << 1.0 << 1.0 << QPoint(30, 5) << QPoint(17, 40) << QPoint(47, 45)
                                  << QRect(47, 45, 10, 10);
        QTest::newRow("zoom 4") << 4.0 << 1.0 << QPoint(100, 20) << QPoint(3, 1) << QPoint(25, 5)
                                << QRect(103, 21, 10, 10);
        QTest::newRow("zoom 1/2") << 0.5 << 1.0 << QPoint(0, 0) << QPoint(11, 9) << QPoint(22, 18)
                                  << QRect(11, 9, 10, 10);
        // The device pixel ratio moves nothing in window or picture terms.
        QTest::newRow("ratio 2") << 1.0 << 2.0 << QPoint(10, 0) << QPoint(5, 5) << QPoint(15, 5)
                                 << QRect(30, 10, 20, 20);
        QTest::newRow("zoom 3 ratio 2") << 3.0 << 2.0 << QPoint(9, 3) << QPoint(0, 0) << QPoint(3, 1)
                                        << QRect(18, 6, 20, 20);
        // Truncation toward zero, as every picture coordinate.
        QTest::newRow("zoom 8 rounding") << 8.0 << 1.0 << QPoint(0, 0) << QPoint(15, 17) << QPoint(1, 2)
                                         << QRect(15, 17, 10, 10);
    }

    void mapping()
    {
        QFETCH(double, zoom);
        QFETCH(double, ratio);
        QFETCH(QPoint, scroll);
        QFETCH(QPoint, client);
        QFETCH(QPoint, image);
        QFETCH(QRect, deviceOfClient);
        CViewMapping m;
        m.SetFrameSize(QSize(332, 332));
        m.SetZoom(zoom);
        m.SetDevicePixelRatio(ratio);
        m.SetScroll(scroll);
        QCOMPARE(m.ClientToImage(client), image);
        QCOMPARE(m.ClientToDevice(QRect(client, QSize(10, 10))), deviceOfClient);
        // Round trip: a picture point comes back to where the window shows it.
        const QPointF back = m.ImageToClient(m.ClientToImageF(QPointF(client)));
        QVERIFY(std::abs(back.x() - client.x()) < 1e-9 && std::abs(back.y() - client.y()) < 1e-9);
        QCOMPARE(m.ZoomedSize(), QSize(int(std::ceil(332 * zoom)), int(std::ceil(332 * zoom))));
    }

    void zoomStepsAndLimits()
    {
        QCOMPARE(m_view->ZoomText(), QStringLiteral("Zoom 100%"));
        QList<double> in;
        for (int i = 0; i < 12; ++i) {
            m_view->OnCommand(ID_VIEW_ZOOM_IN);
            in << m_view->Zoom();
        }
        QCOMPARE(in.mid(0, 7), (QList<double>{1.5, 2, 3, 4, 6, 8, 8}));
        QVERIFY(!m_view->IsCommandEnabled(ID_VIEW_ZOOM_IN));
        QCOMPARE(m_view->ZoomText(), QStringLiteral("Zoom 800%"));
        // The scrollable size is the zoomed picture.
        QTRY_COMPARE(m_view->horizontalScrollBar()->maximum(), 332 * 8 - m_view->viewport()->width());
        for (int i = 0; i < 20; ++i)
            m_view->OnCommand(ID_VIEW_ZOOM_OUT);
        QCOMPARE(m_view->Zoom(), 1.0 / 16);
        QVERIFY(!m_view->IsCommandEnabled(ID_VIEW_ZOOM_OUT));
        QCOMPARE(m_view->ZoomText(), QStringLiteral("Zoom 6.25%"));
        m_view->OnCommand(ID_VIEW_ZOOM_ACTUAL);
        QCOMPARE(m_view->Zoom(), 1.0);
        QCOMPARE(m_view->LineStep(), QSize(3, 3)); // the arrows keep their line size
    }

    // The scroll bars: 0 to zoomed - room for a picture larger than the
    // window, none for one the window shows whole wherever it stands; a
    // position outside those is kept (the range reaching out to it) or
    // brought back.
    void placeScroll_data()
    {
        QTest::addColumn<int>("zoomed");
        QTest::addColumn<int>("room");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QList<int>>("expected"); // minimum, maximum, value
        QTest::newRow("larger") << 1000 << 400 << 250 << true << QList<int>{0, 600, 250};
        QTest::newRow("larger, past the end, kept") << 1000 << 400 << 700 << true << QList<int>{0, 700, 700};
        QTest::newRow("larger, room before, kept") << 1000 << 400 << -30 << true << QList<int>{-30, 600, -30};
        QTest::newRow("larger, past the end, back") << 1000 << 400 << 700 << false << QList<int>{0, 600, 600};
        QTest::newRow("smaller, top-left") << 300 << 400 << 0 << true << QList<int>{0, 0, 0};
        QTest::newRow("smaller, in the middle") << 300 << 400 << -50 << true << QList<int>{-50, -50, -50};
        QTest::newRow("smaller, cut at the left, kept") << 300 << 400 << 40 << true << QList<int>{0, 40, 40};
        QTest::newRow("smaller, cut at the right, kept") << 300 << 400 << -130 << true << QList<int>{-130, -100, -130};
        QTest::newRow("smaller, cut at the right, back") << 300 << 400 << -130 << false << QList<int>{-100, -100, -100};
    }

    void placeScroll()
    {
        QFETCH(int, zoomed);
        QFETCH(int, room);
        QFETCH(int, position);
        QFETCH(bool, keep);
        QFETCH(QList<int>, expected);
        const CViewMapping::ScrollAxis axis = CViewMapping::PlaceScroll(zoomed, room, position, keep);
        QCOMPARE((QList<int>{axis.minimum, axis.maximum, axis.value}), expected);
    }

    // Fit in Window: the whole picture, as large as the window allows, in
    // the middle of the window (the window's background on both sides).
    void fitInWindowShowsTheWholePicture_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSize>("frame");
        QTest::newRow("square in a small window") << QSize(200, 150) << QSize(332, 332);
        QTest::newRow("wide picture") << QSize(420, 420) << QSize(600, 200);
        QTest::newRow("tall picture, enlarged") << QSize(420, 300) << QSize(100, 200);
    }

    void fitInWindowShowsTheWholePicture()
    {
        QFETCH(QSize, window);
        QFETCH(QSize, frame);
        PlexoraDocInternals::FrameWidth(*m_doc) = frame.width();
        PlexoraDocInternals::FrameHeight(*m_doc) = frame.height();
        m_view->OnDocumentUpdate(nullptr, 0);
        m_view->resize(window);
        QApplication::processEvents();
        m_view->OnCommand(ID_VIEW_ZOOM_FIT);
        const QSize area = m_view->maximumViewportSize();
        QCOMPARE(m_view->Zoom(),
                 std::min(double(area.width()) / frame.width(), double(area.height()) / frame.height()));
        QTRY_VERIFY(!m_view->horizontalScrollBar()->isVisible());
        QVERIFY(!m_view->verticalScrollBar()->isVisible());
        // Where the window shows the picture: everything that is not the
        // background.
        const QImage shown = Viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb background = ColorFromColorRef(m_doc->BackgroundColor()).rgb();
        QRect picture;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) != background)
                    picture |= QRect(x, y, 1, 1);
        const int left = picture.left(), right = shown.width() - 1 - picture.right();
        const int top = picture.top(), bottom = shown.height() - 1 - picture.bottom();
        QVERIFY2(std::abs(left - right) <= 1 && std::abs(top - bottom) <= 1,
                 qPrintable(QStringLiteral("margins %1 %2 %3 %4").arg(left).arg(right).arg(top).arg(bottom)));
        // One side fills the window.
        QVERIFY(std::min(left + right, top + bottom) <= 1);
    }

    // Ctrl+wheel keeps the vertex under the pointer where it is at every
    // step: the picture point under it moves less than a screen pixel, also
    // where the zoomed picture is smaller than the window or the step takes
    // it past the window's edge.
    void ctrlWheelZoomsAroundThePointer_data()
    {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<bool>("fit");
        QTest::addColumn<QPoint>("vertex");
        QTest::addColumn<QList<int>>("notches");
        QTest::newRow("in and out") << QSize(332, 332) << false << QPoint(8, 4) << QList<int>{1, 1, 2, -1, -3};
        QTest::newRow("smaller than the window, top left")
            << QSize(332, 332) << false << QPoint(1, 1) << QList<int>{-1, -1, -1, 1, 1, 1, 1, 1};
        QTest::newRow("smaller than the window, in past its edge")
            << QSize(332, 332) << false << QPoint(10, 9) << QList<int>{1, 1, 1, 1, -1, -1, -1, -1, -1};
        QTest::newRow("down to the smallest and back")
            << QSize(332, 332) << false << QPoint(5, 5) << QList<int>{-3, -3, -3, 3, 3, 3};
        QTest::newRow("fitted wide picture")
            << QSize(600, 200) << true << QPoint(2, 8) << QList<int>{1, 1, -1, -1, -1, -1, 1, 1};
        QTest::newRow("fitted, out of the window's reach and back")
            << QSize(600, 200) << true << QPoint(10, 1) << QList<int>{2, 2, 2, -2, -2, -2};
    }

    void ctrlWheelZoomsAroundThePointer()
    {
        QFETCH(QSize, frame);
        QFETCH(bool, fit);
        QFETCH(QPoint, vertex);
        QFETCH(QList<int>, notches);
        PlexoraDocInternals::FrameWidth(*m_doc) = frame.width();
        PlexoraDocInternals::FrameHeight(*m_doc) = frame.height();
        m_view->OnDocumentUpdate(nullptr, 0);
        if (fit)
            m_view->OnCommand(ID_VIEW_ZOOM_FIT);
        const QPoint pointer = ClientOfVertex(vertex.x(), vertex.y());
        QVERIFY(m_view->viewport()->rect().contains(pointer));
        auto vertexUnder = [&] {
            const ViewHit hit = m_view->Mapping().HitTest(m_view->Picture().FrameGeometry(*m_doc),
                                                          m_view->Mapping().ClientToImage(pointer));
            return QPoint(hit.step.x, hit.step.y);
        };
        QCOMPARE(vertexUnder(), vertex);
        const QPointF fixed = m_view->Mapping().ClientToImageF(QPointF(pointer));
        for (int notch : notches) {
            const double zoom = m_view->Zoom();
            Wheel(pointer, QPoint(0, 120 * notch), Qt::ControlModifier);
            QVERIFY(m_view->Zoom() != zoom);
            const QPointF now = m_view->Mapping().ClientToImageF(QPointF(pointer));
            QVERIFY2(std::abs(now.x() - fixed.x()) * m_view->Zoom() <= 1.0 &&
                         std::abs(now.y() - fixed.y()) * m_view->Zoom() <= 1.0,
                     qPrintable(QStringLiteral("zoom %1: %2,%3 moved to %4,%5")
                                    .arg(m_view->Zoom())
                                    .arg(fixed.x())
                                    .arg(fixed.y())
                                    .arg(now.x())
                                    .arg(now.y())));
            QCOMPARE(vertexUnder(), vertex);
        }
    }

    // A zoom that took the picture past the window's edge widened the scroll
    // range; scrolling back narrows it again, and Fit in Window puts the
    // picture back in the middle.
    void scrollRangeNarrowsAfterAZoomPastTheEdge()
    {
        // Zoomed in around the bottom-right corner of a picture smaller than
        // the window: its right edge stays inside the window, further left
        // than the scroll bar's usual end would put it.
        Wheel(ClientOfVertex(10, 10), QPoint(0, 120), Qt::ControlModifier);
        QApplication::processEvents(); // the scroll bars take their room
        QScrollBar* h = m_view->horizontalScrollBar();
        const int usualEnd = m_view->Mapping().ZoomedSize().width() - m_view->viewport()->width();
        QVERIFY(h->maximum() > usualEnd);
        QCOMPARE(h->value(), h->maximum());
        Wheel(QPoint(50, 50), QPoint(0, 1200), Qt::ShiftModifier);
        QCOMPARE(h->value(), 0);
        QCOMPARE(h->maximum(), usualEnd);
        m_view->OnCommand(ID_VIEW_ZOOM_FIT);
        QTRY_VERIFY(!h->isVisible());
        const QPoint corner = m_view->Mapping().ImageToClient(QPointF(0, 0)).toPoint();
        const QSize room = m_view->viewport()->size() - m_view->Mapping().ZoomedSize();
        QVERIFY(std::abs(corner.x() - room.width() / 2) <= 1 && std::abs(corner.y() - room.height() / 2) <= 1);
    }

    void wheelAndKeysScroll()
    {
        m_view->SetZoom(4.0);
        m_view->horizontalScrollBar()->setValue(0);
        m_view->verticalScrollBar()->setValue(0);
        const int h = m_view->viewport()->height(), w = m_view->viewport()->width();
        Wheel(QPoint(50, 50), QPoint(0, -120));
        QCOMPARE(Scroll(), QPoint(0, std::max(20, h / 10)));
        Wheel(QPoint(50, 50), QPoint(0, -240), Qt::ShiftModifier);
        QCOMPARE(Scroll(), QPoint(2 * std::max(20, w / 10), std::max(20, h / 10)));
        Wheel(QPoint(50, 50), QPoint(0, 120));
        QCOMPARE(Scroll().y(), 0);
        const QPoint end(m_view->horizontalScrollBar()->maximum(), m_view->verticalScrollBar()->maximum());
        const struct {
            int key;
            Qt::KeyboardModifiers mods;
            QPoint expected;
        } keys[] = {{Qt::Key_End, Qt::NoModifier, QPoint(end.x(), 0)},
                    {Qt::Key_Home, Qt::NoModifier, QPoint(0, 0)},
                    {Qt::Key_End, Qt::ControlModifier, end},
                    {Qt::Key_Home, Qt::NoModifier, QPoint(0, end.y())},
                    {Qt::Key_Home, Qt::ControlModifier, QPoint(0, 0)}};
        for (const auto& k : keys) {
            Key(k.key, k.mods);
            QCOMPARE(Scroll(), k.expected);
        }
        // A small picture: still at least 20 pixels a notch.
        m_view->resize(120, 120);
        QTRY_COMPARE(m_view->viewport()->height() < 200, true);
        m_view->verticalScrollBar()->setValue(0);
        Wheel(QPoint(10, 10), QPoint(0, -120));
        QCOMPARE(Scroll().y(), 20);
    }

    // Whatever the zoom, a click where the window shows a step edits that
    // step's vertex.
    void zoomNeverChangesWhichVertexIsHit_data()
    {
        QTest::addColumn<double>("zoom");
        for (double z : {1.0 / 16, 0.25, 0.5, 1.0, 1.5, 3.0, 8.0})
            QTest::newRow(qPrintable(QString::number(z))) << z;
    }

    void zoomNeverChangesWhichVertexIsHit()
    {
        QFETCH(double, zoom);
        const BandStep r = DrawnStep(0, 13);
        m_view->SetZoom(zoom);
        // Bring the step into the window.
        const QPoint at = QPoint(int(r.px * zoom), int(r.py * zoom)) - QPoint(100, 100);
        m_view->horizontalScrollBar()->setValue(at.x());
        m_view->verticalScrollBar()->setValue(at.y());
        QApplication::processEvents();
        const QPoint client = ClientOfStep(r);
        QVERIFY(m_view->viewport()->rect().contains(client));
        // Below 1:1 several picture pixels share a window pixel: the hit is
        // still the nearest vertex to what the click covers.
        const ViewHit hit =
            m_view->Mapping().HitTest(m_view->Picture().FrameGeometry(*m_doc), m_view->Mapping().ClientToImage(client));
        QCOMPARE(QPoint(hit.step.x, hit.step.y), QPoint(r.x, r.y));
        const int before = m_doc->Grid().cells[r.x][r.y];
        LeftClick(client);
        QCOMPARE(m_doc->Grid().cells[r.x][r.y], (before + 1) % 3);
        // The frame-size geometry keeps its positions for the popup.
        QCOMPARE(DrawnStep(0, 13).px, r.px);
    }

    // In a transformed view a click edits the vertex drawn under it, at any
    // zoom: the records are compared where the picture shows them.
    void transformedViewHitsWhatIsDrawn_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("zoom");
        QTest::newRow("elliptic 1") << int(TM_ELLIPTIC) << 1.0;
        QTest::newRow("elliptic 3") << int(TM_ELLIPTIC) << 3.0;
        QTest::newRow("polar exponential 2") << int(TM_POLAR_EXP) << 2.0;
        QTest::newRow("polar linear 1") << int(TM_POLAR_LINEAR) << 1.0;
    }

    void transformedViewHitsWhatIsDrawn()
    {
        QFETCH(int, mode);
        QFETCH(double, zoom);
        m_view->Picture().m_transform.SetMode(mode);
        m_view->Refresh();
        m_view->SetZoom(zoom);
        m_view->horizontalScrollBar()->setValue(0);
        m_view->verticalScrollBar()->setValue(0);
        // A step the transformation moved well away from its own place, and
        // shown in the window.
        const CViewMapping& m = m_view->Mapping();
        int chosen = -1;
        const std::vector<BandStep>& records = m_view->Picture().FrameGeometry(*m_doc).GetBand(0).records;
        for (size_t j = 0; j < records.size() && chosen < 0; ++j) {
            const BandStep& r = records[j];
            const QPoint drawn = m.MapGeometryPoint(QPoint(r.px, r.py));
            const QPoint client = ClientOfStep(r);
            if ((drawn - QPoint(r.px, r.py)).manhattanLength() > 40 &&
                m_view->viewport()->rect().adjusted(5, 5, -5, -5).contains(client) &&
                m.HitTest(m_view->Picture().FrameGeometry(*m_doc), m.ClientToImage(client)).step.x == r.x &&
                m.HitTest(m_view->Picture().FrameGeometry(*m_doc), m.ClientToImage(client)).step.y == r.y)
                chosen = int(j);
        }
        QVERIFY(chosen >= 0);
        const BandStep r = DrawnStep(0, chosen);
        const int before = m_doc->Grid().cells[r.x][r.y];
        LeftClick(ClientOfStep(r));
        QCOMPARE(m_doc->Grid().cells[r.x][r.y], (before + 1) % 3);
        // The popup's commands hit the same vertex from a right click there.
        const bool crossing = m_doc->Grid().cells[r.x][r.y] != VS_CROSSING;
        WhenPopup([crossing](QWidget* w) {
            for (QAction* a : static_cast<QMenu*>(w)->actions())
                if (a->text() == (crossing ? "Set Crossing" : "Set Horizontal"))
                    a->trigger();
            w->close();
        });
        const QPoint client = ClientOfStep(r);
        Mouse(QEvent::MouseButtonPress, client, Qt::RightButton, Qt::RightButton);
        Mouse(QEvent::MouseButtonRelease, client, Qt::RightButton, Qt::NoButton);
        QCOMPARE(m_doc->Grid().cells[r.x][r.y], crossing ? VS_CROSSING : VS_HORIZONTAL);
    }

    // A zoomed view is the renderer's picture at the zoomed size, not the
    // frame-size picture blown up; the exports still get the frame size.
    void zoomedViewIsRenderedAtTheZoomedSize()
    {
        const QImage frame = m_view->Picture().Image().copy();
        m_view->SetZoom(4.0);
        m_view->horizontalScrollBar()->setValue(0);
        m_view->verticalScrollBar()->setValue(0);
        const QImage shown = Viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QImage expected(shown.size(), QImage::Format_RGB32);
        m_view->Picture().RenderKnotScaled(*m_doc, expected, 4.0, QPoint(0, 0));
        QCOMPARE(shown, expected);
        // Colour changes fall between any two columns, not only every fourth.
        int offGrid = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 1; x < shown.width(); ++x)
                if (x % 4 != 0 && shown.pixel(x, y) != shown.pixel(x - 1, y))
                    ++offGrid;
        QVERIFY(offGrid > 100);

        QCOMPARE(m_view->Picture().Image(), frame);
        m_view->OnCommand(ID_EDIT_COPY);
        QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
                 frame.convertToFormat(QImage::Format_RGB32));
    }

    // A large zoomed picture is rendered only where the window shows it.
    void largeZoomRendersOnlyTheExposedPart()
    {
        PlexoraDocInternals::FrameWidth(*m_doc) = PlexoraDocInternals::FrameHeight(*m_doc) = 5000;
        m_view->Picture().CreateImage(5000, 5000);
        m_view->OnDocumentUpdate(nullptr, 0);
        m_view->SetZoom(8.0);
        m_view->horizontalScrollBar()->setValue(20000);
        m_view->verticalScrollBar()->setValue(15000);
        Viewport()->repaint();
        const QRect part = m_view->RenderedPart();
        QVERIFY(!part.isEmpty());
        QVERIFY(part.width() <= m_view->viewport()->width() + 1);
        QVERIFY(part.height() <= m_view->viewport()->height() + 1);
        QCOMPARE(part.topLeft(), QPoint(20000, 15000));
    }
};

QTEST_MAIN(TestViewZoom)
#include "tst_viewzoom.moc"
