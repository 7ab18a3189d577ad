// SPDX-License-Identifier: GPL-3.0-or-later
// The band panel in the main window: View > Bands shows and hides it and
// remembers where it stood; it lists the active window's bands with their
// swatches and lengths and follows the active window and every change of
// its knot; a row marks its band in the window, a double click on the
// swatch recolours the band; the band count stands in the status bar.
#include <QtTest>

#include <QColorDialog>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>

#include "app/childframe.h"
#include "app/framestatusbar.h"
#include "helpers/editorfixture.h"
#include "helpers/whenmodal.h"
#include "services/colorref.h"
#include "services/commandids.h"
#include "view/bandspanel.h"
#include "view/plexoraview.h"

class CBandsPanelTest : public QObject, public EditorFixture {
    Q_OBJECT

    CBandsPanel* Panel() const { return Frame()->BandsPanel(); }
    QTableWidget* Table() const { return Panel()->Table(); }
    // The panel shows `doc`'s bands as they are.
    static void ExpectRows(QTableWidget* table, const CPlexoraDoc& doc)
    {
        QCOMPARE(table->rowCount(), doc.DrawnBandCount());
        for (int k = 0; k < doc.DrawnBandCount(); ++k) {
            QCOMPARE(table->item(k, 1)->text(), QStringLiteral("Band %1").arg(k + 1));
            QCOMPARE(table->item(k, 2)->text(), QStringLiteral("%1 steps").arg(doc.BandLength(k)));
            const QImage swatch = table->item(k, 0)->icon().pixmap(table->iconSize()).toImage();
            QCOMPARE(QColor(swatch.pixel(swatch.width() / 2, swatch.height() / 2)),
                     ColorFromColorRef(doc.BandColor(k)));
        }
    }

private slots:
    void initTestCase() { UseOwnSettings(); }
    void init()
    {
        ClearSettings();
        StartEditor();
        // Three bands.
        Frame()->ActiveDocument()->FillGrid(6, 8, VS_CROSSING);
    }
    void cleanup()
    {
        StopWatchers();
        StopEditor();
    }

    void panelFollowsTheActiveWindowAndItsKnot()
    {
        QDockWidget* dock = Frame()->BandsDock();
        QVERIFY(dock->isHidden());
        QVERIFY(!Frame()->Action(ID_VIEW_BANDS)->isChecked());
        Frame()->OnCommand(ID_VIEW_BANDS);
        QVERIFY(dock->isVisible());
        QVERIFY(Frame()->Action(ID_VIEW_BANDS)->isChecked());

        CPlexoraDoc* first = Frame()->ActiveDocument();
        QCOMPARE(Panel()->Document(), first);
        ExpectRows(Table(), *first);
        QCOMPARE(dock->windowTitle(), QStringLiteral("Bands (3)"));
        QCOMPARE(Frame()->StatusBar()->ViewInfoText(4), QStringLiteral("3 bands"));

        // An edit changes the bands: the panel and the count follow.
        first->FillGrid(5, 5, VS_CROSSING);
        ExpectRows(Table(), *first);
        QCOMPARE(Frame()->StatusBar()->ViewInfoText(4), QStringLiteral("1 band"));

        // Another window, another knot; back again.
        m_pApp->OnFileNew();
        CPlexoraDoc* second = Frame()->ActiveDocument();
        QVERIFY(second != first);
        QCOMPARE(Panel()->Document(), second);
        ExpectRows(Table(), *second);
        Frame()->MdiArea()->activatePreviousSubWindow();
        QCOMPARE(Panel()->Document(), first);

        // No window, no bands, and no count.
        first->SetModifiedFlag(false);
        second->SetModifiedFlag(false);
        for (QMdiSubWindow* window : Frame()->MdiArea()->subWindowList())
            window->close();
        ProcessDeferredDeletes();
        QCOMPARE(Panel()->Document(), nullptr);
        QCOMPARE(Table()->rowCount(), 0);
        QCOMPARE(Frame()->StatusBar()->ViewInfoText(4), QString());
        QCOMPARE(dock->windowTitle(), QStringLiteral("Bands"));

        // Hidden from its own close button, the menu's tick follows.
        dock->close();
        QVERIFY(!Frame()->Action(ID_VIEW_BANDS)->isChecked());
    }

    // A row marks its band in the window; the swatch's double click opens
    // the chooser at the band's colour and the document takes the new one.
    void rowsMarkAndSwatchesRecolour()
    {
        Frame()->OnCommand(ID_VIEW_BANDS);
        CPlexoraView* view = Frame()->ActiveView();
        CPlexoraDoc* doc = Frame()->ActiveDocument();
        doc->SetModifiedFlag(false);
        Table()->selectRow(1);
        QCOMPARE(view->ChosenBand(), 1);

        const COLORREF before = doc->BandColor(1);
        const QColor picked(20, 200, 120);
        WhenModal([&](QWidget* w) {
            auto* chooser = qobject_cast<QColorDialog*>(w);
            QVERIFY(chooser);
            QCOMPARE(chooser->currentColor(), ColorFromColorRef(before));
            chooser->setCurrentColor(picked);
            chooser->accept();
        });
        const QRect swatch = Table()->visualRect(Table()->model()->index(1, 0));
        // A double click: the view sees the first click's press before it.
        QTest::mouseClick(Table()->viewport(), Qt::LeftButton, Qt::NoModifier, swatch.center());
        QTest::mouseDClick(Table()->viewport(), Qt::LeftButton, Qt::NoModifier, swatch.center());
        QCOMPARE(doc->BandColor(1), ColorRefFromColor(picked));
        QVERIFY(doc->IsModified());
        ExpectRows(Table(), *doc);
        QCOMPARE(view->ChosenBand(), 1);
        QVERIFY(Table()->item(1, 0)->isSelected());

        // Cancelled: nothing changes.
        doc->SetModifiedFlag(false);
        WhenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
        Panel()->ChooseColour(0);
        QVERIFY(!doc->IsModified());

        // A closed panel lets the chosen band go.
        Frame()->OnCommand(ID_VIEW_BANDS);
        QCOMPARE(view->ChosenBand(), -1);
    }

    void placeAndVisibilityAreRemembered()
    {
        QDockWidget* dock = Frame()->BandsDock();
        Frame()->OnCommand(ID_VIEW_BANDS);
        Frame()->addDockWidget(Qt::LeftDockWidgetArea, dock);
        Frame()->SaveWindowState();
        StopEditor();
        StartEditor();
        dock = Frame()->BandsDock();
        QVERIFY(dock->isVisible());
        QCOMPARE(Frame()->dockWidgetArea(dock), Qt::LeftDockWidgetArea);
        Frame()->OnCommand(ID_VIEW_BANDS);
        Frame()->SaveWindowState();
        StopEditor();
        StartEditor();
        QVERIFY(Frame()->BandsDock()->isHidden());
    }
};

QTEST_MAIN(CBandsPanelTest)
#include "tst_bandspanel.moc"
