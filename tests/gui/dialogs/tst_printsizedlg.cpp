// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the "Set print size" dialog: what it opens with, the conversions
// when a size field loses the focus, the check boxes, refused text, OK and
// Cancel.
#include <QtTest>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <functional>

#include "helpers/whenmodal.h"
#include "dialogs/dataexchange.h"
#include "dialogs/printsizedlg.h"
#include "tests/common/printmetrics.h"

namespace {

// Control numbers double as object names: 1033 becomes "edit1033". The result is null when w has
// no such child, and most callers use it unchecked.
QLineEdit* Edit(QWidget* w, int id) { return w->findChild<QLineEdit*>(QStringLiteral("edit%1").arg(id)); }

// The six size fields and the two page fields, top to bottom.
QString Fields(QWidget* w)
{
    // One string for all eight fields lets a single QCOMPARE catch any field that changed by
    // mistake. A square image at 600 dpi on a 4800 x 6600 page reads "4800 4800 203.2 203.2 8 8
    // 4800 6600": pixels, millimetres, inches, each width before height, then the page.
    QStringList texts;
    for (int id : {1033, 1038, 1034, 1037, 1035, 1036, 1040, 1041})
        texts << Edit(w, id)->text();
    return texts.join(QLatin1Char(' '));
}

// Must come before typing or moving the focus: QApplication::focusWidget() is null while no window
// is active. A failed QVERIFY returns from this helper only, so the caller runs on.
void Activate(QWidget* w)
{
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// Types into a size field the way a user does: click, replace the text.
void Type(QWidget* w, int id, const QString& text)
{
    // The click moves the focus, so the field left behind converts before the first new character
    // arrives. Selecting all makes the typed text replace the old value instead of being inserted
    // into it. The new text is not converted until this field loses the focus in turn or the
    // dialog is confirmed.
    QLineEdit* edit = Edit(w, id);
    QTest::mouseClick(edit, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), edit);
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Works for check boxes, buttons and the recalk1042 control alike, found by object name. The null
// check keeps a renamed control from crashing the test program in mouseClick.
void Click(QWidget* w, const char* name)
{
    auto* child = w->findChild<QWidget*>(QString::fromLatin1(name));
    QVERIFY(child);
    QTest::mouseClick(child, Qt::LeftButton);
}

} // namespace

// Each test follows the same course: SetPrintState gives the dialog its printer metrics and
// settings, WhenModal takes the steps to perform, and only then does exec() open the dialog. The
// order matters, because exec() blocks until the dialog closes, so the steps have to be in place
// beforehand and must end with OK, Enter or Cancel. Results are read after exec() with
// GetPrintSize. A failing check inside a lambda leaves the lambda, not the test.
class CPrintSizeDlgTest : public QObject {
    Q_OBJECT

private slots:
    void opensWithLargestAndMargin();
    // Qt Test runs a slot ending in _data first and then calls the slot of the same name once for
    // each row.
    void focusLossConverts_data();
    void focusLossConverts();
    void refusedTextStaysForCorrection();
    void okFitsBothPixelFields();
    void okTakesTheFieldBeingTyped_data();
    void okTakesTheFieldBeingTyped();
    void fieldsShowTheStartOfTheirText();
    void reopensWithConfirmedSettings();
};

// Follows the two check boxes through one open dialog, so each step starts from the state the step
// before it left. The expected sizes come from a 4800 x 6600 pixel page at 600 dpi, which is 8 x
// 11 inches.
void CPrintSizeDlgTest::opensWithLargestAndMargin()
{
    CPrintSizeDlg dlg;
    // Before any SetPrintState the settings already ask for the largest size, with no width
    // stored.
    QCOMPARE(dlg.Settings().bLargest, 1);
    QCOMPARE(dlg.Settings().nWidth, 0u);
    dlg.SetPrintState(TestPrinterMetrics(332, 332), false, PrintSizeSettings{});
    WhenModal([&](QWidget* w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("Set print size"));
        auto* largest = w->findChild<QCheckBox*>(QStringLiteral("check1032"));
        auto* margin = w->findChild<QCheckBox*>(QStringLiteral("check1039"));
        QCOMPARE(largest->text(), QStringLiteral("Use largest size that fits"));
        QCOMPARE(margin->text(), QStringLiteral("Allow margin"));
        QVERIFY(largest->isChecked());
        QVERIFY(!margin->isChecked());
        QVERIFY(Edit(w, 1040)->isReadOnly() && Edit(w, 1041)->isReadOnly());
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("label1037"))->text(),
                 QStringLiteral("Print using this height in milimeters"));
        // The square image is limited by the page width: 4800 pixels / 600 dpi = 8 inches = 203.2
        // mm.
        QCOMPARE(Fields(w), QStringLiteral("4800 4800 203.2 203.2 8 8 4800 6600"));
        // Saves a picture of the dialog only when the environment variable names a folder; an
        // ordinary run writes nothing.
        const QString shots = qEnvironmentVariable("PLEXORA_DIALOG_SHOTS");
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            w->grab().save(shots + QStringLiteral("/printsize.png"));
        }
        Activate(w);
        Click(w, "check1039");
        // The margin takes 300 pixels off the usable width: 4500 / 600 = 7.5 inches = 190.5 mm.
        // The page fields keep the full page size.
        QCOMPARE(Fields(w), QStringLiteral("4500 4500 190.5 190.5 7.5 7.5 4800 6600"));

        // Largest cleared: the margin only changes a size that no longer fits.
        Click(w, "check1032");
        Click(w, "check1039");
        QCOMPARE(Fields(w), QStringLiteral("4500 4500 190.5 190.5 7.5 7.5 4800 6600"));
        // 4700 lies between the two limits: it fits the 4800 page without a margin but not the
        // 4500 left with one, so the next click has something to reduce.
        Type(w, 1033, QStringLiteral("4700"));
        Click(w, "check1039"); // margin on again: 4700 is too wide
        QCOMPARE(Fields(w), QStringLiteral("4500 4500 190.5 190.5 7.5 7.5 4800 6600"));
        Click(w, "check1032"); // largest again, with the margin
        QCOMPARE(Edit(w, 1033)->text(), QStringLiteral("4500"));
        Click(w, "cancelButton");
    });
    QCOMPARE(dlg.exec(), int(QDialog::Rejected));
}

// Each row types into one field and lists all eight fields after the focus has moved, then the
// size printed after OK. With the 2:1 image, 2 inches of width at 600 dpi give 1200 x 600 pixels,
// 50.8 x 25.4 mm and 2 x 1 inches. In the first row the inches and millimetres keep the exact half
// pixel (500.5 / 600 = 0.834166666666667) while the pixel field shows 501 and the printed height
// is 500.
void CPrintSizeDlgTest::focusLossConverts_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("fields");
    QTest::addColumn<QString>("printed"); // after OK: fits both pixel fields
    // A 664 x 332 image: twice as wide as high.
    // 500.5 pixels high: the conversion rounds to the nearest pixel.
    QTest::newRow("width pixels")
        << 1033 << "1001"
        << "1001 501 42.3756666666667 21.1878333333333 1.66833333333333 0.834166666666667 4800 6600"
        << "1001 500";
    QTest::newRow("height pixels") << 1038 << "600"
                                   << "1200 600 50.8 25.4 2 1 4800 6600"
                                   << "1200 600";
    QTest::newRow("width inches") << 1035 << "2"
                                  << "1200 600 50.8 25.4 2 1 4800 6600"
                                  << "1200 600";
    // The blanks around the number are deliberate: they must be accepted, and the conversion
    // writes the field back without them.
    QTest::newRow("height inches") << 1036 << " 1.5 "
                                   << "1800 900 76.2 38.1 3 1.5 4800 6600"
                                   << "1800 900";
    QTest::newRow("width mm") << 1034 << "101.6"
                              << "2400 1200 101.6 50.8 4 2 4800 6600"
                              << "2400 1200";
    QTest::newRow("height mm") << 1037 << "25.4"
                               << "1200 600 50.8 25.4 2 1 4800 6600"
                               << "1200 600";
}

void CPrintSizeDlgTest::focusLossConverts()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, fields);
    QFETCH(QString, printed);

    CPrintSizeDlg dlg;
    dlg.SetPrintState(TestPrinterMetrics(664, 332), false, PrintSizeSettings{});
    WhenModal([&](QWidget* w) {
        Activate(w);
        Type(w, field, typed);
        // Nothing happens while typing, only when the focus moves on.
        QCOMPARE(Edit(w, field)->text(), typed);
        QCOMPARE(Edit(w, 1040)->text(), QStringLiteral("4800"));
        // Clicking this control takes the focus out of the typed field, which sets off the
        // conversion.
        Click(w, "recalk1042");
        QCOMPARE(Fields(w), fields);
        Click(w, "okButton");
    });
    QCOMPARE(dlg.exec(), int(QDialog::Accepted));
    // GetPrintSize fills in both arguments: the flag must come back true after OK, and saved
    // receives the settings.
    bool bSet = false;
    PrintSizeSettings saved;
    const PrintSize size = dlg.GetPrintSize(bSet, saved);
    QVERIFY(bSet);
    QCOMPARE(QStringLiteral("%1 %2").arg(size.nWidth).arg(size.nHeight), printed);
}

// Covers a signed or malformed whole number, a malformed decimal (a comma is no decimal point
// here) and a number beyond the page. Each case gets a fresh dialog, so no refused text carries
// over to the next.
void CPrintSizeDlgTest::refusedTextStaysForCorrection()
{
    const struct {
        int field;
        const char* typed;
        QString message;
    } cases[] = {{1033, "12a", DdxMessage::EnterPositiveInteger()},
                 {1038, "-5", DdxMessage::EnterPositiveInteger()},
                 {1035, "two", DdxMessage::EnterNumber()},
                 {1037, "1,5", DdxMessage::EnterNumber()},
                 // No larger than the page holds (4800 x 6600 printer pixels).
                 {1033, "4801", DdxMessage::IntegerBetween(0, 4800)},
                 {1038, "4294967295", DdxMessage::IntegerBetween(0, 6600)}};
    for (const auto& c : cases) {
        CPrintSizeDlg dlg;
        dlg.SetPrintState(TestPrinterMetrics(332, 332), false, PrintSizeSettings{});
        // Declared outside the lambda because it is checked again after exec() has returned.
        QString shown;
        WhenModal([&](QWidget* w) {
            Activate(w);
            Type(w, c.field, QString::fromLatin1(c.typed));
            // Set up before the click, since the message box opens during that click and blocks it
            // until the inner steps press its OK button.
            WhenModal(
                [&](QWidget* box) {
                    shown = qobject_cast<QMessageBox*>(box)->text();
                    qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
                },
                w);
            Click(w, "recalk1042");
            QCOMPARE(shown, c.message);
            // The focus is back in the field, its text kept and selected.
            QLineEdit* edit = Edit(w, c.field);
            QCOMPARE(w->focusWidget(), edit);
            QCOMPARE(edit->text(), QString::fromLatin1(c.typed));
            QCOMPARE(edit->selectedText(), edit->text());
            // The other pixel field still holds its opening value, so the refused text was not
            // converted.
            QCOMPARE(Edit(w, 1033 == c.field ? 1038 : 1033)->text(), QStringLiteral("4800"));
            // Cancel is not held up by the bad field: no message comes.
            Activate(w);
            // Emptied so that any text found after exec() can only come from a message raised by
            // Cancel.
            shown.clear();
            WhenModal(
                [&](QWidget* box) {
                    shown = qobject_cast<QMessageBox*>(box)->text();
                    qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
                },
                w, false);
            Click(w, "cancelButton");
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(dlg.exec(), int(QDialog::Rejected));
        QCOMPARE(shown, QString());
    }
}

// Two dialogs in turn: one where Enter must convert the last typed field, one where nothing is
// typed and the stored pixel fields contradict each other.
void CPrintSizeDlgTest::okFitsBothPixelFields()
{
    CPrintSizeDlg dlg;
    dlg.SetPrintState(TestPrinterMetrics(332, 332), false, PrintSizeSettings{});
    WhenModal([&](QWidget* w) {
        Activate(w);
        // The image is square, so leaving this field sets the height to 1000 as well, before 300
        // replaces it.
        Type(w, 1033, QStringLiteral("1000"));
        Type(w, 1038, QStringLiteral("300")); // the width field converts first
        QCOMPARE(Edit(w, 1033)->text(), QStringLiteral("1000"));
        // Enter leaves the focus in the height field, and takes its value
        // as leaving it would: the width follows.
        QTest::keyClick(Edit(w, 1038), Qt::Key_Return);
    });
    QCOMPARE(dlg.exec(), int(QDialog::Accepted));
    bool bSet = false;
    PrintSizeSettings saved;
    const PrintSize size = dlg.GetPrintSize(bSet, saved);
    QCOMPARE(size.nWidth, 300);
    QCOMPARE(size.nHeight, 300);
    QCOMPARE(saved.nWidth, 300u);
    QCOMPARE(saved.nHeight, 300u);
    // Typing a size does not clear the "largest" setting; it is saved as it stood.
    QCOMPARE(saved.bLargest, 1);

    // Pixel fields that disagree (kept from an earlier OK) and an OK with
    // nothing typed: the size fits both.
    PrintSizeSettings disagreeing = saved;
    // Now 1000 x 300 for a square image. The largest square inside both limits is 300 x 300.
    disagreeing.nWidth = 1000;
    CPrintSizeDlg again;
    // Passing true makes the dialog open with these stored values instead of working out the
    // largest size, although bLargest is still 1.
    again.SetPrintState(TestPrinterMetrics(332, 332), true, disagreeing);
    WhenModal([&](QWidget* w) {
        Activate(w);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QCOMPARE(again.exec(), int(QDialog::Accepted));
    const PrintSize fitted = again.GetPrintSize(bSet, saved);
    QCOMPARE(fitted.nWidth, 300);
    QCOMPARE(fitted.nHeight, 300);
    // Only the returned print size is fitted. The saved settings keep the width as the field had
    // it, 1000.
    QCOMPARE(saved.nWidth, 1000u);
}

// Each row types one value and confirms it by a different route. The printed width must be exact:
// 50.8 mm is 2 inches, which is 1200 pixels at 600 dpi and 2400 at 1200 dpi.
void CPrintSizeDlgTest::okTakesTheFieldBeingTyped_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<int>("imageHeight"); // the image is 332 wide
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("how"); // "enter", "tab enter", "tab ok", "ok"
    QTest::addColumn<int>("width");   // printed width
    QTest::newRow("600 dpi, inches, Enter") << 600.0 << 332 << 1035 << "2"
                                            << "enter" << 1200;
    QTest::newRow("600 dpi, millimetres, Enter") << 600.0 << 332 << 1034 << "50.8"
                                                 << "enter" << 1200;
    QTest::newRow("600 dpi, height pixels, Enter") << 600.0 << 332 << 1038 << "900"
                                                   << "enter" << 900;
    QTest::newRow("1200 dpi, inches, Tab, OK") << 1200.0 << 332 << 1035 << "2"
                                               << "tab ok" << 2400;
    QTest::newRow("1200 dpi, millimetres, OK") << 1200.0 << 332 << 1034 << "50.8"
                                               << "ok" << 2400;
    // The height becomes a fraction of a pixel: the field OK leaves was
    // not typed in and must not be converted back.
    QTest::newRow("1200 dpi, 332 x 300, inches, Tab, OK") << 1200.0 << 300 << 1035 << "2"
                                                          << "tab ok" << 2400;
    // Here the height is 2400 * 300 / 332 = 2168.67 pixels. Tab has moved the focus to a field
    // nobody typed in, and Enter must leave the width at 2400 rather than derive it again from a
    // rounded height.
    QTest::newRow("1200 dpi, 332 x 300, inches, Tab, Enter") << 1200.0 << 300 << 1035 << "2"
                                                             << "tab enter" << 2400;
    // 2.3 inches are 1656 pixels, 1655.9999999999998 in doubles.
    QTest::newRow("720 dpi, inches, Enter") << 720.0 << 332 << 1035 << "2.3"
                                            << "enter" << 1656;
}

void CPrintSizeDlgTest::okTakesTheFieldBeingTyped()
{
    QFETCH(double, dpi);
    QFETCH(int, imageHeight);
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, how);
    QFETCH(int, width);
    PrintMetrics metrics = TestPrinterMetrics(332, imageHeight);
    // The test metrics describe a 600 dpi page. Scaling the pixel counts with the resolution keeps
    // the paper at 8 x 11 inches: 1200 dpi gives 9600 x 13200 pixels.
    metrics[PM_PAGE_WIDTH] *= dpi / 600.0;
    metrics[PM_PAGE_HEIGHT] *= dpi / 600.0;
    metrics[PM_DPI_X] = metrics[PM_DPI_Y] = dpi;
    CPrintSizeDlg dlg;
    dlg.SetPrintState(metrics, false, PrintSizeSettings{});
    WhenModal([&](QWidget* w) {
        Activate(w);
        Type(w, field, typed);
        // "tab enter" satisfies both conditions, so it presses Tab and then Enter in whichever
        // field has the focus by then. "ok" skips Tab and clicks the button straight from the
        // typed field.
        if (how.startsWith(QLatin1String("tab")))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (how.endsWith(QLatin1String("enter")))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else
            Click(w, "okButton");
    });
    QCOMPARE(dlg.exec(), int(QDialog::Accepted));
    bool bSet = false;
    PrintSizeSettings saved;
    const PrintSize size = dlg.GetPrintSize(bSet, saved);
    QCOMPARE(size.nWidth, width);
    QCOMPARE(saved.nWidth, uint32_t(width));
    // Only the square image has a height equal to its width; for 332 x 300 the height is not
    // checked.
    if (imageHeight == 332)
        QCOMPARE(size.nHeight, width);
}

// A QLineEdit scrolls to keep its cursor in view, so a cursor at position 0 means the beginning of
// the text is visible.
void CPrintSizeDlgTest::fieldsShowTheStartOfTheirText()
{
    // 15 significant digits do not fit: each field shows where it starts.
    CPrintSizeDlg dlg;
    dlg.SetPrintState(TestPrinterMetrics(664, 332), false, PrintSizeSettings{});
    WhenModal([&](QWidget* w) {
        Activate(w);
        auto startsShown = [w] {
            for (int id : {1033, 1038, 1034, 1037, 1035, 1036, 1040, 1041}) {
                QLineEdit* edit = Edit(w, id);
                if (edit->hasFocus())
                    continue; // the field being typed in keeps its cursor
                QVERIFY2(edit->cursorPosition() == 0, qPrintable(edit->objectName() + " " + edit->text()));
            }
        };
        startsShown();
        Type(w, 1033, QStringLiteral("1001"));
        Click(w, "recalk1042");
        QCOMPARE(Edit(w, 1034)->text(), QStringLiteral("42.3756666666667"));
        // Makes sure the text really is wider than the field; if it fitted, the cursor check would
        // prove nothing about scrolling.
        QVERIFY(QFontMetrics(Edit(w, 1034)->font()).horizontalAdvance(Edit(w, 1034)->text()) >
                Edit(w, 1034)->contentsRect().width());
        startsShown();
        Click(w, "cancelButton");
    });
    QCOMPARE(dlg.exec(), int(QDialog::Rejected));
}

// The stored values contradict each other on purpose: 1000 pixels at 600 dpi would be 1.67 inches,
// not 1.25. Any conversion on opening would therefore show up in the fields.
void CPrintSizeDlgTest::reopensWithConfirmedSettings()
{
    // Confirmed with OK before; the pixel fields disagree with the aspect.
    PrintSizeSettings saved;
    saved.bLargest = 0;
    saved.bMargin = 1;
    saved.nPageWidth = 4800;
    saved.nPageHeight = 6600;
    saved.nWidth = 1000;
    saved.nHeight = 300;
    saved.dWidthInches = 1.25;
    CPrintSizeDlg dlg;
    dlg.SetPrintState(TestPrinterMetrics(664, 332), true, saved);
    WhenModal([&](QWidget* w) {
        // The zeros are the sizes left unset in saved; they are shown as stored, not filled in
        // from the others.
        QCOMPARE(Fields(w), QStringLiteral("1000 300 0 0 1.25 0 4800 6600"));
        QVERIFY(!w->findChild<QCheckBox*>(QStringLiteral("check1032"))->isChecked());
        QVERIFY(w->findChild<QCheckBox*>(QStringLiteral("check1039"))->isChecked());
        // Leaving a field converts even when its text was not changed.
        Activate(w);
        QTest::mouseClick(Edit(w, 1033), Qt::LeftButton);
        Click(w, "recalk1042");
        // Half of the 1000 pixel width, as the 2:1 image requires; the stored 300 is replaced.
        QCOMPARE(Edit(w, 1038)->text(), QStringLiteral("500"));
        Click(w, "cancelButton");
    });
    QCOMPARE(dlg.exec(), int(QDialog::Rejected));
}

QTEST_MAIN(CPrintSizeDlgTest)
#include "tst_printsizedlg.moc"
