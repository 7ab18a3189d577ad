// SPDX-License-Identifier: GPL-3.0-or-later
// The settings the editor reads back from its settings file: what it wrote
// comes back, and what no dialog could have written (an edited or damaged
// file) gives the default, each value on its own.
#include <QtTest>

#include <QTemporaryDir>

#include "helpers/ownsettings.h"
#include "services/appsettings.h"
#include "services/picturesettings.h"
#include "services/randomknotsettings.h"

// Writes raw strings under the settings keys, as a hand-edited file might hold them, and checks
// what the getters of CPictureSettings and CRandomKnotSettings make of them. Each test then sends
// a value through the setter and reads it back, so both directions are covered on top of whatever
// the row had stored. The settings are moved to the temporary folder m_dir before the first test,
// and init() empties them before every data row, so no row sees the keys of the one before.
class CSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(UseSettingsFolder(m_dir)); }
    void init() { OpenAppSettings().clear(); }

    void pdfWidth_data();
    void pdfWidth();
    void randomKnotAims_data();
    void randomKnotAims();

private:
    // The folder is deleted with this object, so as a member it lasts through all the tests.
    QTemporaryDir m_dir;
};

void CSettingsTest::pdfWidth_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<double>("width");
    QTest::newRow("width") << "12.5" << 12.5;
    QTest::newRow("blanks around it") << " 7 " << 7.0;
    QTest::newRow("none chosen") << "0" << 0.0;
    QTest::newRow("negative") << "-3" << 0.0;
    QTest::newRow("infinite") << "inf" << 0.0;
    QTest::newRow("not a number") << "nan" << 0.0;
    // The largest double is about 1.8e308, so this value overflows on conversion.
    QTest::newRow("beyond a double") << "1e400" << 0.0;
    QTest::newRow("a word") << "wide" << 0.0;
}

// A width that is no page width is "none chosen": the page is the picture's.
void CSettingsTest::pdfWidth()
{
    QFETCH(QString, stored);
    QFETCH(double, width);
    OpenAppSettings().setValue(QStringLiteral("Pictures/PdfWidth"), stored);
    // QCOMPARE allows doubles a tolerance relative to their size, so an expected 0.0 is met by
    // zero alone.
    QCOMPARE(CPictureSettings::PdfWidth(), width);

    CPictureSettings::SetPdfWidth(4.25, QStringLiteral("in"));
    QCOMPARE(CPictureSettings::PdfWidth(), 4.25);
    QCOMPARE(CPictureSettings::PdfWidthUnit(), QStringLiteral("in"));
    // A width of zero removes the key instead of storing "0", while the unit is kept: choosing no
    // width does not lose the choice of "cm".
    CPictureSettings::SetPdfWidth(0.0, QStringLiteral("cm"));
    QVERIFY(!OpenAppSettings().contains(QStringLiteral("Pictures/PdfWidth")));
    QCOMPARE(CPictureSettings::PdfWidth(), 0.0);
    QCOMPARE(CPictureSettings::PdfWidthUnit(), QStringLiteral("cm"));
}

void CSettingsTest::randomKnotAims_data()
{
    // Taken from a default KnotAims, so the rows follow when the defaults change.
    const KnotAims defaults;
    QTest::addColumn<QString>("symmetry");
    QTest::addColumn<QString>("bands");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<int>("expectedBands");
    QTest::addColumn<double>("expectedShare");
    QTest::newRow("as written") << ""
                                << "5"
                                << "40" << 5 << 0.4;
    // A number outside the range is moved to the nearest limit, not replaced by the default: 250
    // percent gives a share of 1.0, and in the next row -1 percent gives 0.0.
    QTest::newRow("beyond the ranges") << ""
                                       << "999"
                                       << "250" << KnotAims::kMaxBands << 1.0;
    QTest::newRow("below the ranges") << ""
                                      << "-4"
                                      << "-1" << KnotAims::kMinBands << 0.0;
    // "2.5" is a number but not a whole one, so the default share comes back and not 0.025.
    QTest::newRow("no whole numbers") << ""
                                      << "many"
                                      << "2.5" << defaults.bands << defaults.crossingShare;
    // One bad value leaves its neighbours alone: the symmetry falls back while the 3 bands are
    // still read.
    QTest::newRow("an unknown symmetry") << "sideways"
                                         << "3"
                                         << "" << 3 << defaults.crossingShare;
}

void CSettingsTest::randomKnotAims()
{
    QFETCH(QString, symmetry);
    QFETCH(QString, bands);
    QFETCH(QString, percent);
    QFETCH(int, expectedBands);
    QFETCH(double, expectedShare);
    {
        // The block ends this QSettings object before Aims() reads the values.
        QSettings settings = OpenAppSettings();
        settings.setValue(QStringLiteral("RandomKnot/Symmetry"), symmetry);
        settings.setValue(QStringLiteral("RandomKnot/Bands"), bands);
        settings.setValue(QStringLiteral("RandomKnot/CrossingPercent"), percent);
    }
    const KnotAims aims = CRandomKnotSettings::Aims();
    // No row stores a known symmetry, so the default is expected throughout; the round trip below
    // covers a chosen one.
    QCOMPARE(aims.symmetry, KnotAims().symmetry);
    QCOMPARE(aims.bands, expectedBands);
    QCOMPARE(aims.crossingShare, expectedShare);

    KnotAims chosen;
    chosen.symmetry = KnotSymmetry::HalfTurn;
    chosen.bands = 4;
    // The file holds the share as a whole percentage, so 0.35 can come back unchanged as 35
    // percent.
    chosen.crossingShare = 0.35;
    CRandomKnotSettings::SetAims(chosen);
    const KnotAims back = CRandomKnotSettings::Aims();
    QCOMPARE(back.symmetry, chosen.symmetry);
    QCOMPARE(back.bands, chosen.bands);
    QCOMPARE(back.crossingShare, chosen.crossingShare);
}

QTEST_MAIN(CSettingsTest)
#include "tst_settings.moc"
