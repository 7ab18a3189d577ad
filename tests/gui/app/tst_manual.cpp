// SPDX-License-Identifier: GPL-3.0-or-later
// The user manual against the program: every command of both menu sets,
// of the knot window's popup and of the toolbar is named in it with the
// text the program shows, every link and picture in it resolves, and every
// page can be reached from the contents page.
#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>

#include "helpers/editorfixture.h"
#include "view/plexoraview.h"
#include "app/doctemplate.h"
#include "app/mainframe.h"
#include "app/plexoraapp.h"
#include "helpers/modaldriver.h"
#include "model/plexoradoc.h"

namespace {

// Measures the HTML manual in the folder that PLEXORA_MANUAL_SOURCE names against a running
// editor. initTestCase starts one editor for the whole run and gathers the visible text of the
// pages into m_strManualText, which everyCommandIsDocumented searches for the texts it collects
// from live menus, popup and toolbar. The other two tests read the pages again as raw HTML,
// because attributes, anchors and titles are lost in the visible text. Pages() supplies the page
// list to all of them, so a new page takes part without being registered.
const QString kManualDir = QStringLiteral(PLEXORA_MANUAL_SOURCE);

// An unreadable file and an empty one both come back as an empty string. Callers notice by what is
// then lacking: an unreadable page, for example, has no title and fails everyPageIsInTheContents.
QString ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// What a reader sees of a page: tags gone, entities decoded, blanks folded.
QString VisibleText(const QString& html)
{
    QTextDocument doc;
    // Parsing the page as rich text and folding the blanks lets a command match even where the
    // source breaks it over two lines or puts tags inside it: "Save" and "<b>As...</b>" on
    // separate lines become "Save As...".
    doc.setHtml(html);
    return doc.toPlainText().simplified();
}

// A menu text as shown: no mnemonic marks, no accelerator after the tab.
QString Shown(const QString& text)
{
    // Section 0 is the part before the first tab, so "Cu&t\tCtrl+X" first becomes "Cu&t" and then,
    // without the mark, "Cut". A text with no tab is kept whole.
    QString shown = text.section(QLatin1Char('\t'), 0, 0);
    shown.remove(QLatin1Char('&'));
    return shown.simplified();
}

} // namespace

class CManualTest : public QObject, public EditorFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyCommandIsDocumented();
    void linksAndPicturesResolve();
    void everyPageIsInTheContents();

private:
    QStringList Pages() const;
    // Texts of the knot window's popup menu, read from the menu itself.
    QStringList PopupTexts();

    // Filled once by initTestCase, one line per page, and read by everyCommandIsDocumented.
    QString m_strManualText;
};

void CManualTest::initTestCase()
{
    UseOwnSettings();
    // Without this check a wrong folder would give an empty page list, and loops over no pages
    // have nothing to fail on. A failure here keeps Qt Test from running the test functions.
    QVERIFY2(QFileInfo(kManualDir + QStringLiteral("/index.html")).isFile(), qPrintable(kManualDir));
    // The line break after each page stops a command from being found across the end of one page
    // and the start of the next, since the folded text has no other line breaks.
    for (const QString& page : Pages())
        m_strManualText += VisibleText(ReadFile(kManualDir + QLatin1Char('/') + page)) + QLatin1Char('\n');

    ClearSettings();
    StartEditor();
}

void CManualTest::cleanupTestCase() { StopEditor(); }

QStringList CManualTest::Pages() const
{
    // Looks in the folder itself, not in subfolders, and gives bare file names in name order, so
    // callers have to put kManualDir in front.
    return QDir(kManualDir).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

QStringList CManualTest::PopupTexts()
{
    QStringList texts;
    CPlexoraView* view = m_pApp->MainFrame()->ActiveView();
    // An empty result is not passed over: everyCommandIsDocumented requires the popup list to hold
    // something.
    if (!view)
        return texts;
    // The timer is set before the event is sent because a popup run in a nested event loop holds
    // sendEvent until it closes, and the lambda runs inside that loop. It writes to texts by
    // reference, so it has to fire before this function returns.
    QTimer::singleShot(0, [&texts] {
        if (QMenu* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : popup->actions())
                if (!action->isSeparator())
                    texts << action->text();
            // Closing the popup ends its loop and lets sendEvent return.
            popup->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), view->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(view, &event);
    return texts;
}

void CManualTest::everyCommandIsDocumented()
{
    // Commands are read from the program's menus, so a command added to a
    // menu fails here until the manual explains it.
    struct Item {
        // Serves the failure message alone; the search uses text.
        QString where;
        QString text;
    };
    QList<Item> items;
    for (bool knotWindow : {false, true}) {
        for (QMenu* menu : m_pApp->MainFrame()->MenuSet(knotWindow)) {
            const QString title = Shown(menu->title());
            items.push_back({QStringLiteral("menu bar"), title});
            // A work list reaches submenus of any depth: each menu taken from the front adds its
            // submenus at the back. Their items are reported under the title of the top menu.
            QList<QMenu*> menus{menu};
            while (!menus.isEmpty()) {
                QMenu* m = menus.takeFirst();
                for (QAction* action : m->actions()) {
                    // There is no continue here, so the entry that opens a submenu is checked as a
                    // command as well as the items inside it.
                    if (action->menu())
                        menus << action->menu();
                    // Recent files and open windows are lists, not commands.
                    if (action->isSeparator() || action->property("plexoraRecentEntry").toBool() ||
                        action->property("plexoraWindowEntry").toBool())
                        continue;
                    items.push_back({title, Shown(action->text())});
                }
            }
        }
    }
    const QStringList popup = PopupTexts();
    QVERIFY(!popup.isEmpty());
    for (const QString& text : popup)
        items.push_back({QStringLiteral("popup"), Shown(text)});
    // Toolbar buttons without a menu entry are known by their tips.
    for (QAction* action : m_pApp->MainFrame()->ToolBar()->actions()) {
        if (action->isSeparator())
            continue;
        // A tool tip is searched for as it stands, without passing through Shown. A button with
        // neither text nor tip yields an empty text and is reported below.
        const QString text = Shown(action->text());
        items.push_back({QStringLiteral("toolbar"), text.isEmpty() ? action->toolTip() : text});
    }

    QStringList missing;
    // The empty text needs its own test because contains() is true for an empty string. The search
    // is for a case-sensitive part of the manual text.
    for (const Item& item : items)
        if (item.text.isEmpty() || !m_strManualText.contains(item.text))
            missing << item.where + QStringLiteral(": \"") + item.text + QLatin1Char('"');
    // A command present in both menu sets is collected twice under the same title, and would
    // otherwise be listed twice.
    missing.removeDuplicates();
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not in the manual:\n") + missing.join(QLatin1Char('\n'))));
}

void CManualTest::linksAndPicturesResolve()
{
    // Group 1 is the value between double quotes, so href="a.html#b" gives a.html#b.
    static const QRegularExpression reference(QStringLiteral("(?:href|src)\\s*=\\s*\"([^\"]*)\""));
    QStringList broken;
    int pictures = 0;
    for (const QString& page : Pages()) {
        const QString html = ReadFile(kManualDir + QLatin1Char('/') + page);
        auto it = reference.globalMatch(html);
        while (it.hasNext()) {
            const QString target = it.next().captured(1);
            if (target.startsWith(QLatin1String("http://")) || target.startsWith(QLatin1String("https://")) ||
                target.startsWith(QLatin1String("mailto:")))
                continue;
            // "a.html#b" splits into the file "a.html" and the anchor "b". For "#b" the file part
            // is empty and the page itself is searched; without a "#" the anchor is empty and its
            // check is skipped.
            const QString file = target.section(QLatin1Char('#'), 0, 0);
            const QString anchor = target.section(QLatin1Char('#'), 1);
            const QString path = file.isEmpty() ? kManualDir + QLatin1Char('/') + page
                                                : QDir(kManualDir).absoluteFilePath(file);
            if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0) {
                broken << page + QStringLiteral(": ") + target;
                continue;
            }
            // Being there is not enough for a PNG: it has to decode too. The count goes up per
            // reference, so one picture used twice counts as two.
            if (path.endsWith(QLatin1String(".png"))) {
                ++pictures;
                if (QImage(path).isNull())
                    broken << page + QStringLiteral(": ") + target + QStringLiteral(" (not a picture)");
            }
            // An anchor counts when the target file holds it as an id attribute in double quotes.
            if (!anchor.isEmpty() && !ReadFile(path).contains(QStringLiteral("id=\"%1\"").arg(anchor)))
                broken << page + QStringLiteral(": ") + target + QStringLiteral(" (no such anchor)");
        }
    }
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));
    // Guards against a pass for lack of anything to check, such as a pattern that no longer finds
    // the pictures.
    QVERIFY(pictures > 0);
}

void CManualTest::everyPageIsInTheContents()
{
    const QString index = ReadFile(kManualDir + QStringLiteral("/index.html"));
    static const QRegularExpression title(QStringLiteral("<title>([^<]+)</title>"));
    for (const QString& page : Pages()) {
        const QString html = ReadFile(kManualDir + QLatin1Char('/') + page);
        // Without a match captured(1) is empty, so a missing title and a blank one fail alike.
        QVERIFY2(!title.match(html).captured(1).trimmed().isEmpty(), qPrintable(page + QStringLiteral(": no title")));
        // The closing quote is part of the search, so a link to an anchor within the page does not
        // count as its entry. The contents page need not link to itself.
        if (page != QLatin1String("index.html"))
            QVERIFY2(index.contains(QStringLiteral("href=\"%1\"").arg(page)),
                     qPrintable(page + QStringLiteral(" is not in the contents")));
    }
}

QTEST_MAIN(CManualTest)
#include "tst_manual.moc"
