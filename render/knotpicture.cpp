// SPDX-License-Identifier: GPL-3.0-or-later
// The off-screen image and the knot renderer.
#include "render/knotpicture.h"

#include "model/drawnbands.h"
#include "model/plexoradoc.h"
#include "render/drawsurface.h"
#include "render/vectorbands.h"

#include <QThread>
#include <QThreadPool>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <new>
#include <utility>

namespace {

const QString kCreatePenFailed = QStringLiteral(" 0 returned by CreatePen");

// Images past this many pixels are refused rather than risking the memory
// of the whole session (5000 x 5000 is the largest frame).
constexpr qint64 kMaxImagePixels = qint64(MAX_FRAME_SIZE) * MAX_FRAME_SIZE;

constexpr size_t kMinRenderHeadroom = size_t(16) << 20;
// The stack of each of Qt's pool threads (set before the first one starts).
constexpr size_t kDefaultThreadStack = size_t(8) << 20;

// One pen's pass over a band's over-crossing pieces: the wide edge pen
// first, then the band's colour on top.
struct PiecePass {
    int width;
    COLORREF color;
    bool edge;
};

std::array<PiecePass, 2> PiecePasses(const KnotLayout& layout, const CPlexoraDoc& doc, int band)
{
    return {{{layout.outerWidth, doc.EdgeColor(), true}, {layout.innerWidth, doc.BandColor(band), false}}};
}

} // namespace

CKnotPicture::CKnotPicture() : m_transform(300.0, 300.0) { m_transform.SetMode(TM_NONE); }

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
    std::swap(m_geometry, other.m_geometry);
    std::swap(m_bGeometryKept, other.m_bGeometryKept);
    std::swap(m_nGeometryRevision, other.m_nGeometryRevision);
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

bool CKnotPicture::RenderKnot(const CPlexoraDoc& doc)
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

void CKnotPicture::RenderKnot(const CPlexoraDoc& doc, CDrawSurface& surface)
{
    const bool printing = surface.IsPrinting();
    const int w = printing ? m_nPrintWidth : doc.FrameWidth(), h = printing ? m_nPrintHeight : doc.FrameHeight();
    if (!printing && m_bGeometryKept && StillFits(m_geometry, m_nGeometryRevision, doc, w, h)) {
        // The same picture again (Smooth Edges, an export, another device):
        // the geometry kept from the last one is what it draws.
        m_transform = m_geometry.Layout().transform;
        m_lastLayout = m_geometry.Layout().layout;
        Draw(doc, surface, w, h, m_geometry);
        surface.Flush();
        return;
    }
    KnotGeometry geometry = MakeGeometry(doc, w, h);
    m_lastLayout = geometry.Layout().layout;
    Draw(doc, surface, w, h, geometry);
    surface.Flush();
    // A print is drawn at its own size: the frame-size geometry stays.
    if (!printing)
        KeepGeometry(doc, std::move(geometry));
}

void CKnotPicture::RenderKnotScaled(const CPlexoraDoc& doc, QImage& target, double scale, QPoint origin)
{
    if (target.isNull() || !(scale > 0.0))
        return;
    const int w = std::max(1, static_cast<int>(doc.FrameWidth() * scale + 0.5));
    const int h = std::max(1, static_cast<int>(doc.FrameHeight() * scale + 0.5));
    if (!m_bScaledKept || !StillFits(m_scaledGeometry, m_nScaledRevision, doc, w, h)) {
        m_bScaledKept = false;
        m_scaledGeometry = MakeGeometry(doc, w, h);
        m_nScaledRevision = doc.Revision();
        m_bScaledKept = true;
    }
    m_transform = m_scaledGeometry.Layout().transform;
    DrawOptions options;
    options.smooth = m_bSmooth; // a zoomed window is as smooth as its picture
    CDrawSurface surface(&target, false, options);
    surface.Painter().translate(-origin);
    Draw(doc, surface, w, h, m_scaledGeometry);
}

KnotGeometry CKnotPicture::MakeGeometry(const CPlexoraDoc& doc, int w, int h)
{
    GeometryLayout layout = PictureLayout(doc, w, h, m_transform);
    layout.style = m_style;
    m_transform = layout.transform;
    return ComputeKnotGeometry(doc, layout);
}

bool CKnotPicture::StillFits(const KnotGeometry& geometry, uint64_t revision, const CPlexoraDoc& doc, int w,
                             int h) const
{
    if (revision != doc.Revision() || geometry.Layout().style != m_style)
        return false;
    // The layout is checked too, not only the revision: it costs little, and
    // a document's state set without an operation (as tests do) keeps it.
    const GeometryLayout now = PictureLayout(doc, w, h, m_transform);
    const GeometryLayout& then = geometry.Layout();
    const KnotLayout &a = now.layout, &b = then.layout;
    return a.spacing == b.spacing && a.cell == b.cell && a.innerWidth == b.innerWidth && a.outerWidth == b.outerWidth &&
           a.offsetX == b.offsetX && a.offsetY == b.offsetY && now.scale == then.scale &&
           now.transform.SameMapping(then.transform) && now.transform.GetWidth() == then.transform.GetWidth() &&
           now.transform.GetHeight() == then.transform.GetHeight();
}

void CKnotPicture::KeepGeometry(const CPlexoraDoc& doc, KnotGeometry geometry) const
{
    m_geometry = std::move(geometry);
    m_nGeometryRevision = doc.Revision();
    m_bGeometryKept = true;
}

const KnotGeometry& CKnotPicture::FrameGeometry(const CPlexoraDoc& doc) const
{
    if (!m_bGeometryKept || m_nGeometryRevision != doc.Revision() ||
        !m_geometry.Layout().transform.SameMapping(m_transform))
        KeepGeometry(doc, ComputeFrameGeometry(doc, m_transform));
    return m_geometry;
}

void CKnotPicture::Draw(const CPlexoraDoc& doc, CDrawSurface& surface, int w, int h, const KnotGeometry& geometry)
{
    const KnotLayout& layout = geometry.Layout().layout;

    // A transparent picture leaves the frame unpainted: only the bands show.
    if (!surface.Options().transparent) {
        surface.BeginGroup(QStringLiteral("frame"));
        surface.FillRect(0, 0, w, h, doc.FrameColor());
    }

    auto selectPen = [&](int width, COLORREF color) {
        if (surface.SelectPen(width, color))
            return true;
        if (m_report)
            m_report(kCreatePenFailed);
        return false;
    };

    // A vector picture draws the exact shapes, also through a mapping; the
    // classic ones where the raster's whole pixels lie.
    surface.SetWholePixelPens(geometry.Layout().style == BandStyle::Classic);
    if (surface.Options().vector && DrawsVectorBands(geometry)) {
        DrawVectorBands(doc, surface, geometry, selectPen);
        return;
    }

    if (geometry.Layout().style == BandStyle::Curved) {
        DrawCurved(doc, surface, geometry, selectPen);
        return;
    }

    // Plain pass: each band's edge, then its colour on top.
    for (int i = 0; i < geometry.BandCount(); ++i) {
        surface.BeginGroup(QStringLiteral("band-%1").arg(i));
        const std::vector<KnotPoint>& pts = geometry.GetBand(i).points;
        const int count = static_cast<int>(pts.size());
        if (selectPen(layout.outerWidth, doc.EdgeColor()))
            surface.Polyline(pts.data(), count);
        if (selectPen(layout.innerWidth, doc.BandColor(i)))
            surface.Polyline(pts.data(), count);
    }

    // Crossing pass: the over-crossing pieces. They cover every band's
    // plain pass, so in a vector picture they form groups of their own
    // after the bands.
    for (int i = 0; i < geometry.BandCount(); ++i) {
        surface.BeginGroup(QStringLiteral("band-%1-over").arg(i));
        const std::vector<KnotGeometry::Crossing>& crossings = geometry.GetBand(i).crossings;
        for (const PiecePass& pass : PiecePasses(layout, doc, i)) {
            if (!selectPen(pass.width, pass.color))
                continue;
            m_crossingEnds.clear();
            for (const KnotGeometry::Crossing& c : crossings) {
                const KnotPoint* ends = pass.edge ? c.edge : c.colour;
                m_crossingEnds.push_back(ends[0]);
                m_crossingEnds.push_back(ends[1]);
            }
            // One call for all of a band's pieces with this pen.
            surface.Segments(m_crossingEnds.data(), static_cast<int>(m_crossingEnds.size() / 2));
        }
    }
}

namespace {

bool MapsNothing(const KnotGeometry& geometry)
{
    const int32_t mode = geometry.Layout().transform.GetMode();
    return mode != TM_ELLIPTIC && mode != TM_POLAR_EXP && mode != TM_POLAR_LINEAR;
}

QPointF ToQPointF(KnotPointF p) { return QPointF(p.x, p.y); }

void AddQuad(QPainterPath& path, const QuadCurve& c) { path.quadTo(ToQPointF(c.p1), ToQPointF(c.p2)); }

// A band's closed curve as curve commands.
QPainterPath CurvePath(const KnotGeometry::Band& band)
{
    QPainterPath path;
    if (band.sections.empty())
        return path;
    path.moveTo(ToQPointF(band.sections.front().p0));
    for (const QuadCurve& c : band.sections)
        AddQuad(path, c);
    return path;
}

// The over-crossing piece ending section `at` and starting the next.
void AddPiecePath(QPainterPath& path, const KnotGeometry::Band& band, int step, double reach)
{
    const size_t n = band.sections.size();
    const size_t at = static_cast<size_t>(step);
    if (at >= n)
        return;
    const bool closed = band.records.size() >= 4 && n == band.records.size() - 1;
    const size_t next = closed ? (at + 1) % n : at + 1;
    if (next >= n)
        return;
    const QuadCurve a = band.sections[at].Part(1.0 - reach, 1.0);
    const QuadCurve b = band.sections[next].Part(0.0, reach);
    path.moveTo(ToQPointF(a.p0));
    AddQuad(path, a);
    AddQuad(path, b);
}

} // namespace

void CKnotPicture::DrawCurved(const CPlexoraDoc& doc, CDrawSurface& surface, const KnotGeometry& geometry,
                              const std::function<bool(int, COLORREF)>& selectPen)
{
    const KnotLayout& layout = geometry.Layout().layout;
    // A vector picture of an unmapped knot keeps the curves themselves
    // (a mapped one is drawn by the vector bands); everything else draws
    // the flattened curve.
    const bool curves = surface.Options().vector && MapsNothing(geometry);
    for (int i = 0; i < geometry.BandCount(); ++i) {
        surface.BeginGroup(QStringLiteral("band-%1").arg(i));
        const KnotGeometry::Band& band = geometry.GetBand(i);
        const QPainterPath path = curves ? CurvePath(band) : QPainterPath();
        const COLORREF colours[2] = {doc.EdgeColor(), doc.BandColor(i)};
        const int widths[2] = {layout.outerWidth, layout.innerWidth};
        for (int k = 0; k < 2; ++k) {
            if (!selectPen(widths[k], colours[k]))
                continue;
            if (curves)
                surface.Path(path);
            else
                surface.Polyline(band.curve.data(), static_cast<int>(band.curve.size()));
        }
    }
    for (int i = 0; i < geometry.BandCount(); ++i) {
        surface.BeginGroup(QStringLiteral("band-%1-over").arg(i));
        const KnotGeometry::Band& band = geometry.GetBand(i);
        for (const PiecePass& pass : PiecePasses(layout, doc, i)) {
            if (!selectPen(pass.width, pass.color))
                continue;
            if (curves) {
                QPainterPath pieces;
                for (const KnotGeometry::Band::CurvedCrossing& c : band.curvedCrossings)
                    AddPiecePath(pieces, band, c.step,
                                 pass.edge ? KnotGeometry::kCurvedEdgeReach : KnotGeometry::kCurvedColourReach);
                if (!pieces.isEmpty())
                    surface.Path(pieces);
                continue;
            }
            // One call for all of a band's pieces with this pen, as in the
            // classic style.
            m_runPoints.clear();
            m_runCounts.clear();
            for (const KnotGeometry::Band::CurvedCrossing& c : band.curvedCrossings) {
                const std::vector<KnotPointF>& run = pass.edge ? c.edge : c.colour;
                m_runPoints.insert(m_runPoints.end(), run.begin(), run.end());
                m_runCounts.push_back(static_cast<int>(run.size()));
            }
            surface.Polylines(m_runPoints.data(), m_runCounts.data(), static_cast<int>(m_runCounts.size()));
        }
    }
}
