// SPDX-License-Identifier: GPL-3.0-or-later
// Designing aids in the editor: the Random Knot dialog and its remembered
// choices, and New from Template with the templates that come with it.
#include <QtTest>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include "app/childframe.h"
#include "app/doctemplate.h"
#include "app/mainframe.h"
#include "app/plexoraapp.h"
#include "dialogs/randomknotdlg.h"
#include "dialogs/templatechooserdlg.h"
#include "export/localpath.h"
#include "helpers/editorfixture.h"
#include "helpers/whenmodal.h"
#include "model/knotsearch.h"
#include "model/plexoradoc.h"
#include "services/commandids.h"

namespace {

// The template folder of the source tree. The tests read it directly to have something to hold the
// editor's own lists against.
const QString kTemplates = QStringLiteral(PLEXORA_TEMPLATES_SOURCE);

struct IndexEntry {
    QString file, name;
    int bands = 0;
};

// Reads the index without the editor's code, so that a mistake there cannot hide itself. A missing
// file or malformed JSON gives an empty list, and a missing key an empty string or 0.
QList<IndexEntry> SourceIndex()
{
    QFile file(kTemplates + QStringLiteral("/index.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<IndexEntry> entries;
    for (const QJsonValue& v : QJsonDocument::fromJson(file.readAll()).array()) {
        const QJsonObject o = v.toObject();
        entries.append({o.value("file").toString(), o.value("name").toString(), o.value("bands").toInt()});
    }
    return entries;
}

// Sets the dialog's controls and presses one of its buttons.
void Answer(QWidget* w, KnotSymmetry symmetry, int bands, int percent, bool ok = true)
{
    auto* dlg = qobject_cast<CRandomKnotDlg*>(w);
    QVERIFY(dlg);
    QCOMPARE(dlg->windowTitle(), QStringLiteral("Random Knot"));
    dlg->m_pSymmetry->setCurrentIndex(dlg->m_pSymmetry->findData(static_cast<int>(symmetry)));
    dlg->m_pBands->setValue(bands);
    dlg->m_pCrossings->setValue(percent);
    // The label has to follow the slider. It also shows when the slider did not take the value, as
    // with one outside its range.
    QCOMPARE(dlg->m_pCrossingsValue->text(), QStringLiteral("%1 %").arg(percent));
    dlg->findChild<QDialogButtonBox*>()->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
}

} // namespace

// Every test starts an editor on cleared settings, arms a watcher for the dialog it expects,
// triggers the menu action and then checks the active document. The watcher has to come first,
// because the dialog is answered while trigger() is still running.
class CDesignAidsTest : public QObject, public EditorFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void randomKnotDialogGivesTheKnotAskedInOneUndoStep();
    void randomKnotSaysHowCloseItCame();
    void everyTemplateOpensWithTheBandsItsIndexSays();
    void chooserListsEveryTemplateAndOpensItUntitled();
    void missingTemplatesAreToldNotHidden();

private:
    CPlexoraDoc* ActiveDoc() const { return Frame()->ActiveDocument(); }
};

void CDesignAidsTest::initTestCase() { UseOwnSettings(); }

void CDesignAidsTest::init()
{
    // Cleared before the editor starts, so that it comes up with default choices and an empty list
    // of recent files.
    ClearSettings();
    StartEditor();
}

void CDesignAidsTest::cleanup()
{
    StopWatchers();
    StopEditor();
}

void CDesignAidsTest::randomKnotDialogGivesTheKnotAskedInOneUndoStep()
{
    CPlexoraDoc* doc = ActiveDoc();
    QVERIFY(doc);
    doc->ApplyCrossingCounts(7, 6);
    // Cleared so that IsModified() further down can only come from the random knot and not from
    // the new size.
    doc->SetModifiedFlag(false);
    // A copy of the grid, kept to compare with after the undo.
    const KnotGrid before = doc->Grid();

    // A new settings file: the dialog opens on the defaults.
    WhenModal([](QWidget* w) {
        auto* dlg = qobject_cast<CRandomKnotDlg*>(w);
        QVERIFY(dlg);
        QCOMPARE(dlg->m_pSymmetry->currentText(), QStringLiteral("None"));
        QCOMPARE(dlg->m_pBands->value(), 1);
        QCOMPARE(dlg->m_pCrossings->value(), 60);
        QVERIFY(dlg->m_pNote->isHidden());
        Answer(w, KnotSymmetry::BothAxes, 3, 70);
    });
    Frame()->Action(ID_KNOT_RANDOM_AIMED)->trigger();
    StopWatchers();
    QVERIFY(HasSymmetry(doc->Grid(), 7, 6, KnotSymmetry::BothAxes));
    QCOMPARE(doc->DrawnBandCount(), 3);
    // The steps of all bands up to the last index add up to what the grid can hold, so no part of
    // the knot is left without a band.
    QCOMPARE(doc->SumBandSteps(MAX_BANDS - 1), doc->StepCapacity());
    QVERIFY(doc->IsModified());
    // One undo has to bring back the whole earlier grid, however many knots the search tried on
    // the way.
    Frame()->Action(ID_EDIT_UNDO)->trigger();
    QCOMPARE(doc->Grid(), before);

    // The choices come back, in any window; Cancel changes nothing.
    const KnotGrid now = doc->Grid();
    QString symmetry;
    int bands = 0, percent = 0;
    WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<CRandomKnotDlg*>(w);
        QVERIFY(dlg);
        symmetry = dlg->m_pSymmetry->currentText();
        bands = dlg->m_pBands->value();
        percent = dlg->m_pCrossings->value();
        dlg->reject();
    });
    Frame()->Action(ID_KNOT_RANDOM_AIMED)->trigger();
    StopWatchers();
    // The undo took the knot back but not the remembered choices.
    QCOMPARE(symmetry, QStringLiteral("Both Axes"));
    QCOMPARE(bands, 3);
    QCOMPARE(percent, 70);
    QCOMPARE(doc->Grid(), now);
}

// With left-right symmetry a knot with an even number of columns and rows
// has an odd number of bands: the dialog says so before, the message after.
void CDesignAidsTest::randomKnotSaysHowCloseItCame()
{
    CPlexoraDoc* doc = ActiveDoc();
    // With 6 by 6 crossing points and left-right symmetry the number of bands is odd, so the 2
    // asked for below cannot be met and both notices have to appear.
    doc->ApplyCrossingCounts(6, 6);
    QString note;
    WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<CRandomKnotDlg*>(w);
        QVERIFY(dlg);
        dlg->m_pSymmetry->setCurrentIndex(dlg->m_pSymmetry->findData(static_cast<int>(KnotSymmetry::LeftRight)));
        dlg->m_pBands->setValue(2);
        // Visibility is asked relative to the dialog, so the answer depends on the note itself and
        // not on whether the dialog is on screen.
        note = dlg->m_pNote->isVisibleTo(dlg) ? dlg->m_pNote->text() : QString();
        // The message comes once the dialog has closed.
        WhenModal(
            [](QWidget* box) {
                auto* message = qobject_cast<QMessageBox*>(box);
                QVERIFY(message);
                QVERIFY2(message->text().startsWith(QStringLiteral("Found ")), qPrintable(message->text()));
                QVERIFY(message->text().contains(QStringLiteral("; 2 were asked for.")));
                QVERIFY(message->text().contains(QStringLiteral("odd number of bands")));
                message->button(QMessageBox::Ok)->click();
            },
            dlg);
        // Comes last, after the watcher for the message box is in place.
        dlg->accept();
    });
    Frame()->Action(ID_KNOT_RANDOM_AIMED)->trigger();
    // The message box may still be open, or yet to be answered, when trigger() returns.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    StopWatchers();
    QCOMPARE(note,
             QStringLiteral("With this symmetry a knot of 6 x 6 crossing points always has an odd number of bands."));
    QVERIFY(HasSymmetry(doc->Grid(), 6, 6, KnotSymmetry::LeftRight));
    // The nearest possible numbers are 1 and 3, and either will do.
    QCOMPARE(std::abs(doc->DrawnBandCount() - 2), 1);
}

void CDesignAidsTest::everyTemplateOpensWithTheBandsItsIndexSays()
{
    const QList<IndexEntry> entries = SourceIndex();
    // Keeps the test from passing on an index that could not be read, when the loops below would
    // have nothing to go through.
    QVERIFY(entries.size() >= 12);
    QStringList names;
    for (const IndexEntry& e : entries) {
        CPlexoraDoc doc;
        std::string error;
        QVERIFY2(doc.OnOpenDocument(LocalPathString(kTemplates + QLatin1Char('/') + e.file), &error), error.c_str());
        // A template must open without a warning as well as without an error.
        QVERIFY2(doc.OpenWarning().empty(), doc.OpenWarning().c_str());
        QCOMPARE(doc.DrawnBandCount(), e.bands);
        QVERIFY2(doc.SumBandSteps(MAX_BANDS - 1) == doc.StepCapacity(), qPrintable(e.file));
        names << e.name;
    }
    // Every .knot file of the folder is listed, once.
    QStringList files = QDir(kTemplates).entryList({QStringLiteral("*.knot")});
    QStringList listed;
    for (const IndexEntry& e : entries)
        listed << e.file;
    // Sorted to match the folder listing. Duplicates stay in, so a file listed twice makes the
    // lists differ just as a missing one does.
    listed.sort();
    QCOMPARE(listed, files);
    names.removeDuplicates();
    QCOMPARE(names.size(), entries.size());
}

void CDesignAidsTest::chooserListsEveryTemplateAndOpensItUntitled()
{
    const QList<IndexEntry> entries = SourceIndex();
    // Any row past the first will do, as the first could be opened by mistake through a default
    // selection. The same number picks the entry in `entries`, which holds because the shown names
    // are compared in order.
    const int pick = 5;
    QStringList shown;
    WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<CTemplateChooserDlg*>(w);
        QVERIFY(dlg);
        QCOMPARE(dlg->windowTitle(), QStringLiteral("New from Template"));
        for (int i = 0; i < dlg->m_pList->count(); ++i) {
            const QListWidgetItem* item = dlg->m_pList->item(i);
            // An entry's text is the name, a line break and a description; the part before the
            // break is the name.
            shown << item->text().section(QLatin1Char('\n'), 0, 0);
            // A picture and a line about it.
            QVERIFY(!item->icon().isNull());
            QVERIFY(!item->text().section(QLatin1Char('\n'), 1).isEmpty());
        }
        dlg->m_pList->setCurrentRow(pick);
        dlg->accept();
    });
    Frame()->Action(ID_FILE_NEW_FROM_TEMPLATE)->trigger();
    StopWatchers();
    QStringList names;
    for (const IndexEntry& e : entries)
        names << e.name;
    QCOMPARE(shown, names);

    // The template's knot as a new untitled document.
    CPlexoraDoc* doc = ActiveDoc();
    QVERIFY(doc);
    // The document the editor started with, and the new one.
    QCOMPARE(m_pApp->DocTemplate()->Documents().size(), 2);
    QCOMPARE(doc->GetTitle(), std::string("Tessaly2"));
    // Without a path the new document is not tied to the template's file, so saving it has to ask
    // for a name.
    QVERIFY(doc->GetPathName().empty());
    QVERIFY(!doc->IsModified());
    // The same file opened directly, as the measure for the knot in the editor.
    CPlexoraDoc file;
    std::string error;
    QVERIFY(file.OnOpenDocument(LocalPathString(kTemplates + QLatin1Char('/') + entries[pick].file), &error));
    QCOMPARE(doc->Grid(), file.Grid());
    QCOMPARE(doc->Columns(), file.Columns());
    QCOMPARE(doc->Rows(), file.Rows());
    QCOMPARE(doc->DrawnBandCount(), entries[pick].bands);
    // Its bands in the colours the template stores, band k in the k-th of
    // the 20 colours from byte 932 on.
    QFile bytes(kTemplates + QLatin1Char('/') + entries[pick].file);
    QVERIFY(bytes.open(QIODevice::ReadOnly));
    const QByteArray record = bytes.readAll();
    QCOMPARE(record.size(), CPlexoraDoc::kFileSize);
    for (int k = 0; k < MAX_BANDS; ++k) {
        const auto* c = reinterpret_cast<const uchar*>(record.constData()) + 932 + 4 * k;
        // The four bytes are put together lowest first: 11, 22, 33, 00 in hex give 0x00332211.
        // Band 2 is read from byte 932 + 8 = 940. The last byte is widened to unsigned before the
        // shift by 24, which could otherwise run into the sign bit of an int.
        QCOMPARE(doc->BandColor(k), COLORREF(c[0] | c[1] << 8 | c[2] << 16 | uint32_t(c[3]) << 24));
    }
    QVERIFY(m_pApp->RecentFiles().IsEmpty());
    // Nothing older to undo into.
    Frame()->Action(ID_EDIT_UNDO)->trigger();
    // The undo must not bring back an empty or default knot from before the template was loaded.
    QCOMPARE(doc->Grid(), file.Grid());
}

void CDesignAidsTest::missingTemplatesAreToldNotHidden()
{
    // Replaces the places where the editor looks for the index with one path that does not exist.
    m_pApp->m_templateIndexCandidates = {m_dir.filePath(QStringLiteral("nowhere/index.json"))};
    CModalDriver message(CModalDriver::IsMessageBox(), CModalDriver::ClickButton(QMessageBox::Ok));
    Frame()->Action(ID_FILE_NEW_FROM_TEMPLATE)->trigger();
    QVERIFY(message.Handled());
    QVERIFY(message.Text().contains(QStringLiteral("share/plexora/templates")));

    // A damaged index, and one that names a file that is not there.
    const QString index = m_dir.filePath(QStringLiteral("index.json"));
    // The first text is not JSON at all. The second is a well-formed list whose only file is
    // missing, so it gets past the reading of the index and fails later.
    for (const QByteArray& text :
         {QByteArray("{ not a list"), QByteArray("[{\"file\": \"gone.knot\", \"name\": \"Gone\"}]")}) {
        QFile file(index);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        m_pApp->m_templateIndexCandidates = {index};
        CModalDriver damaged(CModalDriver::IsMessageBox(), CModalDriver::ClickButton(QMessageBox::Ok));
        Frame()->Action(ID_FILE_NEW_FROM_TEMPLATE)->trigger();
        QVERIFY(damaged.Handled());
        QVERIFY2(damaged.Text().contains(QStringLiteral("damaged")) ||
                     damaged.Text().contains(QStringLiteral("gone.knot")),
                 qPrintable(damaged.Text()));
    }
    // Only the starting document is left: none of the three failures has added an empty one.
    QCOMPARE(m_pApp->DocTemplate()->Documents().size(), 1);
}

QTEST_MAIN(CDesignAidsTest)
#include "tst_designaids.moc"
