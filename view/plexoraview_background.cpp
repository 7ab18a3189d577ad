// SPDX-License-Identifier: GPL-3.0-or-later
// CPlexoraView: long drawings on a worker thread. A large, thick knot takes
// seconds to draw; meanwhile the event loop goes on for everything but user
// input, so every window repaints (uncovered, resized) and no command can
// change the document under the drawing. The worker draws from a snapshot
// into a picture of its own; the view's picture is only touched here, on
// the GUI thread, when it is done.
#include "view/plexoraview.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/plexoradoc.h"
#include "render/backgroundrender.h"

namespace {

// About a quarter of a second of drawing: a 5000 x 5000 frame at thickness
// 2.5, or 2000 x 2000 at 16. Thinner or smaller knots draw at once.
constexpr double kLongDrawingCost = 5000.0 * 5000.0 * 2.5;

} // namespace

bool CPlexoraView::IsLongDrawing() const
{
    const double pixels = double(std::max(0, m_pDoc->FrameWidth())) * std::max(0, m_pDoc->FrameHeight());
    const double thickness = std::isfinite(m_pDoc->Thickness()) ? std::max(1.0, m_pDoc->Thickness()) : 1.0;
    return pixels * thickness >= kLongDrawingCost;
}

void CPlexoraView::FirstDraw()
{
    m_bFirstDrawPosted = false;
    // An export may have drawn the picture meanwhile.
    if (!m_picture.HasImage())
        CreateAndDrawPicture();
}

bool CPlexoraView::DrawInBackground(bool* drawn)
{
    CBackgroundRender job(*m_pDoc, m_picture);
    if (!job.IsReady())
        return false;
    m_bDrawing = true;
    // The worker's wake-up is an empty call on the application object,
    // which outlives the worker (it is joined before this returns).
    job.Start([] {
        QMetaObject::invokeMethod(
            qApp, [] {}, Qt::QueuedConnection);
    });
    while (!job.IsFinished())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    m_bDrawing = false;
    std::vector<QString> reports;
    *drawn = job.Finish(m_picture, &reports);
    if (m_picture.m_report)
        for (const QString& text : reports)
            m_picture.m_report(text);
    return true;
}
