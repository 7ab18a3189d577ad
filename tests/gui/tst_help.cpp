// SPDX-License-Identifier: GPL-3.0-or-later
// Help: F1, "Help Topics" and Shift+F1 open the manual in the help window
// (contents page, or the page of the active window), the window's Back,
// Forward and Home, the manual found beside the build tree, and the message
// when no manual can be found.
#include <QtTest>

#include <QAction>
#include <QFile>
#include <QMdiArea>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBrowser>

#include "app/childframe.h"
#include "app/doctemplate.h"
#include "app/helpwindow.h"
#include "app/mainframe.h"
#include "app/manuallocator.h"
#include "app/plexoraapp.h"
#include "helpers/modaldriver.h"
#include "model/plexoradoc.h"
#include "ui/commandids.h"

// Each test runs against a freshly started application: init() clears the stored settings, builds
// the application and waits for an active frame, and cleanup() deletes it again. Most tests point
// the application's list of manual locations at the small manual from WriteSmallManual(), send a
// command or a key, and read the outcome through PageShown(). The settings folder is redirected
// once, before the first application exists, and the later steps depend on that.
class CHelpTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void manualBesideBuildTree();
    void helpCommands_data();
    void helpCommands();
    void keysOpenTheirPages();
    void navigation();
    void noManualSaysSo();

private:
    CMainFrame* Frame() const { return m_pApp->MainFrame(); }
    QString PageShown() const;
    // A manual of three small pages in the test's folder.
    QString WriteSmallManual();

    QTemporaryDir m_dir;
    CPlexoraApp* m_pApp = nullptr;
};

void CHelpTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // On Unix Qt finds the user's settings folder through this variable, so it must be set before
    // the first QSettings object; otherwise clear() in init() would empty the user's own file.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
    // QtTest runs none of the tests when initTestCase() fails, so a run on a real display ends
    // here instead of opening windows on it.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
}

void CHelpTest::init()
{
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Plexora"), QStringLiteral("Plexora")).clear();
    m_pApp = new CPlexoraApp;
    QVERIFY(m_pApp->InitInstance({QStringLiteral("-Embedding")}));
    Frame()->activateWindow();
    // Shortcuts are matched against the active window, so the key tests need this wait to have
    // succeeded.
    QVERIFY(QTest::qWaitForWindowActive(Frame()));
}

void CHelpTest::cleanup()
{
    for (CPlexoraDoc* pDoc : m_pApp->DocTemplate()->Documents())
        pDoc->SetModifiedFlag(false);
    delete m_pApp;
    m_pApp = nullptr;
    // Closed windows whose deletion is still queued go now, before the next init() builds a new
    // application.
    ProcessDeferredDeletes();
}

QString CHelpTest::PageShown() const
{
    CHelpWindow* help = m_pApp->HelpWindow();
    // An empty string stands for no help window, and also for a browser without a source.
    // Otherwise only the file name is kept, so the tests can compare pages without knowing the
    // folder.
    return help ? QFileInfo(help->Browser()->source().toLocalFile()).fileName() : QString();
}

QString CHelpTest::WriteSmallManual()
{
    const QDir dir(m_dir.filePath(QStringLiteral("small")));
    dir.mkpath(QStringLiteral("."));
    // The titles matter as much as the links, because the tests compare the help window's title
    // with them. Changing one here means changing the expected titles in keysOpenTheirPages() and
    // navigation().
    const struct {
        const char* name;
        const char* html;
    } pages[] = {
        {"index.html",
         "<html><head><title>Plexora Help</title></head><body>"
         "<a href=\"editing.html\">Editing</a> <a href=\"window.html\">Window</a></body></html>"},
        {"editing.html",
         "<html><head><title>Editing a knot</title></head><body>"
         "<a href=\"window.html\">Window</a></body></html>"},
        {"window.html", "<html><head><title>The main window</title></head><body>x</body></html>"},
    };
    // Opening for writing truncates, so each test can write the same three files into the shared
    // folder again. A file that cannot be opened makes the result an empty path.
    for (const auto& page : pages) {
        QFile file(dir.filePath(QLatin1String(page.name)));
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(page.html);
    }
    return dir.filePath(QStringLiteral("index.html"));
}

void CHelpTest::manualBesideBuildTree()
{
    // The programs of a build that is not installed find the manual the
    // build copied beside them.
    const QString index = m_pApp->HelpFile();
    // On failure the output lists the locations that were searched, one to a line.
    QVERIFY2(!index.isEmpty(), qPrintable(m_pApp->m_helpFileCandidates.join(QLatin1Char('\n'))));
    QVERIFY(index.endsWith(QStringLiteral("share/doc/plexora/manual/index.html")));

    Frame()->OnCommand(ID_HELP_FINDER);
    CHelpWindow* help = m_pApp->HelpWindow();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QCOMPARE(help->windowTitle(), QStringLiteral("Plexora Help"));
    QVERIFY(help->Browser()->toPlainText().contains(QStringLiteral("Contents")));
    // Its pictures load too.
    const QImage picture = help->Browser()
                               ->document()
                               ->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("images/main-window.png")))
                               .value<QImage>();
    // A picture that cannot be loaded gives a null image here, so this also checks that the images
    // were copied along with the pages.
    QVERIFY(!picture.isNull());
}

void CHelpTest::helpCommands_data()
{
    QTest::addColumn<unsigned>("command");
    QTest::addColumn<quint32>("context");
    QTest::addColumn<QString>("page"); // empty: nothing opens
    // Command 1 chooses the page by context and falls back to the contents for a number it does
    // not know, as the 12345 row shows. Command 3 opens the contents even when it is given the
    // knot window's context.
    QTest::newRow("context: contents") << 1u << quint32(HELP_CONTEXT_CONTENTS) << "index.html";
    QTest::newRow("context: knot window") << 1u << quint32(HELP_CONTEXT_KNOT_WINDOW) << "editing.html";
    QTest::newRow("context: main frame") << 1u << quint32(HELP_CONTEXT_MAIN_FRAME) << "window.html";
    QTest::newRow("context: unknown") << 1u << quint32(12345) << "index.html";
    QTest::newRow("index") << 3u << quint32(HELP_CONTEXT_KNOT_WINDOW) << "index.html";
    QTest::newRow("finder") << 11u << quint32(0) << "index.html";
    QTest::newRow("command") << 258u << quint32(0) << "index.html";
    QTest::newRow("quit") << 2u << quint32(0) << "";
    QTest::newRow("key") << 257u << quint32(0) << "";
    QTest::newRow("zero") << 0u << quint32(0) << "";
}

void CHelpTest::helpCommands()
{
    QFETCH(unsigned, command);
    QFETCH(quint32, context);
    QFETCH(QString, page);
    m_pApp->m_helpFileCandidates = {WriteSmallManual()};
    // Nothing else may come up (no message either).
    CModalDriver none(CModalDriver::IsAnyModal(), CModalDriver::Reject(), 300);
    m_pApp->WinHelp(context, command);
    // In a good run the driver gives up after about 300 ms and ends this wait. Had a modal window
    // come up, the driver would have rejected it and Handled() would be true, which the next check
    // turns into a failure.
    QTRY_VERIFY(none.TimedOut() || none.Handled());
    QVERIFY(!none.Handled());
    if (page.isEmpty()) {
        QVERIFY(!m_pApp->HelpWindow());
        return;
    }
    QCOMPARE(PageShown(), page);
}

void CHelpTest::keysOpenTheirPages()
{
    m_pApp->m_helpFileCandidates = {WriteSmallManual()};
    // F1 anywhere: the contents. Shift+F1 in a knot window: editing.
    QTest::keyClick(Frame(), Qt::Key_F1);
    QCOMPARE(PageShown(), QStringLiteral("index.html"));
    // The help window that F1 opened may have become the active one, so the frame is activated
    // again before it gets the next key.
    Frame()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Frame()));
    QTest::keyClick(Frame(), Qt::Key_F1, Qt::ShiftModifier);
    QCOMPARE(PageShown(), QStringLiteral("editing.html"));
    QCOMPARE(m_pApp->HelpWindow()->windowTitle(), QStringLiteral("Editing a knot"));

    // Without a knot window Shift+F1 explains the main window.
    Frame()->ActiveChild()->close();
    // The closed knot window is really deleted here, so the frame has none left when Shift+F1 asks
    // for the page.
    ProcessDeferredDeletes();
    Frame()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Frame()));
    QTest::keyClick(Frame(), Qt::Key_F1, Qt::ShiftModifier);
    QCOMPARE(PageShown(), QStringLiteral("window.html"));

    // "Help Topics" of the menu set without a knot window.
    Frame()->Action(ID_HELP_FINDER)->trigger();
    QCOMPARE(PageShown(), QStringLiteral("index.html"));
}

void CHelpTest::navigation()
{
    m_pApp->m_helpFileCandidates = {WriteSmallManual()};
    Frame()->OnCommand(ID_HELP);
    CHelpWindow* help = m_pApp->HelpWindow();
    QVERIFY(help);
    QVERIFY(!help->BackAction()->isEnabled());
    QVERIFY(!help->ForwardAction()->isEnabled());

    // As a click on a link does it: relative to the page shown.
    auto follow = [help](const char* link) {
        help->Browser()->setSource(help->Browser()->source().resolved(QUrl(QLatin1String(link))));
    };
    // Together the two calls build the history index, editing, window, with the last page shown.
    // Back then leads to editing.html and Forward to window.html, the end of the list, where
    // Forward must be disabled.
    follow("editing.html");
    follow("window.html");
    QCOMPARE(help->windowTitle(), QStringLiteral("The main window"));
    QVERIFY(help->BackAction()->isEnabled());

    help->BackAction()->trigger();
    QCOMPARE(PageShown(), QStringLiteral("editing.html"));
    QCOMPARE(help->windowTitle(), QStringLiteral("Editing a knot"));
    QVERIFY(help->ForwardAction()->isEnabled());
    help->ForwardAction()->trigger();
    QCOMPARE(PageShown(), QStringLiteral("window.html"));
    QVERIFY(!help->ForwardAction()->isEnabled());

    help->HomeAction()->trigger();
    QCOMPARE(PageShown(), QStringLiteral("index.html"));
    QCOMPARE(help->windowTitle(), QStringLiteral("Plexora Help"));

    // A second F1 reuses the one window.
    Frame()->OnCommand(ID_HELP);
    // The same pointer alone would not rule out a second window beside the first, so the frame's
    // children are counted as well.
    QCOMPARE(m_pApp->HelpWindow(), help);
    QCOMPARE(Frame()->findChildren<CHelpWindow*>().size(), 1);
}

void CHelpTest::noManualSaysSo()
{
    // This folder is never created, so the only location searched holds no manual.
    m_pApp->m_helpFileCandidates = {m_dir.filePath(QStringLiteral("nohelp/index.html"))};
    CModalDriver message(CModalDriver::IsMessageBox(), CModalDriver::ClickButton(QMessageBox::Ok));
    // The driver has to exist before the key is sent: the message box blocks inside keyClick()
    // until the driver's poll clicks OK. For that reason the result can be checked as soon as the
    // call returns.
    QTest::keyClick(Frame(), Qt::Key_F1);
    QVERIFY(message.Handled());
    QCOMPARE(message.Title(), QStringLiteral("\"Plexora\""));
    QVERIFY(message.Text().contains(QStringLiteral("manual could not be found")));
    QVERIFY(!m_pApp->HelpWindow());
}

QTEST_MAIN(CHelpTest)
#include "tst_help.moc"
