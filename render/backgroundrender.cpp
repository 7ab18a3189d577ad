// SPDX-License-Identifier: GPL-3.0-or-later
// A knot drawn on a worker thread from a snapshot.
#include "render/backgroundrender.h"

#include "model/plexoradoc.h"

std::function<void()> CBackgroundRender::s_workerHook;

CBackgroundRender::CBackgroundRender(const CPlexoraDoc& doc, const CKnotPicture& picture)
{
    m_picture.m_transform = picture.m_transform;
    m_picture.m_bSmooth = picture.m_bSmooth;
    m_picture.m_style = picture.m_style;
    m_picture.m_report = [this](const QString& text) { m_reports.push_back(text); };
    const QImage& source = picture.Image();
    if (source.isNull())
        return;
    // The frame fill covers every pixel of an image of the frame's size, so
    // a new one draws the same picture; an image of another size (a new
    // size that could not be had) keeps what lies outside the frame.
    QImage image;
    if (source.width() == doc.FrameWidth() && source.height() == doc.FrameHeight())
        image = QImage(source.size(), source.format());
    else
        image = source.copy();
    if (image.isNull())
        return;
    image.setDevicePixelRatio(source.devicePixelRatio());
    m_picture.Image() = image;
    m_pDoc = doc.Snapshot();
}

CBackgroundRender::~CBackgroundRender()
{
    if (m_thread.joinable())
        m_thread.join();
}

void CBackgroundRender::Start(std::function<void()> wake)
{
    m_wake = std::move(wake);
    m_thread = std::thread([this] { Run(); });
}

void CBackgroundRender::Run()
{
    m_bDrawn = m_picture.RenderKnot(*m_pDoc);
    if (s_workerHook)
        s_workerHook();
    m_bFinished.store(true, std::memory_order_release);
    if (m_wake)
        m_wake();
}

bool CBackgroundRender::Finish(CKnotPicture& picture, std::vector<QString>* reports)
{
    if (m_thread.joinable())
        m_thread.join();
    if (reports)
        reports->insert(reports->end(), m_reports.begin(), m_reports.end());
    if (!m_bDrawn)
        return false;
    // The snapshot's geometry is the document's: the picture keeps it for
    // its hit tests, as after a render of its own.
    picture.AdoptDrawing(m_picture);
    return true;
}
