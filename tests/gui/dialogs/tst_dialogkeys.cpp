// SPDX-License-Identifier: GPL-3.0-or-later
// Every dialog of the editor works from the keyboard alone: each of its
// controls can be reached with Tab, Enter confirms and Escape cancels.
#include <QtTest>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <memory>

#include "app/aboutdlg.h"
#include "helpers/whenmodal.h"
#include "geometry/knottransform.h"
#include "tests/common/printmetrics.h"
#include "dialogs/bandcolorsdlg.h"
#include "dialogs/bandthicknessdlg.h"
#include "dialogs/crossingsdlg.h"
#include "dialogs/ellipsedlg.h"
#include "dialogs/framesizedlg.h"
#include "dialogs/printsizedlg.h"
#include "dialogs/transformdlg.h"

using DialogMaker = std::function<QDialog*()>;
// Registers the std::function type with the meta-type system, so that QTest::addColumn and QFETCH
// can carry a dialog factory in a data table.
Q_DECLARE_METATYPE(DialogMaker)

class TestDialogKeys : public QObject {
    Q_OBJECT

    CKnotTransform m_transform{300.0, 300.0};

    // The widgets Tab reaches, starting from the one with the focus.
    static QSet<QWidget*> TabChain(QDialog* dialog)
    {
        QSet<QWidget*> seen;
        QWidget* start = QApplication::focusWidget();
        // With no focused widget there is nothing to send Tab to. The empty set then fails the
        // caller's check for the first visible, enabled control.
        if (!start)
            return seen;
        QWidget* w = start;
        // The start widget is recorded before the first Tab, so a dialog with a single control
        // still yields a set of one. The walk also ends when the focus vanishes or leaves the
        // dialog.
        do {
            seen << w;
            QTest::keyClick(w, Qt::Key_Tab);
            w = QApplication::focusWidget();
        } while (w && w != start && dialog->isAncestorOf(w) && seen.size() < 100);
        return seen;
    }

private slots:
    void keyboardOnly_data()
    {
        // A row stores how to build its dialog, not the dialog itself, because the test needs a
        // fresh one for each of its two keys.
        QTest::addColumn<DialogMaker>("make");
        QTest::addColumn<bool>("enterAccepts");
        QTest::newRow("frame size") << DialogMaker([] {
            auto* d = new CFrameSizeDlg;
            // The start values must be ones the dialog accepts, or Return would bring a validation
            // message instead of closing it; 332 lies within 30 to 5000.
            d->m_nWidth = d->m_nHeight = 332;
            return static_cast<QDialog*>(d);
        }) << true;
        QTest::newRow("crossings") << DialogMaker([] {
            auto* d = new CCrossingsDlg;
            d->m_nXCount = d->m_nYCount = 11;
            return static_cast<QDialog*>(d);
        }) << true;
        QTest::newRow("thickness") << DialogMaker([] {
            auto* d = new CBandThicknessDlg;
            d->SetThickness(1.0);
            return static_cast<QDialog*>(d);
        }) << true;
        QTest::newRow("transform") << DialogMaker([this] {
            auto* d = new CTransformDlg;
            // The dialog gets a pointer to the fixture's own transform, which outlives each dialog
            // the test body builds and destroys.
            d->m_pTransform = &m_transform;
            // A radio's member is 0 when selected and -1 when not, so exactly one of the five may
            // be 0.
            d->m_nRandomFunctional = d->m_nElliptic = d->m_nPolarExp = d->m_nPolarLinear = -1;
            d->m_nNone = 0;
            return static_cast<QDialog*>(d);
        }) << true;
        QTest::newRow("ellipse") << DialogMaker([] {
            auto* d = new CEllipseDlg;
            d->m_dMajorAxis = 2.0;
            d->m_dMinorAxis = 3.0;
            return static_cast<QDialog*>(d);
        }) << true;
        QTest::newRow("band colours") << DialogMaker([] {
            auto* d = new CBandColorsDlg;
            // Static because the dialog is used after this lambda has returned, and OK writes the
            // colours back into the caller's array.
            static COLORREF colors[MAX_BANDS] = {};
            d->SetBandColors(colors);
            return static_cast<QDialog*>(d);
        }) << true;
        QTest::newRow("print size") << DialogMaker([] {
            auto* d = new CPrintSizeDlg;
            static PrintSizeSettings saved;
            d->SetPrintState(TestPrinterMetrics(), false, saved);
            return static_cast<QDialog*>(d);
        }) << true;
        QTest::newRow("about") << DialogMaker([] { return static_cast<QDialog*>(new CAboutDlg); }) << true;
    }

    void keyboardOnly()
    {
        QFETCH(DialogMaker, make);
        QFETCH(bool, enterAccepts);
        // One dialog per key, since the key closes it.
        for (int key : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
            std::unique_ptr<QDialog> dialog(make());
            // open() returns at once, unlike exec(), so the test can go on to send keys from here.
            dialog->open();
            // QApplication::focusWidget() gives a widget only while one of the application's
            // windows is active.
            QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
            if (key == Qt::Key_Return) {
                // Everything the user can change or press lies on the Tab chain.
                const QSet<QWidget*> chain = TabChain(dialog.get());
                for (QWidget* w : dialog->findChildren<QWidget*>()) {
                    const bool control = qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w) ||
                                         qobject_cast<QAbstractSlider*>(w);
                    // Hidden and disabled controls cannot take the focus, so they are exempt.
                    if (control && w->isVisibleTo(dialog.get()) && w->isEnabled())
                        QVERIFY2(chain.contains(w), qPrintable(w->objectName() + " " + w->metaObject()->className()));
                }
            }
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : dialog.get();
            // Enter on a button presses that button; go to a field first
            // where there is one.
            if (key == Qt::Key_Return)
                if (auto* edit = dialog->findChild<QLineEdit*>()) {
                    edit->setFocus();
                    target = edit;
                }
            // A validation message here would mean the keys did not work.
            QString message;
            // Set before the key is sent, because a message box would run its own event loop
            // inside keyClick.
            WhenModal([&message](QWidget* w) { message = w->windowTitle() + ": " + w->objectName(); }, dialog.get(),
                      Watch::Optional);
            QTest::keyClick(target, Qt::Key(key));
            QTRY_VERIFY(!dialog->isVisible());
            // The watcher refers to the local `message`, so it is stopped before that string goes
            // out of scope.
            StopWatchers();
            QVERIFY2(message.isEmpty(), qPrintable(message));
            // The result is still readable here, as closing only hides the dialog and the
            // unique_ptr still owns it.
            QCOMPARE(dialog->result(),
                     key == Qt::Key_Return && enterAccepts ? int(QDialog::Accepted) : int(QDialog::Rejected));
        }
    }
};

QTEST_MAIN(TestDialogKeys)
#include "tst_dialogkeys.moc"
