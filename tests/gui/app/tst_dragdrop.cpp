// SPDX-License-Identifier: GPL-3.0-or-later
// .knot files dropped on the main window from a file manager: each opens in
// its own window, one that is open already is activated, the recent-file
// list takes them, drags without knot files are refused, and a drop on a
// knot window reaches the main window.
#include <QtTest>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>

#include "app/childframe.h"
#include "helpers/editorfixture.h"

class CDragDropTest : public QObject, public EditorFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dragIsAcceptedOnlyWithKnots_data();
    void dragIsAcceptedOnlyWithKnots();
    void dropOpensEachFileInItsWindow();
    void dropActivatesOpenFile();
    void dropOnKnotWindowReachesFrame();

private:
    QList<QMdiSubWindow*> Windows() const { return Frame()->MdiArea()->subWindowList(); }
    QString WriteKnot(const QString& name);
    // Sends a drag entering the frame's centre and, when it is accepted and
    // `drop` is set, the drop; returns whether the drag was accepted.
    bool Drop(const QList<QUrl>& urls, bool drop = true);
};

void CDragDropTest::initTestCase() { UseOwnSettings(); }

void CDragDropTest::init()
{
    ClearSettings();
    StartEditor();
}

void CDragDropTest::cleanup() { StopEditor(); }

QString CDragDropTest::WriteKnot(const QString& name)
{
    CPlexoraDoc doc;
    const QString path = m_dir.filePath(name);
    std::string error;
    return doc.OnSaveDocument(QFile::encodeName(path).toStdString(), &error) ? path : QString();
}

bool CDragDropTest::Drop(const QList<QUrl>& urls, bool drop)
{
    QMimeData data;
    data.setUrls(urls);
    const QPoint centre = Frame()->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Frame(), &enter);
    if (!enter.isAccepted())
        return false;
    if (drop) {
        QDropEvent dropEvent(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Frame(), &dropEvent);
        if (!dropEvent.isAccepted())
            return false;
    }
    return true;
}

void CDragDropTest::dragIsAcceptedOnlyWithKnots_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("one knot") << QStringList{"a.knot"} << true;
    QTest::newRow("capital suffix") << QStringList{"B.KNOT"} << true;
    QTest::newRow("a picture") << QStringList{"p.png"} << false;
    QTest::newRow("a picture and a knot") << QStringList{"p.png", "a.knot"} << true;
    QTest::newRow("web address") << QStringList{"https://example.org/a.knot"} << false;
}

void CDragDropTest::dragIsAcceptedOnlyWithKnots()
{
    QFETCH(QStringList, names);
    QFETCH(bool, accepted);
    QList<QUrl> urls;
    for (const QString& name : names)
        urls << (name.contains(QLatin1Char(':')) ? QUrl(name) : QUrl::fromLocalFile(m_dir.filePath(name)));
    QCOMPARE(Drop(urls, false), accepted);
}

void CDragDropTest::dropOpensEachFileInItsWindow()
{
    const QString first = WriteKnot(QStringLiteral("first.knot"));
    const QString second = WriteKnot(QStringLiteral("second.knot"));
    const QString picture = m_dir.filePath(QStringLiteral("picture.png"));
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    QCOMPARE(Windows().size(), 1);

    // The picture among them is passed over.
    QVERIFY(Drop({QUrl::fromLocalFile(first), QUrl::fromLocalFile(picture), QUrl::fromLocalFile(second)}));
    QTRY_COMPARE(Windows().size(), 3);
    QStringList shown;
    for (QMdiSubWindow* window : Windows())
        if (auto* child = qobject_cast<CChildFrame*>(window))
            shown << QFile::decodeName(QByteArray::fromStdString(child->GetDocument()->GetPathName()));
    QVERIFY(shown.contains(first));
    QVERIFY(shown.contains(second));
    // The last file dropped is the one in front and the newest recent file.
    auto* active = qobject_cast<CChildFrame*>(Frame()->MdiArea()->activeSubWindow());
    QVERIFY(active);
    QCOMPARE(QFile::decodeName(QByteArray::fromStdString(active->GetDocument()->GetPathName())), second);
    QCOMPARE(m_pApp->RecentFiles().Files().mid(0, 2), (QStringList{second, first}));
}

void CDragDropTest::dropActivatesOpenFile()
{
    const QString first = WriteKnot(QStringLiteral("open.knot"));
    const QString other = WriteKnot(QStringLiteral("other.knot"));
    QVERIFY(m_pApp->OpenDocumentFile(first));
    QVERIFY(m_pApp->OpenDocumentFile(other));
    QCOMPARE(Windows().size(), 3);
    // The recent list has "other" on top; dropping "open" again brings its
    // window forward and its name back to the top, with no new window.
    QCOMPARE(m_pApp->RecentFiles().Files().value(0), other);

    QVERIFY(Drop({QUrl::fromLocalFile(first)}));
    QTRY_COMPARE(m_pApp->RecentFiles().Files().value(0), first);
    QCOMPARE(Windows().size(), 3);
    auto* active = qobject_cast<CChildFrame*>(Frame()->MdiArea()->activeSubWindow());
    QVERIFY(active);
    QCOMPARE(QFile::decodeName(QByteArray::fromStdString(active->GetDocument()->GetPathName())), first);
}

void CDragDropTest::dropOnKnotWindowReachesFrame()
{
    // Qt hands a drag to the innermost widget under the pointer that accepts
    // drops: nothing inside the frame may, or drops on a knot window would
    // never reach it.
    QStringList takers;
    for (QWidget* w : Frame()->findChildren<QWidget*>())
        if (w->acceptDrops() && !w->isWindow())
            takers << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
    QVERIFY2(takers.isEmpty(), qPrintable(takers.join(QStringLiteral(", "))));
    QVERIFY(Frame()->acceptDrops());
}

QTEST_MAIN(CDragDropTest)
#include "tst_dragdrop.moc"
