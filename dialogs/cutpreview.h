// SPDX-License-Identifier: GPL-3.0-or-later
// CCutPreview: what Export for Cutting will write, drawn small: the pieces
// in their bands' colours, their outlines, the lattice with its cut and
// engrave lines, or the relief's height map in grey.
#pragma once
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QWidget>
#include <vector>

#include "outline/knotcut.h"

class CCutPreview : public QWidget {
public:
    explicit CCutPreview(QWidget* parent = nullptr);

    // What it draws: the shapes of `kind` (ribbons, outline, lattice), or
    // the relief; nothing when the choices cannot be cut.
    void ShowShapes(const KnotOutline& outline, CutKind kind);
    void ShowRelief(const HeightMap& map);
    void ShowNothing();

    enum class Content { Nothing, Ribbons, Outline, Lattice, Relief };
    Content Shows() const { return m_content; }
    // How many closed shapes the preview holds (pieces, or the lattice's
    // one piece with its holes counted as rings).
    int PieceCount() const { return m_nPieces; }

    QSize sizeHint() const override { return QSize(400, 400); }
    QSize minimumSizeHint() const override { return QSize(200, 200); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Shape {
        QPainterPath path;
        QColor colour;
    };

    Content m_content = Content::Nothing;
    double m_dWidth = 0.0; // of what is shown, millimetres (relief: samples)
    double m_dHeight = 0.0;
    int m_nPieces = 0;
    std::vector<Shape> m_shapes;
    QPainterPath m_engrave;
    QImage m_relief;
};
