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
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "export/packeddib.h"
#include "helpers/whenmodal.h"
#include "model/plexoradoc.h"
#include "model/sharedrandom.h"
#include "ui/commandids.h"
#include "ui/plexoraview.h"
#include "ui/printsizedlg.h"

namespace {

// Picks the popup item with this text.
void ChoosePopupItem(const QString& text)
{
    // This only arms the watch and returns at once, so it has to be called before the click that
    // opens the popup.
    WhenPopup(
        [text](QWidget* w) {
            auto* menu = qobject_cast<QMenu*>(w);
            // In this lambda a failed check records the failure and leaves the lambda only; the
            // watch then closes the menu and the test function carries on.
            QVERIFY(menu);
            for (QAction* a : menu->actions())
                if (a->text() == text) {
                    a->trigger();
                    menu->close();
                    return;
                }
            QFAIL(qPrintable("no popup item " + text));
        });
}

} // namespace

// Each test gets a new document and view, made with a fixed clock, directory listing and random
// seed so that the knot does not change from run to run. The tests send mouse events, keys or menu
// commands to the view, then compare the document's grid and fields, the rendered picture or a
// written file. A command that opens a dialog or popup blocks until it is answered, so its watch
// must be armed first. Pictures and bitmap or JPEG exports are produced while painting, so tests
// that need them wait for a paint.
class TestView : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<CPlexoraDoc> m_doc;
    // The view is built on a plain pointer to the document and must go first. Being declared after
    // m_doc it is also destroyed before it, the same order cleanup() uses.
    std::unique_ptr<CPlexoraView> m_view;
    QTemporaryDir m_dir;

    void RightClickAt(QPoint viewportPos)
    {
        // Both events are delivered synchronously, so a popup opened by either one has been
        // answered and closed by the time this method returns. The tests rely on that and check
        // the document straight after the call.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(viewportPos),
                          QPointF(m_view->viewport()->mapToGlobal(viewportPos)), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(m_view->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(viewportPos),
                            QPointF(m_view->viewport()->mapToGlobal(viewportPos)), Qt::RightButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_view->viewport(), &release);
    }

    // Waits until the first paint created the picture and the next showed it.
    void WaitForPicture()
    {
        QTRY_VERIFY(m_view->HasImage());
        QApplication::processEvents();
    }

private slots:
    void init()
    {
        CKnotRandom::Environment env;
        // Constant answers replace the real time and the real folder contents, which would differ
        // from run to run and machine to machine.
        env.clock = [] { return time_t(1766400000); };
        env.listDirectory = [](std::vector<std::string>& names) {
            names = {".", "..", "view"};
            return true;
        };
        // The seed is set before the document exists, so whatever the new document draws from the
        // shared generator is repeatable.
        SharedRandom::Seed(1);
        m_doc = std::make_unique<CPlexoraDoc>(&env);
        m_doc->OnNewDocument();
        m_doc->SetTitle("Tessaly1");
        m_view = std::make_unique<CPlexoraView>(m_doc.get());
        m_view->resize(420, 420);
        m_view->OnInitialUpdate();
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        m_view->activateWindow();
        WaitForPicture();
    }

    void cleanup()
    {
        // A patient or optional watch may still be ticking after its test; left alone it could act
        // on a window of the next test.
        StopWatchers();
        m_view.reset();
        m_doc.reset();
    }

    void rightClickSetCrossingChangesThatVertex()
    {
        // A drawn step position, in image coordinates (the view is not scrolled).
        const BandStep target = m_doc->StepList(0).At(7);
        const int before = m_doc->m_grid.cells[target.x][target.y];
        // The wanted state is picked to differ from the present one: a crossing becomes horizontal
        // and anything else becomes a crossing. The test can therefore not pass on a click that
        // changed nothing.
        const VertexState wanted = before == VS_CROSSING ? VS_HORIZONTAL : VS_CROSSING;
        const KnotGrid grid = m_doc->m_grid;
        QVERIFY(!m_doc->IsModified());
        // A deep copy keeps the old pixels for the comparison at the end, whatever the view does
        // to its own image.
        const QImage picture = m_view->Picture().Image().copy();

        ChoosePopupItem(wanted == VS_CROSSING ? "Set Crossing" : "Set Horizontal");
        RightClickAt(QPoint(target.px, target.py));
        QCOMPARE(m_view->m_ptRightClick, QPoint(target.px, target.py));

        // The whole array is compared, not just the clicked cell, so a click that also altered a
        // neighbour or an unused cell fails.
        for (int x = 0; x < MAX_GRID; ++x)
            for (int y = 0; y < MAX_GRID; ++y)
                QCOMPARE(m_doc->m_grid.cells[x][y], (x == target.x && y == target.y) ? wanted : grid.cells[x][y]);
        QCOMPARE(m_doc->UndoGrid(), grid);          // undo snapshot pushed
        QVERIFY(m_doc->IsModified());
        QVERIFY(m_view->Picture().Image() != picture); // re-rendered
    }

    void popupUndoThreeTimesAfterTwoChanges()
    {
        const KnotGrid start = m_doc->m_grid;
        const BandStep a = m_doc->StepList(0).At(3);
        ChoosePopupItem("Set Vertical");
        RightClickAt(QPoint(a.px, a.py));
        const KnotGrid afterFirst = m_doc->m_grid;
        const BandStep b = m_doc->StepList(0).At(11);
        ChoosePopupItem("Set Crossing");
        RightClickAt(QPoint(b.px, b.py));
        // After two changes the first undo gives the grid between them and the second the starting
        // grid. The third has nothing older to restore and must leave the starting grid in place.
        for (const KnotGrid* expected : {&afterFirst, &start, &start}) {
            ChoosePopupItem("UNDO");
            RightClickAt(QPoint(5, 5));
            QCOMPARE(m_doc->m_grid, *expected);
        }
    }

    void shiftF10ActsOnTheLastRightClick()
    {
        // Before any right click the point is the image's top-left corner.
        QCOMPARE(m_view->m_ptRightClick, QPoint(0, 0));
        const BandStep target = m_doc->StepList(0).At(9);
        ChoosePopupItem("Set Vertical");
        RightClickAt(QPoint(target.px, target.py));
        m_doc->PopUndo();
        m_doc->TraceBands();
        const int vx = target.x, vy = target.y;
        // The cell is set to horizontal by hand, so that a crossing found there later can only
        // have come from the popup that the key opens.
        m_doc->m_grid.cells[vx][vy] = VS_HORIZONTAL;
        m_doc->TraceBands();
        // Capturing this by reference works because keyClick() does not return until the popup has
        // closed.
        QPoint popupAt;
        WhenPopup(
            [&](QWidget* w) {
                popupAt = w->pos();
                auto* menu = qobject_cast<QMenu*>(w);
                for (QAction* act : menu->actions())
                    if (act->text() == "Set Crossing")
                        act->trigger();
                menu->close();
            });
        QTest::keyClick(m_view.get(), Qt::Key_F10, Qt::ShiftModifier);
        // The key must leave the remembered point alone: the command acts on the vertex clicked
        // earlier, although the popup itself appears near (5, 5) of the viewport and not at that
        // vertex.
        QCOMPARE(m_view->m_ptRightClick, QPoint(target.px, target.py));
        QCOMPARE(m_doc->m_grid.cells[vx][vy], VS_CROSSING);
        const QPoint corner = m_view->viewport()->mapToGlobal(QPoint(5, 5));
        QVERIFY((popupAt - corner).manhattanLength() <= 2);
    }

    void symmetryThenUndo()
    {
        const KnotGrid u1 = m_doc->UndoGrid();
        m_view->OnCommand(ID_KNOT_SYMMETRY_LR);
        const KnotGrid mirrored = m_doc->m_grid;
        // Columns 1 and 10 are a mirrored pair, their numbers adding up to 11; they are compared
        // in rows 0 to 10.
        for (int y = 0; y < 11; ++y)
            QCOMPARE(mirrored.cells[10][y], mirrored.cells[1][y]);
        m_view->OnCommand(ID_EDIT_UNDO);
        // The first undo is expected to give the mirrored grid again, so it shows no change. Only
        // the second returns to the entry that was on top of the undo stack before the command.
        QCOMPARE(m_doc->m_grid, mirrored);
        m_view->OnCommand(ID_EDIT_UNDO);
        QCOMPARE(m_doc->m_grid, u1);
    }

    void bandColoursCancelAndOk()
    {
        COLORREF before[MAX_BANDS];
        std::copy(std::begin(m_doc->m_crBand), std::end(m_doc->m_crBand), before);
        auto pickRed = [](QWidget* dlg, bool ok) {
            auto* swatch = dlg->findChild<QAbstractButton*>("swatch1092"); // slot 10
            QVERIFY(swatch);
            // This second watch is armed from within the first one's action. Passing the band
            // dialog as the outer window keeps the watch from taking that dialog, which is still
            // open, for the colour chooser.
            WhenModal(
                [](QWidget* chooser) {
                    auto* cd = qobject_cast<QColorDialog*>(chooser);
                    QVERIFY(cd);
                    cd->setCurrentColor(QColor(255, 0, 0));
                    cd->accept();
                },
                dlg, Watch::Patient);
            // The click blocks while the colour chooser is open, so the chosen colour is already
            // in the band dialog when it is accepted or rejected below.
            swatch->click();
            if (ok)
                qobject_cast<QDialog*>(dlg)->accept();
            else
                qobject_cast<QDialog*>(dlg)->reject();
        };
        // The first round picks red and then cancels: the colours must all be as before and the
        // document unmodified, which also gives the second round a clean start.
        WhenModal([&](QWidget* w) { pickRed(w, false); });
        m_view->OnCommand(ID_KNOT_BAND_COLORS);
        for (int k = 0; k < MAX_BANDS; ++k)
            QCOMPARE(m_doc->m_crBand[k], before[k]);
        QVERIFY(!m_doc->IsModified());

        WhenModal([&](QWidget* w) { pickRed(w, true); });
        m_view->OnCommand(ID_TOOLBAR_BAND_COLORS);
        QCOMPARE(m_doc->m_crBand[10], MakeRGB(255, 0, 0));
        // The neighbouring slot is checked to show that only the chosen band changed.
        QCOMPARE(m_doc->m_crBand[9], before[9]);
        QVERIFY(m_doc->IsModified());
    }

    void thicknessSliderEnds_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<double>("expected");
        QTest::newRow("left end") << 0 << 0.5;
        QTest::newRow("right end") << 100 << 1.6;
        // A position of -1 means that the slider is not touched, so the dialog is accepted with
        // the value it opened with and the thickness must stay 1.0.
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
                // The slider is first put one step away from the end, at 1 or 99, so that the jump
                // to the end is a real change of value. A slider already at its end would send no
                // change signal.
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
        // QCOMPARE compares doubles with a small relative tolerance, so rounding in the conversion
        // from slider position to thickness does no harm.
        QCOMPARE(m_doc->m_dThickness, expected);
    }

    void frameSizeBounds_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<bool>("accepted");
        // The four widths lie on both sides of each limit: 29 and 5001 are just outside, 30 and
        // 5000 are the limits themselves.
        QTest::newRow("29") << "29" << false;
        QTest::newRow("5001") << "5001" << false;
        QTest::newRow("30") << "30" << true;
        QTest::newRow("5000") << "5000" << true;
    }
    void frameSizeBounds()
    {
        QFETCH(QString, width);
        QFETCH(bool, accepted);
        // The text is shared and captured by value because the inner watch is a separate callback,
        // which may still be waiting when the action that armed it has returned.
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
            // The dialog is accepted from the event loop below and not directly, because refused
            // input opens a message box that blocks inside accept().
            QTimer::singleShot(0, w, [w] { qobject_cast<QDialog*>(w)->accept(); });
            // During this wait the queued accept runs and the inner watch answers the message box.
            // With a refused width such as 29 the dialog is still open afterwards, so the outer
            // watch rejects it and the frame width stays 332.
            QTest::qWait(300);
        });
        m_view->OnCommand(ID_KNOT_IMAGE_SIZE);
        if (accepted) {
            QCOMPARE(m_doc->m_nFrameWidth, width.toInt());
            QCOMPARE(m_view->Picture().Image().width(), width.toInt());
            // The scroll range is the part of the picture that does not fit. A width of 30 fits in
            // the viewport and gives 0, while 5000 gives 5000 less the viewport's width.
            QCOMPARE(m_view->horizontalScrollBar()->maximum(),
                     std::max(0, width.toInt() - m_view->viewport()->width()));
            QVERIFY(!m_doc->IsModified()); // the frame size command does not mark it
        } else {
            QCOMPARE(*message, QStringLiteral("Please enter an integer between 30 and 5000."));
            QCOMPARE(m_doc->m_nFrameWidth, 332);
        }
    }

    void randomFunctionalKeepsTheModeButRerenders()
    {
        m_view->Picture().m_transform.SetMode(TM_POLAR_EXP);
        WhenModal([](QWidget* w) {
            auto* radio = w->findChild<QRadioButton*>("radio1059");
            QVERIFY(radio);
            radio->click();
            qobject_cast<QDialog*>(w)->accept();
        });
        m_view->OnCommand(ID_KNOT_TRANSFORM);
        // The mode set by hand above must survive this choice in the dialog, while the document
        // still counts as modified.
        QCOMPARE(m_view->Picture().m_transform.GetMode(), int(TM_POLAR_EXP));
        QVERIFY(m_doc->IsModified());
    }

    void scrollAndPageSizes()
    {
        // A client area of 200 x 100 beside both scroll bars.
        const int frameW = m_view->width() - m_view->maximumViewportSize().width();
        const int frameH = m_view->height() - m_view->maximumViewportSize().height();
        // The bars' size hints are added because the viewport is what remains after the frame and
        // both bars are taken off, and it has to come out at exactly 200 x 100.
        m_view->resize(200 + frameW + m_view->verticalScrollBar()->sizeHint().width(),
                       100 + frameH + m_view->horizontalScrollBar()->sizeHint().height());
        QTRY_COMPARE(m_view->viewport()->size(), QSize(200, 100));
        m_view->OnDocumentUpdate(nullptr, 0);
        // For this viewport a page step is half the visible size, 100 across and 50 down.
        QCOMPARE(m_view->PageStep(), QSize(100, 50));
        QCOMPARE(m_view->LineStep(), QSize(3, 3));
        // The range is the 332-pixel picture less the 200 visible pixels, which is 132.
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
        // The viewport becomes exactly as large as the picture, the tightest size at which no bar
        // is needed; a fit test that is off by one pixel fails here.
        m_view->resize(332 + frameW, 332 + frameW);
        QTRY_VERIFY(!m_view->horizontalScrollBar()->isVisible());
        QVERIFY(!m_view->verticalScrollBar()->isVisible());
        QCOMPARE(m_view->viewport()->size(), QSize(332, 332));
    }

    void bitmapExportIsWrittenAtTheNextPaint()
    {
        const QString path = m_dir.filePath("knot.bmp");
        WhenModal([path](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            QVERIFY(dialog);
            QVERIFY(dialog->nameFilters().join(";").contains("Bitmap Files (*.bmp)"));
            dialog->selectFile(path);
            // QFileDialog makes accept() protected, so it is called through the base class, where
            // it is public. The call is virtual and still runs the file dialog's own version.
            static_cast<QDialog*>(dialog)->accept();
        });
        m_view->OnCommand(ID_FILE_SAVE_BITMAP);
        // The command only records the request. The file must not exist yet, and it appears once
        // the event loop inside QTRY_VERIFY lets the view paint.
        QVERIFY(m_view->Picture().m_bBitmapPending);
        QVERIFY(!QFile::exists(path));
        QTRY_VERIFY(QFile::exists(path));
        QVERIFY(!m_view->Picture().m_bBitmapPending);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The headers take 54 bytes and each of the 332 rows 996 bytes, three for each pixel. As
        // 996 is a multiple of four, the rows need no padding, and the file has 330726 bytes.
        QCOMPARE(f.size(), qint64(54 + 332 * 996));
        QCOMPARE(f.readAll(), MakeBmpFileBytes(m_view->Picture().Image()));
    }

    void failedExportIsReportedOnceAndNotRetried()
    {
        auto message = std::make_shared<QString>();
        WhenModal([message](QWidget* w) {
            if (auto* mb = qobject_cast<QMessageBox*>(w)) {
                *message = mb->text();
                mb->accept();
            }
        });
        // The path and the pending flag are set directly, which skips the file dialog. The folder
        // does not exist, so the write fails during the paint requested below.
        m_view->Picture().m_strExportPath = m_dir.filePath("no/such/folder/knot.jpg");
        m_view->Picture().m_bJpegPending = true;
        m_view->viewport()->update();
        QTRY_COMPARE(*message, QStringLiteral("Can't open jpeg file"));
        // With the flag cleared although the export failed, the next paint does not try again and
        // cannot bring up the same message once more.
        QVERIFY(!m_view->Picture().m_bJpegPending);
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
        QCOMPARE(dib.size(), 40 + 332 * 996);
        // The image/bmp data is the packed bitmap with a 14-byte file header in front, so the two
        // agree from byte 14 on.
        QCOMPARE(bmp.mid(14), dib);
        QCOMPARE(image.pixel(0, 0), m_view->Picture().Image().pixel(0, 0));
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
        // The size dialog opens inside this call, so the watch above must already be armed. The
        // entered sizes are in the view's picture when it returns.
        QVERIFY(m_view->OnBeginPrinting(&printer));
        QCOMPARE(m_view->Picture().m_nPrintWidth, 1200);
        QCOMPARE(m_view->Picture().m_nPrintHeight, 1200);
        m_view->PrintTo(&printer);
        QVERIFY(QFile::exists(pdf));

        // The page shows the frame colour from the printable area's corner
        // for 2 inches, and white beyond.
        QProcess p;
        // At 50 dpi the 1200 printer pixels at 600 dpi come to 1200 / 600 x 50 = 100 pixels, the
        // size measured below. Where the program is missing, the test is skipped here, after the
        // checks on the print size and the PDF file have run.
        p.start("pdftoppm", {"-png", "-r", "50", "-singlefile", pdf, m_dir.filePath("page")});
        if (!p.waitForStarted())
            QSKIP("pdftoppm is not installed");
        p.waitForFinished();
        const QImage page(m_dir.filePath("page.png"));
        if (qEnvironmentVariableIsSet("PLEXORA_KEEP_PAGE"))
            page.save(qEnvironmentVariable("PLEXORA_KEEP_PAGE"));
        QVERIFY(!page.isNull());
        // The knot covers 2 x 2 inches (100 pixels at 50 dpi) from the
        // printable area's corner (the default margins, about 7 pixels).
        QRect drawn;
        // The rectangle grows to take in each pixel with a grey value below 240, so it ends as the
        // bounding box of everything darker than near-white paper.
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 240)
                    drawn |= QRect(x, y, 1, 1);
        QVERIFY(qAbs(drawn.width() - 100) <= 2);
        QVERIFY(qAbs(drawn.height() - 100) <= 2);
        QVERIFY(qAbs(drawn.left() - 7) <= 2);
        QVERIFY(qAbs(drawn.top() - 7) <= 2);
        // The sample lies one pixel inside the box, away from an edge that may be blended with the
        // white page. Each colour channel may be off by less than 25.
        const QRgb corner = page.pixel(drawn.left() + 1, drawn.top() + 1);
        QVERIFY(qAbs(qRed(corner) - 100) < 25 && qAbs(qGreen(corner) - 45) < 25 && qAbs(qBlue(corner) - 100) < 25);
    }
};

QTEST_MAIN(TestView)
#include "tst_view.moc"
