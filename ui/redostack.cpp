// SPDX-License-Identifier: GPL-3.0-or-later
// The redo record beside the document's two-level undo.
#include "ui/redostack.h"

#include <map>

#include "model/plexoradoc.h"

namespace {

// Undo is two levels deep, so at most two Undo steps can be redone; a few
// more records cost nothing and keep the rule simple.
constexpr size_t kMaxRecords = 8;

std::map<const CPlexoraDoc*, CRedoStack>& Stacks()
{
    static std::map<const CPlexoraDoc*, CRedoStack> stacks;
    return stacks;
}

} // namespace

KnotEditState KnotEditState::Capture(const CPlexoraDoc& doc)
{
    KnotEditState s;
    s.grid = doc.m_grid;
    s.undo1 = doc.UndoGrid();
    s.undo2 = doc.OlderUndoGrid();
    s.columns = doc.m_nColumns;
    s.rows = doc.m_nRows;
    return s;
}

void KnotEditState::Restore(CPlexoraDoc& doc) const
{
    doc.m_grid = grid;
    doc.RestoreUndoGrids(undo1, undo2);
    doc.m_nColumns = columns;
    doc.m_nRows = rows;
}

bool KnotEditState::operator==(const KnotEditState& other) const
{
    return columns == other.columns && rows == other.rows && grid == other.grid && undo1 == other.undo1 &&
           undo2 == other.undo2;
}

CRedoStack& CRedoStack::For(const CPlexoraDoc* doc) { return Stacks()[doc]; }

void CRedoStack::Forget(const CPlexoraDoc* doc) { Stacks().erase(doc); }

void CRedoStack::RecordUndo(const KnotEditState& before, const KnotEditState& after)
{
    // A record whose result is gone can never be redone: an Undo after some
    // other change starts afresh.
    if (!m_records.empty() && m_records.back().after != before)
        m_records.clear();
    if (before == after)
        return; // an Undo that changed nothing has nothing to redo
    if (m_records.size() >= kMaxRecords)
        m_records.erase(m_records.begin());
    m_records.push_back(Record{before, after});
}

bool CRedoStack::CanRedo(const CPlexoraDoc& doc) const
{
    return !m_records.empty() && m_records.back().after == KnotEditState::Capture(doc);
}

bool CRedoStack::Redo(CPlexoraDoc& doc)
{
    if (!CanRedo(doc)) {
        m_records.clear();
        return false;
    }
    m_records.back().before.Restore(doc);
    m_records.pop_back();
    return true;
}
