// SPDX-License-Identifier: GPL-3.0-or-later
// The document's history: two undo snapshots and the redo records beside
// them.
#include "model/knothistory.h"

#include <cstddef>

namespace {

// Undo is two levels deep, so at most two Undo steps can be redone; a few
// more records cost nothing and keep the rule simple.
constexpr size_t kMaxRedoRecords = 8;

} // namespace

bool KnotEditState::operator==(const KnotEditState& other) const
{
    return columns == other.columns && rows == other.rows && grid == other.grid && undo1 == other.undo1 &&
           undo2 == other.undo2;
}

void CKnotHistory::Reset(const KnotGrid& grid)
{
    m_undo1 = grid;
    m_undo2 = grid;
    m_redo.clear();
}

void CKnotHistory::PushUndo(const KnotGrid& grid)
{
    m_undo2 = m_undo1;
    m_undo1 = grid;
}

void CKnotHistory::PopUndo(KnotGrid& grid)
{
    grid = m_undo1;
    m_undo1 = m_undo2;
}

void CKnotHistory::RestoreUndoGrids(const KnotGrid& newer, const KnotGrid& older)
{
    m_undo1 = newer;
    m_undo2 = older;
}

void CKnotHistory::RecordUndo(const KnotEditState& before, const KnotEditState& after)
{
    // A record whose result is gone can never be redone: an Undo after some
    // other change starts afresh.
    if (!m_redo.empty() && m_redo.back().after != before)
        m_redo.clear();
    if (before == after)
        return; // an Undo that changed nothing has nothing to redo
    if (m_redo.size() >= kMaxRedoRecords)
        m_redo.erase(m_redo.begin());
    m_redo.push_back(Record{before, after});
}

bool CKnotHistory::CanRedo(const KnotEditState& now) const { return !m_redo.empty() && m_redo.back().after == now; }

bool CKnotHistory::TakeRedo(const KnotEditState& now, KnotEditState* before)
{
    if (!CanRedo(now)) {
        m_redo.clear();
        return false;
    }
    *before = m_redo.back().before;
    m_redo.pop_back();
    return true;
}
