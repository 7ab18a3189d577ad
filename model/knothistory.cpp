// SPDX-License-Identifier: GPL-3.0-or-later
// The document's history: the states before the changes Undo takes back
// and after those Redo puts back.
#include "model/knothistory.h"

#include <cstring>
#include <utility>

bool KnotState::SameTrace(const KnotState& other) const
{
    return columns == other.columns && rows == other.rows && startX == other.startX && startY == other.startY &&
           grid == other.grid;
}

bool KnotState::SameLook(const KnotState& other) const
{
    for (int k = 0; k < MAX_BANDS; ++k)
        if (bands[k] != other.bands[k])
            return false;
    // The same bits: a thickness that is not a number still equals itself,
    // so setting it again is no change.
    return frameWidth == other.frameWidth && frameHeight == other.frameHeight && edge == other.edge &&
           frame == other.frame && background == other.background &&
           std::memcmp(&thickness, &other.thickness, sizeof thickness) == 0;
}

void CKnotHistory::Clear()
{
    m_undo.clear();
    m_redo.clear();
}

// Undo and Redo only move steps between the two lists, and a new step
// empties the redo list: both together never hold more than kMaxSteps.
void CKnotHistory::Push(KnotState before)
{
    m_redo.clear();
    if (m_undo.size() >= static_cast<size_t>(kMaxSteps))
        m_undo.pop_front();
    m_undo.push_back(std::move(before));
}

KnotState CKnotHistory::Undo(KnotState now)
{
    KnotState back = std::move(m_undo.back());
    m_undo.pop_back();
    m_redo.push_back(std::move(now));
    return back;
}

KnotState CKnotHistory::Redo(KnotState now)
{
    KnotState forward = std::move(m_redo.back());
    m_redo.pop_back();
    m_undo.push_back(std::move(now));
    return forward;
}
