// SPDX-License-Identifier: GPL-3.0-or-later
// CSmoothRaster: anti-aliased strokes with round ends and joins, drawn
// straight into a 32-bit image from the geometry (no supersampling).
//
// A stroke is the union of the capsules around its segments. Each pixel
// takes the share of its square that the stroke covers: pixels well inside
// a capsule are filled solid, and only those within a pixel's diagonal of
// the outline are measured, from the distance of their centre to the
// nearest segment and the direction to it.
//
// Strokes are collected first and drawn together, row by row: a row holds
// every stroke in drawing order while it is in the cache, and rows are
// shared out to a few threads. While a row is drawn it remembers, for each
// pixel, the strokes that cover part of it since the last that covered it
// whole, each with its pen and coverage. A stroke of a pen already among
// them joins that one instead of blending its colour in a second time: the
// two cover as much of the pixel as the larger, on top. A piece drawn again
// over its own band along the same edges leaves those edges as they were,
// so no seam shows where the piece ends.
//
// A hard stroke (the exact picture's curves) takes the pixels whose centres
// it covers, whole. In a run of points each joint is drawn round once, by
// the capsule that starts there; the one that ends there leaves it out.
#pragma once
#include <QImage>
#include <QPointF>
#include <cstdint>
#include <vector>

#include "bands/knotpoint.h"
#include "geometry/knotgeometry.h"

class CSmoothRaster {
public:
    // Whether strokes can be drawn into `image` here: RGB32 and premultiplied
    // ARGB32, at a device pixel ratio of 1.
    static bool CanDrawOn(const QImage& image);

    // `image` must outlive the raster and keep its size while strokes wait.
    explicit CSmoothRaster(QImage* image);
    ~CSmoothRaster();
    CSmoothRaster(const CSmoothRaster&) = delete;
    CSmoothRaster& operator=(const CSmoothRaster&) = delete;

    // A stroke `halfWidth` to each side of the path through `count` points,
    // each moved by `offset`. Widths below one pixel are drawn one pixel wide.
    void AddPolyline(const KnotPoint* points, int count, QPointF offset, double halfWidth, QRgb colour);
    // The same through points that are not whole pixels (a flattened curve).
    // A `hard` stroke is not anti-aliased: it fills the pixels whose centres
    // lie within halfWidth of the path, as an exact picture's wide pens do.
    void AddPolyline(const KnotPointF* points, int count, QPointF offset, double halfWidth, QRgb colour,
                     bool hard = false);
    // Separate runs of such points, one after the other (counts[i] points
    // each), one stroke.
    void AddPolylines(const KnotPointF* points, const int* counts, int runs, QPointF offset, double halfWidth,
                      QRgb colour, bool hard = false);
    // Separate segments ends[2i] - ends[2i+1], one stroke.
    void AddSegments(const KnotPoint* ends, int segmentCount, QPointF offset, double halfWidth, QRgb colour);

    bool HasStrokes() const { return !m_strokes.empty(); }
    // Draws the waiting strokes in the order they came and forgets them.
    // Throws std::bad_alloc when the scratch memory cannot be had.
    void Draw();

    // The most threads a drawing uses.
    static constexpr int kMaxThreads = 8;
    // Strokes remembered over a partly covered pixel; older ones are kept
    // only as the colour they left.
    static constexpr int kLayers = 3;

private:
    struct Capsule {
        double ax, ay, bx, by; // device coordinates of the segment
        double dx, dy, len2, len;
        double invLen2, invLen; // 0 for a dot
        double invDx, invDy;    // 0 where dx, dy are
        double na, nb, k;       // the normal's larger and smaller component, 1 / (2 na nb)
        int row0, row1;         // the rows it can touch
        // The next capsule of the stroke starts where this one ends and
        // draws the round part there.
        bool openEnd;
        // This one starts where the one before ends, whose direction that
        // was: behind the start only the wedge outside both is its own.
        bool joined;
        double prevDx, prevDy;
    };
    struct Stroke {
        QRgb colour;
        double radius;
        uint8_t pen; // 0: merges with nothing
        bool hard;
        size_t first, end;
    };
    struct Scratch;

    void BeginStroke(double halfWidth, QRgb colour, bool hard = false);
    void AddCapsule(double ax, double ay, double bx, double by);
    // The capsules of one run of points, each moved by (ox, oy).
    void AddRun(const KnotPointF* points, int count, double ox, double oy);
    void EndStroke();
    void DrawRows(Scratch& s, int y0, int y1, uint32_t* bits, qsizetype stride) const;
    void DrawStrokeRow(Scratch& s, const Stroke& stroke, size_t from, size_t to, int y, uint32_t* row) const;

    QImage* m_pImage;
    int m_nWidth, m_nHeight;
    std::vector<Capsule> m_capsules;
    // The capsule store the last raster of this thread left.
    static thread_local std::vector<Capsule> s_spareCapsules;
    std::vector<Stroke> m_strokes;
    std::vector<std::pair<QRgb, double>> m_pens; // colour and radius; index + 1 is the pen's id
    int m_nMinRow, m_nMaxRow;
};
