// SPDX-License-Identifier: GPL-3.0-or-later
// CFrameStatusBar: the main window's six-pane status bar: prompts, the
// Caps/Num/Scroll Lock indicators, and the date and time refreshed every
// second.
#pragma once
#include <QDateTime>
#include <QStatusBar>
#include <QTimer>
#include <functional>

#include "app/lockkeys.h"

class QLabel;

class CFrameStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit CFrameStatusBar(QWidget* parent = nullptr);

    static constexpr int kPaneCount = 6;
    int m_nDatePane = 4;
    int m_nTimePane = 5;

    // Pane 0 is the prompt (the temporary message, or the idle text); 1 to 5
    // are the indicator, date and time labels.
    QLabel* Pane(int index) const;
    QString PaneText(int index) const;

    // "%a, %B %d, %Y " and "%H:%M %S " with the C locale's English names.
    static QString FormatDate(const QDate& date);
    static QString FormatTime(const QTime& time);

    // What the active knot view reports: the vertex and band under the
    // pointer, the zoom and the mirror of its edits; an empty text hides
    // its pane.
    void SetViewInfo(const QString& vertex, const QString& band, const QString& zoom,
                     const QString& mirror = QString());
    // How many bands the active knot has ("5 bands"), left of the zoom.
    void SetBandCount(const QString& count);
    static constexpr int kViewInfoCount = 5;
    QString ViewInfoText(int which) const; // 0 vertex, 1 band, 2 zoom, 3 mirror, 4 band count

    // One refresh of the date, time and lock-key panes.
    void OnUpdateDate(const QDateTime& now);
    void OnUpdateTime(const QDateTime& now);
    void OnUpdateIndicators(const LockKeyState& keys);
    void UpdatePanes();

    // Where the panes take the time and the lock-key states from.
    std::function<QDateTime()> m_clock;
    std::function<LockKeyState()> m_lockKeys;

    QTimer m_timer;

private:
    // Gives a pane exactly the width of its text in the status bar's font.
    void SetPaneText(QLabel* pane, const QString& text);
    // Shows a pane of the view's with its text, or hides it for none; one
    // that `givesWay` shrinks (and shortens its text) when room is short.
    void SetInfoPane(QLabel* pane, const QString& text, bool givesWay);

    QLabel* m_pIdle = nullptr;
    QLabel* m_pViewInfo[kViewInfoCount] = {};
    QLabel* m_pPanes[kPaneCount] = {};
};
