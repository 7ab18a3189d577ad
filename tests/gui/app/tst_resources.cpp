// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the shipped icons load and draw, and that lock-key queries are safe offscreen.
#include <QtTest>

#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QSet>
#include <QSvgRenderer>

#include "app/lockkeys.h"
#include "resources/iconnames.h"

class CResourcesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void iconRenders_data();
    void iconRenders();
    void toolbarLookup();
    void splashPicture();
    void lockKeysUnknownOffscreen();
};

namespace {

// Share of pixels that are not fully transparent, and the number of distinct
// opaque colours: an icon that draws nothing, or only a flat block, fails.
struct InkCoverage {
    double dCovered;
    int nColours;
};

InkCoverage MeasureInk(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QSet<QRgb> colours;
    int nCovered = 0;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb rgb = argb.pixel(x, y);
            if (qAlpha(rgb) == 0)
                continue;
            ++nCovered;
            if (qAlpha(rgb) == 255)
                colours.insert(rgb);
        }
    }
    const int nArea = argb.width() * argb.height();
    return {nArea > 0 ? double(nCovered) / nArea : 0.0, int(colours.size())};
}

} // namespace

void CResourcesTest::initTestCase()
{
    // The resources live in the static editor library; a program that links
    // it has to pull them in by name.
    Q_INIT_RESOURCE(plexora);
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
}

void CResourcesTest::iconRenders_data()
{
    QTest::addColumn<QString>("path");
    for (const ToolbarIconName& entry : kToolbarIconNames)
        QTest::newRow(entry.resourcePath) << QString::fromLatin1(entry.resourcePath);
    QTest::newRow("application") << QString::fromLatin1(kApplicationIconPath);
    QTest::newRow("document") << QString::fromLatin1(kKnotDocumentIconPath);
}

void CResourcesTest::iconRenders()
{
    QFETCH(QString, path);
    QVERIFY2(QFile::exists(path), qPrintable(path + " is not in the resources"));

    QSvgRenderer renderer(path);
    QVERIFY2(renderer.isValid(), qPrintable(path + " is not a valid SVG"));
    QCOMPARE(renderer.defaultSize().width(), renderer.defaultSize().height());

    // Through QIcon, as the toolbar uses it: this also needs the SVG icon engine.
    const QIcon icon(path);
    QVERIFY(!icon.isNull());
    for (const int nSize : {16, 48}) {
        const QPixmap pixmap = icon.pixmap(QSize(nSize, nSize));
        QCOMPARE(pixmap.size(), QSize(nSize, nSize));
        const InkCoverage ink = MeasureInk(pixmap.toImage());
        const QString strWhat = QStringLiteral("%1 at %2 px: %3 covered, %4 colours")
                                    .arg(path)
                                    .arg(nSize)
                                    .arg(ink.dCovered)
                                    .arg(ink.nColours);
        QVERIFY2(ink.dCovered >= 0.2, qPrintable(strWhat));
        QVERIFY2(ink.nColours >= 2, qPrintable(strWhat));
    }
}

void CResourcesTest::toolbarLookup()
{
    QCOMPARE(kToolbarIconCount, 12);
    QSet<int> ids;
    for (const ToolbarIconName& entry : kToolbarIconNames) {
        QCOMPARE(FindToolbarIconName(entry.commandId), &entry);
        ids.insert(entry.commandId);
    }
    QCOMPARE(int(ids.size()), kToolbarIconCount);
    QCOMPARE(FindToolbarIconName(57602), nullptr); // File Close has no toolbar button
}

void CResourcesTest::splashPicture()
{
    const QImage image(QString::fromLatin1(kSplashImagePath));
    QVERIFY2(!image.isNull(), kSplashImagePath);
    QCOMPARE(image.size(), QSize(kSplashImageWidth, kSplashImageHeight));
    // The picture is an opaque panel, not a cut-out.
    const InkCoverage ink = MeasureInk(image);
    QCOMPARE(ink.dCovered, 1.0);
    QVERIFY(ink.nColours >= 3);
}

void CResourcesTest::lockKeysUnknownOffscreen()
{
    // The offscreen platform has no X display behind it: the query must say
    // so rather than reach into Xkb.
    const LockKeyState state = QueryLockKeys();
    QVERIFY(!state.known);
    QVERIFY(!state.caps);
    QVERIFY(!state.num);
    QVERIFY(!state.scroll);
}

QTEST_MAIN(CResourcesTest)
#include "tst_resources.moc"
