// SPDX-License-Identifier: GPL-3.0-or-later
// The document's history: the states before the changes Undo takes back
// and after those Redo puts back.
#include "model/knothistory.h"

#include <algorithm>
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
void CKnotHistory::Add(HistoryStep step)
{
    m_redo.clear();
    if (m_undo.size() >= static_cast<size_t>(kMaxSteps))
        m_undo.pop_front();
    m_undo.push_back(std::move(step));
}

void CKnotHistory::Push(KnotState before) { Add(HistoryStep{std::move(before), WindowStyleChange{}}); }

void CKnotHistory::PushWindowStyle(KnotState now, WindowStyleChange change)
{
    Add(HistoryStep{std::move(now), change});
}

void CKnotHistory::ForgetWindow(uint64_t window)
{
    if (window == 0)
        return;
    auto ofWindow = [window](const HistoryStep& step) { return step.window.window == window; };
    m_undo.erase(std::remove_if(m_undo.begin(), m_undo.end(), ofWindow), m_undo.end());
    m_redo.erase(std::remove_if(m_redo.begin(), m_redo.end(), ofWindow), m_redo.end());
}

// A step moved to the other list keeps its window's change: Undo gives the
// window `before`, Redo `after`.
HistoryStep CKnotHistory::Undo(KnotState now)
{
    HistoryStep back = std::move(m_undo.back());
    m_undo.pop_back();
    m_redo.push_back(HistoryStep{std::move(now), back.window});
    return back;
}

HistoryStep CKnotHistory::Redo(KnotState now)
{
    HistoryStep forward = std::move(m_redo.back());
    m_redo.pop_back();
    m_undo.push_back(HistoryStep{std::move(now), forward.window});
    return forward;
}
