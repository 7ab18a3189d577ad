// SPDX-License-Identifier: GPL-3.0-or-later
// The band highlight: the band's drawn line, the glow around it, and the
// band a window keeps chosen.
#include "view/bandhighlight.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>

#include "model/drawnbands.h"
#include "model/plexoradoc.h"
#include "render/knotpicture.h"
#include "view/viewmapping.h"

namespace {

// The chosen band glows blue, the one under the pointer yellow.
const QColor kChosenGlow(90, 200, 255);
const QColor kPointerGlow(255, 220, 40);

// The glow's width beyond the band's edge, in device pixels: a few logical
// pixels, more for a wide band.
double GlowWidth(double edgeWidth, double ratio) { return std::max(3.0 * ratio, 0.3 * edgeWidth); }

// The size of the picture `scale` times the frame, as the renderer makes it.
int Scaled(int frame, double scale) { return std::max(1, static_cast<int>(frame * scale + 0.5)); }

} // namespace

QColor CBandHighlight::ChosenGlow() { return kChosenGlow; }
QColor CBandHighlight::PointerGlow() { return kPointerGlow; }

bool CBandHighlight::SetPointerBand(int band)
{
    if (band == m_nPointerBand)
        return false;
    m_nPointerBand = band;
    return true;
}

bool CBandHighlight::Choose(const CPlexoraDoc& doc, int band)
{
    const int before = m_choice.Band();
    m_choice.Choose(doc, band);
    return m_choice.Band() != before;
}

const KnotGeometry& CBandHighlight::Geometry(const CPlexoraDoc& doc, const CKnotPicture& picture, double scale) const
{
    if (!m_bGeometryKept || m_pGeometryDoc != &doc || m_nGeometryRevision != doc.Revision() ||
        m_dGeometryScale != scale || m_geometryStyle != picture.m_style ||
        !m_geometryTransform.SameMapping(picture.m_transform)) {
        // As the renderer draws a picture w x h of the frame W x H: the
        // geometry at the picture's own size, mapped at the frame's scale.
        const int w = scale == 1.0 ? doc.FrameWidth() : Scaled(doc.FrameWidth(), scale);
        const int h = scale == 1.0 ? doc.FrameHeight() : Scaled(doc.FrameHeight(), scale);
        GeometryLayout layout = PictureLayout(doc, w, h, picture.m_transform);
        layout.style = picture.m_style;
        m_geometry = ComputeKnotGeometry(doc, layout);
        m_bGeometryKept = true;
        m_pGeometryDoc = &doc;
        m_nGeometryRevision = doc.Revision();
        m_dGeometryScale = scale;
        m_geometryStyle = picture.m_style;
        m_geometryTransform = picture.m_transform;
    }
    return m_geometry;
}

DrawnBandPath CBandHighlight::BandPath(const CPlexoraDoc& doc, const CKnotPicture& picture, double scale,
                                       int band) const
{
    DrawnBandPath path;
    if (!(scale > 0.0))
        return path;
    const KnotGeometry& geometry = Geometry(doc, picture, scale);
    if (band < 0 || band >= geometry.BandCount())
        return path;
    const KnotGeometry::Band& drawn = geometry.GetBand(band);
    // The line the picture strokes: the curve where it draws one.
    if (geometry.Layout().style == BandStyle::Curved && !drawn.curve.empty()) {
        path.points.reserve(drawn.curve.size());
        for (const KnotPointF& p : drawn.curve)
            path.points.emplace_back(p.x, p.y);
    } else {
        path.points.reserve(drawn.points.size());
        for (const KnotPoint& p : drawn.points)
            path.points.emplace_back(p.x, p.y);
    }
    path.edgeWidth = geometry.Layout().layout.outerWidth;
    return path;
}

void CBandHighlight::Paint(QPainter& painter, const CPlexoraDoc& doc, const CKnotPicture& picture,
                           const CViewMapping& mapping, const QRect& exposed) const
{
    const struct {
        int band;
        QColor glow;
    } marks[2] = {{m_choice.Band(), kChosenGlow}, {m_nPointerBand, kPointerGlow}};
    const double ratio = mapping.DevicePixelRatio();
    // Device pixels of the window, where the zoomed picture's point p lies at
    // p - scroll.
    const QPointF scroll = QPointF(mapping.Scroll()) * ratio;
    const QRect area = mapping.ClientToDevice(exposed).translated(-(mapping.Scroll() * ratio));
    for (const auto& mark : marks) {
        // The band under the pointer, when it is the chosen one, glows as
        // the pointer's.
        if (mark.band < 0 || (&mark == &marks[0] && mark.band == marks[1].band))
            continue;
        const DrawnBandPath path = BandPath(doc, picture, mapping.DeviceScale(), mark.band);
        if (path.points.size() < 2)
            continue;
        QPolygonF line(QVector<QPointF>(path.points.begin(), path.points.end()));
        line.translate(-scroll);
        const double glow = GlowWidth(path.edgeWidth, ratio);
        const double reach = path.edgeWidth / 2 + glow + 2 * ratio + 1;
        const QRect box = line.boundingRect().adjusted(-reach, -reach, reach, reach).toAlignedRect().intersected(area);
        if (box.isEmpty())
            continue;
        // The glow is drawn on a layer of its own, and the band's own shape
        // cut out of it, so the band and whatever crosses over it stay as the
        // picture draws them.
        QImage layer(box.size(), QImage::Format_ARGB32_Premultiplied);
        if (layer.isNull())
            continue;
        layer.fill(Qt::transparent);
        {
            QPainter p(&layer);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.translate(-QPointF(box.topLeft()));
            auto stroke = [&](const QColor& colour, double width) {
                p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.drawPolyline(line);
            };
            stroke(QColor(0, 0, 0, 190), path.edgeWidth + 2 * glow + 2 * ratio);
            stroke(mark.glow, path.edgeWidth + 2 * glow);
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            stroke(Qt::black, path.edgeWidth);
        }
        layer.setDevicePixelRatio(ratio);
        painter.drawImage(QPointF(box.topLeft()) / ratio, layer);
    }
}

void CBandChoice::Choose(const CPlexoraDoc& doc, int band)
{
    m_nBand = band >= 0 && band < doc.DrawnBandCount() ? band : -1;
    if (m_nBand >= 0) {
        m_crColor = doc.BandColor(m_nBand);
        m_nLength = doc.BandLength(m_nBand);
    }
}

void CBandChoice::Follow(const CPlexoraDoc& doc)
{
    if (m_nBand < 0)
        return;
    const int bands = doc.DrawnBandCount();
    int found = -1;
    if (m_nBand < bands && doc.BandColor(m_nBand) == m_crColor) {
        found = m_nBand;
    } else {
        for (int k = 0; k < bands && found < 0; ++k)
            if (doc.BandColor(k) == m_crColor)
                found = k;
        // Recoloured where it stands.
        if (found < 0 && m_nBand < bands && doc.BandLength(m_nBand) == m_nLength)
            found = m_nBand;
    }
    Choose(doc, found);
}
