// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up picture: shown at start-up unless a switch says otherwise,
// closed by its timer or by the first key or mouse press, which still
// reaches the application.
#include <QtTest>

#include <QMdiArea>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>

#include "app/doctemplate.h"
#include "app/mainframe.h"
#include "app/plexoraapp.h"
#include "app/splashwnd.h"
#include "helpers/modaldriver.h"
#include "model/plexoradoc.h"
#include "view/plexoraview.h"

namespace {

// Counts the events of one type that reach a widget.
class CEventCounter : public QObject {
public:
    CEventCounter(QObject* target, QEvent::Type type) : m_type(type) { target->installEventFilter(this); }
    int m_nCount = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type)
            ++m_nCount;
        return false;
    }

private:
    QEvent::Type m_type;
};

} // namespace

class CSplashTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void picture();
    void shownAtStartUp();
    void switchesSuppressIt_data();
    void switchesSuppressIt();
    void closesOnPress_data();
    void closesOnPress();
    void movesAndReleasesLeaveIt();
    void closesOnTimer();

private:
    bool Start(const QStringList& args = {});
    QTemporaryDir m_dir;
    CPlexoraApp* m_pApp = nullptr;
};

void CSplashTest::initTestCase()
{
    // Settings of this run's own: the editor reads its recent-file list.
    QVERIFY(m_dir.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()));
}

void CSplashTest::init() { CSplashWnd::SetDisplayTime(5750); }

void CSplashTest::cleanup()
{
    for (CPlexoraDoc* pDoc : m_pApp ? m_pApp->DocTemplate()->Documents() : QList<CPlexoraDoc*>())
        pDoc->SetModifiedFlag(false);
    delete m_pApp;
    m_pApp = nullptr;
    ProcessDeferredDeletes();
    QVERIFY(!CSplashWnd::Instance());
}

bool CSplashTest::Start(const QStringList& args)
{
    m_pApp = new CPlexoraApp;
    if (!m_pApp->InitInstance(args))
        return false;
    // The offscreen platform gives the focus to every window it shows; on a
    // desktop the picture never takes it. Hand it to the main window, as
    // there.
    CMainFrame* frame = m_pApp->MainFrame();
    frame->activateWindow();
    for (int i = 0; i < 100 && QApplication::activeWindow() != frame; ++i)
        QTest::qWait(10);
    return QApplication::activeWindow() == frame;
}

void CSplashTest::picture()
{
    for (const qreal ratio : {1.0, 2.0}) {
        const QImage image = CSplashWnd::CreatePicture(ratio);
        QCOMPARE(image.deviceIndependentSize().toSize(), QSize(520, 321));
        QCOMPARE(image.size(), QSize(520, 321) * ratio);
        // A grey panel with a drawn knot on the left: the knot's colours
        // are there, and the right half is mostly panel.
        QSet<QRgb> leftColours;
        for (int y = 20; y < 270; y += 3)
            for (int x = 20; x < 270; x += 3)
                leftColours.insert(image.pixel(int(x * ratio), int(y * ratio)));
        QVERIFY2(leftColours.size() >= 3, "no knot in the picture");
        QCOMPARE(QColor(image.pixel(int(5 * ratio), int(300 * ratio))), QColor(192, 192, 192));
    }
}

void CSplashTest::shownAtStartUp()
{
    QVERIFY(Start());
    CSplashWnd* splash = CSplashWnd::Instance();
    QVERIFY(splash);
    QVERIFY(splash->isVisible());
    QCOMPARE(splash->size(), QSize(520, 321));
    QVERIFY(splash->windowFlags() & Qt::FramelessWindowHint);
    const QPoint centre = splash->screen()->geometry().center();
    QVERIFY(qAbs(splash->geometry().center().x() - centre.x()) <= 1);
    QVERIFY(qAbs(splash->geometry().center().y() - centre.y()) <= 1);
    QCOMPARE(CSplashWnd::DisplayTime(), 5750);

    // A second request while it is on screen changes nothing.
    CSplashWnd::ShowSplash(m_pApp->MainFrame());
    QCOMPARE(CSplashWnd::Instance(), splash);
    QCOMPARE(m_pApp->MainFrame()->findChildren<CSplashWnd*>().size(), 1);
}

void CSplashTest::switchesSuppressIt_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("-Embedding") << QStringLiteral("-Embedding");
    QTest::newRow("/Automation") << QStringLiteral("/Automation");
    QTest::newRow("-automation") << QStringLiteral("-automation");
}

void CSplashTest::switchesSuppressIt()
{
    QFETCH(QString, option);
    QVERIFY(Start({option}));
    QVERIFY(!CSplashWnd::Instance());
    QVERIFY(m_pApp->MainFrame()->findChildren<CSplashWnd*>().isEmpty());
}

void CSplashTest::closesOnPress_data()
{
    QTest::addColumn<QString>("press");
    QTest::newRow("plain key on the view") << QStringLiteral("key");
    QTest::newRow("shortcut key") << QStringLiteral("shortcut");
    QTest::newRow("left button on the view") << QStringLiteral("left");
    QTest::newRow("right button on the picture") << QStringLiteral("right-splash");
}

void CSplashTest::closesOnPress()
{
    QFETCH(QString, press);
    QVERIFY(Start());
    CMainFrame* frame = m_pApp->MainFrame();
    CPlexoraView* view = frame->ActiveView();
    QVERIFY(CSplashWnd::Instance());
    CEventCounter keys(view, QEvent::KeyPress);
    CEventCounter clicks(view->viewport(), QEvent::MouseButtonPress);
    CEventCounter paints(frame->MdiArea()->viewport(), QEvent::Paint);

    if (press == QLatin1String("key")) {
        QTest::keyClick(view, Qt::Key_A);
        QCOMPARE(keys.m_nCount, 1);
    } else if (press == QLatin1String("shortcut")) {
        // Ctrl+N never arrives as a key press: it is a shortcut, and its
        // command still runs.
        QTest::keyClick(view, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(m_pApp->DocTemplate()->Documents().size(), 2);
    } else if (press == QLatin1String("left")) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(clicks.m_nCount, 1);
    } else {
        QTest::mouseClick(CSplashWnd::Instance(), Qt::RightButton, {}, QPoint(100, 100));
    }
    QVERIFY(!CSplashWnd::Instance());
    ProcessDeferredDeletes();
    QVERIFY(frame->findChildren<CSplashWnd*>().isEmpty());
    // The main window has been painted again, at once and completely.
    QVERIFY(paints.m_nCount > 0);
}

void CSplashTest::movesAndReleasesLeaveIt()
{
    QVERIFY(Start());
    CPlexoraView* view = m_pApp->MainFrame()->ActiveView();
    QTest::mouseMove(view->viewport(), QPoint(30, 30));
    QTest::mouseMove(view->viewport(), QPoint(60, 90));
    QTest::mouseMove(CSplashWnd::Instance(), QPoint(10, 10));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(view, &release);
    QTest::qWait(50);
    QVERIFY(CSplashWnd::Instance());
    QVERIFY(CSplashWnd::Instance()->isVisible());
}

void CSplashTest::closesOnTimer()
{
    CSplashWnd::SetDisplayTime(300);
    QVERIFY(Start());
    QVERIFY(CSplashWnd::Instance());
    QTRY_VERIFY_WITH_TIMEOUT(!CSplashWnd::Instance(), 3000);
    ProcessDeferredDeletes();
    QVERIFY(m_pApp->MainFrame()->findChildren<CSplashWnd*>().isEmpty());
}

QTEST_MAIN(CSplashTest)
#include "tst_splash.moc"
