// SPDX-License-Identifier: GPL-3.0-or-later
// The main window and the knot views: first size and remembered geometry,
// the view's panes in the status bar, Cascade that keeps pictures visible,
// Tile that leaves minimised windows in sight, and the keyboard routes (F10
// to the menu bar).
#include <QAction>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStyle>

#include <algorithm>
#include <cmath>

#include "app/childframe.h"
#include "app/framestatusbar.h"
#include "app/mainframe.h"
#include "services/appsettings.h"
#include "services/commandids.h"
#include "view/bandspanel.h"
#include "view/plexoraview.h"

namespace {

const QString kGeometryKey = QStringLiteral("Main Window/Geometry");
const QString kStateKey = QStringLiteral("Main Window/State");

} // namespace

QSize CMainFrame::FirstSize() const
{
    const QSize wanted(900, 700);
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return wanted;
    // The window frame lies outside this size: leave it some room.
    const QSize available = screen->availableGeometry().size();
    return wanted.boundedTo(QSize(available.width() * 9 / 10, available.height() * 9 / 10));
}

void CMainFrame::RestoreWindowState()
{
    QSettings settings = OpenAppSettings();
    const QByteArray geometry = settings.value(kGeometryKey).toByteArray();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    const QByteArray state = settings.value(kStateKey).toByteArray();
    if (!state.isEmpty())
        restoreState(state);
}

void CMainFrame::SaveWindowState() const
{
    QSettings settings = OpenAppSettings();
    settings.setValue(kGeometryKey, saveGeometry());
    settings.setValue(kStateKey, saveState());
}

void CMainFrame::ShowViewInfo()
{
    if (!m_wndStatusBar)
        return;
    const CPlexoraView* view = ActiveView();
    if (!view) {
        m_wndStatusBar->SetViewInfo(QString(), QString(), QString());
        return;
    }
    m_wndStatusBar->SetViewInfo(view->PointerVertexText(), view->PointerBandText(), view->ZoomText(),
                                view->MirrorText());
}

void CMainFrame::CreateBandsPanel()
{
    m_pBandsPanel = new CBandsPanel;
    m_wndBands = new QDockWidget(QStringLiteral("Bands"), this);
    m_wndBands->setObjectName(QStringLiteral("bandsDock"));
    m_wndBands->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea);
    m_wndBands->setWidget(m_pBandsPanel);
    addDockWidget(Qt::RightDockWidgetArea, m_wndBands);
    m_wndBands->hide();
    connect(m_pBandsPanel, &CBandsPanel::bandChosen, this, [this](int band) {
        if (CPlexoraView* view = ActiveView())
            view->SetChosenBand(band);
    });
    connect(m_pBandsPanel, &CBandsPanel::countChanged, this, [this](int bands) {
        m_wndBands->setWindowTitle(bands < 0 ? QStringLiteral("Bands") : QStringLiteral("Bands (%1)").arg(bands));
    });
    // The tick follows the panel however it is closed; a closed panel lets
    // the bands chosen in it go.
    connect(m_wndBands, &QDockWidget::visibilityChanged, this, [this](bool) {
        if (QAction* toggle = m_actions.value(ID_VIEW_BANDS))
            toggle->setChecked(!m_wndBands->isHidden());
        if (m_wndBands->isHidden() && m_pMdiArea)
            for (QMdiSubWindow* window : m_pMdiArea->subWindowList())
                if (auto* frame = qobject_cast<CChildFrame*>(window); frame && frame->GetActiveView())
                    frame->GetActiveView()->SetChosenBand(-1);
    });
}

void CMainFrame::ShowBands()
{
    CPlexoraView* view = ActiveView();
    if (m_pBandsPanel)
        m_pBandsPanel->ShowKnot(view ? view->GetDocument() : nullptr, view ? view->ChosenBand() : -1);
    if (m_wndStatusBar)
        m_wndStatusBar->SetBandCount(view ? view->BandCountText() : QString());
}

// Each window steps one title bar down and right of the one before and
// keeps the size that shows its picture, as far as the area allows; a
// window that would start too far down starts a new column at the top.
void CMainFrame::CascadeKnotWindows()
{
    if (!m_pMdiArea)
        return;
    const QSize area = m_pMdiArea->viewport()->size();
    const int step = std::max(20, style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4);
    int x = 0, y = 0, column = 0;
    for (QMdiSubWindow* window : m_pMdiArea->subWindowList(QMdiArea::StackingOrder)) {
        if (window->isMinimized())
            continue;
        if (window->isMaximized())
            window->showNormal();
        if (y + CChildFrame::kMinimumSize.height() > area.height() ||
            x + CChildFrame::kMinimumSize.width() > area.width()) {
            ++column;
            x = column * step;
            y = 0;
            if (x + CChildFrame::kMinimumSize.width() > area.width())
                x = column = 0;
        }
        window->move(x, y);
        if (auto* frame = qobject_cast<CChildFrame*>(window); frame && frame->GetActiveView())
            frame->SizeToPicture(frame->GetActiveView()->Mapping().ZoomedSize(),
                                 QSize(area.width() - x, area.height() - y));
        window->raise();
        x += step;
        y += step;
    }
}

// A grid of about as many columns as rows; when the windows do not fill
// the last row, the first windows of the top row take two rows' height.
void CMainFrame::TileKnotWindows()
{
    if (!m_pMdiArea)
        return;
    ArrangeIcons();
    const QRect area = m_pMdiArea->viewport()->rect();
    int top = area.bottom() + 1; // of the minimised windows' rows
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : m_pMdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (window->isHidden())
            continue;
        if (window->isMinimized())
            top = std::min(top, window->y());
        else
            windows << window;
    }
    if (windows.isEmpty())
        return;
    // Enough height for one row of windows, even under many minimised ones.
    const QRect domain(area.left(), area.top(), area.width(),
                       std::max(top - area.top(), std::min(area.height(), CChildFrame::kMinimumSize.height())));
    const int n = int(windows.size());
    const int columns = std::max(1, int(std::ceil(std::sqrt(double(n)))));
    const int rows = (n + columns - 1) / columns;
    const int doubled = rows > 1 ? columns * rows - n : 0; // top-row windows two rows high
    const int w = domain.width() / columns, h = domain.height() / rows;
    int i = 0;
    for (int row = 0; row < rows && i < n; ++row) {
        for (int column = 0; column < columns && i < n; ++column) {
            if (row == 1 && column < doubled)
                continue;
            const int x1 = domain.left() + column * w, y1 = domain.top() + row * h;
            const int x2 = column == columns - 1 ? domain.right() : x1 + w - 1;
            int y2 = row == rows - 1 ? domain.bottom() : y1 + h - 1;
            if (row == 0 && column < doubled)
                y2 = rows == 2 ? domain.bottom() : y1 + 2 * h - 1;
            QMdiSubWindow* window = windows[i++];
            if (window->isMaximized())
                window->showNormal();
            window->setGeometry(QRect(QPoint(x1, y1), QPoint(x2, y2)));
        }
    }
    // Above any window that could not keep out of their way.
    for (QMdiSubWindow* window : m_pMdiArea->subWindowList())
        if (window->isMinimized() && !window->isHidden())
            window->raise();
}

void CMainFrame::CreateKeyboardRoutes()
{
    // F10 opens the menu bar at its first menu, as on other desktops.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    menuKey->setContext(Qt::WindowShortcut);
    connect(menuKey, &QShortcut::activated, this, [this] {
        const QList<QAction*> menus = menuBar()->actions();
        if (!menus.isEmpty()) {
            menuBar()->setFocus(Qt::ShortcutFocusReason);
            menuBar()->setActiveAction(menus.first());
        }
    });
}
