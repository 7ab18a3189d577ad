// SPDX-License-Identifier: GPL-3.0-or-later
// The stored fields as the document declares them; the model itself may
// write them.
#pragma once
#include "bands/knottypes.h"

class CPlexoraDoc {
public:
    double Thickness() const { return m_dThickness; }
    void SetThickness(double thickness) { m_dThickness = thickness; }

private:
    int m_nColumns = 11;
    int m_nRows = 11;
    int m_nFrameWidth = 332;
    int m_nFrameHeight = 332;
    KnotGrid m_grid;
    int m_nStartX = 0;
    int m_nStartY = 0;
    COLORREF m_crEdge = 0;
    COLORREF m_crBand[MAX_BANDS] = {};
    COLORREF m_crFrame = 0;
    COLORREF m_crBackground = 0;
    double m_dThickness = 1.0;
};
