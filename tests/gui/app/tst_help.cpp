// SPDX-License-Identifier: GPL-3.0-or-later
// Help: F1, "Help Topics" and Shift+F1 open the manual in the help window
// (contents page, or the page of the active window or dialog), the window's
// Back, Forward and Home, links that stay inside the manual, a window that
// fits the screen and works beside a dialog, the manual found beside the
// build tree, and the message when no manual can be found.
#include <QtTest>

#include <QAbstractButton>
#include <QAction>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QMdiArea>
#include <QScopeGuard>
#include <QScreen>
#include <QTextBrowser>
#include <QToolBar>

#include "app/childframe.h"
#include "app/helpwindow.h"
#include "app/manuallocator.h"
#include "helpers/editorfixture.h"
#include "services/commandids.h"
#include "dialogs/printsizedlg.h"
#include "app/plexoraapp.h"
#include "helpers/modaldriver.h"
#include "model/plexoradoc.h"

class CHelpTest : public QObject, public EditorFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void manualBesideBuildTree();
    void helpCommands_data();
    void helpCommands();
    void keysOpenTheirPages();
    void dialogKeysOpenTheDialogsPage_data();
    void dialogKeysOpenTheDialogsPage();
    void helpWorksBesideADialog();
    void windowFitsTheScreen();
    void navigation();
    void linksStayInsideTheManual();
    void noManualSaysSo();

private:
    QString PageShown() const;
    // A manual of three small pages in the test's folder.
    QString WriteSmallManual();
};

// Where QDesktopServices would send a web or mail link.
class CUrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> m_urls;
public slots:
    void Open(const QUrl& url) { m_urls << url; }
};

void CHelpTest::initTestCase() { UseOwnSettings(); }

void CHelpTest::init()
{
    ClearSettings();
    StartEditor();
}

void CHelpTest::cleanup() { StopEditor(); }

QString CHelpTest::PageShown() const
{
    CHelpWindow* help = m_pApp->HelpWindow();
    return help ? QFileInfo(help->Browser()->source().toLocalFile()).fileName() : QString();
}

QString CHelpTest::WriteSmallManual()
{
    const QDir dir(m_dir.filePath(QStringLiteral("small")));
    dir.mkpath(QStringLiteral("."));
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
    QVERIFY(!picture.isNull());
}

void CHelpTest::helpCommands_data()
{
    QTest::addColumn<unsigned>("command");
    QTest::addColumn<quint32>("context");
    QTest::addColumn<QString>("page"); // empty: nothing opens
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
    Frame()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Frame()));
    QTest::keyClick(Frame(), Qt::Key_F1, Qt::ShiftModifier);
    QCOMPARE(PageShown(), QStringLiteral("editing.html"));
    QCOMPARE(m_pApp->HelpWindow()->windowTitle(), QStringLiteral("Editing a knot"));

    // Without a knot window Shift+F1 explains the main window.
    Frame()->ActiveChild()->close();
    ProcessDeferredDeletes();
    Frame()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Frame()));
    QTest::keyClick(Frame(), Qt::Key_F1, Qt::ShiftModifier);
    QCOMPARE(PageShown(), QStringLiteral("window.html"));

    // "Help Topics" of the menu set without a knot window.
    Frame()->Action(ID_HELP_FINDER)->trigger();
    QCOMPARE(PageShown(), QStringLiteral("index.html"));
}

void CHelpTest::dialogKeysOpenTheDialogsPage_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("ellipse"); // from the transformation dialog's Configure
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("page");
    QTest::newRow("thickness") << int(ID_KNOT_THICKNESS) << false << true << "thickness.html";
    QTest::newRow("thickness, F1") << int(ID_KNOT_THICKNESS) << false << false << "thickness.html";
    QTest::newRow("image size") << int(ID_KNOT_IMAGE_SIZE) << false << true << "image-size.html";
    QTest::newRow("crossings") << int(ID_KNOT_CROSSINGS) << false << true << "crossings.html";
    QTest::newRow("transformations") << int(ID_KNOT_TRANSFORM) << false << true << "transformations.html";
    QTest::newRow("ellipse") << int(ID_KNOT_TRANSFORM) << true << true << "transformations.html";
    QTest::newRow("band colours") << int(ID_KNOT_BAND_COLORS) << false << true << "colors.html";
    QTest::newRow("colour chooser") << int(ID_KNOT_EDGE_COLOR) << false << true << "colors.html";
    QTest::newRow("export") << int(ID_FILE_SAVE_BITMAP) << false << true << "export.html";
    QTest::newRow("export for cutting") << int(ID_FILE_EXPORT_CUTTING) << false << true << "making.html";
    QTest::newRow("save as") << int(ID_FILE_SAVE_AS) << false << true << "menu-file.html";
    QTest::newRow("open") << int(ID_FILE_OPEN) << false << true << "menu-file.html";
    QTest::newRow("print") << int(ID_FILE_PRINT) << false << true << "printing.html";
    QTest::newRow("print size") << 0 << false << true << "printing.html"; // before a print or preview
    QTest::newRow("print setup") << int(ID_FILE_PRINT_SETUP) << false << true << "printing.html";
    QTest::newRow("about") << int(ID_APP_ABOUT) << false << true << "menu-help.html";
}

// Each dialog knows the page of the manual (the real one) that explains it.
void CHelpTest::dialogKeysOpenTheDialogsPage()
{
    QFETCH(int, command);
    QFETCH(bool, ellipse);
    QFETCH(bool, shift);
    QFETCH(QString, page);
    QString shown, title;
    auto ask = [&](QWidget* dialog) {
        const auto close = qScopeGuard([dialog] { qobject_cast<QDialog*>(dialog)->reject(); });
        title = dialog->windowTitle();
        QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
        QTest::keyClick(target, Qt::Key_F1, shift ? Qt::ShiftModifier : Qt::NoModifier);
        shown = PageShown();
        QVERIFY(dialog->isVisible()); // the dialog goes on
    };
    CModalDriver driver(CModalDriver::IsAnyModal(), [&](QWidget* w) {
        if (!ellipse) {
            ask(w);
            return;
        }
        const auto close = qScopeGuard([w] { qobject_cast<QDialog*>(w)->reject(); });
        CModalDriver inner([w](QWidget* m) { return m != w; }, ask);
        auto* configure = w->findChild<QAbstractButton*>(QStringLiteral("configure1061"));
        QVERIFY(configure);
        configure->click();
        QVERIFY(inner.Handled());
    });
    if (command) {
        Frame()->OnCommand(command);
    } else {
        CPrintSizeDlg dlg(Frame());
        dlg.exec();
    }
    QVERIFY(driver.Handled());
    if (ellipse)
        QCOMPARE(title, QStringLiteral("Ellipse Projection Properties"));
    QCOMPARE(shown, page);
}

// While a dialog waits, the help window opened from it takes clicks.
void CHelpTest::helpWorksBesideADialog()
{
    m_pApp->m_helpFileCandidates = {WriteSmallManual()};
    QString after;
    CModalDriver driver(CModalDriver::IsAnyModal(), [&](QWidget* dialog) {
        const auto close = qScopeGuard([dialog] { qobject_cast<QDialog*>(dialog)->reject(); });
        QTest::keyClick(dialog, Qt::Key_F1, Qt::ShiftModifier);
        CHelpWindow* help = m_pApp->HelpWindow();
        QVERIFY(help);
        // Through the window system, where a blocked window loses its input.
        help->Browser()->setSource(help->Home().resolved(QUrl(QStringLiteral("window.html"))));
        auto* bar = help->findChild<QToolBar*>(QStringLiteral("helpToolBar"));
        QWidget* home = bar->widgetForAction(help->HomeAction());
        QVERIFY(home);
        QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, home->mapTo(help, home->rect().center()));
        after = PageShown();
    });
    Frame()->OnCommand(ID_KNOT_THICKNESS);
    QVERIFY(driver.Handled());
    QCOMPARE(after, QStringLiteral("index.html"));
}

// The help window opens inside the screen's free area, frame included,
// whatever room the screen has.
void CHelpTest::windowFitsTheScreen()
{
    m_pApp->m_helpFileCandidates = {WriteSmallManual()};
    Frame()->OnCommand(ID_HELP);
    CHelpWindow* help = m_pApp->HelpWindow();
    QVERIFY(help);
    QVERIFY(QTest::qWaitForWindowExposed(help));
    const QRect area = help->screen()->availableGeometry();
    QCOMPARE(area.height(), 600);
    QVERIFY2(area.contains(help->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                                                  .arg(help->frameGeometry().x())
                                                                  .arg(help->frameGeometry().y())
                                                                  .arg(help->frameGeometry().width())
                                                                  .arg(help->frameGeometry().height())
                                                                  .arg(area.width())
                                                                  .arg(area.height())));
    // The full width, where the screen has room; all the height there is.
    QCOMPARE(help->width(), 720);
    QCOMPARE(help->frameGeometry().height(), area.height());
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
    QCOMPARE(m_pApp->HelpWindow(), help);
    QCOMPARE(Frame()->findChildren<CHelpWindow*>().size(), 1);
}

// Pages inside the manual's folder open in the window; a file elsewhere
// (linked directly or through "..") is not followed, and web and mail links
// go to the desktop's programs.
void CHelpTest::linksStayInsideTheManual()
{
    const QString index = WriteSmallManual();
    QFile outside(m_dir.filePath(QStringLiteral("outside.html")));
    QVERIFY(outside.open(QIODevice::WriteOnly));
    outside.write("<html><head><title>Elsewhere</title></head><body>secret</body></html>");
    outside.close();
    m_pApp->m_helpFileCandidates = {index};
    CUrlCatcher catcher;
    for (const char* scheme : {"http", "https", "mailto"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &catcher, "Open");

    Frame()->OnCommand(ID_HELP);
    CHelpWindow* help = m_pApp->HelpWindow();
    QVERIFY(help);
    const QUrl page = help->Browser()->source();
    const struct {
        const char* link;
        bool opensHere;
        bool toDesktop;
    } links[] = {
        {"editing.html", true, false},
        {"window.html#top", true, false},
        {"../outside.html", false, false},
        {"file:///etc/hostname", false, false},
        {"images/", false, false},
        {"https://plexora.org/", false, true},
        {"http://plexora.org/knots", false, true},
        {"mailto:help@plexora.org", false, true},
        {"ftp://plexora.org/", false, false},
    };
    for (const auto& l : links) {
        help->Browser()->setSource(page);
        catcher.m_urls.clear();
        const QUrl url = page.resolved(QUrl(QLatin1String(l.link)));
        help->Browser()->setSource(url);
        QCOMPARE(help->Browser()->source() == url, l.opensHere);
        if (!l.opensHere)
            QCOMPARE(help->Browser()->source(), page);
        QCOMPARE(catcher.m_urls, l.toDesktop ? QList<QUrl>{url} : QList<QUrl>{});
        QVERIFY(!help->Browser()->toPlainText().contains(QStringLiteral("secret")));
    }
    // A click on a link takes the same way.
    help->Browser()->setHtml(QStringLiteral("<a href=\"https://plexora.org/a\">web</a>"));
    help->Browser()->setFocus();
    QTest::keyClick(help->Browser(), Qt::Key_Tab);
    catcher.m_urls.clear();
    QTest::keyClick(help->Browser(), Qt::Key_Return);
    QCOMPARE(catcher.m_urls, QList<QUrl>{QUrl(QStringLiteral("https://plexora.org/a"))});
    for (const char* scheme : {"http", "https", "mailto"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
}

void CHelpTest::noManualSaysSo()
{
    m_pApp->m_helpFileCandidates = {m_dir.filePath(QStringLiteral("nohelp/index.html"))};
    CModalDriver message(CModalDriver::IsMessageBox(), CModalDriver::ClickButton(QMessageBox::Ok));
    QTest::keyClick(Frame(), Qt::Key_F1);
    QVERIFY(message.Handled());
    QCOMPARE(message.Title(), QStringLiteral("\"Plexora\""));
    QVERIFY(message.Text().contains(QStringLiteral("manual could not be found")));
    QVERIFY(!m_pApp->HelpWindow());
}

// The tests run on a screen smaller than the help window's size, 800 x 600
// (the offscreen screen's own default is 800 x 800), whose windows have
// frames.
int main(int argc, char** argv)
{
    QTemporaryDir screenDir;
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen") && screenDir.isValid()) {
        const QString config = screenDir.filePath(QStringLiteral("screen.json"));
        QFile file(config);
        if (file.open(QIODevice::WriteOnly))
            file.write(R"({"windowFrameMargins": true, "screens": [{"name": "small", "x": 0, "y": 0,
                           "width": 800, "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        file.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    }
    QApplication app(argc, argv);
    // The test itself sees the platform's plain name.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    CHelpTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_help.moc"
