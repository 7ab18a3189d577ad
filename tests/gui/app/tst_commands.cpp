// SPDX-License-Identifier: GPL-3.0-or-later
// The command registry: the editor's tables are sound (no id or key used
// twice, no command without a handler), the checks find each kind of fault,
// and every item of the menus, the toolbar and the knot popup is the
// registry's own, with a handler behind it.
#include <QtTest>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <functional>

#include "helpers/editorfixture.h"
#include "services/commandids.h"
#include "services/commandtable.h"
#include "view/plexoraview.h"
#include "app/doctemplate.h"
#include "app/mainframe.h"
#include "app/plexoraapp.h"
#include "helpers/modaldriver.h"
#include "model/plexoradoc.h"

namespace {

// Empty because Nothing and Ticked ignore their argument; it only gives the command tables a type
// for their handlers to take.
struct Target {};

// Fills the handler column where an entry must count as having a handler; a null pointer there
// counts as none.
void Nothing(Target&) {}
// Giving an entry a tick function is what makes it checkable, as command 5 shows below.
bool Ticked(const Target&) { return true; }

} // namespace

// Qt Test runs the private slots as tests, in the order declared, with initTestCase first and
// cleanupTestCase last. PopupItems stands outside the slots section so that it is not run as a
// test itself.
class CCommandsTest : public QObject, public EditorFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void editorRegistryIsSound();
    void faultsAreFound();
    void everyItemRunsThroughTheRegistry();
    void toolbarButtonsHaveNames();

private:
    // The ids and texts of the knot window's popup menu, read from the
    // menu itself.
    QList<int> PopupItems(QStringList* texts);
};

// The editor is started once for the whole class, so the tests share one main window and see
// whatever an earlier one left in it.
void CCommandsTest::initTestCase()
{
    UseOwnSettings();
    ClearSettings();
    StartEditor();
}

void CCommandsTest::cleanupTestCase() { StopEditor(); }

void CCommandsTest::editorRegistryIsSound()
{
    // Problems gives one line of text per fault; joining them makes a failing run show the whole
    // list at once.
    const QStringList problems = Frame()->Registry().Problems();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void CCommandsTest::faultsAreFound()
{
    // The base of every case below. Id 4 is left free, so a faulty entry numbered 4 clashes only
    // in the way its case names. Entry 3 has no handler but is marked so, and entries 5 and 6
    // share radio group 7 within one scope; neither is a fault. The arrays are static, so the
    // lambdas below can use them without a capture.
    static const CommandEntry<Target> sound[] = {
        {1, "&One\tCtrl+1", "One\nFirst", "Ctrl+1; Alt+1", Nothing},
        {2, "Two", "", "", Nothing, nullptr, nullptr, kCommandPopup},
        {3, "Three", "", "", nullptr, nullptr, nullptr, kCommandNoHandler},
        {5, "Five", "", "", Nothing, nullptr, Ticked, 0, 7},
        {6, "Six", "", "", Nothing, nullptr, Ticked, 0, 7},
    };
    static const CommandEntry<Target> sameId[] = {{1, "", "", "", Nothing}};
    // Alt+1 is the second key of command 1, so this also proves that keys after the first are
    // compared.
    static const CommandEntry<Target> sameKey[] = {{4, "", "", "Alt+1", Nothing}};
    static const CommandEntry<Target> noHandler[] = {{4, "Four", "", "", nullptr}};
    static const CommandEntry<Target> handlerMarkedNone[] = {
        {4, "Four", "", "", Nothing, nullptr, nullptr, kCommandNoHandler}};
    // The misspelling must stay: the case expects this text to be reported as not being a key.
    static const CommandEntry<Target> badKey[] = {{4, "", "", "Ctrl+Shit+Z", Nothing}};
    // Ctrl+4 is one of the entry's keys, but only the second. The menu text has to name the first
    // one, here Ctrl+5.
    static const CommandEntry<Target> menuNamesOtherKey[] = {{4, "Four\tCtrl+4", "", "Ctrl+5; Ctrl+4", Nothing}};
    // The same flag is sound on entry 2, which is added for the knot view; it becomes a fault when
    // this table is added for the main window.
    static const CommandEntry<Target> popupOfFrame[] = {{4, "Four", "", "", Nothing, nullptr, nullptr, kCommandPopup}};
    // Group 1 is used by no other entry, so the missing tick is the one fault reported.
    static const CommandEntry<Target> radioWithoutTick[] = {{4, "Four", "", "", Nothing, nullptr, nullptr, 0, 1}};
    // The entry has a tick and is sound alone; it fails because group 7 already holds entries 5
    // and 6 of the knot view.
    static const CommandEntry<Target> radioOfFrame[] = {{4, "Four", "", "", Nothing, nullptr, Ticked, 0, 7}};

    const struct {
        const char* name;
        std::function<void(CCommandRegistry&)> add;
        QString expected; // empty: no fault
    } cases[] = {
        {"sound", [](CCommandRegistry&) {}, QString()},
        {"a radio item without a tick",
         [](CCommandRegistry& r) { r.Add(CommandScope::View, CCommandTable<Target>(radioWithoutTick)); },
         "command 4 (knot view): a radio item without a tick"},
        {"a radio group of two scopes",
         [](CCommandRegistry& r) { r.Add(CommandScope::Frame, CCommandTable<Target>(radioOfFrame)); },
         "command 4 (main window): radio group 7 has items of the knot view too"},
        {"an id twice", [](CCommandRegistry& r) { r.Add(CommandScope::Frame, CCommandTable<Target>(sameId)); },
         "command 1 (main window): its id is used by another command"},
        {"a key twice", [](CCommandRegistry& r) { r.Add(CommandScope::Frame, CCommandTable<Target>(sameKey)); },
         "command 4 (main window): Alt+1 is also the key of command 1"},
        {"no handler", [](CCommandRegistry& r) { r.Add(CommandScope::Application, CCommandTable<Target>(noHandler)); },
         "command 4 (application): no handler"},
        {"a handler, marked as none",
         [](CCommandRegistry& r) { r.Add(CommandScope::Application, CCommandTable<Target>(handlerMarkedNone)); },
         "command 4 (application): marked as having no handler, but has one"},
        {"a key that is none", [](CCommandRegistry& r) { r.Add(CommandScope::View, CCommandTable<Target>(badKey)); },
         "command 4 (knot view): \"Ctrl+Shit+Z\" is not a key"},
        {"the menu names another key",
         [](CCommandRegistry& r) { r.Add(CommandScope::View, CCommandTable<Target>(menuNamesOtherKey)); },
         "command 4 (knot view): the menu names Ctrl+4, the first key is Ctrl+5"},
        {"a popup item of the main window",
         [](CCommandRegistry& r) { r.Add(CommandScope::Frame, CCommandTable<Target>(popupOfFrame)); },
         "command 4 (main window): a popup item that is not a command of the knot view"},
    };
    // Each case gets a fresh registry, so faults do not add up from one to the next. The sound
    // table goes in first, and the whole list is compared: a second, unexpected report fails the
    // case just as a missing one does.
    for (const auto& c : cases) {
        CCommandRegistry registry;
        registry.Add(CommandScope::View, CCommandTable<Target>(sound));
        c.add(registry);
        // No fault must become an empty list; a list holding one empty string would not equal it.
        const QStringList expected = c.expected.isEmpty() ? QStringList() : QStringList{c.expected};
        const QStringList problems = registry.Problems();
        QVERIFY2(problems == expected, qPrintable(QStringLiteral("%1: %2").arg(c.name, problems.join("; "))));
    }

    // What the menus read from an entry.
    CCommandRegistry registry;
    registry.Add(CommandScope::View, CCommandTable<Target>(sound));
    const CommandInfo* one = registry.Find(1);
    QVERIFY(one);
    // The tip "One\nFirst" is split at the line break: status tip before it, tool tip after it.
    QCOMPARE(one->statusTip, QStringLiteral("One"));
    QCOMPARE(one->toolTip, QStringLiteral("First"));
    // The order of "Ctrl+1; Alt+1" is kept, which matters because the first key is the one the
    // menu text must name.
    QCOMPARE(one->shortcuts, (QList<QKeySequence>{QKeySequence("Ctrl+1"), QKeySequence("Alt+1")}));
    // From "&One\tCtrl+1" the mnemonic mark and the key after the tab are dropped.
    QCOMPARE(CommandAccessibleName(*one), QStringLiteral("One"));
    QVERIFY(registry.Find(2)->popup);
    QCOMPARE(registry.Find(5)->radioGroup, 7);
    QVERIFY(registry.Find(5)->checkable);
    // Zero means the entry belongs to no radio group.
    QCOMPARE(registry.Find(1)->radioGroup, 0);
    QVERIFY(!registry.Find(8));
}

// Opens the popup with a context menu event and reads it from a timer set beforehand. This relies
// on the popup running its own event loop inside sendEvent: the timer fires there, fills both
// lists and closes the menu, and only then does sendEvent return. Without an active view or an
// open popup both lists stay as they were.
QList<int> CCommandsTest::PopupItems(QStringList* texts)
{
    QList<int> ids;
    CPlexoraView* view = Frame()->ActiveView();
    if (!view)
        return ids;
    QTimer::singleShot(0, [&] {
        if (QMenu* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : popup->actions()) {
                ids << action->data().toInt();
                *texts << action->text();
            }
            // Ends the popup's event loop; without this sendEvent would not come back.
            popup->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), view->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(view, &event);
    return ids;
}

void CCommandsTest::everyItemRunsThroughTheRegistry()
{
    const CCommandRegistry& registry = Frame()->Registry();
    // Each item is the main window's action of its command, which runs
    // nothing but the entry's handler: an item wired to code of its own
    // would be a handler without an entry.
    QStringList faults;
    // Collects faults instead of stopping, so one run names every bad item.
    auto check = [&](const QString& where, QAction* action, bool menu) {
        const int id = action->data().toInt();
        const CommandInfo* info = registry.Find(id);
        if (!info) {
            faults << QStringLiteral("%1: \"%2\" (%3) has no entry").arg(where, action->text()).arg(id);
            return;
        }
        if (action != Frame()->Action(id))
            faults << QStringLiteral("%1: \"%2\" (%3) is not the command's action").arg(where, action->text()).arg(id);
        // A missing handler is accepted only in a menu and only if the entry is marked as having
        // none; on the toolbar it is a fault even when marked.
        if (!info->hasHandler && !(menu && info->noHandler))
            faults << QStringLiteral("%1: \"%2\" (%3) has no handler").arg(where, action->text()).arg(id);
    };
    for (bool knotWindow : {false, true}) {
        QList<QMenu*> menus = Frame()->MenuSet(knotWindow);
        while (!menus.isEmpty()) {
            QMenu* menu = menus.takeFirst();
            // The menus are never opened here, so the signal is sent by hand to let them fill in
            // their lists before the actions are read.
            emit menu->aboutToShow();
            for (QAction* action : menu->actions()) {
                // A submenu's items are checked in their turn.
                if (action->menu()) {
                    menus << action->menu();
                    continue;
                }
                // Recent files and open windows are lists the menu fills in.
                if (action->isSeparator() || action->property("plexoraWindowEntry").toBool())
                    continue;
                if (action->property("plexoraRecentEntry").toBool()) {
                    // Recent files have no entries of their own to check; the entry of the first
                    // one must be marked as a list.
                    QVERIFY(registry.Find(ID_FILE_MRU_FILE1)->list);
                    continue;
                }
                check(menu->title(), action, true);
            }
        }
    }
    for (QAction* action : Frame()->ToolBar()->actions())
        if (!action->isSeparator())
            check(QStringLiteral("toolbar"), action, false);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

    // The popup shows the popup entries, in their order, each carried out
    // by the view.
    QStringList shown;
    const QList<int> popup = PopupItems(&shown);
    QCOMPARE(shown, (QStringList{"Set Vertical", "Set Horizontal", "Set Crossing", "Set Band Color", "UNDO"}));
    for (int id : popup) {
        const CommandInfo* info = registry.Find(id);
        QVERIFY2(info && info->popup && info->hasHandler && info->scope == CommandScope::View,
                 qPrintable(QString::number(id)));
        // Popup commands have no main window action, so the identity test in check could not be
        // applied to them.
        QVERIFY(!Frame()->Action(id));
    }
}

void CCommandsTest::toolbarButtonsHaveNames()
{
    // A screen reader names every button, those without a menu entry too.
    QStringList names;
    for (QAction* action : Frame()->ToolBar()->actions()) {
        if (action->isSeparator())
            continue;
        QWidget* button = Frame()->ToolBar()->widgetForAction(action);
        QVERIFY(button);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        QVERIFY(accessible);
        names << accessible->text(QAccessible::Name);
    }
    // Separators are skipped, so this is the exact order of the buttons; adding, moving or
    // renaming one means changing this list.
    QCOMPARE(names,
             (QStringList{"New", "Open", "Save", "Copy", "Print", "Save the entire knot as a bitmap file",
                          "Save the knot image as a \"jpeg\" graphics file", "Save Knot as SVG", "Change Image Size",
                          "Number of Knot Intersections", "Set the colors of the knot bands", "About Plexora"}));
}

QTEST_MAIN(CCommandsTest)
#include "tst_commands.moc"
