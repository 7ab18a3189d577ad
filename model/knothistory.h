// SPDX-License-Identifier: GPL-3.0-or-later
// CKnotHistory: what Undo and Redo bring back, owned by the document.
// Undo is two snapshots of the grid deep: the one Undo restores next and the
// one after it. Redo keeps, for each Undo, the editing state before it and
// the state it left; a record is good only while the document still holds
// the state that Undo left, so any other change in between (an edit, a
// mirror, a random knot, a file read) makes Redo give up.
#pragma once
#include <vector>

#include "bands/knottypes.h"

// The part of a document that Undo changes: the grid, both snapshots and
// the counts it is seen through.
struct KnotEditState {
    KnotGrid grid;
    KnotGrid undo1;
    KnotGrid undo2;
    int columns = 0;
    int rows = 0;

    bool operator==(const KnotEditState& other) const;
    bool operator!=(const KnotEditState& other) const { return !(*this == other); }
};

class CKnotHistory {
public:
    // Both snapshots hold `grid`: Undo has nothing older to bring back.
    void Reset(const KnotGrid& grid);
    // The snapshots shift: the older one takes the newer, the newer `grid`.
    void PushUndo(const KnotGrid& grid);
    // `grid` takes the newer snapshot, which takes the older; the older one
    // stays, so repeated pops end on it.
    void PopUndo(KnotGrid& grid);
    const KnotGrid& UndoGrid() const { return m_undo1; }
    const KnotGrid& OlderUndoGrid() const { return m_undo2; }
    // Puts both snapshots back as they were before an Undo shifted them.
    void RestoreUndoGrids(const KnotGrid& newer, const KnotGrid& older);

    // An Undo turned `before` into `after`.
    void RecordUndo(const KnotEditState& before, const KnotEditState& after);
    // Whether Redo can run on a document that holds `now`.
    bool CanRedo(const KnotEditState& now) const;
    // The state before the last Undo, for Redo to put back, and its record
    // dropped; false, and every record dropped, when `now` is not the state
    // that Undo left.
    bool TakeRedo(const KnotEditState& now, KnotEditState* before);
    int RedoDepth() const { return static_cast<int>(m_redo.size()); }

private:
    struct Record {
        KnotEditState before;
        KnotEditState after;
    };

    KnotGrid m_undo1;
    KnotGrid m_undo2;
    std::vector<Record> m_redo;
};
