// SPDX-License-Identifier: GPL-3.0-or-later
// Knot > Band Style: each window draws its bands classic or curved, in the
// window, its exports, its copy and its print; new windows start with the
// last style; a change of style is a step of the document's history that
// Undo and Redo give back to the window it was made in; clicks and the
// pointer find the same vertices in both styles.
#include <QtTest>

#include <QClipboard>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include "export/localpath.h"
#include "export/packeddib.h"
#include "export/pictureformats.h"
#include "helpers/knotviewfixture.h"
#include "helpers/whenmodal.h"
#include "render/knotpicture.h"
#include "services/appsettings.h"
#include "services/commandids.h"
#include "services/picturesettings.h"
#include "view/knotexporter.h"
#include "view/knotprinter.h"

namespace {

const char* StyleName(BandStyle style) { return style == BandStyle::Curved ? "curved" : "classic"; }

// The frame-size picture of `doc` as a window with this style, mapping and
// edges draws it, made by a picture of its own.
QImage Reference(const CPlexoraDoc& doc, BandStyle style, const CKnotTransform& transform, bool smooth)
{
    CKnotPicture picture;
    picture.m_style = style;
    picture.m_transform = transform;
    picture.m_bSmooth = smooth;
    if (!picture.CreateImage(doc.FrameWidth(), doc.FrameHeight()) || !picture.RenderKnot(doc))
        return QImage();
    return picture.Image().copy();
}

// A format's bytes from a picture of its own with this style.
QByteArray ReferenceBytes(PictureFormat format, const CPlexoraDoc& doc, BandStyle style,
                          const CKnotTransform& transform, const DrawOptions& options)
{
    CKnotPicture picture;
    picture.m_style = style;
    picture.m_transform = transform;
    picture.m_bSmooth = options.smooth;
    if (!picture.CreateImage(doc.FrameWidth(), doc.FrameHeight()) || !picture.RenderKnot(doc))
        return QByteArray();
    const PictureFormatEntry& entry = FindPictureFormat(format);
    const PictureSource source{picture, doc, options, PathFromLocalString(doc.GetTitle())};
    if (entry.draw)
        return entry.draw(source);
    QString error;
    return entry.encode(PictureRaster(entry, source), QStringLiteral("reference"), &error);
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A PDF without the time it was made: two drawings of one page compare.
QByteArray WithoutDate(QByteArray pdf)
{
    static const QRegularExpression date(QStringLiteral("/CreationDate \\(D:[0-9Z+\\-']*\\)"));
    return QString::fromLatin1(pdf).replace(date, QStringLiteral("/CreationDate ()")).toLatin1();
}

// Pixels of `image` that are neither the reference's colour there nor
// that of one of its eight neighbours (two rasterisers place a slanted
// edge up to a pixel apart).
int Mismatches(const QImage& image, const QImage& reference)
{
    int bad = 0;
    for (int y = 0; y < reference.height(); ++y)
        for (int x = 0; x < reference.width(); ++x) {
            const QRgb c = image.pixel(x, y) & 0xffffff;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int rx = x + dx, ry = y + dy;
                    near = reference.rect().contains(rx, ry) && (reference.pixel(rx, ry) & 0xffffff) == c;
                }
            bad += !near;
        }
    return bad;
}

} // namespace

class CBandStyleTest : public QObject, public KnotViewFixture {
    Q_OBJECT

    QTemporaryDir m_dir;

    int Cell(QPoint v) const { return m_doc->Grid().cells[v.x()][v.y()]; }
    QImage ReferenceOf(CPlexoraView& view, BandStyle style) const
    {
        return Reference(*m_doc, style, view.Picture().m_transform, view.Picture().m_bSmooth);
    }
    std::unique_ptr<CPlexoraView> SecondView()
    {
        auto view = std::make_unique<CPlexoraView>(m_doc.get());
        view->resize(420, 420);
        view->OnInitialUpdate();
        view->show();
        return view;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
    }
    void init()
    {
        OpenAppSettings().clear();
        Open();
    }
    void cleanup()
    {
        StopWatchers();
        Close();
    }

    // The choice is the window's, seen at once, no change to the knot, and
    // the style new windows start with; a damaged setting is Classic.
    void theStyleIsTheWindowsAndRemembered()
    {
        QCOMPARE(m_view->Style(), BandStyle::Classic);
        QVERIFY(m_view->IsCommandChecked(ID_KNOT_STYLE_CLASSIC));
        QVERIFY(!m_view->IsCommandChecked(ID_KNOT_STYLE_CURVED));
        const QImage classic = m_view->Picture().Image().copy();
        QCOMPARE(classic, ReferenceOf(*m_view, BandStyle::Classic));

        m_view->OnCommand(ID_KNOT_STYLE_CURVED);
        QCOMPARE(m_view->Style(), BandStyle::Curved);
        QVERIFY(m_view->IsCommandChecked(ID_KNOT_STYLE_CURVED));
        QVERIFY(!m_view->IsCommandChecked(ID_KNOT_STYLE_CLASSIC));
        const QImage curved = m_view->Picture().Image().copy();
        QCOMPARE(curved, ReferenceOf(*m_view, BandStyle::Curved));
        QVERIFY(curved != classic);
        QVERIFY(!m_doc->IsModified());
        QCOMPARE(CPictureSettings::Style(), BandStyle::Curved);
        // The same choice again is no change: no second step.
        m_view->OnCommand(ID_KNOT_STYLE_CURVED);
        QCOMPARE(m_doc->UndoSteps(), 1);

        auto second = SecondView();
        QTRY_VERIFY(second->HasImage());
        QCOMPARE(second->Style(), BandStyle::Curved);
        QCOMPARE(second->Picture().Image(), curved);
        second->OnCommand(ID_KNOT_STYLE_CLASSIC);
        QCOMPARE(second->Style(), BandStyle::Classic);
        QCOMPARE(m_view->Style(), BandStyle::Curved);
        QCOMPARE(m_view->Picture().Image(), curved);
        QCOMPARE(CPictureSettings::Style(), BandStyle::Classic);

        OpenAppSettings().setValue(QStringLiteral("Pictures/BandStyle"), QStringLiteral("wavy"));
        QCOMPARE(CPictureSettings::Style(), BandStyle::Classic);
    }

    // BMP, JPEG, PNG, SVG and PDF exports, the copy and the print of a
    // curved window are curved: the same bytes as a curved picture of its
    // own makes, with and without a transformation, other than the classic
    // ones. The vector pictures keep curve commands.
    void exportsCopyAndPrintAreDrawnInTheWindowsStyle_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("no transformation") << int(TM_NONE);
        QTest::newRow("elliptic") << int(TM_ELLIPTIC);
    }
    void exportsCopyAndPrintAreDrawnInTheWindowsStyle()
    {
        QFETCH(int, mode);
        m_view->Picture().m_transform.SetMode(mode);
        m_view->OnCommand(ID_KNOT_STYLE_CURVED);
        QCOMPARE(m_view->Picture().Image(), ReferenceOf(*m_view, BandStyle::Curved));
        const CKnotTransform transform = m_view->Picture().m_transform;
        const DrawOptions options = m_view->Exporter().Options();

        const struct {
            PictureFormat format;
            const char* name;
        } formats[] = {{PictureFormat::Bitmap, "knot.bmp"},
                       {PictureFormat::Jpeg, "knot.jpg"},
                       {PictureFormat::Png, "knot.png"},
                       {PictureFormat::Svg, "knot.svg"},
                       {PictureFormat::Pdf, "knot.pdf"}};
        for (const auto& f : formats) {
            const QString path = m_dir.filePath(QString::number(mode) + QLatin1String(f.name));
            QVERIFY2(m_view->Exporter().Export(f.format, path), f.name);
            QByteArray written = ReadAll(path);
            QByteArray curved = ReferenceBytes(f.format, *m_doc, BandStyle::Curved, transform, options);
            QByteArray classic = ReferenceBytes(f.format, *m_doc, BandStyle::Classic, transform, options);
            if (f.format == PictureFormat::Pdf) {
                written = WithoutDate(written);
                curved = WithoutDate(curved);
                classic = WithoutDate(classic);
            }
            QVERIFY2(!written.isEmpty() && written == curved, f.name);
            QVERIFY2(written != classic, f.name);
        }
        // The curves themselves: every band of the SVG is drawn with curve
        // commands; the classic one's straight runs only bend where a
        // mapping bends them.
        const QByteArray svg = ReadAll(m_dir.filePath(QString::number(mode) + QLatin1String("knot.svg")));
        QVERIFY(svg.contains(" C") || svg.contains(" Q"));
        if (mode == TM_NONE) {
            const QByteArray classicSvg =
                ReferenceBytes(PictureFormat::Svg, *m_doc, BandStyle::Classic, transform, options);
            QVERIFY(!classicSvg.contains(" C") && !classicSvg.contains(" Q"));
        }

        m_view->OnCommand(ID_EDIT_COPY);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        const QImage curvedImage = ReferenceOf(*m_view, BandStyle::Curved);
        QCOMPARE(data->data(QStringLiteral("image/bmp")), MakeBmpFileBytes(curvedImage));
        QCOMPARE(QImage::fromData(data->data(QStringLiteral("image/png")), "PNG").convertToFormat(QImage::Format_RGB32),
                 curvedImage);
        QCOMPARE(data->data(QStringLiteral("image/svg+xml")), svg);

        // The print, at the frame's size, read back without anti-aliasing:
        // the curved picture, pixel for pixel up to a rasteriser's
        // neighbour, and far from the classic one.
        const QString pdf = m_dir.filePath(QStringLiteral("print%1.pdf").arg(mode));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setResolution(600);
        m_view->Picture().m_nPrintWidth = m_doc->FrameWidth();
        m_view->Picture().m_nPrintHeight = m_doc->FrameHeight();
        m_view->Printer().PrintTo(&printer);
        QProcess raster;
        raster.start(QStringLiteral("pdftoppm"),
                     {"-png", "-r", "600", "-aa", "no", "-aaVector", "no", "-x", "0", "-y", "0", "-W", "600", "-H",
                      "600", "-singlefile", pdf, m_dir.filePath(QStringLiteral("page%1").arg(mode))});
        if (!raster.waitForStarted())
            QSKIP("pdftoppm (poppler-utils) is not installed");
        raster.waitForFinished(60000);
        const QImage page(m_dir.filePath(QStringLiteral("page%1.png").arg(mode)));
        QVERIFY(!page.isNull());
        // The knot starts where the white of the margin ends.
        QPoint corner(-1, -1);
        for (int y = 0; y < page.height() && corner.x() < 0; ++y)
            for (int x = 0; x < page.width() && corner.x() < 0; ++x)
                if ((page.pixel(x, y) & 0xffffff) != 0xffffff)
                    corner = QPoint(x, y);
        QVERIFY(corner.x() >= 0);
        const QImage printed = page.copy(QRect(corner, curvedImage.size()));
        const QImage classicImage = ReferenceOf(*m_view, BandStyle::Classic);
        const int pixels = curvedImage.width() * curvedImage.height();
        const int offCurved = Mismatches(printed, curvedImage), offClassic = Mismatches(printed, classicImage);
        QVERIFY2(offCurved < pixels / 200 && offClassic > 4 * offCurved + pixels / 200,
                 qPrintable(QStringLiteral("%1 and %2 of %3 pixels").arg(offCurved).arg(offClassic).arg(pixels)));
    }

    // One window: style, a vertex edit, two Undos and two Redos, each
    // state compared (the knot, the style, the picture, the modified flag).
    void undoAndRedoGiveTheStyleBack()
    {
        const KnotGrid start = m_doc->Grid();
        m_view->OnCommand(ID_KNOT_STYLE_CURVED);
        QVERIFY(m_doc->CanUndo());
        QVERIFY(!m_doc->IsModified());
        const QPoint v = TracedVertex(4, 5);
        LeftClick(ClientOfVertex(v.x(), v.y()));
        const KnotGrid edited = m_doc->Grid();
        QVERIFY(edited != start);
        m_doc->SetModifiedFlag(false);

        const struct {
            int command;
            const KnotGrid* grid;
            BandStyle style;
        } steps[] = {{ID_EDIT_UNDO, &start, BandStyle::Curved},
                     {ID_EDIT_UNDO, &start, BandStyle::Classic},
                     {ID_EDIT_REDO, &start, BandStyle::Curved},
                     {ID_EDIT_REDO, &edited, BandStyle::Curved}};
        for (const auto& step : steps) {
            QVERIFY(m_view->IsCommandEnabled(step.command));
            m_view->OnCommand(step.command);
            QCOMPARE(m_doc->Grid(), *step.grid);
            QCOMPARE(m_view->Style(), step.style);
            QCOMPARE(m_view->IsCommandChecked(ID_KNOT_STYLE_CURVED), step.style == BandStyle::Curved);
            QCOMPARE(m_view->Picture().Image(), ReferenceOf(*m_view, step.style));
            QCOMPARE(CPictureSettings::Style(), step.style);
            // The knot's own Undo marks it modified.
            QVERIFY(m_doc->IsModified());
        }
        QVERIFY(!m_view->IsCommandEnabled(ID_EDIT_REDO));
        // Style steps alone leave a saved knot unmodified.
        m_doc->SetModifiedFlag(false);
        m_view->OnCommand(ID_KNOT_STYLE_CLASSIC);
        m_view->OnCommand(ID_EDIT_UNDO);
        m_view->OnCommand(ID_EDIT_REDO);
        QVERIFY(!m_doc->IsModified());
        QCOMPARE(m_view->Style(), BandStyle::Classic);
    }

    // Two windows of one knot: Undo and Redo in window B of a style change
    // made in window A change A's style, not B's, and leave B's picture as
    // it is; a closed window's steps leave the history.
    void undoInAnotherWindowChangesTheWindowOfTheStep()
    {
        auto b = SecondView();
        QTRY_VERIFY(b->HasImage());
        CPlexoraView* a = m_view.get();
        b->OnCommand(ID_KNOT_STYLE_CURVED);
        a->OnCommand(ID_KNOT_STYLE_CURVED);
        QCOMPARE(m_doc->UndoSteps(), 2);
        const QImage bCurved = b->Picture().Image().copy();

        b->OnCommand(ID_EDIT_UNDO);
        QCOMPARE(a->Style(), BandStyle::Classic);
        QCOMPARE(a->Picture().Image(), ReferenceOf(*a, BandStyle::Classic));
        QCOMPARE(b->Style(), BandStyle::Curved);
        QCOMPARE(b->Picture().Image(), bCurved);
        QVERIFY(b->IsCommandChecked(ID_KNOT_STYLE_CURVED));
        b->OnCommand(ID_EDIT_REDO);
        QCOMPARE(a->Style(), BandStyle::Curved);
        QCOMPARE(b->Style(), BandStyle::Curved);

        // A's step undone again and cut off by an edit of the knot; then a
        // new step of A, undone, waits for Redo.
        const QPoint v = TracedVertex(3, 3);
        const int before = Cell(v);
        b->OnCommand(ID_EDIT_UNDO);
        QCOMPARE(a->Style(), BandStyle::Classic);
        m_doc->SetVertexAt(v.x(), v.y(), (before + 1) % 3);
        QCOMPARE(m_doc->UndoSteps(), 2);
        QVERIFY(!m_doc->CanRedo());
        a->OnCommand(ID_KNOT_STYLE_CURVED);
        QCOMPARE(m_doc->UndoSteps(), 3);
        b->OnCommand(ID_EDIT_UNDO);
        QCOMPARE(a->Style(), BandStyle::Classic);
        QCOMPARE(m_doc->RedoSteps(), 1);
        // Closing A takes its steps out of the history; B's steps and the
        // edit stay, in their order.
        m_view.reset();
        QCOMPARE(m_doc->UndoSteps(), 2);
        QVERIFY(!m_doc->CanRedo());
        b->OnCommand(ID_EDIT_UNDO);
        QCOMPARE(Cell(v), before);
        QCOMPARE(b->Style(), BandStyle::Curved);
        b->OnCommand(ID_EDIT_UNDO);
        QCOMPARE(b->Style(), BandStyle::Classic);
        QVERIFY(!m_doc->CanUndo());
        b.reset();
    }

    // Clicks, the pointer's status and the picture's change find the same
    // vertex in both styles, at 1:1 and zoomed.
    void clicksAndThePointerFindTheSameVertexInBothStyles_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<double>("zoom");
        for (BandStyle style : {BandStyle::Classic, BandStyle::Curved})
            for (double zoom : {1.0, 2.0})
                QTest::addRow("%s at %g", StyleName(style), zoom) << int(style) << zoom;
    }
    void clicksAndThePointerFindTheSameVertexInBothStyles()
    {
        QFETCH(int, style);
        QFETCH(double, zoom);
        m_view->OnCommand(BandStyle(style) == BandStyle::Curved ? ID_KNOT_STYLE_CURVED : ID_KNOT_STYLE_CLASSIC);
        m_view->SetZoom(zoom, QPoint(0, 0));
        const char* const names[] = {"Horizontal", "Vertical", "Crossing"};
        int tested = 0;
        for (const QPoint v : {TracedVertex(4, 5), TracedVertex(1, 2), TracedVertex(5, 1)}) {
            const QPoint client = ClientOfVertex(v.x(), v.y());
            if (!Viewport()->rect().contains(client))
                continue;
            Hover(client);
            QCOMPARE(m_view->PointerVertexText(),
                     QStringLiteral("Vertex %1, %2: %3").arg(v.x() + 1).arg(v.y() + 1).arg(names[Cell(v)]));
            const KnotGrid before = m_doc->Grid();
            const QImage picture = m_view->Picture().Image().copy();
            LeftClick(client);
            KnotGrid expected = before;
            expected.cells[v.x()][v.y()] = (before.cells[v.x()][v.y()] + 1) % 3;
            QCOMPARE(m_doc->Grid(), expected);
            QCOMPARE(m_view->PointerVertexText(),
                     QStringLiteral("Vertex %1, %2: %3").arg(v.x() + 1).arg(v.y() + 1).arg(names[Cell(v)]));
            // The picture changed where the vertex is drawn.
            const QPoint centre = m_view->Mapping().VertexCentre(*m_doc, v.x(), v.y());
            const QRect around = QRect(centre - QPoint(6, 6), QSize(13, 13)) & picture.rect();
            QVERIFY(m_view->Picture().Image().copy(around) != picture.copy(around));
            QCOMPARE(m_view->Picture().Image(), ReferenceOf(*m_view, BandStyle(style)));
            ++tested;
        }
        QVERIFY(tested >= 2);
    }
};

QTEST_MAIN(CBandStyleTest)
#include "tst_bandstyle.moc"
