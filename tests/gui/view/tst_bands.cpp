// SPDX-License-Identifier: GPL-3.0-or-later
// The band marks of a knot window: the band under the pointer glows around
// its drawn outline at any zoom, band style, transformation and device pixel
// ratio (the CTest case tst_bands_hidpi runs this on a screen of ratio 2), the band
// chosen in the band panel glows too and follows its band through changes,
// and neither ever reaches the picture that exports and the clipboard get.
#include <QtTest>

#include <QClipboard>
#include <QScrollBar>

#include <cmath>

#include "helpers/knotviewfixture.h"
#include "render/knotpicture.h"
#include "services/commandids.h"
#include "tests/common/docinternals.h"
#include "view/bandhighlight.h"

namespace {

bool Yellowish(QColor c) { return c.red() > 200 && c.green() > 170 && c.blue() < 120; }
bool Bluish(QColor c) { return c.red() < 150 && c.green() > 150 && c.blue() > 200; }

} // namespace

class CBandsTest : public QObject, public KnotViewFixture {
    Q_OBJECT

    // Three bands in colours far from both glows.
    void ThreeBands()
    {
        m_doc->FillGrid(6, 8, VS_CROSSING);
        QCOMPARE(m_doc->DrawnBandCount(), 3);
        const COLORREF colours[3] = {MakeRGB(150, 180, 80), MakeRGB(10, 40, 200), MakeRGB(200, 60, 60)};
        for (int k = 0; k < 3; ++k)
            PlexoraDocInternals::BandColor(*m_doc, k) = colours[k];
        m_view->Refresh();
    }

    // The share of points just outside band `band`'s drawn edge, on both
    // sides along its whole length, where the window shows the glow.
    double GlowShare(int band, bool (*glow)(QColor))
    {
        const CViewMapping& m = m_view->Mapping();
        const QImage shown = Viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const DrawnBandPath path = m_view->Highlight().BandPath(*m_doc, m_view->Picture(), m.DeviceScale(), band);
        const QPointF scroll = QPointF(m.Scroll()) * m.DevicePixelRatio();
        const double out = path.edgeWidth / 2 + 1.5 * m.DevicePixelRatio();
        int samples = 0, glowing = 0;
        for (size_t i = 1; i < path.points.size(); ++i) {
            const QPointF a = path.points[i - 1] - scroll, b = path.points[i] - scroll;
            const QPointF d = b - a;
            const double length = std::hypot(d.x(), d.y());
            if (length < 4)
                continue;
            const QPointF normal(-d.y() / length, d.x() / length);
            for (int side : {-1, 1}) {
                const QPoint q = ((a + b) / 2 + normal * (side * out)).toPoint();
                if (!shown.rect().adjusted(2, 2, -2, -2).contains(q))
                    continue;
                ++samples;
                glowing += glow(QColor(shown.pixel(q)));
            }
        }
        return samples > 20 ? double(glowing) / samples : -1.0;
    }

private slots:
    void init()
    {
        Open();
        ThreeBands();
    }
    void cleanup() { Close(); }

    void glowFollowsTheDrawing_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("curved");
        QTest::newRow("1:1") << 1.0 << int(TM_NONE) << false;
        QTest::newRow("zoom 2") << 2.0 << int(TM_NONE) << false;
        QTest::newRow("zoom 1.5, elliptic") << 1.5 << int(TM_ELLIPTIC) << false;
        QTest::newRow("polar exponential") << 1.0 << int(TM_POLAR_EXP) << false;
        QTest::newRow("polar linear") << 1.0 << int(TM_POLAR_LINEAR) << false;
        QTest::newRow("curved") << 1.0 << int(TM_NONE) << true;
        QTest::newRow("curved, zoom 2, elliptic") << 2.0 << int(TM_ELLIPTIC) << true;
    }

    void glowFollowsTheDrawing()
    {
        QFETCH(double, zoom);
        QFETCH(int, mode);
        QFETCH(bool, curved);
        m_view->OnCommand(curved ? ID_KNOT_STYLE_CURVED : ID_KNOT_STYLE_CLASSIC);
        QCOMPARE(m_view->Style(), curved ? BandStyle::Curved : BandStyle::Classic);
        m_view->Picture().m_transform.SetMode(mode);
        m_view->Refresh();
        m_view->SetZoom(zoom, QPoint(0, 0));
        m_view->horizontalScrollBar()->setValue(0);
        m_view->verticalScrollBar()->setValue(0);
        const QImage picture = m_view->Picture().Image().copy();

        // A point of band 1 in the window, as the window shows it.
        const CViewMapping& m = m_view->Mapping();
        QPoint over(-1, -1);
        for (int j = 0; j < m_doc->BandLength(1) && over.x() < 0; ++j) {
            const QPoint client = ClientOfStep(DrawnStep(1, j));
            if (Viewport()->rect().adjusted(10, 10, -10, -10).contains(client) &&
                m.HitTest(m_view->Picture().FrameGeometry(*m_doc), m.ClientToImage(client)).band == 1)
                over = client;
        }
        QVERIFY(over.x() >= 0);
        QCOMPARE(GlowShare(1, Yellowish), 0.0);
        Hover(over);
        QCOMPARE(m_view->PointerBand(), 1);
        QVERIFY(m_view->PointerBandText().startsWith(QStringLiteral("Band 2 of 3: ")));
        const double share = GlowShare(1, Yellowish);
        QVERIFY2(share > 0.6, qPrintable(QString::number(share)));

        // Only the window shows it.
        QCOMPARE(m_view->Picture().Image(), picture);
        CKnotPicture fresh;
        fresh.m_transform = m_view->Picture().m_transform;
        fresh.m_style = m_view->Picture().m_style;
        QVERIFY(fresh.CreateImage(m_doc->FrameWidth(), m_doc->FrameHeight()));
        QVERIFY(fresh.RenderKnot(*m_doc));
        QCOMPARE(picture, fresh.Image());
        m_view->OnCommand(ID_EDIT_COPY);
        QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
                 picture.convertToFormat(QImage::Format_RGB32));

        // Away from the knot the glow goes.
        Hover(QPoint(-1, -1));
        QCOMPARE(m_view->PointerBand(), -1);
        QCOMPARE(GlowShare(1, Yellowish), 0.0);
    }

    // The chosen band keeps glowing whatever the pointer does, and stays on
    // its band when the tracer numbers the bands otherwise.
    void chosenBandFollowsItsBand()
    {
        m_view->SetChosenBand(2);
        QCOMPARE(m_view->ChosenBand(), 2);
        QVERIFY(GlowShare(2, Bluish) > 0.6);
        const COLORREF colour = m_doc->BandColor(2);
        const int length = m_doc->BandLength(2);
        // Traced again from band 2's start, band 2 becomes band 0.
        const BandStep start = m_doc->StepList(2).At(0);
        m_doc->SetStartVertex(start.x, start.y);
        QCOMPARE(m_view->ChosenBand(), 0);
        QCOMPARE(m_doc->BandColor(0), colour);
        QCOMPARE(m_doc->BandLength(0), length);
        QVERIFY(GlowShare(0, Bluish) > 0.6);
        // Recoloured, it stays chosen.
        m_doc->SetBandColor(0, MakeRGB(1, 2, 3));
        QCOMPARE(m_view->ChosenBand(), 0);
        m_view->SetChosenBand(-1);
        QCOMPARE(GlowShare(0, Bluish), 0.0);
    }
};

QTEST_MAIN(CBandsTest)
#include "tst_bands.moc"
