// SPDX-License-Identifier: GPL-3.0-or-later
// Watches for modal windows and popups opened by the code under test.
#include "whenmodal.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

// Arming a watch starts a ten-millisecond timer that goes on firing inside the event loop exec()
// runs, so its callback gets control while the code under test is blocked. The callback finds the
// window, runs the action once and closes what the action left open. This list lets StopWatchers()
// reach timers that are still waiting; the pointers are guarded because a finished watch deletes
// its timer while the entry stays.
QList<QPointer<QTimer>> g_watchers;

void StartWatch(std::function<void(QWidget*)> action, QWidget* outer, ::Watch watch, bool popup)
{
    auto* timer = new QTimer;
    g_watchers.append(timer);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    const QPointer<QWidget> watched(outer);
    auto finish = [timer] {
        timer->stop();
        timer->deleteLater();
    };
    QObject::connect(timer, &QTimer::timeout, [=] {
        // An optional watch ends silently once its outer window is hidden or destroyed; with a
        // null outer that happens at the first tick.
        if (watch == ::Watch::Optional && (!watched || !watched->isVisible())) {
            finish();
            return;
        }
        QWidget* w = popup ? QApplication::activePopupWidget() : QApplication::activeModalWidget();
        if (w && w != outer && w->isVisible()) {
            // The timer stops before the action runs, since the action may run an event loop of
            // its own and a live timer would then call it again for the same window.
            finish();
            action(w);
            if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
                dialog->reject();
            if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible())
                menu->close();
            return;
        }
        // The five seconds count from arming, so they include whatever the test does before the
        // window opens.
        if (clock->elapsed() > 5000) {
            finish();
            if (auto* dialog = qobject_cast<QDialog*>(w))
                dialog->reject();
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
                menu->close();
            if (watch == ::Watch::Required)
                QFAIL("no modal window came");
        }
    });
    timer->start(10);
}

} // namespace

void WhenModal(std::function<void(QWidget*)> action, QWidget* outer, ::Watch watch)
{
    StartWatch(std::move(action), outer, watch, false);
}

void WhenPopup(std::function<void(QWidget*)> action) { StartWatch(std::move(action), nullptr, ::Watch::Patient, true); }

void ChoosePopupItem(const QString& text)
{
    WhenPopup([text](QWidget* w) {
        auto* menu = qobject_cast<QMenu*>(w);
        QVERIFY(menu);
        for (QAction* a : menu->actions())
            if (a->text() == text) {
                a->trigger();
                menu->close();
                return;
            }
        QFAIL(qPrintable("no popup item " + text));
    });
}

void StopWatchers()
{
    for (const QPointer<QTimer>& t : g_watchers)
        if (t) {
            t->stop();
            t->deleteLater();
        }
    g_watchers.clear();
}
