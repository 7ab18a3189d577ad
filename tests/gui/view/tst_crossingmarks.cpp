// SPDX-License-Identifier: GPL-3.0-or-later
// View > Show Crossing Points: a mark at every vertex in the window, in its
// state's colour, where the window shows the vertex (zoomed, transformed),
// never in the picture that exports and copies receive; and the ring at the
// vertex a click at the pointer edits.
#include <QtTest>

#include <QClipboard>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>

#include "tests/common/docinternals.h"
#include "helpers/knotviewfixture.h"
#include "helpers/ownsettings.h"
#include "services/commandids.h"
#include "view/crossingmarks.h"
#include "view/knotexporter.h"
#include "services/picturesettings.h"

namespace {

// Whether a pixel within `reach` of p has exactly this colour.
bool HasColour(const QImage& image, QPoint p, QColor colour, int reach = 1)
{
    for (int dx = -reach; dx <= reach; ++dx)
        for (int dy = -reach; dy <= reach; ++dy) {
            const QPoint q = p + QPoint(dx, dy);
            if (image.rect().contains(q) && image.pixelColor(q).rgb() == colour.rgb())
                return true;
        }
    return false;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestCrossingMarks : public QObject, public KnotViewFixture {
    Q_OBJECT

    QImage Grab() const { return Viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    int State(int x, int y) const { return m_doc->Grid().cells[x][y]; }
    void PointerAway()
    {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(Viewport(), &leave);
    }
    // A knot with all three states, in no regular pattern.
    void MixedKnot(int columns, int rows)
    {
        m_doc->FillGrid(columns, rows, VS_CROSSING);
        for (int x = 0; x < columns; ++x)
            for (int y = 0; y < rows; ++y)
                PlexoraDocInternals::Grid(*m_doc).cells[x][y] = (x * 7 + y * y + x * y) % 3;
        m_doc->SetStartVertex(1, 1); // traced, every window drawn again
    }
    void ShowMarks(bool on)
    {
        if (m_view->IsShowingCrossingPoints() != on)
            m_view->OnCommand(ID_VIEW_CROSSING_POINTS);
        QCOMPARE(m_view->IsShowingCrossingPoints(), on);
    }

    QTemporaryDir m_dir;

private slots:
    // A settings file of this run's own: the choice is remembered.
    void initTestCase() { QVERIFY(UseSettingsFolder(m_dir)); }
    void init()
    {
        CPictureSettings::SetShowCrossingPoints(false);
        Open();
        MixedKnot(9, 7);
    }
    void cleanup() { Close(); }

    // Every vertex has its mark in its state's colour where the window
    // shows it; the picture, the clipboard and an exported file stay as
    // they were, and turning the marks off leaves the window as before.
    void marksInTheWindowOnly()
    {
        const QImage picture = m_view->Picture().Image().copy();
        const QString before = m_dir.filePath(QStringLiteral("before.png"));
        const QString after = m_dir.filePath(QStringLiteral("after.png"));
        QVERIFY(m_view->Exporter().Export(PictureFormat::Png, before));
        m_view->OnCommand(ID_EDIT_COPY);
        const QImage copied = QGuiApplication::clipboard()->image();
        PointerAway();
        const QImage plain = Grab();

        ShowMarks(true);
        QVERIFY(m_view->IsCommandChecked(ID_VIEW_CROSSING_POINTS));
        const QImage marked = Grab();
        for (int x = 0; x < m_doc->Columns(); ++x)
            for (int y = 0; y < m_doc->Rows(); ++y)
                QVERIFY2(HasColour(marked, ClientOfVertex(x, y), CCrossingMarks::StateColor(State(x, y))),
                         qPrintable(QStringLiteral("vertex %1, %2").arg(x).arg(y)));
        QVERIFY(!HasColour(marked, QPoint(0, 0), CCrossingMarks::RingColor(), 1000));

        QCOMPARE(m_view->Picture().Image(), picture);
        QVERIFY(m_view->Exporter().Export(PictureFormat::Png, after));
        QCOMPARE(ReadAll(after), ReadAll(before));
        m_view->OnCommand(ID_EDIT_COPY);
        QCOMPARE(QGuiApplication::clipboard()->image(), copied);

        // Remembered: a new window starts with them.
        QVERIFY(CPictureSettings::ShowCrossingPoints());
        CPlexoraView other(m_doc.get());
        QVERIFY(other.IsShowingCrossingPoints());

        ShowMarks(false);
        QCOMPARE(Grab(), plain);
    }

    // The marks stand where the window shows the vertices: enlarged or
    // reduced, and through each transformation.
    void marksFollowZoomAndTransformation_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("mode");
        QTest::newRow("zoom 2") << 2.0 << int(TM_NONE);
        QTest::newRow("zoom 2/3") << 2.0 / 3.0 << int(TM_NONE);
        QTest::newRow("elliptic") << 1.0 << int(TM_ELLIPTIC);
        QTest::newRow("polar exponential, zoom 1.5") << 1.5 << int(TM_POLAR_EXP);
        QTest::newRow("polar linear") << 1.0 << int(TM_POLAR_LINEAR);
    }

    void marksFollowZoomAndTransformation()
    {
        QFETCH(double, zoom);
        QFETCH(int, mode);
        m_view->Picture().m_transform.SetMode(static_cast<TransformMode>(mode));
        m_view->Refresh();
        m_view->SetZoom(zoom, QPoint(0, 0));
        m_view->horizontalScrollBar()->setValue(0);
        m_view->verticalScrollBar()->setValue(0);
        PointerAway();
        ShowMarks(true);
        const QImage marked = Grab();

        // Vertices the transformation crowds together hide each other's
        // marks: only those with room around them are looked at.
        QList<QPoint> centres;
        for (int x = 0; x < m_doc->Columns(); ++x)
            for (int y = 0; y < m_doc->Rows(); ++y)
                centres << ClientOfVertex(x, y);
        int checked = 0, moved = 0;
        for (int x = 0; x < m_doc->Columns(); ++x)
            for (int y = 0; y < m_doc->Rows(); ++y) {
                const QPoint c = ClientOfVertex(x, y);
                bool alone = Viewport()->rect().adjusted(2, 2, -2, -2).contains(c);
                for (const QPoint& other : centres)
                    if (other != c && (other - c).manhattanLength() < 16)
                        alone = false;
                if (!alone)
                    continue;
                ++checked;
                // Where the window would show the vertex untransformed, at 1:1.
                const QPoint plain = QPoint(m_view->Mapping().GeometryOffset()) +
                                     QPoint(int(m_view->Mapping().VertexSpacing(*m_doc) * (x + 1)),
                                            int(m_view->Mapping().VertexSpacing(*m_doc) * (y + 1)));
                if ((plain - c).manhattanLength() > 6)
                    ++moved;
                QVERIFY2(HasColour(marked, c, CCrossingMarks::StateColor(State(x, y))),
                         qPrintable(QStringLiteral("vertex %1, %2 at %3, %4").arg(x).arg(y).arg(c.x()).arg(c.y())));
            }
        QVERIFY2(checked >= 12, qPrintable(QString::number(checked)));
        QVERIFY(moved >= checked / 2);
    }

    // The ring stands at the vertex a left click at the pointer edits, also
    // between vertices and through a transformation, and at the keyboard
    // cursor's vertex; with the pointer away and no cursor there is none.
    void ringShowsWhereAClickLands_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("plain") << int(TM_NONE);
        QTest::newRow("elliptic") << int(TM_ELLIPTIC);
    }

    void ringShowsWhereAClickLands()
    {
        QFETCH(int, mode);
        m_view->Picture().m_transform.SetMode(static_cast<TransformMode>(mode));
        m_view->Refresh();
        ShowMarks(true);
        const QSize frame = m_view->Mapping().FrameSize();
        for (int i = 1; i <= 5; ++i)
            for (int j = 1; j <= 5; ++j) {
                // Points on a grid of its own, mostly between vertices.
                const QPoint p = m_view->Mapping()
                                     .ImageToClient(QPointF(frame.width() * i / 6 + 3, frame.height() * j / 6 - 2))
                                     .toPoint();
                Hover(p);
                const QPoint v = m_view->PointerVertex();
                QVERIFY2(v.x() >= 0, qPrintable(QStringLiteral("%1, %2").arg(p.x()).arg(p.y())));
                QVERIFY(HasColour(Grab(), ClientOfVertex(v.x(), v.y()), CCrossingMarks::RingColor(), 16));
                const KnotGrid before = m_doc->Grid();
                LeftClick(p);
                KnotGrid expected = before;
                expected.cells[v.x()][v.y()] = (before.cells[v.x()][v.y()] + 1) % 3;
                QVERIFY2(m_doc->Grid() == expected, qPrintable(QStringLiteral("%1, %2").arg(p.x()).arg(p.y())));
                m_doc->OnEditUndo();
            }

        PointerAway();
        QCOMPARE(m_view->PointerVertex(), QPoint(-1, -1));
        QVERIFY(!HasColour(Grab(), QPoint(0, 0), CCrossingMarks::RingColor(), 1000));
        Key(Qt::Key_Right); // shows the cursor in the middle
        const QPoint cursor = m_view->CursorVertex();
        QVERIFY(HasColour(Grab(), ClientOfVertex(cursor.x(), cursor.y()), CCrossingMarks::RingColor(), 16));
    }
};

QTEST_MAIN(TestCrossingMarks)
#include "tst_crossingmarks.moc"
