// SPDX-License-Identifier: GPL-3.0-or-later
// Export for Cutting in the editor: the file the dialog writes is the one
// plexora-cli cut writes for the same choices, the choices the core cannot
// make are greyed or refused with its reason, the knot keeps its shape as
// a size is typed, the choices are remembered, and Cancel writes nothing.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "export/localpath.h"
#include "helpers/knotviewfixture.h"
#include "helpers/modaldriver.h"
#include "helpers/ownsettings.h"
#include "helpers/whenmodal.h"
#include "model/plexoradoc.h"
#include "geometry/knottransform.h"
#include "services/commandids.h"
#include "dialogs/cutdialog.h"
#include "dialogs/cutpreview.h"
#include "services/cutsettings.h"
#include "view/plexoraview.h"

namespace {

// The fixture opens this same file in init() and CliCut passes it to the command line, so both
// sides of a byte comparison start from one knot.
const QString kKnot = QStringLiteral(PLEXORA_TEST_DATA "/default-11x11.knot");

// An unreadable file and an empty one both come back as an empty array. Two failures would
// therefore compare equal, so a caller has to check for emptiness before it compares contents.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What plexora-cli cut writes for the knot file with `args`.
QByteArray CliCut(const QString& out, const QStringList& args)
{
    // Runs the real program and waits up to 60 seconds. A timeout or a non-zero exit code prints
    // the arguments and the error output and gives an empty array, which the caller has to treat
    // as a failure.
    QProcess p;
    p.start(QStringLiteral(PLEXORA_CLI_PATH), QStringList{"cut", kKnot, "-o", out} + args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning() << "plexora-cli cut" << args << p.readAllStandardError();
        return QByteArray();
    }
    return ReadAll(out);
}

// Looks a widget up by its object name, at any depth below the dialog. Callers use the result
// unchecked, so the warning is what tells which name was not found or had another type.
template <class T>
T* Find(QWidget* dialog, const char* name)
{
    T* w = dialog->findChild<T*>(QLatin1String(name));
    if (!w)
        qWarning() << "no" << name;
    return w;
}

// Takes the first button box found in the dialog, so the dialog has to have one with a standard OK
// button.
QPushButton* OkButton(QWidget* dialog) { return dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok); }

// The choices of a case, made in the dialog as a user makes them.
struct Choice {
    CutKind kind = CutKind::Ribbons;
    // The object name of a radio button, not a file extension. Only the pointer is kept, so a name
    // built at run time has to outlive the Choice.
    const char* format = "fileTypeSvg";
    // Text of an entry in the unit list; width, gap and depth below are numbers in this unit.
    const char* unit = "mm";
    double width = 0; // 0: as proposed
    double gap = -1;  // below 0: the border line
    // 0 leaves the number of samples as the dialog has it; depth 0 does the same for the depth.
    int resolution = 0;
    double depth = 0;
};

// The order matters. The kind comes first because it decides which file types are enabled, and
// click() on a disabled radio button does nothing. The unit comes before the sizes because the
// numbers typed afterwards are meant in it.
void Make(QWidget* dialog, const Choice& c)
{
    auto* kind = Find<QComboBox>(dialog, "cutKind");
    // The entry is found by the enum value stored as its data, so the order of the list and its
    // wording can change without breaking the tests.
    kind->setCurrentIndex(kind->findData(static_cast<int>(c.kind)));
    Find<QRadioButton>(dialog, c.format)->click();
    Find<QComboBox>(dialog, "cutUnit")->setCurrentText(QLatin1String(c.unit));
    if (c.width > 0)
        Find<QDoubleSpinBox>(dialog, "cutWidth")->setValue(c.width);
    // A gap of 0 is a real choice, hence the test for 0 or more. The border line check box has to
    // be cleared first, since the gap field is disabled while it is set.
    if (c.gap >= 0) {
        Find<QCheckBox>(dialog, "cutGapBorder")->setChecked(false);
        Find<QDoubleSpinBox>(dialog, "cutGap")->setValue(c.gap);
    }
    if (c.resolution)
        Find<QSpinBox>(dialog, "cutResolution")->setValue(c.resolution);
    if (c.depth > 0)
        Find<QDoubleSpinBox>(dialog, "cutDepth")->setValue(c.depth);
}

// Answers the next save dialog with `path`, or cancels it for an empty one;
// `proposed` receives the name it proposed; `then` runs once it is answered.
void SaveAs(QWidget* outer, const QString& path, QString* proposed = nullptr,
            const std::function<void()>& then = nullptr)
{
    // Only arms a watcher, so it has to be called before the click on OK that opens the save
    // dialog. The handler runs after SaveAs has returned: it captures by value, and whatever
    // `proposed` points to must still exist then.
    WhenModal(
        [=](QWidget* w) {
            // Called before the answer is given, not after it. A message box may open as soon as
            // the dialog is accepted, and a watcher for it has to be armed by then.
            if (then)
                then();
            auto* dialog = qobject_cast<QFileDialog*>(w);
            QVERIFY(dialog);
            // Read before a path is typed over it; only the file name is kept, without the folder.
            if (proposed)
                *proposed = QFileInfo(dialog->selectedFiles().value(0)).fileName();
            if (path.isEmpty()) {
                dialog->reject();
                return;
            }
            QVERIFY(TypeFileName(dialog, path));
            // accept() is protected in QFileDialog but public in QDialog. The call through the
            // base class is virtual and still reaches the file dialog's own version.
            static_cast<QDialog*>(dialog)->accept();
        },
        outer);
}

} // namespace

// Each test goes through Run(), which sends the menu command and hands the open dialog to a
// lambda. The lambda sets widgets by object name, checks Refusal(), the OK button and the preview,
// and ends by closing the dialog, since Run() goes on only after that. Export() is the short form
// for a choice that should succeed. The view and document come from the fixture and are made anew
// for each test and each data row, whereas the temporary folder is shared by them all.
class TestCutDialog : public QObject, public KnotViewFixture {
    Q_OBJECT

private:
    // Holds the settings as well as the written files. It lasts for the whole run, so a test that
    // reuses a file name removes the old file first.
    QTemporaryDir m_dir;

    // Runs Export for Cutting from the File menu's command; `drive` works
    // the dialog while it is open.
    void Run(const std::function<void(CCutDialog*)>& drive)
    {
        // Proves that the dialog opened. The checks inside `drive` do not run if it never appears,
        // and without this flag such a test would pass.
        bool came = false;
        WhenModal([&](QWidget* w) {
            auto* dialog = qobject_cast<CCutDialog*>(w);
            QVERIFY(dialog);
            came = true;
            drive(dialog);
        });
        // The watcher is armed before this call because the dialog opens and closes within it.
        // That is also why the lambda may capture locals by reference.
        m_view->OnCommand(ID_FILE_EXPORT_CUTTING);
        QVERIFY(came);
    }
    // Makes the choices, then OK and `path` in the save dialog.
    void Export(const Choice& c, const QString& path)
    {
        Run([&](CCutDialog* dialog) {
            Make(dialog, c);
            // The dialog brings its preview and refusal up to date after a pause; this does it at
            // once, so that Refusal() speaks of the choices just made.
            dialog->UpdatePreviewNow();
            QVERIFY2(dialog->Refusal().isEmpty(), qPrintable(dialog->Refusal()));
            SaveAs(dialog, path);
            OkButton(dialog)->click();
            // A dialog still open here means that the file was not written or that the save dialog
            // was not answered.
            QVERIFY(!dialog->isVisible());
        });
    }

private slots:
    void initTestCase()
    {
        // Has to come before the first init(), which clears the Plexora settings: they must be the
        // ones in the temporary folder by then, not the user's.
        QVERIFY(UseSettingsFolder(m_dir));
        // SaveAs types into the save dialog as a QFileDialog widget, which a dialog of the
        // platform would not allow.
        UseQtFileDialogs();
    }

    void init()
    {
        // Remembered choices would otherwise pass from one test or data row to the next, and rows
        // that rely on the proposed values would depend on the order of the run.
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Plexora"), QStringLiteral("Plexora"))
            .clear();
        NewDocument("cut");
        std::string error;
        // Opened from the file, so that the document has a name from which the dialog can propose
        // one for the export.
        QVERIFY2(m_doc->OnOpenDocument(LocalPathString(kKnot), &error), error.c_str());
        ShowView();
    }

    void cleanup()
    {
        // A test that fails early can leave a watcher waiting for a dialog that never came, so
        // they are stopped before the window is closed.
        StopWatchers();
        Close();
    }

    // Byte for byte the command line's file, for every kind and file type,
    // in both units, with and without the window's elliptic projection.
    void writesWhatTheCommandLineWrites_data()
    {
        // Each row gives one set of choices twice: as values for the dialog and, in `cli`, as
        // arguments. The values for "leave it alone" are those of Choice: width 0, gap -1,
        // resolution 0, depth 0. Where a row uses one, the matching option is absent from `cli`
        // too, so the row also checks that the dialog's proposal equals the command line's
        // default.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("gap");
        QTest::addColumn<int>("resolution");
        QTest::addColumn<double>("depth");
        QTest::addColumn<bool>("elliptic");
        QTest::addColumn<QStringList>("cli");
        const int ribbons = int(CutKind::Ribbons), outline = int(CutKind::Outline), lattice = int(CutKind::Lattice),
                  relief = int(CutKind::Relief);
        QTest::newRow("ribbons svg, as proposed")
            << ribbons << "svg"
            << "mm" << 0.0 << -1.0 << 0 << 0.0 << false << QStringList{"--kind", "ribbons"};
        QTest::newRow("ribbons dxf, 150 mm, gap 0")
            << ribbons << "dxf"
            << "mm" << 150.0 << 0.0 << 0 << 0.0 << false
            << QStringList{"--kind", "ribbons", "--size", "150mm", "--gap", "0"};
        // Sizes are in the row's own unit: 7 is typed with "in" chosen and set against --size 7in.
        // The dialog's conversion has to match the command line's to the last written digit.
        QTest::newRow("outline svg, 7 in, gap 0.02 in")
            << outline << "svg"
            << "in" << 7.0 << 0.02 << 0 << 0.0 << false
            << QStringList{"--kind", "outline", "--size", "7in", "--gap", "0.02in"};
        // Only the transform is named here; the test itself adds the --frame argument for every
        // elliptic row.
        QTest::newRow("outline dxf, elliptic")
            << outline << "dxf"
            << "mm" << 0.0 << -1.0 << 0 << 0.0 << true << QStringList{"--kind", "outline", "--transform", "elliptic"};
        QTest::newRow("lattice svg, 200 mm, gap 0.5 mm")
            << lattice << "svg"
            << "mm" << 200.0 << 0.5 << 0 << 0.0 << false
            << QStringList{"--kind", "lattice", "--size", "200mm", "--gap", "0.5mm"};
        QTest::newRow("lattice dxf, elliptic, 5 in")
            << lattice << "dxf"
            << "in" << 5.0 << -1.0 << 0 << 0.0 << true
            << QStringList{"--kind", "lattice", "--transform", "elliptic", "--size", "5in"};
        QTest::newRow("relief png, 300 samples")
            << relief << "png"
            << "mm" << 0.0 << -1.0 << 300 << 0.0 << false << QStringList{"--kind", "relief", "--resolution", "300"};
        QTest::newRow("relief stl, 4 in, 200 samples, 0.1 in deep")
            << relief << "stl"
            << "in" << 4.0 << -1.0 << 200 << 0.1 << false
            << QStringList{"--kind", "relief", "--size", "4in", "--resolution", "200", "--depth", "0.1in"};
        QTest::newRow("relief stl, elliptic")
            << relief << "stl"
            << "mm" << 0.0 << -1.0 << 0 << 0.0 << true << QStringList{"--kind", "relief", "--transform", "elliptic"};
    }

    void writesWhatTheCommandLineWrites()
    {
        QFETCH(int, kind);
        QFETCH(QString, format);
        QFETCH(QString, unit);
        QFETCH(double, width);
        QFETCH(double, gap);
        QFETCH(int, resolution);
        QFETCH(double, depth);
        QFETCH(bool, elliptic);
        QFETCH(QStringList, cli);
        if (elliptic) {
            // A frame of another shape than the knot's, which centres it.
            m_doc->SetFrameSize(500, 400);
            // Set on the window's picture and not in the dialog, which has to take the projection
            // over from the view. The same frame goes to the command line, as the knot file alone
            // does not carry this change.
            m_view->Picture().m_transform.SetMode(TM_ELLIPTIC);
            cli << "--frame"
                << "500x400";
        }
        // Turns the extension into the radio button's name: "svg" gives "S" and "vg", so
        // "fileTypeSvg". `radio` and `unitName` own the characters that the Choice points to and
        // have to live until Export() returns.
        const QByteArray radio = "fileType" + format.left(1).toUpper().toLatin1() + format.mid(1).toLatin1();
        Choice c;
        c.kind = static_cast<CutKind>(kind);
        c.format = radio.constData();
        const QByteArray unitName = unit.toLatin1();
        c.unit = unitName.constData();
        c.width = width;
        c.gap = gap;
        c.resolution = resolution;
        c.depth = depth;
        const QString path = m_dir.filePath(QStringLiteral("editor.") + format);
        // Several rows write the same name, editor.svg for instance. A file left by an earlier row
        // must not stand in for one that this row failed to write.
        QFile::remove(path);
        Export(c, path);
        const QByteArray written = ReadAll(path);
        // Both this check and the one on `expected` are needed: two failed reads give two empty
        // arrays, which would compare equal.
        QVERIFY(!written.isEmpty());
        const QByteArray expected = CliCut(m_dir.filePath(QStringLiteral("cli.") + format), cli);
        QVERIFY(!expected.isEmpty());
        // Compared as a plain condition so that a failure reports the two sizes instead of the
        // contents of the files.
        QVERIFY2(
            written == expected,
            qPrintable(QStringLiteral("%1 bytes, the command line's %2").arg(written.size()).arg(expected.size())));
    }

    // The file types of the other sort are greyed, both styles are to be
    // had, and what the core refuses shows its reason
    // and holds OK back.
    void refusesWhatCannotBeMade()
    {
        Run([&](CCutDialog* dialog) {
            auto* kind = Find<QComboBox>(dialog, "cutKind");
            // `shapes` tells the kinds written as SVG or DXF from the relief, which is written as
            // PNG or STL. The two groups of file types are expected to be enabled in turn, never
            // together.
            const struct {
                CutKind kind;
                bool shapes;
            } kinds[] = {
                {CutKind::Ribbons, true}, {CutKind::Outline, true}, {CutKind::Lattice, true}, {CutKind::Relief, false}};
            for (const auto& k : kinds) {
                kind->setCurrentIndex(kind->findData(static_cast<int>(k.kind)));
                QCOMPARE(Find<QRadioButton>(dialog, "fileTypeSvg")->isEnabled(), k.shapes);
                QCOMPARE(Find<QRadioButton>(dialog, "fileTypeDxf")->isEnabled(), k.shapes);
                QCOMPARE(Find<QRadioButton>(dialog, "fileTypePng")->isEnabled(), !k.shapes);
                QCOMPARE(Find<QRadioButton>(dialog, "fileTypeStl")->isEnabled(), !k.shapes);
                QCOMPARE(Find<QDoubleSpinBox>(dialog, "cutGap")->isEnabled(), false); // the border line
                QCOMPARE(Find<QCheckBox>(dialog, "cutGapBorder")->isEnabled(), k.shapes);
                QCOMPARE(Find<QSpinBox>(dialog, "cutResolution")->isEnabled(), !k.shapes);
            }
            auto* style = Find<QComboBox>(dialog, "cutStyle");
            // QComboBox has no query for whether a single entry is enabled; the item model behind
            // it does.
            auto* model = qobject_cast<QStandardItemModel*>(style->model());
            QVERIFY(model);
            QCOMPARE(style->itemText(1), QStringLiteral("Curved"));
            QVERIFY(model->item(1)->isEnabled());

            auto* width = Find<QDoubleSpinBox>(dialog, "cutWidth");
            auto* gap = Find<QDoubleSpinBox>(dialog, "cutGap");
            auto* resolution = Find<QSpinBox>(dialog, "cutResolution");
            // All rows run in one open dialog, so each sets every field instead of trusting what
            // the row before left. The rows come in contrasts: width 100 passes with the border
            // line but not with a gap of 9, and 8000 samples are refused for STL but accepted for
            // PNG.
            const struct {
                CutKind kind;
                const char* format;
                double width, gap; // gap below 0: the border line
                int resolution;
                const char* reason; // empty: none
            } cases[] = {
                {CutKind::Ribbons, "fileTypeSvg", 100, -1, 1000, ""},
                {CutKind::Ribbons, "fileTypeSvg", 100, 9, 1000, "is wider than a ribbon"},
                {CutKind::Lattice, "fileTypeDxf", 0.5, -1, 1000, "narrower than 1 mm cannot be cut"},
                {CutKind::Outline, "fileTypeSvg", 6000, -1, 1000, "wider than 5080 mm"},
                {CutKind::Relief, "fileTypeStl", 100, -1, 8000, "at most 4096 samples"},
                {CutKind::Relief, "fileTypePng", 100, -1, 8000, ""},
            };
            for (const auto& c : cases) {
                kind->setCurrentIndex(kind->findData(static_cast<int>(c.kind)));
                Find<QRadioButton>(dialog, c.format)->click();
                width->setValue(c.width);
                Find<QCheckBox>(dialog, "cutGapBorder")->setChecked(c.gap < 0);
                if (c.gap >= 0)
                    gap->setValue(c.gap);
                resolution->setValue(c.resolution);
                // Without this the refusal could still be the one for the row before.
                dialog->UpdatePreviewNow();
                const QString reason = QLatin1String(c.reason);
                // The expected reason is only a part of the text. The empty one needs its own
                // branch, because contains() is true for an empty string and would let any refusal
                // through.
                QVERIFY2(reason.isEmpty() ? dialog->Refusal().isEmpty() : dialog->Refusal().contains(reason),
                         qPrintable(dialog->Refusal()));
                QCOMPARE(OkButton(dialog)->isEnabled(), reason.isEmpty());
                QCOMPARE(Find<QLabel>(dialog, "cutReason")->text(), dialog->Refusal());
            }
            dialog->reject();
        });
    }

    // The polar views lay the picture's ends over each other: the dialog
    // says so with the core's reason until the flat knot is chosen.
    void refusesThePolarViews()
    {
        for (int mode : {TM_POLAR_EXP, TM_POLAR_LINEAR}) {
            // The mode is set before the dialog opens, so that the list of views offers the
            // window's projection as its second entry, after the flat knot.
            m_view->Picture().m_transform.SetMode(mode);
            const QString path = m_dir.filePath(QStringLiteral("polar.svg"));
            // Both modes write polar.svg. Without the removal the second round could find the file
            // of the first.
            QFile::remove(path);
            Run([&](CCutDialog* dialog) {
                auto* view = Find<QComboBox>(dialog, "cutView");
                QCOMPARE(view->count(), 2);
                QCOMPARE(view->currentIndex(), 1);
                QVERIFY(view->currentText().startsWith(mode == TM_POLAR_EXP ? "Polar Exponential" : "Polar Linear"));
                QVERIFY2(dialog->Refusal().startsWith("The polar views lay the picture's two ends over each other"),
                         qPrintable(dialog->Refusal()));
                QVERIFY(!OkButton(dialog)->isEnabled());
                // A refused view must leave no drawing behind that looks like something to be cut.
                QCOMPARE(Find<CCutPreview>(dialog, "cutPreview")->Shows(), CCutPreview::Content::Nothing);
                view->setCurrentIndex(0);
                dialog->UpdatePreviewNow();
                QVERIFY(dialog->Refusal().isEmpty());
                SaveAs(dialog, path);
                OkButton(dialog)->click();
            });
            QVERIFY(QFile::exists(path));
            // The window's view is left as it is.
            QCOMPARE(m_view->Picture().m_transform.GetMode(), mode);
        }
    }

    // Typing the width gives the height of the knot's shape, and the other
    // way round; a unit shows the same size; the file has the size typed.
    void keepsTheKnotsShape()
    {
        const QString path = m_dir.filePath(QStringLiteral("shape.svg"));
        // Height over width as first proposed. With an aspect of 1.1, for example, a width of 100
        // gives a height of 110, and a height of 50 gives a width of about 45.45.
        double aspect = 0;
        Run([&](CCutDialog* dialog) {
            auto* width = Find<QDoubleSpinBox>(dialog, "cutWidth");
            auto* height = Find<QDoubleSpinBox>(dialog, "cutHeight");
            aspect = height->value() / width->value();
            // Rules out zero and infinity before the value is used as a factor and a divisor
            // below.
            QVERIFY(aspect > 0.5 && aspect < 2);
            width->setValue(100);
            QVERIFY(qAbs(height->value() - 100 * aspect) < 0.01);
            height->setValue(50);
            // The field typed into is compared exactly: fitting the other one must not come back
            // and change it. The fitted field gets a tolerance for the rounding of its display.
            QCOMPARE(height->value(), 50.0);
            QVERIFY(qAbs(width->value() - 50 / aspect) < 0.01);
            Find<QComboBox>(dialog, "cutUnit")->setCurrentText("in");
            // A change of unit converts the number shown: 50 mm becomes about 1.9685 in.
            QVERIFY(qAbs(height->value() - 50 / 25.4) < 0.001);
            QCOMPARE(height->suffix(), QString()); // the unit stands beside the fields
            QVERIFY(Find<QDoubleSpinBox>(dialog, "cutGap")->suffix().endsWith("in"));
            dialog->UpdatePreviewNow();
            QVERIFY(Find<QLabel>(dialog, "cutSummary")->text().contains(" in"));
            SaveAs(dialog, path);
            OkButton(dialog)->click();
        });
        const QString svg = QString::fromUtf8(ReadAll(path));
        // The file gives its size in millimetres although the dialog was left in inches.
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("<svg[^>]* width=\"([0-9.]+)mm\" height=\"([0-9.]+)mm\"")).match(svg);
        QVERIFY2(size.hasMatch(), qPrintable(svg.left(400)));
        // Tight enough to show a size taken from a rounded display: 1.969 in would be 50.0126 mm,
        // which is outside 0.01.
        QVERIFY(qAbs(size.captured(2).toDouble() - 50) < 0.01);
        QVERIFY(qAbs(size.captured(1).toDouble() - 50 / aspect) < 0.01);
    }

    // The choices come back the next time, in any window; the picture's own
    // width is remembered as such, so another knot gets its own.
    void remembersTheChoices()
    {
        Choice c;
        c.kind = CutKind::Lattice;
        c.format = "fileTypeDxf";
        c.unit = "in";
        c.width = 6;
        c.gap = 0.015;
        Export(c, m_dir.filePath(QStringLiteral("remembered.dxf")));
        // Sizes are stored in millimetres whatever the unit: 6 in as 152.4 and 0.015 in as 0.381.
        // The unit is stored beside them only for display.
        const CutChoices stored = CCutSettings::Choices();
        QCOMPARE(stored.kind, CutKind::Lattice);
        QCOMPARE(stored.shapeFormat, CutFormat::Dxf);
        QCOMPARE(stored.unit, QStringLiteral("in"));
        QVERIFY(qAbs(stored.widthMm - 6 * 25.4) < 1e-9);
        QVERIFY(qAbs(stored.gapMm - 0.015 * 25.4) < 1e-9);
        Run([&](CCutDialog* dialog) {
            QCOMPARE(Find<QComboBox>(dialog, "cutKind")->currentText(), QStringLiteral("Lattice"));
            QVERIFY(Find<QRadioButton>(dialog, "fileTypeDxf")->isChecked());
            QCOMPARE(Find<QComboBox>(dialog, "cutUnit")->currentText(), QStringLiteral("in"));
            QCOMPARE(Find<QDoubleSpinBox>(dialog, "cutWidth")->value(), 6.0);
            QVERIFY(!Find<QCheckBox>(dialog, "cutGapBorder")->isChecked());
            QCOMPARE(Find<QDoubleSpinBox>(dialog, "cutGap")->value(), 0.015);
            // A relief goes back to its own file type, and shapes to theirs.
            auto* kind = Find<QComboBox>(dialog, "cutKind");
            // Each sort keeps its own file type. The relief starts on PNG and is set to STL; the
            // ribbons then show DXF again, and going back to the relief shows STL.
            kind->setCurrentIndex(kind->findData(int(CutKind::Relief)));
            QVERIFY(Find<QRadioButton>(dialog, "fileTypePng")->isChecked());
            Find<QRadioButton>(dialog, "fileTypeStl")->click();
            kind->setCurrentIndex(kind->findData(int(CutKind::Ribbons)));
            QVERIFY(Find<QRadioButton>(dialog, "fileTypeDxf")->isChecked());
            kind->setCurrentIndex(kind->findData(int(CutKind::Relief)));
            QVERIFY(Find<QRadioButton>(dialog, "fileTypeStl")->isChecked());
            dialog->reject();
        });
        // Cancel keeps what was stored.
        QCOMPARE(CCutSettings::Choices().kind, CutKind::Lattice);
        // STL was clicked in the dialog just closed, so PNG here shows that the click was dropped
        // with Cancel.
        QCOMPARE(CCutSettings::Choices().reliefFormat, CutFormat::Png);

        CutChoices natural = stored;
        // Width 0 stands for the picture's own width: the field shows a real number while
        // Options() keeps 0.
        natural.widthMm = 0;
        CCutSettings::SetChoices(natural);
        double shown = 0;
        Run([&](CCutDialog* dialog) {
            shown = Find<QDoubleSpinBox>(dialog, "cutWidth")->value();
            QCOMPARE(dialog->Options().widthMm, 0.0);
            // Typed in again, it still follows the picture.
            Find<QDoubleSpinBox>(dialog, "cutWidth")->setValue(shown + 1);
            QVERIFY(dialog->Options().widthMm > 0);
            // Passing through shown + 1 first makes the width a fixed one, so that the 0
            // afterwards comes from typing the proposed value and not from an untouched field.
            Find<QDoubleSpinBox>(dialog, "cutWidth")->setValue(shown);
            QCOMPARE(dialog->Options().widthMm, 0.0);
            SaveAs(dialog, m_dir.filePath(QStringLiteral("natural.dxf")));
            OkButton(dialog)->click();
        });
        QCOMPARE(CCutSettings::Choices().widthMm, 0.0);
        // A frame twice as wide: the proposed size follows the picture.
        m_doc->SetFrameSize(m_doc->FrameWidth() * 2, m_doc->FrameHeight() * 2);
        Run([&](CCutDialog* dialog) {
            // A width stored as a number would still show `shown` here. The tolerance covers the
            // rounding of the displayed value, which the factor of 2 doubles.
            QVERIFY(qAbs(Find<QDoubleSpinBox>(dialog, "cutWidth")->value() - 2 * shown) < 0.1);
            dialog->reject();
        });
    }

    // Stored values the dialog could not have written fall back to the
    // defaults, each on its own.
    void damagedSettingsFallBack()
    {
        const CutChoices defaults;
        {
            // The inner block destroys this object, and with it writes the values out, before the
            // settings are read through CCutSettings.
            QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Plexora"),
                               QStringLiteral("Plexora"));
            settings.setValue("Cutting/Kind", "carving");
            settings.setValue("Cutting/ShapeFileType", "stl"); // a relief's
            settings.setValue("Cutting/ReliefFileType", "dxf");
            settings.setValue("Cutting/Unit", "furlong");
            settings.setValue("Cutting/WidthMm", "-5");
            // Qt converts "nan" to a double without an error, and every ordering comparison with
            // the result is false, so a simple "below zero" check would not catch it.
            settings.setValue("Cutting/GapMm", "nan");
            settings.setValue("Cutting/Resolution", "90000");
            settings.setValue("Cutting/DepthMm", "deep");
        }
        const CutChoices c = CCutSettings::Choices();
        QCOMPARE(c.kind, defaults.kind);
        QCOMPARE(c.shapeFormat, defaults.shapeFormat);
        QCOMPARE(c.reliefFormat, defaults.reliefFormat);
        QCOMPARE(c.unit, defaults.unit);
        QCOMPARE(c.widthMm, defaults.widthMm);
        QCOMPARE(c.gapMm, defaults.gapMm);
        QCOMPARE(c.resolution, defaults.resolution);
        QCOMPARE(c.depthMm, defaults.depthMm);
        // The values fallen back to also have to be ones the dialog accepts, not merely ones that
        // can be read.
        Run([&](CCutDialog* dialog) {
            QVERIFY(dialog->Refusal().isEmpty());
            dialog->reject();
        });
    }

    // The preview follows the choices after a short pause: the pieces, the
    // outline, the one lattice piece, the relief.
    void previewFollowsTheChoices()
    {
        Run([&](CCutDialog* dialog) {
            auto* preview = Find<CCutPreview>(dialog, "cutPreview");
            // Checked without waiting: the preview has to be filled when the dialog opens, and
            // only later changes come after the pause.
            QCOMPARE(preview->Shows(), CCutPreview::Content::Ribbons);
            QVERIFY(preview->PieceCount() > 10);
            const int pieces = preview->PieceCount();
            auto* kind = Find<QComboBox>(dialog, "cutKind");
            const struct {
                CutKind kind;
                CCutPreview::Content shows;
            } cases[] = {{CutKind::Outline, CCutPreview::Content::Outline},
                         {CutKind::Lattice, CCutPreview::Content::Lattice},
                         {CutKind::Relief, CCutPreview::Content::Relief},
                         {CutKind::Ribbons, CCutPreview::Content::Ribbons}};
            // Each case differs from what was shown before it, so the wait cannot end on an old
            // preview. The list ends on the ribbons so that their number of pieces can be compared
            // with the first count.
            for (const auto& c : cases) {
                kind->setCurrentIndex(kind->findData(static_cast<int>(c.kind)));
                QTRY_COMPARE(preview->Shows(), c.shows);
            }
            QCOMPARE(preview->PieceCount(), pieces);
            kind->setCurrentIndex(kind->findData(static_cast<int>(CutKind::Lattice)));
            QTRY_COMPARE(preview->PieceCount(), 1); // the lattice holds together
            // grab() makes the widget paint itself, so the drawing code runs as well.
            QVERIFY(!preview->grab().isNull());
            dialog->reject();
        });
    }

    // Cancel in either dialog writes nothing; a cancelled save dialog leaves
    // the choices open; a file that cannot be written is a message, and the
    // dialog stays.
    void cancelAndFailureWriteNothing()
    {
        const QString path = m_dir.filePath(QStringLiteral("cancelled.svg"));
        // The folder "missing" is not created, so opening the file for writing fails.
        const QString missing = m_dir.filePath(QStringLiteral("missing/knot.svg"));
        QString proposed, message;
        Run([&](CCutDialog* dialog) {
            Choice c;
            c.kind = CutKind::Outline;
            Make(dialog, c);
            // An empty path cancels the save dialog, after the proposed name has been taken from
            // it.
            SaveAs(dialog, QString(), &proposed);
            OkButton(dialog)->click();
            QVERIFY(dialog->isVisible());
            QCOMPARE(Find<QComboBox>(dialog, "cutKind")->currentText(), QStringLiteral("Outline"));

            // The message comes once the file is named.
            SaveAs(dialog, missing, nullptr, [&] {
                // Armed from within the save dialog's handler. Armed earlier, this watcher could
                // meet the save dialog itself in place of the message box.
                WhenModal(
                    [&](QWidget* w) {
                        auto* box = qobject_cast<QMessageBox*>(w);
                        QVERIFY(box);
                        message = box->text();
                        box->accept();
                    },
                    dialog);
            });
            OkButton(dialog)->click();
            // Waits with the event loop running, as the message may come only after click() has
            // returned.
            QTRY_VERIFY(!message.isEmpty());
            QVERIFY(dialog->isVisible());
            dialog->reject();
        });
        // Made of the knot file's base name, the kind and the extension: "default-11x11",
        // "-outline" and ".svg".
        QCOMPARE(proposed, QStringLiteral("default-11x11-outline.svg"));
        QVERIFY2(message.contains("missing/knot.svg"), qPrintable(message));
        QVERIFY(!QFile::exists(missing));
        QVERIFY(!QFile::exists(path));
        // Nothing was kept either.
        QCOMPARE(CCutSettings::Choices().kind, CutKind::Ribbons);
        QVERIFY(!m_doc->IsModified());
    }
};

QTEST_MAIN(TestCutDialog)
#include "tst_cutdialog.moc"
