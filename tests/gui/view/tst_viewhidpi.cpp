// SPDX-License-Identifier: GPL-3.0-or-later
// The knot view on a screen with two device pixels per logical pixel (run
// with QT_SCALE_FACTOR=2): the knot is drawn at the screen's own pixels,
// while exports and the clipboard keep the frame-size picture and clicks
// keep hitting the same vertices.
#include <QtTest>

#include <QClipboard>
#include <QScrollBar>
#include <QTemporaryDir>

#include "helpers/knotviewfixture.h"
#include "helpers/ownsettings.h"
#include "render/knotpicture.h"
#include "services/colorref.h"
#include "services/commandids.h"
#include "view/crossingmarks.h"

class TestViewHiDpi : public QObject, public KnotViewFixture {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("2"));
        // The window options it turns on stay in a settings file of its own.
        QVERIFY(UseSettingsFolder(m_dir));
    }
    void init() { Open(); }
    void cleanup() { Close(); }

    // The window shows the renderer's picture at zoom x ratio, device pixel
    // for device pixel, at every zoom.
    void drawnAtDeviceResolution_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("1") << 1.0;
        QTest::newRow("1/2: one device pixel a picture pixel") << 0.5;
        QTest::newRow("1.5") << 1.5;
    }

    void drawnAtDeviceResolution()
    {
        QFETCH(double, zoom);
        QCOMPARE(Viewport()->devicePixelRatioF(), 2.0);
        m_view->SetZoom(zoom, QPoint(0, 0)); // around the corner the picture stands in
        m_view->horizontalScrollBar()->setValue(0);
        m_view->verticalScrollBar()->setValue(0);
        const QImage shown = Viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), Viewport()->size() * 2);
        const int side = std::min(int(332 * zoom * 2), shown.width());
        QImage knot = shown.copy(0, 0, side, side);
        QImage expected(side, side, QImage::Format_RGB32);
        m_view->Picture().RenderKnotScaled(*m_doc, expected, zoom * 2.0, QPoint(0, 0));
        expected.setDevicePixelRatio(2.0);
        QCOMPARE(knot, expected);
        // Beside a picture smaller than the window: the background.
        if (side < shown.width())
            QCOMPARE(QColor(shown.pixel(side + 2, 10)), ColorFromColorRef(m_doc->BackgroundColor()));
        if (zoom != 1.0)
            return;
        // A picture blown up from logical pixels changes colour only between
        // an odd and an even column; this one changes at both alike.
        int odd = 0, even = 0;
        for (int y = 0; y < knot.height(); ++y)
            for (int x = 1; x < knot.width(); ++x)
                if (knot.pixel(x, y) != knot.pixel(x - 1, y))
                    ++(x % 2 ? odd : even);
        QVERIFY2(even > odd / 2 && odd > even / 2, qPrintable(QStringLiteral("odd %1 even %2").arg(odd).arg(even)));
    }

    void exportsKeepTheFrameSizePicture()
    {
        const QImage& picture = m_view->Picture().Image();
        QCOMPARE(picture.size(), QSize(332, 332));
        CKnotPicture fresh;
        QVERIFY(fresh.CreateImage(332, 332));
        fresh.RenderKnot(*m_doc);
        QCOMPARE(picture, fresh.Image());
        m_view->OnCommand(ID_EDIT_COPY);
        QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
                 fresh.Image().convertToFormat(QImage::Format_RGB32));
    }

    // The crossing points' marks stand where the vertices are drawn, in
    // device pixels, at every vertex.
    void crossingMarksAtTheScreensPixels()
    {
        m_view->OnCommand(ID_VIEW_CROSSING_POINTS);
        QVERIFY(m_view->IsShowingCrossingPoints());
        const QImage shown = Viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int x = 0; x < m_doc->Columns(); ++x)
            for (int y = 0; y < m_doc->Rows(); ++y) {
                const QPoint device = ClientOfVertex(x, y) * 2;
                const QColor core = CCrossingMarks::StateColor(m_doc->Grid().cells[x][y]);
                bool found = false;
                for (int dx = -2; dx <= 2 && !found; ++dx)
                    for (int dy = -2; dy <= 2 && !found; ++dy)
                        found = shown.pixelColor(device + QPoint(dx, dy)).rgb() == core.rgb();
                QVERIFY2(found, qPrintable(QStringLiteral("vertex %1, %2").arg(x).arg(y)));
            }
        m_view->OnCommand(ID_VIEW_CROSSING_POINTS);
    }

    void clicksHitTheSameVertices()
    {
        const BandStep r = DrawnStep(0, 21);
        const QPoint client(r.px, r.py); // logical pixels are picture pixels at 1:1
        QCOMPARE(ClientOfStep(r), client);
        Mouse(QEvent::MouseButtonPress, client, Qt::RightButton, Qt::RightButton);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(client), QPointF(Viewport()->mapToGlobal(client)),
                            Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QTimer::singleShot(50, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        QApplication::sendEvent(Viewport(), &release);
        QCOMPARE(m_view->RightClickPoint(), client);
        const int before = m_doc->Grid().cells[r.x][r.y];
        LeftClick(client);
        QCOMPARE(m_doc->Grid().cells[r.x][r.y], (before + 1) % 3);
    }
};

QTEST_MAIN(TestViewHiDpi)
#include "tst_viewhidpi.moc"
