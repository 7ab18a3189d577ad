// SPDX-License-Identifier: GPL-3.0-or-later
// The preview of Export for Cutting, drawn with QPainter from the pieces or
// the height map the core computed.
#include "dialogs/cutpreview.h"

#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cstring>

#include "services/colorref.h"

namespace {

// The laser programs' colours for the lattice's two layers, and the sheet
// it is cut from.
const QColor kCutLine(0xff, 0x00, 0x00);
const QColor kEngraveLine(0x00, 0x00, 0xff);
const QColor kSheet(0xec, 0xd9, 0xb4);

// The odd-even rule makes a ring inside another ring a hole, whichever way either one is wound.
// Empty rings are skipped because the first point is read without a further check.
QPainterPath PathOf(const OutlinePiece& piece)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const Ring& ring : piece.rings) {
        if (ring.empty())
            continue;
        path.moveTo(ring[0].x, ring[0].y);
        for (size_t i = 1; i < ring.size(); ++i)
            path.lineTo(ring[i].x, ring[i].y);
        path.closeSubpath();
    }
    return path;
}

} // namespace

CCutPreview::CCutPreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cutPreview"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Copies the geometry into painter paths in the outline's own units, so resizing the widget needs
// only a new scale in paintEvent and not another call here.
void CCutPreview::ShowShapes(const KnotOutline& outline, CutKind kind)
{
    m_shapes.clear();
    m_engrave = QPainterPath();
    m_relief = QImage();
    m_dWidth = outline.width;
    m_dHeight = outline.height;
    if (kind == CutKind::Lattice) {
        m_content = Content::Lattice;
        for (const OutlinePiece& piece : outline.lattice)
            m_shapes.push_back(Shape{PathOf(piece), kSheet});
        // The engrave lines stay open, unlike the rings, and share one path so that a single
        // stroke draws them all.
        for (const Polyline& line : outline.engrave) {
            if (line.empty())
                continue;
            m_engrave.moveTo(line[0].x, line[0].y);
            for (size_t i = 1; i < line.size(); ++i)
                m_engrave.lineTo(line[i].x, line[i].y);
        }
        m_nPieces = static_cast<int>(outline.lattice.size());
    } else {
        m_content = kind == CutKind::Outline ? Content::Outline : Content::Ribbons;
        for (const OutlinePiece& piece : outline.pieces) {
            // A piece whose band index lies outside the band list gets colour value 0 instead of
            // reading past the vector.
            const COLORREF c = piece.band >= 0 && piece.band < static_cast<int>(outline.bands.size())
                                   ? outline.bands[static_cast<size_t>(piece.band)].colour
                                   : 0;
            m_shapes.push_back(Shape{PathOf(piece), ColorFromColorRef(c)});
        }
        m_nPieces = static_cast<int>(outline.pieces.size());
    }
    update();
}

void CCutPreview::ShowRelief(const HeightMap& map)
{
    m_shapes.clear();
    m_engrave = QPainterPath();
    m_content = Content::Relief;
    m_nPieces = 0;
    m_dWidth = map.width;
    m_dHeight = map.height;
    m_relief = QImage(map.width, map.height, QImage::Format_Grayscale16);
    // Rows are copied one at a time because QImage pads each scan line to a multiple of four
    // bytes: three 16-bit samples fill 6 bytes of an 8-byte line. A null image, as a zero size
    // gives, has no lines to write to.
    if (!m_relief.isNull())
        for (int y = 0; y < map.height; ++y)
            std::memcpy(m_relief.scanLine(y), &map.samples[static_cast<size_t>(y) * static_cast<size_t>(map.width)],
                        static_cast<size_t>(map.width) * sizeof(uint16_t));
    update();
}

// The old width and height stay behind, which is harmless because paintEvent returns on
// Content::Nothing before using them.
void CCutPreview::ShowNothing()
{
    m_shapes.clear();
    m_engrave = QPainterPath();
    m_relief = QImage();
    m_content = Content::Nothing;
    m_nPieces = 0;
    update();
}

void CCutPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // sizes, before the divisions below.
    if (m_content == Content::Nothing || !(m_dWidth > 0.0) || !(m_dHeight > 0.0))
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The whole thing, its proportions kept, with a margin.
    const QRectF room = QRectF(rect()).adjusted(8, 8, -8, -8);
    // The smaller ratio lets both sides fit. In a 416 by 216 widget the room is 400 by 200; a 100
    // by 100 shape gets min(4, 2) = 2 and a 200 by 200 target at (108, 8).
    const double scale = std::min(room.width() / m_dWidth, room.height() / m_dHeight);
    const QRectF target(room.center().x() - m_dWidth * scale / 2.0, room.center().y() - m_dHeight * scale / 2.0,
                        m_dWidth * scale, m_dHeight * scale);
    // The target is already in widget coordinates, so the image is drawn before the painter is
    // moved and scaled for the paths.
    if (m_content == Content::Relief) {
        painter.drawImage(target, m_relief);
        return;
    }
    painter.translate(target.topLeft());
    painter.scale(scale, scale);
    QPen hairline(Qt::black, 1.0);
    // A cosmetic pen ignores the painter's scale; otherwise the line would be one shape unit wide
    // and thicken with the zoom.
    hairline.setCosmetic(true);
    for (const Shape& shape : m_shapes) {
        switch (m_content) {
        case Content::Ribbons:
            // A darker edge shows where one piece ends and the next begins,
            // however narrow the gap is at this size.
            painter.fillPath(shape.path, shape.colour);
            hairline.setColor(shape.colour.darker(160));
            painter.strokePath(shape.path, hairline);
            break;
        case Content::Outline:
            hairline.setColor(shape.colour);
            painter.strokePath(shape.path, hairline);
            break;
        // Only the lattice gets here, since Nothing and Relief have already returned.
        default:
            painter.fillPath(shape.path, shape.colour);
            hairline.setColor(kCutLine);
            painter.strokePath(shape.path, hairline);
            break;
        }
    }
    // Drawn after the sheet so that its fill does not cover the engrave lines.
    if (m_content == Content::Lattice) {
        hairline.setColor(kEngraveLine);
        painter.strokePath(m_engrave, hairline);
    }
}
