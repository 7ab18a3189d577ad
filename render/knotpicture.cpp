// SPDX-License-Identifier: GPL-3.0-or-later
// The off-screen image and the knot renderer.
#include "render/knotpicture.h"

#include "model/drawnbands.h"
#include "model/plexoradoc.h"
#include "render/drawsurface.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

const QString kCreatePenFailed = QStringLiteral(" 0 returned by CreatePen");

// Images past this many pixels are refused rather than risking the memory
// of the whole session (5000 x 5000 is the largest frame).
constexpr qint64 kMaxImagePixels = qint64(MAX_FRAME_SIZE) * MAX_FRAME_SIZE;

constexpr size_t kMinRenderHeadroom = size_t(16) << 20;
// The stack of each of Qt's pool threads (set before the first one starts).
constexpr size_t kDefaultThreadStack = size_t(8) << 20;

} // namespace

void ShrinkSegment(KnotPoint& a, KnotPoint& b, double f)
{
    const double mx = (static_cast<double>(a.x) + static_cast<double>(b.x)) / 2.0;
    const double my = (static_cast<double>(a.y) + static_cast<double>(b.y)) / 2.0;
    const double ax = mx + f * (static_cast<double>(a.x) - mx);
    const double ay = my + f * (static_cast<double>(a.y) - my);
    const double bx = mx + f * (static_cast<double>(b.x) - mx);
    const double by = my + f * (static_cast<double>(b.y) - my);
    a = KnotPoint{SaturateToInt32(ax), SaturateToInt32(ay)};
    b = KnotPoint{SaturateToInt32(bx), SaturateToInt32(by)};
}

CKnotPicture::CKnotPicture() : m_transform(300.0, 300.0)
{
    for (auto& buffer : m_bandPoints)
        buffer = std::make_unique<CPointBuffer>();
    m_pointBuffer.Reallocate(MAX_BAND_POINTS);
    m_transform.SetMode(TM_NONE);
}

CKnotPicture::~CKnotPicture() = default;

bool CKnotPicture::CreateImage(int width, int height)
{
    if (width <= 0 || height <= 0 || qint64(width) * height > kMaxImagePixels)
        return false;
    if (m_image.width() == width && m_image.height() == height)
        return true;
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return false;
    m_image = image;
    m_bDrawn = false;
    return true;
}

void CKnotPicture::AdoptDrawing(CKnotPicture& other)
{
    m_image.swap(other.m_image);
    std::swap(m_bDrawn, other.m_bDrawn);
    for (int i = 0; i < MAX_BANDS; ++i) {
        m_bandPoints[i].swap(other.m_bandPoints[i]);
        std::swap(m_nBandPointCount[i], other.m_nBandPointCount[i]);
    }
    std::swap(m_pointBuffer, other.m_pointBuffer);
    m_transform = other.m_transform;
    m_lastLayout = other.m_lastLayout;
}

bool HaveRenderHeadroom(const QImage& image)
{
    // Qt's rasteriser does not check its own allocations: stroking the wide
    // pens of a large, thick knot with too little memory left crashes inside
    // it. Its scratch memory grows with the picture (a 5000 x 5000 knot at
    // thickness 100 takes about 50 MB), so that much, with a margin, must be
    // obtainable before drawing starts; it is given back at once for the
    // rasteriser to use.
    //
    // Large fills are also shared out to a pool of threads whose caller
    // waits for them without a time limit: a thread that cannot be started
    // (its stack is address space too) leaves the drawing waiting for ever.
    // Room for every thread's stack is part of the headroom.
    const size_t imageBytes = static_cast<size_t>(image.sizeInBytes());
    // The pool's threads get a stack size of our own choosing: left to the
    // default, it follows the stack limit (with an unlimited one, 32 MB a
    // thread), and the room kept for them would be guessed wrong.
    QThreadPool* pool = QThreadPool::globalInstance();
    if (pool && pool->stackSize() == 0)
        pool->setStackSize(static_cast<uint>(kDefaultThreadStack));
    const size_t stack = pool && pool->stackSize() > 0 ? static_cast<size_t>(pool->stackSize()) : kDefaultThreadStack;
    const size_t threads = static_cast<size_t>(std::max(1, QThread::idealThreadCount()));
    const size_t headroom = std::max<size_t>(kMinRenderHeadroom, imageBytes / 2) + threads * stack;
    void* probe = std::malloc(headroom);
    if (!probe)
        return false;
    std::free(probe);
    return true;
}

bool CKnotPicture::RenderKnot(CPlexoraDoc& doc)
{
    if (m_image.isNull())
        return false;
    if (!HaveRenderHeadroom(m_image))
        return false;
    DrawOptions options;
    options.smooth = m_bSmooth;
    m_bDrawn = false;
    CDrawSurface surface(&m_image, false, options);
    try {
        RenderKnot(doc, surface);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_bDrawn = true;
    return true;
}

void CKnotPicture::RenderKnot(CPlexoraDoc& doc, CDrawSurface& surface)
{
    const bool printing = surface.IsPrinting();
    RenderAtSize(doc, surface, printing ? m_nPrintWidth : doc.FrameWidth(),
                 printing ? m_nPrintHeight : doc.FrameHeight());
    surface.Flush();
}

void CKnotPicture::RenderKnotScaled(CPlexoraDoc& doc, QImage& target, double scale, QPoint origin)
{
    if (target.isNull() || !(scale > 0.0))
        return;
    const int w = std::max(1, static_cast<int>(doc.FrameWidth() * scale + 0.5));
    const int h = std::max(1, static_cast<int>(doc.FrameHeight() * scale + 0.5));
    // The layout of the last frame-size render stays the one to report.
    const KnotLayout frameLayout = m_lastLayout;
    {
        DrawOptions options;
        options.smooth = m_bSmooth; // a zoomed window is as smooth as its picture
        CDrawSurface surface(&target, false, options);
        surface.Painter().translate(-origin);
        RenderAtSize(doc, surface, w, h);
    }
    RestoreFrameGeometry(doc);
    m_lastLayout = frameLayout;
}

void CKnotPicture::RestoreFrameGeometry(CPlexoraDoc& doc)
{
    const KnotLayout layout =
        ComputeKnotLayout(doc.Columns(), doc.Rows(), doc.FrameWidth(), doc.FrameHeight(), doc.Thickness());
    int points[MAX_BANDS], steps[MAX_BANDS];
    ComputeDrawnBands(doc, layout.cell, m_pointBuffer.Data(), m_pointBuffer.Size(), points, steps, nullptr);
}

void CKnotPicture::RenderAtSize(CPlexoraDoc& doc, CDrawSurface& surface, int w, int h)
{
    const bool printing = surface.IsPrinting();
    const int W = doc.FrameWidth(), H = doc.FrameHeight();
    m_transform.SetImageSize(W, H);

    const KnotLayout layout = ComputeKnotLayout(doc.Columns(), doc.Rows(), w, h, doc.Thickness());
    m_lastLayout = layout;
    // The knot centred in this picture: every point, of the polylines and
    // of the crossing pieces, is moved by the layout's offset as it is
    // mapped. Moving the ends of a piece before or after it is shortened
    // gives the same pixels (whole-pixel moves of non-negative points).
    m_transform.SetGeometryOffset(layout.offsetX, layout.offsetY);
    // A print or a zoomed view is the frame-size picture enlarged: the
    // geometry is at the target size, so points are mapped at the frame's
    // scale and enlarged again.
    const double scale =
        (w != W || h != H)
            ? layout.spacing / ComputeKnotLayout(doc.Columns(), doc.Rows(), W, H, doc.Thickness()).spacing
            : 1.0;

    // A transparent picture leaves the frame unpainted: only the bands show.
    if (!surface.Options().transparent) {
        surface.BeginGroup(QStringLiteral("frame"));
        surface.FillRect(0, 0, w, h, doc.FrameColor());
    }

    // The band geometry writes each record's drawing position, which the
    // view's right-click hit test reads. A print works at printer scale: it
    // puts the view's positions back when it is done, so the next edit still
    // finds the vertex under the cursor.
    struct RestorePositions {
        CPlexoraDoc& doc;
        const bool active;
        const CPlexoraDoc::DrawingPositions saved;
        ~RestorePositions()
        {
            if (active)
                doc.RestoreDrawingPositions(saved);
        }
    } restore{doc, printing, printing ? doc.SaveDrawingPositions() : CPlexoraDoc::DrawingPositions{}};

    // Geometry of every drawn band, transformed into the view's copies. Only
    // the points a band has are mapped and kept; the rest of the scratch
    // buffer is never drawn.
    int steps[MAX_BANDS];
    ComputeDrawnBands(doc, layout.cell, m_pointBuffer.Data(), m_pointBuffer.Size(), m_nBandPointCount, steps,
                      [this, scale](int band, int points) {
                          m_transform.TransformPoints(m_pointBuffer, points, scale);
                          CPointBuffer& copy = *m_bandPoints[band];
                          if (copy.Size() < points)
                              copy.Reallocate(m_pointBuffer.Size());
                          for (int j = 0; j < points; ++j)
                              copy[j] = m_pointBuffer[j];
                      });

    auto selectPen = [&](int width, COLORREF color) {
        if (surface.SelectPen(width, color))
            return true;
        if (m_report)
            m_report(kCreatePenFailed);
        return false;
    };

    // Plain pass: each band's edge, then its colour on top.
    for (int i = 0; i < MAX_BANDS && m_nBandPointCount[i] != 0; ++i) {
        surface.BeginGroup(QStringLiteral("band-%1").arg(i));
        const KnotPoint* pts = m_bandPoints[i]->Data();
        if (selectPen(layout.outerWidth, doc.EdgeColor()))
            surface.Polyline(pts, m_nBandPointCount[i]);
        if (selectPen(layout.innerWidth, doc.BandColor(i)))
            surface.Polyline(pts, m_nBandPointCount[i]);
    }

    // Crossing pass: the over-crossing pieces, shrunk on the untransformed
    // step points and then mapped. They cover every band's plain pass, so
    // in a vector picture they form groups of their own after the bands.
    for (int i = 0; i < MAX_BANDS && m_nBandPointCount[i] != 0; ++i) {
        surface.BeginGroup(QStringLiteral("band-%1-over").arg(i));
        const BandStepList& list = doc.StepList(i);
        const int n = std::min(steps[i], list.Count() - 1);
        const struct {
            int width;
            COLORREF color;
            double factor;
        } passes[2] = {{layout.outerWidth, doc.EdgeColor(), 0.24}, {layout.innerWidth, doc.BandColor(i), 0.5}};
        for (const auto& pass : passes) {
            if (!selectPen(pass.width, pass.color))
                continue;
            m_crossingEnds.clear();
            for (int j = 0; j < n; ++j) {
                const BandStep& r = list.At(j);
                if (r.mark != MARK_OVER)
                    continue;
                const BandStep& next = list.At(j + 1);
                KnotPoint a{r.px, r.py}, b{next.px, next.py};
                ShrinkSegment(a, b, pass.factor);
                m_transform.TransformPoint(a, scale);
                m_transform.TransformPoint(b, scale);
                m_crossingEnds.push_back(a);
                m_crossingEnds.push_back(b);
            }
            // One call for all of a band's pieces with this pen.
            surface.Segments(m_crossingEnds.data(), static_cast<int>(m_crossingEnds.size() / 2));
        }
    }
}
