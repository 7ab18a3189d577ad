// SPDX-License-Identifier: GPL-3.0-or-later
// CCrossingMarks: the crossing points of a knot window made visible. A
// small mark at every vertex, shaped and coloured by its state (Horizontal
// a short horizontal bar, Vertical a vertical one, Crossing a small x), and
// a ring around the vertex a left click at the pointer would edit and
// around the keyboard cursor's vertex. Drawn over the window's picture
// only: exports, prints and copies never show them.
#pragma once
#include <QColor>
#include <QImage>
#include <QPoint>

class CPlexoraDoc;
class CViewMapping;
class KnotGeometry;
class QPainter;

class CCrossingMarks {
public:
    bool IsShown() const { return m_bShown; }
    void SetShown(bool shown) { m_bShown = shown; }

    // The pointer is at this window point ((-1, -1): away from the window).
    // True when the vertex under it changed while the marks are shown, and
    // the window must be painted again.
    // `geometry` is the picture's frame-size geometry, as the hit tests use it.
    bool PointerAt(const KnotGeometry& geometry, const CViewMapping& mapping, QPoint client);
    // The vertex under the pointer, as a left click there would edit it;
    // (-1, -1) for none.
    QPoint PointerVertex() const { return m_pointerVertex; }

    // The marks, over the picture already painted; `cursor` is the vertex
    // cursor's vertex, (-1, -1) while it is hidden.
    void Paint(QPainter& painter, const CPlexoraDoc& doc, const CViewMapping& mapping, QPoint cursor) const;

    // The core colour of a state's mark, and the ring's.
    static QColor StateColor(int state);
    static QColor RingColor();

private:
    // The three states' marks at this size, drawn once and copied to every
    // vertex.
    void UpdateSprites(double half, double core, double reach, double ratio) const;

    bool m_bShown = false;
    QPoint m_pointerVertex{-1, -1};
    mutable QImage m_sprites[3];
    mutable double m_dSpriteHalf = 0.0;
    mutable double m_dSpriteCore = 0.0;
    mutable double m_dSpriteRatio = 0.0;
};
