// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the parameter dialogs, the band colours dialog and the colour
// chooser for real: typing, clicking, keys, and the validation messages.
#include <QtTest>

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <functional>
#include <memory>

#include "geometry/knottransform.h"
#include "dialogs/bandcolorsdlg.h"
#include "dialogs/bandthicknessdlg.h"
#include "dialogs/colorbutton.h"
#include "dialogs/colorchooser.h"
#include "services/colorref.h"
#include "dialogs/crossingsdlg.h"
#include "helpers/whenmodal.h"
#include "dialogs/dataexchange.h"
#include "dialogs/ellipsedlg.h"
#include "dialogs/framesizedlg.h"
#include "dialogs/printsizedlg.h"
#include "tests/common/printmetrics.h"
#include "dialogs/transformdlg.h"

namespace {

// Closes the next message box and hands back its caption and text.
void CatchMessage(QWidget* outer, QString* text, QString* caption = nullptr)
{
    // Must be called before the click or key that opens the box, since it only sets a watch and
    // returns. The lambda copies the two pointers, not the strings, so the caller's strings must
    // live until the box has closed. `caption` may be null.
    WhenModal(
        [=](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            // A failing QVERIFY returns from this lambda only; the strings then keep what they
            // held.
            QVERIFY(box);
            *text = box->text();
            if (caption)
                *caption = box->windowTitle();
            box->button(QMessageBox::Ok)->click();
        },
        outer);
}

// Looks the child up by object name and type at any depth below `w`. The warning names the child
// before the null goes back, so the log tells which lookup failed.
template <class T = QLineEdit>
T* Child(QWidget* w, const QString& name)
{
    T* child = w->findChild<T*>(name);
    if (!child)
        qWarning("no child %s", qPrintable(name));
    return child;
}

// Looks the target up as a plain QWidget, so buttons, radios and swatches all work. If the click
// opens a modal dialog, it returns only after that dialog has closed; a watch for it must
// therefore be set first.
void Click(QWidget* w, const QString& name)
{
    QWidget* child = Child<QWidget>(w, name);
    QVERIFY(child);
    QTest::mouseClick(child, Qt::LeftButton);
}

// With PLEXORA_DIALOG_SHOTS set, keeps a picture of the dialog there.
void Shot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("PLEXORA_DIALOG_SHOTS");
    if (dir.isEmpty())
        return;
    // Creates missing parent directories too.
    QDir().mkpath(dir);
    // Tests call this before they change the fields, so table rows that share a name overwrite one
    // another with the same opening state.
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

void Activate(QWidget* w)
{
    // Activation is a request to the window system and takes effect later, hence the wait.
    // hasFocus() is true only inside the active window.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

} // namespace

// The dialog tests share one shape: preset the members, hand WhenModal a lambda that acts as the
// user, then call exec(), which blocks until the dialog closes. The lambda runs inside exec(), so
// it may capture the test's locals by reference. Members and results are checked after exec()
// returns.
class CDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void parseAndFormat();
    // Qt Test calls a slot ending in _data first and then runs the slot of the same name once per
    // row.
    void frameSize_data();
    void frameSize();
    void crossingsRanges();
    void typingReplacesTheFirstField_data();
    void typingReplacesTheFirstField();
    void ellipse_data();
    void ellipse();
    void thicknessSlider();
    void thicknessUnchangedOkKeepsValue();
    void thicknessTyped_data();
    void thicknessTyped();
    void transformRadiosExclusive();
    void transformConfigureOutlivesCancel();
    void bandColorsCancelAndOk();
    void chooserSharesCustomColors();
};

void CDialogsTest::parseAndFormat()
{
    // Blanks around a number are accepted, a blank inside is not. Forms that strtod would take,
    // such as inf, nan and 0x10, are refused, and so is 1e999, which overflows a double. `value`
    // counts only where `ok` is true.
    struct {
        const char* text;
        bool ok;
        double value;
    } numbers[] = {{" 1.5 ", true, 1.5}, {"\t-2e3", true, -2000.0}, {".5", true, 0.5},
                   {"3.", true, 3.0},    {"1.5x", false, 0},        {"", false, 0},
                   {"inf", false, 0},    {"nan", false, 0},         {"1e999", false, 0},
                   {"0x10", false, 0},   {"1 2", false, 0}};
    for (const auto& c : numbers) {
        double v = 0.0;
        QVERIFY2(ParseDouble(QString::fromLatin1(c.text), v) == c.ok, c.text);
        if (c.ok)
            QCOMPARE(v, c.value);
    }
    int64_t i = 0;
    QVERIFY(ParseInt(QStringLiteral(" +42 "), i) && i == 42);
    QVERIFY(!ParseInt(QStringLiteral("4.0"), i));
    // A signed number too large for 64 bits still counts as an integer and comes back as
    // INT64_MAX, so a range check can then refuse it as out of range.
    QVERIFY(ParseInt(QStringLiteral("99999999999999999999"), i) && i == INT64_MAX);
    uint32_t u = 0;
    // The unsigned parser does not clamp: 4294967295 is the largest 32-bit value and passes, one
    // more fails, and so does a negative number.
    QVERIFY(ParseUnsigned(QStringLiteral("4294967295"), u) && u == 4294967295u);
    QVERIFY(!ParseUnsigned(QStringLiteral("4294967296"), u));
    QVERIFY(!ParseUnsigned(QStringLiteral("-5"), u));

    QCOMPARE(FormatDouble(1.0), QStringLiteral("1"));
    QCOMPARE(FormatDouble(1.05), QStringLiteral("1.05"));
    // This is the thickness slider's scale at position 54: 0.594 + 0.5. Any rounding noise of the
    // binary arithmetic must not show in the text.
    QCOMPARE(FormatDouble(54 * 0.011 + 0.5), QStringLiteral("1.094"));
    QCOMPARE(DdxMessage::NumberBetween(0.001, 100.0), QStringLiteral("Please enter a number between 0.001 and 100."));
    QCOMPARE(DdxMessage::IntegerBetween(30, 5000), QStringLiteral("Please enter an integer between 30 and 5000."));
}

void CDialogsTest::frameSize_data()
{
    // `height` goes into edit1015 and `width` into edit1016; `refused` names the field that must
    // hold the focus after the message.
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<QString>("refused");
    const QString range = DdxMessage::IntegerBetween(30, 5000);
    QTest::newRow("height 29") << "29"
                               << "300" << range << "edit1015";
    QTest::newRow("width 5001") << "300"
                                << "5001" << range << "edit1016";
    // Both fields are out of range, yet one message appears and the focus goes to the height,
    // which is checked first.
    QTest::newRow("both bad, height first") << "5001"
                                            << "29" << range << "edit1015";
    QTest::newRow("letters") << "3o0"
                             << "300" << DdxMessage::EnterInteger() << "edit1015";
    QTest::newRow("empty width") << "300"
                                 << "" << DdxMessage::EnterInteger() << "edit1016";
    // The value exceeds 32 bits but is still an integer, so the range message is due and not the
    // one for text that is no number.
    QTest::newRow("huge") << "300"
                          << "99999999999" << range << "edit1016";
    // Both limits belong to the range.
    QTest::newRow("30 and 5000") << "30"
                                 << "5000" << QString() << QString();
    QTest::newRow("blanks around") << " 5000 "
                                   << "\t30" << QString() << QString();
}

void CDialogsTest::frameSize()
{
    QFETCH(QString, height);
    QFETCH(QString, width);
    QFETCH(QString, message);
    QFETCH(QString, refused);

    CFrameSizeDlg dlg;
    // The members start at 0, which is outside the range, so a caller has to preset them.
    QCOMPARE(dlg.m_nHeight, 0);
    dlg.m_nHeight = 332;
    dlg.m_nWidth = 400;
    QString shown, caption;
    WhenModal([&](QWidget* w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("Knot Frame Size"));
        QVERIFY(!(w->windowFlags() & Qt::WindowSystemMenuHint));
        QCOMPARE(Child(w, "edit1015")->text(), QStringLiteral("332"));
        QCOMPARE(Child(w, "edit1016")->text(), QStringLiteral("400"));
        Shot(w, QStringLiteral("framesize"));
        Child(w, "edit1015")->setText(height);
        Child(w, "edit1016")->setText(width);
        // The watch is set only in rows that expect a message, and before the click, because the
        // click does not return until the box is dismissed.
        if (!message.isEmpty())
            CatchMessage(w, &shown, &caption);
        Click(w, "okButton");
        // An accepted dialog has closed with the click, so there is no focus left to look at.
        if (message.isEmpty())
            return;
        // Refused: the dialog stays open with the field focused and selected.
        QVERIFY(w->isVisible());
        QLineEdit* edit = Child(w, refused);
        // The window's own focusWidget() is asked, not the application's, so the answer does not
        // depend on the window being active.
        QCOMPARE(w->focusWidget(), edit);
        QCOMPARE(edit->selectedText(), edit->text());
    });
    const int result = dlg.exec();
    if (message.isEmpty()) {
        QCOMPARE(result, int(QDialog::Accepted));
        // Surrounding blanks are dropped on the way in: " 5000 " arrives as 5000.
        QCOMPARE(dlg.m_nHeight, height.trimmed().toInt());
        QCOMPARE(dlg.m_nWidth, width.trimmed().toInt());
    } else {
        // The lambda leaves a refused dialog open, and exec() must then end as Rejected.
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(shown, message);
        // The quotation marks are part of the caption.
        QCOMPARE(caption, QStringLiteral("\"Plexora\""));
    }
}

void CDialogsTest::crossingsRanges()
{
    // The first field goes up to 30, the second only to 29. So 30 by 30 is refused because of the
    // second field, 30 by 29 passes, and 3 by 3 is the lowest pair. An empty message means the
    // pair is accepted.
    struct {
        const char *x, *y;
        QString message;
    } cases[] = {{"2", "10", DdxMessage::IntegerBetween(3, 30)},
                 {"30", "30", DdxMessage::IntegerBetween(3, 29)},
                 {"30", "29", QString()},
                 {"3", "3", QString()}};
    for (const auto& c : cases) {
        CCrossingsDlg dlg;
        QCOMPARE(dlg.m_nXCount, 0);
        // Two different start values, so that fields bound to the wrong member would show.
        dlg.m_nXCount = 11;
        dlg.m_nYCount = 12;
        QString shown;
        WhenModal([&](QWidget* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Knot Crossing Points"));
            QCOMPARE(Child(w, "edit1000")->text(), QStringLiteral("11"));
            QCOMPARE(Child(w, "edit1001")->text(), QStringLiteral("12"));
            QCOMPARE(Child<QLabel>(w, "label1000")->text(), QStringLiteral("Vertical"));
            QCOMPARE(Child<QLabel>(w, "label1001")->text(), QStringLiteral("Horizontal"));
            Shot(w, QStringLiteral("crossings"));
            Child(w, "edit1000")->setText(QString::fromLatin1(c.x));
            Child(w, "edit1001")->setText(QString::fromLatin1(c.y));
            if (!c.message.isEmpty())
                CatchMessage(w, &shown);
            Click(w, "okButton");
        });
        const int result = dlg.exec();
        // `shown` stays empty when no box appears, so this one comparison also proves that
        // accepted pairs bring no message.
        QCOMPARE(shown, c.message);
        QCOMPARE(result, int(c.message.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
        if (c.message.isEmpty()) {
            QCOMPARE(dlg.m_nXCount, atoi(c.x));
            QCOMPARE(dlg.m_nYCount, atoi(c.y));
        }
    }
}

void CDialogsTest::typingReplacesTheFirstField_data()
{
    // `dialog` picks the branch that builds the dialog, and `field` names the edit that must have
    // the focus on opening.
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("field");
    QTest::newRow("crossings") << "crossings"
                               << "edit1000";
    QTest::newRow("frame size") << "frame size"
                                << "edit1015";
    QTest::newRow("print size") << "print size"
                                << "edit1033";
}

void CDialogsTest::typingReplacesTheFirstField()
{
    // The focused field opens with its text selected: what the user types
    // replaces it, as in every desktop dialog.
    QFETCH(QString, dialog);
    QFETCH(QString, field);
    // The base class pointer owns the dialog. Of the three raw pointers just one is set, and it
    // later tells which checks apply.
    std::unique_ptr<CDataDialog> dlg;
    CCrossingsDlg* crossings = nullptr;
    CFrameSizeDlg* frame = nullptr;
    CPrintSizeDlg* print = nullptr;
    if (dialog == "crossings") {
        dlg.reset(crossings = new CCrossingsDlg);
        crossings->m_nXCount = 11;
        crossings->m_nYCount = 11;
    } else if (dialog == "frame size") {
        dlg.reset(frame = new CFrameSizeDlg);
        frame->m_nHeight = 332;
        frame->m_nWidth = 332;
    } else {
        dlg.reset(print = new CPrintSizeDlg);
        // The print dialog takes its start state through this call and not through members. Its
        // row is the one that reaches the else branch.
        print->SetPrintState(TestPrinterMetrics(332, 332), false, PrintSizeSettings{});
    }
    QString selected, text;
    WhenModal([&](QWidget* w) {
        Activate(w);
        QLineEdit* edit = Child(w, field);
        QCOMPARE(w->focusWidget(), edit);
        // Read before any key is sent, because the first one replaces the selection.
        selected = edit->selectedText();
        text = edit->text();
        // If the text were not selected, the digits would be added to the old ones: 332 would
        // become a longer number instead of 12.
        QTest::keyClicks(edit, QStringLiteral("12"));
        QCOMPARE(edit->text(), QStringLiteral("12"));
        // 12 is a valid crossing count but below the frame's minimum of 30, so the other two
        // dialogs get two more digits.
        if (!crossings) // 1200: inside the frame's range, a print's width
            QTest::keyClicks(edit, QStringLiteral("00"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    QCOMPARE(dlg->exec(), int(QDialog::Accepted));
    // Two empty strings would also compare equal, so the text must be shown to be non-empty first.
    QVERIFY(!text.isEmpty());
    QCOMPARE(selected, text);
    if (crossings)
        QCOMPARE(crossings->m_nXCount, 12);
    if (frame) {
        QCOMPARE(frame->m_nHeight, 1200);
        // Only the focused field was typed into; the other keeps its preset.
        QCOMPARE(frame->m_nWidth, 332);
    }
    if (print)
        QCOMPARE(print->Settings().nWidth, 1200u);
}

void CDialogsTest::ellipse_data()
{
    // What is typed and what the box then holds are separate columns, because the box drops
    // characters it does not take.
    QTest::addColumn<QString>("typedMajor");
    QTest::addColumn<QString>("shownMajor"); // what the box took
    QTest::addColumn<QString>("message");
    const QString range = DdxMessage::NumberBetween(0.001, 100.0);
    QTest::newRow("zero") << "0"
                          << "0" << range;
    QTest::newRow("just above 100") << "100.001"
                                    << "100.001" << range;
    // A point passes the filter as the start of a number such as .5, but alone it is no number, so
    // the refusal comes only at OK.
    QTest::newRow("lone point") << "."
                                << "." << DdxMessage::EnterNumber();
    // This row and the next show that both limits are accepted.
    QTest::newRow("100") << "100"
                         << "100" << QString();
    QTest::newRow("0.001") << "0.001"
                           << "0.001" << QString();
    // The box takes digits and one decimal point only.
    QTest::newRow("typing filtered") << "1a.5.-e"
                                     << "1.5" << QString();
}

void CDialogsTest::ellipse()
{
    QFETCH(QString, typedMajor);
    QFETCH(QString, shownMajor);
    QFETCH(QString, message);

    CEllipseDlg dlg;
    QCOMPARE(dlg.m_dMajorAxis, 0.0);
    dlg.m_dMajorAxis = 2.0;
    dlg.m_dMinorAxis = 3.0;
    QString shown;
    WhenModal([&](QWidget* w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("Ellipse Projection Properties"));
        QLineEdit* major = Child(w, "edit1062");
        QCOMPARE(major->text(), QStringLiteral("2"));
        QCOMPARE(Child(w, "edit1063")->text(), QStringLiteral("3"));
        Shot(w, QStringLiteral("ellipse"));
        major->clear();
        // Typed key by key, since the filter on keystrokes is under test.
        QTest::keyClicks(major, typedMajor);
        // For "1a.5.-e" the box keeps 1, the first point and 5, and drops the letters, the second
        // point and the minus, which leaves 1.5.
        QCOMPARE(major->text(), shownMajor);
        if (!message.isEmpty())
            CatchMessage(w, &shown);
        Click(w, "okButton");
        if (!message.isEmpty())
            QCOMPARE(w->focusWidget(), major);
    });
    const int result = dlg.exec();
    QCOMPARE(shown, message);
    if (message.isEmpty()) {
        QCOMPARE(result, int(QDialog::Accepted));
        // The minor axis was not touched and must come back as 3.0, while the major axis takes the
        // typed value.
        QCOMPARE(dlg.m_dMajorAxis, shownMajor.toDouble());
        QCOMPARE(dlg.m_dMinorAxis, 3.0);
    } else {
        QCOMPARE(result, int(QDialog::Rejected));
        // A refused value never reaches the member, which still holds its preset.
        QCOMPARE(dlg.m_dMajorAxis, 2.0);
    }
}

void CDialogsTest::thicknessSlider()
{
    CBandThicknessDlg dlg;
    dlg.SetThickness(1.0);
    WhenModal([&](QWidget* w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("Band Thickness"));
        auto* slider = Child<QSlider>(w, "slider1054");
        QLineEdit* edit = Child(w, "edit1055");
        QVERIFY(!edit->isReadOnly());
        QCOMPARE(edit->text(), QStringLiteral("1"));
        // Two scales meet here. The opening position is (1.0 - 0.5) * 100 = 50, but a moved slider
        // reads position * 0.011 + 0.5, which at 50 gives 1.05. The box therefore shows the given
        // 1 until the slider moves.
        QCOMPARE(slider->value(), 50);
        Shot(w, QStringLiteral("thickness"));

        // Each key, then the slider position and the value shown.
        const struct {
            Qt::Key key;
            int pos;
            const char* text;
        } steps[] = {{Qt::Key_Right, 54, "1.094"},  {Qt::Key_Left, 50, "1.05"},      {Qt::Key_Left, 46, "1.006"},
                     {Qt::Key_PageUp, 56, "1.116"}, {Qt::Key_PageDown, 46, "1.006"}, {Qt::Key_End, 100, "1.6"},
                     {Qt::Key_Home, 0, "0.5"}};
        // Each step starts from where the last one ended. Arrows move by 4 and page keys by 10:
        // 50, 54, 50, 46, 56, 46, then the ends 100 and 0. The text follows the scale, so 46 *
        // 0.011 + 0.5 shows as 1.006.
        for (const auto& s : steps) {
            QTest::keyClick(slider, s.key);
            QCOMPARE(slider->value(), s.pos);
            QCOMPARE(edit->text(), QString::fromLatin1(s.text));
        }
        // A release on the dialog's own surface reads the slider again.
        slider->blockSignals(true);
        // With signals blocked the box does not learn of the move and still shows 0.5, so only the
        // release that follows can bring it to 1.6.
        slider->setValue(100);
        slider->blockSignals(false);
        const QPoint empty(2, 2);
        // The point must be bare dialog surface, not a label or control.
        QVERIFY(!w->childAt(empty));
        QTest::mouseRelease(w, Qt::LeftButton, {}, empty);
        QCOMPARE(edit->text(), QStringLiteral("1.6"));
        Click(w, "okButton");
    });
    QCOMPARE(dlg.exec(), int(QDialog::Accepted));
    // QCOMPARE compares doubles with a small tolerance, so the last bits of 100 * 0.011 + 0.5 do
    // not matter.
    QCOMPARE(dlg.GetThickness(), 1.6);
}

void CDialogsTest::thicknessUnchangedOkKeepsValue()
{
    // Position 50 stands for 1.05, yet an untouched 1.0 comes back as 1.0;
    // 2.0 is beyond the slider, which stops at its end.
    for (double t : {1.0, 0.5, 1.234, 2.0}) {
        CBandThicknessDlg dlg;
        dlg.SetThickness(t);
        // The cast cuts off the fraction: 1.234 gives 73.4 and so position 73, and 2.0 gives 150.
        QCOMPARE(dlg.m_nPos, static_cast<int32_t>((t - 0.5) * 100));
        WhenModal([&](QWidget* w) {
            // The member may exceed the slider's range, so for 2.0 it holds 150 while the slider
            // stands at 100.
            QCOMPARE(Child<QSlider>(w, "slider1054")->value(), std::min(dlg.m_nPos, 100));
            QTest::keyClick(w, Qt::Key_Return);
        });
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        // The value must not be read back from the slider: position 73 would turn 1.234 into
        // 1.303.
        QCOMPARE(dlg.GetThickness(), t);
    }
}

void CDialogsTest::thicknessTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("slider");      // where the typing (key by key) leaves it
    QTest::addColumn<QString>("message"); // empty: accepted
    const QString range = DdxMessage::NumberBetween(0.5, 1.6);
    // The typed value is turned back through the slider's scale and rounded: (1.3 - 0.5) / 0.011
    // is 72.7, which gives 73.
    QTest::newRow("inside") << "1.3" << 73 << "";
    QTest::newRow("lower end") << "0.5" << 0 << "";
    QTest::newRow("upper end") << " 1.6 " << 100 << "";
    // "1.6" moves the slider to 100, and the last digit makes the value too large, so the slider
    // stays where it was.
    QTest::newRow("above") << "1.61" << 100 << range; // "1.6" on the way
    // Neither "0" nor "0.4" is in range at any keystroke, so the slider keeps its opening position
    // of 50.
    QTest::newRow("below") << "0.4" << 50 << range;
    // A preset 2.0 comes back untouched in thicknessUnchangedOkKeepsValue, but a typed 2 is
    // refused.
    QTest::newRow("the given value, beyond the slider") << "2" << 50 << range;
    // Unlike the ellipse boxes, this one lets letters in; they are refused at OK.
    QTest::newRow("no number") << "thick" << 50 << DdxMessage::EnterNumber();
}

// A value typed in the box moves the slider to where it lies on the
// slider's scale; OK takes it exactly as typed, or refuses it with the
// validation message and keeps the dialog open.
void CDialogsTest::thicknessTyped()
{
    QFETCH(QString, typed);
    QFETCH(int, slider);
    QFETCH(QString, message);
    CBandThicknessDlg dlg;
    dlg.SetThickness(1.0);
    QString shown;
    bool stillOpen = false;
    WhenModal([&](QWidget* w) {
        QLineEdit* edit = Child(w, "edit1055");
        auto* bar = Child<QSlider>(w, "slider1054");
        // The box opens with "1", which the first typed key has to replace.
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), typed);
        QCOMPARE(bar->value(), slider);
        // A release on the dialog's surface keeps what was typed.
        QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(2, 2));
        // Reading the slider again would spoil the text here: "1.3" sits at position 73, which
        // reads 1.303.
        QCOMPARE(edit->text(), typed);
        if (!message.isEmpty())
            CatchMessage(w, &shown);
        QTest::keyClick(edit, Qt::Key_Return);
        // keyClick returns after any message box has been dismissed, so visibility now tells a
        // refusal from an acceptance.
        stillOpen = w->isVisible();
        if (stillOpen) {
            // The slider then replaces the refused text.
            QTest::keyClick(bar, Qt::Key_Home);
            // Home puts the slider at 0, which reads 0.5, so each refused row ends with a valid
            // value that OK accepts.
            QCOMPARE(edit->text(), QStringLiteral("0.5"));
            Click(w, "okButton");
        }
    });
    QCOMPARE(dlg.exec(), int(QDialog::Accepted));
    QCOMPARE(shown, message);
    QCOMPARE(stillOpen, !message.isEmpty());
    // Accepted rows return the typed number itself, not the slider's nearest step; refused rows
    // return the 0.5 set by Home.
    QCOMPARE(dlg.GetThickness(), message.isEmpty() ? typed.trimmed().toDouble() : 0.5);
}

void CDialogsTest::transformRadiosExclusive()
{
    CTransformDlg dlg;
    // Each choice has a member of its own, with -1 for not selected and 0 for selected.
    QCOMPARE(dlg.m_nNone, -1);
    QCOMPARE(dlg.m_nRandomFunctional, -1);
    // Preselects the elliptic projection, whose button is radio1060.
    dlg.m_nElliptic = 0;
    WhenModal([&](QWidget* w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("Transformations"));
        // The two arrays are paired by index, so their order must stay in step.
        const char* names[] = {"radio1056", "radio1060", "radio1057", "radio1058", "radio1059"};
        const char* texts[] = {"No Transformation", "Eliptic Projection", "Polar Exponential", "Polar Linear",
                               "Random Fuctional"};
        // Joins the names of all checked radios. Comparing the result with one name thus fails
        // both when none is checked and when two are.
        auto checked = [&] {
            QString on;
            for (const char* n : names)
                if (Child<QRadioButton>(w, n)->isChecked())
                    on += QString::fromLatin1(n);
            return on;
        };
        for (int i = 0; i < 5; ++i)
            QCOMPARE(Child<QRadioButton>(w, names[i])->text(), QString::fromLatin1(texts[i]));
        QCOMPARE(checked(), QStringLiteral("radio1060"));
        Shot(w, QStringLiteral("transform"));
        // Every click leaves exactly the clicked one selected, also a second
        // click on the same one.
        for (const char* n : {"radio1058", "radio1058", "radio1059", "radio1056", "radio1058"}) {
            Click(w, n);
            QCOMPARE(checked(), QString::fromLatin1(n));
        }
        Click(w, "okButton");
    });
    QCOMPARE(dlg.exec(), int(QDialog::Accepted));
    // The last click was on radio1058, so only this member may be 0 and the other four must be -1.
    QCOMPARE(dlg.m_nPolarLinear, 0);
    for (int32_t v : {dlg.m_nNone, dlg.m_nElliptic, dlg.m_nPolarExp, dlg.m_nRandomFunctional})
        QCOMPARE(v, -1);
}

void CDialogsTest::transformConfigureOutlivesCancel()
{
    CKnotTransform transform(300.0, 300.0);
    CTransformDlg dlg;
    // The dialog works on the caller's transform through this pointer, so a change to the axes
    // does not wait for its OK.
    dlg.m_pTransform = &transform;
    dlg.m_nNone = 0;
    WhenModal([&](QWidget* w) {
        // The other Configure buttons open nothing.
        for (const char* n : {"configure1062", "configure1063", "configure1064"}) {
            Click(w, n);
            // The transform dialog is still the topmost modal window, so the click opened no
            // other.
            QCOMPARE(QApplication::activeModalWidget(), w);
        }
        // Set before the click on configure1061, which returns only after this lambda has closed
        // the ellipse dialog with OK.
        WhenModal(
            [&](QWidget* e) {
                QCOMPARE(e->windowTitle(), QStringLiteral("Ellipse Projection Properties"));
                QCOMPARE(Child(e, "edit1062")->text(), QStringLiteral("2"));
                QCOMPARE(Child(e, "edit1063")->text(), QStringLiteral("3"));
                Child(e, "edit1062")->setText(QStringLiteral("4"));
                Child(e, "edit1063")->setText(QStringLiteral("1.5"));
                Click(e, "okButton");
            },
            w);
        Click(w, "configure1061");
        // The new axis is in the transform while the outer dialog is still open; the checks after
        // exec() show that Cancel does not take it back.
        QCOMPARE(transform.GetMajorAxis(), 4.0);
        Click(w, "cancelButton");
    });
    QCOMPARE(dlg.exec(), int(QDialog::Rejected));
    QCOMPARE(transform.GetMajorAxis(), 4.0);
    QCOMPARE(transform.GetMinorAxis(), 1.5);
    // Changing the axes does not switch the projection on.
    QCOMPARE(transform.GetMode(), int32_t(TM_NONE));
}

void CDialogsTest::bandColorsCancelAndOk()
{
    // Each slot gets a different colour, so a swatch wired to the wrong slot shows up. Slot 3, for
    // example, is 30, 220, 21.
    COLORREF table[MAX_BANDS];
    for (int i = 0; i < MAX_BANDS; ++i)
        table[i] = MakeRGB(10 * i, 250 - 10 * i, 7 * i);
    // OK writes into `table` itself, so a copy is needed to tell what changed.
    COLORREF original[MAX_BANDS];
    std::copy(table, table + MAX_BANDS, original);
    const QColor picked(1, 2, 3);

    // Clicks the swatch, checks the chooser opens at that band's colour, and
    // picks `picked` (or cancels the chooser).
    auto choose = [&](QWidget* w, const char* swatch, int slot, bool ok) {
        WhenModal(
            [&](QWidget* c) {
                auto* chooser = qobject_cast<QColorDialog*>(c);
                QVERIFY(chooser);
                // `table` may serve as the reference here because the dialog does not write to it
                // before OK, and each test picks a given slot once.
                QCOMPARE(ColorRefFromColor(chooser->currentColor()), table[slot]);
                chooser->setCurrentColor(picked);
                if (ok)
                    chooser->accept();
                else
                    chooser->reject();
            },
            w);
        // Returns once the chooser has closed, so callers can check the colour right after.
        Click(w, QString::fromLatin1(swatch));
    };
    // The swatch's colour everywhere but on the dotted focus ring, which
    // only the focused swatch shows, two pixels inside its edge.
    auto shows = [](CColorButton* b, COLORREF c) {
        const QImage image = b->grab().toImage();
        // QRect's right() and bottom() are the last pixels inside, which is why the comparisons
        // below include them.
        const QRect ring = b->rect().adjusted(2, 2, -2, -2);
        bool ringShown = false;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Each side is also bounded along its length; without that, whole rows and columns
                // of the image would count as ring and could hide a wrong colour.
                const bool onRing =
                    ((x == ring.left() || x == ring.right()) && y >= ring.top() && y <= ring.bottom()) ||
                    ((y == ring.top() || y == ring.bottom()) && x >= ring.left() && x <= ring.right());
                const bool same = ColorRefFromColor(image.pixelColor(x, y)) == c;
                if (!same && !onRing)
                    return false;
                // The ring is dotted, so some of its pixels keep the swatch's colour. One that
                // differs is enough to show that the ring is drawn.
                ringShown = ringShown || (!same && onRing);
            }
        // Works both ways: a focused swatch must show the ring and an unfocused one must not.
        return ringShown == b->hasFocus();
    };

    {
        CBandColorsDlg dlg;
        dlg.SetBandColors(table);
        WhenModal([&](QWidget* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Knot Band Colors"));
            CColorButton* const* b = dlg.m_buttons;
            // Slot 10 heads the right column, slot 9 ends the left one.
            QCOMPARE(b[10], Child<CColorButton>(w, "swatch1092"));
            QCOMPARE(b[9], Child<CColorButton>(w, "swatch1081"));
            QCOMPARE(b[10]->y(), b[0]->y());
            QVERIFY(b[10]->x() > b[0]->x());
            // Slots 0 to 9 run down the left column and 10 to 19 down the right, each level with
            // its neighbour. The loop starts at 1 because it compares with the slot above.
            for (int i = 1; i < 10; ++i) {
                QCOMPARE(b[i]->x(), b[0]->x());
                QVERIFY(b[i]->y() > b[i - 1]->y());
                QCOMPARE(b[10 + i]->y(), b[i]->y());
            }
            Shot(w, QStringLiteral("bandcolors"));
            choose(w, "swatch1092", 10, true);
            // The dialog edits its own m_colors; the caller's table stays as it was until OK.
            QCOMPARE(dlg.m_colors[10], ColorRefFromColor(picked));
            // The swatch shows the new colour at once, and its focus ring.
            Activate(w);
            // hasFocus() needs an active window, so the dialog is activated again after the
            // chooser has closed and before the ring is checked.
            b[10]->setFocus();
            QVERIFY(b[10]->hasFocus());
            QVERIFY(shows(b[10], ColorRefFromColor(picked)));
            Click(w, "cancelButton");
        });
        QCOMPARE(dlg.exec(), int(QDialog::Rejected));
        // Cancel drops the colour picked for slot 10. The second dialog relies on this, as it
        // starts from the same table.
        QVERIFY(std::equal(table, table + MAX_BANDS, original));
    }
    {
        CBandColorsDlg dlg;
        dlg.SetBandColors(table);
        WhenModal([&](QWidget* w) {
            choose(w, "swatch1053", 0, false); // a cancelled chooser changes nothing
            QCOMPARE(dlg.m_colors[0], original[0]);
            QVERIFY(shows(dlg.m_buttons[0], original[0]));
            choose(w, "swatch1081", 9, true);
            QVERIFY(shows(dlg.m_buttons[9], ColorRefFromColor(picked)));
            Click(w, "okButton");
        });
        QCOMPARE(dlg.exec(), int(QDialog::Accepted));
        // Only slot 9 was picked and confirmed; the cancelled chooser left slot 0 alone.
        for (int i = 0; i < MAX_BANDS; ++i)
            QCOMPARE(table[i], i == 9 ? ColorRefFromColor(picked) : original[i]);
    }
}

void CDialogsTest::chooserSharesCustomColors()
{
    const QColor custom(12, 34, 56);
    COLORREF cr = MakeRGB(200, 100, 50);
    WhenModal([&](QWidget* w) {
        auto* chooser = qobject_cast<QColorDialog*>(w);
        QVERIFY(chooser);
        // The steps below look for Qt's own child widgets, which a native chooser would not have.
        QVERIFY(chooser->testOption(QColorDialog::DontUseNativeDialog));
        QCOMPARE(chooser->currentColor(), QColor(200, 100, 50));
        chooser->setCurrentColor(custom);
        QPushButton* add = nullptr;
        // The button is found by its caption, so the search depends on the untranslated text.
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text().contains(QStringLiteral("Custom")))
                add = b;
        QVERIFY(add);
        // Stores the chooser's current colour as a custom one. QColorDialog keeps these for the
        // whole application, so the reject that follows does not remove it.
        add->click();
        chooser->reject();
    });
    QVERIFY(!ChooseColor(nullptr, &cr, true));
    // A cancelled chooser returns false and leaves the caller's colour as it was.
    QCOMPARE(cr, MakeRGB(200, 100, 50));

    // The next chooser, for another command, still has the custom colour; it
    // opens at no particular colour when given none.
    WhenModal([&](QWidget* w) {
        auto* chooser = qobject_cast<QColorDialog*>(w);
        QVERIFY(chooser);
        // `cr` still holds 200, 100, 50, but with false as the third argument the chooser does not
        // start from it.
        QCOMPARE(chooser->currentColor(), QColor(Qt::white));
        bool found = false;
        // Any slot will do, since the place where the chooser stores a new custom colour is not
        // under test.
        for (int i = 0; i < QColorDialog::customCount(); ++i)
            found = found || QColorDialog::customColor(i) == custom;
        QVERIFY(found);
        chooser->setCurrentColor(QColor(1, 2, 3));
        chooser->accept();
    });
    QVERIFY(ChooseColor(nullptr, &cr, false));
    // 1, 2, 3 is packed with blue 3 highest, then green 2, then red 1.
    QCOMPARE(cr, COLORREF(0x030201)); // red in the low byte
}

QTEST_MAIN(CDialogsTest)
#include "tst_dialogs.moc"
