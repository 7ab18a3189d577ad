// SPDX-License-Identifier: GPL-3.0-or-later
// CBandPath: walks one band through the grid into its step list and turns
// the records into the band's polygon points and over-crossing marks.
#pragma once
#include <cstdint>

#include "bands/bandstep.h"
#include "bands/knotpoint.h"
#include "bands/knottypes.h"

// Where a record is drawn at cell size `cell`, before the drawing points'
// truncation to whole pixels.
void RecordPointExact(const BandStep& r, double cell, double& x, double& y);

class CBandPath {
public:
    CBandPath(BandStepList* steps, const VertexState (*cells)[MAX_GRID]);

    // Traces one band from (x, y) leaving through `dir`; returns its length
    // L (records 0..L-1 are the band's points, record L closes it).
    int Trace(int x, int y, int dir, int columns, int rows);

    // The band's drawing geometry at cell size `cell`: writes its L + 1
    // points (at most `capacity` of them) and, when `records` is given (room
    // for L + 1), copies of its records 0..L with their drawing positions
    // (px, py) and crossing marks. The step list itself is not touched.
    // Returns the number of points written, or without a point array the
    // number of points the band has.
    int BuildPoints(double cell, KnotPoint* points, int capacity, int* pLength, BandStep* records = nullptr) const;
    // The number of points BuildPoints gives: L + 1 (fewer only when the
    // list holds fewer records).
    int PointCount() const;

    // Resets the slot to "no band".
    void Clear()
    {
        m_nCursor = 0;
        m_nLength = 0;
    }

    int m_nCursor = 0;
    int m_nFirstX = 0, m_nFirstY = 0;
    int m_nLength = 0;
    int m_nDir = 0;
    int m_nFirstDir = DIR_NW;
    int m_nX = 0, m_nY = 0;
    int m_nColumns = 0, m_nRows = 0;
    BandStepList* m_pSteps;
    const VertexState (*m_pCells)[MAX_GRID];
    // Exit direction by vertex state and entry direction.
    int32_t m_turn[3][4];

private:
    void Append(int x, int y, int dir, int state);
    void EntryAndTurn(int x, int y, int entryDir);
    void Loop(int x, int y, int firstDir, int secondDir, int state);
    void StepNE();
    void StepNW();
    void StepSE();
    void StepSW();
};
