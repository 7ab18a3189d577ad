// SPDX-License-Identifier: GPL-3.0-or-later
// The status bar panes and their one-second refresh.
#include "app/framestatusbar.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>

namespace {

// A pane with a thin sunken border of its own: not every style draws one
// around status bar items.
class CStatusPane : public QLabel {
public:
    explicit CStatusPane(QWidget* parent) : QLabel(parent)
    {
        setContentsMargins(kBorder, kBorder, kBorder, kBorder);
        setAlignment(Qt::AlignCenter);
    }
    static constexpr int kBorder = 1;

    // A pane that asks for `width` but gives way when the status bar has
    // less room, and then cuts its text short with an ellipsis: a long text
    // never widens the main window.
    void SetWantedWidth(int width)
    {
        m_bGivesWay = true;
        m_nWanted = width;
        updateGeometry();
    }
    QSize sizeHint() const override
    {
        const QSize hint = QLabel::sizeHint();
        return m_bGivesWay ? QSize(std::max(hint.width(), m_nWanted), hint.height()) : hint;
    }
    QSize minimumSizeHint() const override
    {
        const QSize hint = QLabel::minimumSizeHint();
        return m_bGivesWay ? QSize(std::min(hint.width(), kMinimumWidth), hint.height()) : hint;
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const QRect room = contentsRect();
        if (m_bGivesWay && fontMetrics().horizontalAdvance(text()) > room.width()) {
            QPainter painter(this);
            painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
            painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
                             fontMetrics().elidedText(text(), Qt::ElideRight, room.width()));
        } else {
            QLabel::paintEvent(event);
        }
        QPainter painter(this);
        qDrawShadePanel(&painter, rect(), palette(), true, kBorder);
    }

private:
    static constexpr int kMinimumWidth = 24;
    bool m_bGivesWay = false;
    int m_nWanted = 0;
};

const char* const kDayNames[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

QString TwoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

CFrameStatusBar::CFrameStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("statusBar"));
    m_clock = [] { return QDateTime::currentDateTime(); };
    m_lockKeys = [] { return QueryLockKeys(); };

    // The idle prompt is a normal widget: QStatusBar hides it while a menu
    // prompt (a temporary message) is shown and brings it back afterwards.
    m_pIdle = new QLabel(QStringLiteral("For Help, press F1"), this);
    m_pIdle->setObjectName(QStringLiteral("idlePrompt"));
    // It takes the room the panes leave: a pane coming up never widens the
    // main window.
    m_pIdle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    addWidget(m_pIdle, 1);

    // The view's panes stand left of the indicators, each as wide as its
    // text, and out of the way while no knot view reports anything. The
    // mirror comes first: it tells how the next edit acts. The band count
    // stands beside the zoom, where it stays put while the panes of the
    // pointer come and go.
    const char* const infoNames[kViewInfoCount] = {"vertexPane", "bandPane", "zoomPane", "mirrorPane", "bandCountPane"};
    for (int i : {3, 0, 1, 4, 2}) {
        auto* pane = new CStatusPane(this);
        pane->setObjectName(QLatin1String(infoNames[i]));
        pane->hide();
        m_pViewInfo[i] = pane;
        addPermanentWidget(pane);
    }

    const char* const sizing[kPaneCount] = {"", "CAP", "NUM", "SCRL", "Date", "Time"};
    for (int i = 1; i < kPaneCount; ++i) {
        auto* pane = new CStatusPane(this);
        pane->setObjectName(QStringLiteral("pane%1").arg(i));
        m_pPanes[i] = pane;
        // The indicators keep the width of their own names, lit or not.
        SetPaneText(pane, QString::fromLatin1(sizing[i]));
        addPermanentWidget(pane);
    }

    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &CFrameStatusBar::UpdatePanes);
    m_timer.start();
    UpdatePanes();
}

QLabel* CFrameStatusBar::Pane(int index) const
{
    if (index == 0)
        return m_pIdle;
    return index > 0 && index < kPaneCount ? m_pPanes[index] : nullptr;
}

QString CFrameStatusBar::PaneText(int index) const
{
    if (index == 0) {
        const QString message = currentMessage();
        return message.isEmpty() ? m_pIdle->text() : message;
    }
    const QLabel* pane = Pane(index);
    return pane ? pane->text() : QString();
}

QString CFrameStatusBar::FormatDate(const QDate& date)
{
    return QStringLiteral("%1, %2 %3, %4 ")
        .arg(QLatin1String(kDayNames[date.dayOfWeek() - 1]), QLatin1String(kMonthNames[date.month() - 1]),
             TwoDigits(date.day()))
        .arg(date.year());
}

QString CFrameStatusBar::FormatTime(const QTime& time)
{
    // The 24-hour clock, so no day-half marker is needed.
    return QStringLiteral("%1:%2 %3 ").arg(TwoDigits(time.hour()), TwoDigits(time.minute()), TwoDigits(time.second()));
}

void CFrameStatusBar::SetPaneText(QLabel* pane, const QString& text)
{
    // The border lies outside the text's own width.
    const QMargins m = pane->contentsMargins();
    pane->setFixedWidth(QFontMetrics(font()).horizontalAdvance(text) + m.left() + m.right());
    pane->setText(text);
}

void CFrameStatusBar::OnUpdateDate(const QDateTime& now)
{
    SetPaneText(m_pPanes[m_nDatePane], FormatDate(now.date()));
    m_pPanes[m_nDatePane]->setEnabled(true);
}

void CFrameStatusBar::OnUpdateTime(const QDateTime& now)
{
    SetPaneText(m_pPanes[m_nTimePane], FormatTime(now.time()));
    m_pPanes[m_nTimePane]->setEnabled(true);
}

void CFrameStatusBar::OnUpdateIndicators(const LockKeyState& keys)
{
    const bool states[3] = {keys.caps, keys.num, keys.scroll};
    const char* const names[3] = {"CAP", "NUM", "SCRL"};
    for (int i = 0; i < 3; ++i) {
        QLabel* pane = m_pPanes[i + 1];
        // Where the states cannot be read the names stay, greyed, so the
        // panes do not claim a key is off.
        if (!keys.known) {
            pane->setText(QLatin1String(names[i]));
            pane->setEnabled(false);
        } else {
            pane->setText(states[i] ? QLatin1String(names[i]) : QString());
            pane->setEnabled(true);
        }
    }
}

void CFrameStatusBar::SetViewInfo(const QString& vertex, const QString& band, const QString& zoom,
                                  const QString& mirror)
{
    const QString texts[4] = {vertex, band, zoom, mirror};
    // The pointer's vertex and band, the longest texts, give way when the
    // window is narrow.
    for (int i = 0; i < 4; ++i)
        SetInfoPane(m_pViewInfo[i], texts[i], i < 2);
}

void CFrameStatusBar::SetBandCount(const QString& count) { SetInfoPane(m_pViewInfo[4], count, false); }

void CFrameStatusBar::SetInfoPane(QLabel* pane, const QString& text, bool givesWay)
{
    if (text.isEmpty()) {
        pane->hide();
        pane->clear();
        return;
    }
    const QMargins m = pane->contentsMargins();
    // A little slack, so the pane does not jump with every digit.
    const int width = QFontMetrics(font()).horizontalAdvance(text) + m.left() + m.right() + 8;
    if (givesWay)
        static_cast<CStatusPane*>(pane)->SetWantedWidth(width);
    else
        pane->setMinimumWidth(width);
    pane->setText(text);
    pane->show();
}

QString CFrameStatusBar::ViewInfoText(int which) const
{
    return which >= 0 && which < kViewInfoCount ? m_pViewInfo[which]->text() : QString();
}

void CFrameStatusBar::UpdatePanes()
{
    const QDateTime now = m_clock();
    OnUpdateDate(now);
    OnUpdateTime(now);
    OnUpdateIndicators(m_lockKeys());
}
