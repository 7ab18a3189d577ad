// SPDX-License-Identifier: GPL-3.0-or-later
// CRedoStack: what the Undo commands took back, so Redo can put it back.
// The document's two-level undo is left exactly as it is; this keeps a
// record of its own beside it, one per document: the editing state before
// each Undo and the state the Undo left. A record is good only while the
// document still holds the state that Undo left: any other change in
// between (an edit, a mirror, a random knot, a file read) makes Redo give up.
#pragma once
#include <vector>

#include "bands/knottypes.h"

class CPlexoraDoc;

// The part of a document that the Undo commands change.
struct KnotEditState {
    KnotGrid grid;
    KnotGrid undo1;
    KnotGrid undo2;
    int columns = 0;
    int rows = 0;

    static KnotEditState Capture(const CPlexoraDoc& doc);
    void Restore(CPlexoraDoc& doc) const;
    bool operator==(const KnotEditState& other) const;
    bool operator!=(const KnotEditState& other) const { return !(*this == other); }
};

class CRedoStack {
public:
    // The record of one document (created on first use).
    static CRedoStack& For(const CPlexoraDoc* doc);
    // Drops the record of a document that is going away.
    static void Forget(const CPlexoraDoc* doc);

    // An Undo turned `before` into `after`.
    void RecordUndo(const KnotEditState& before, const KnotEditState& after);
    // Whether Redo can run on the document as it is now.
    bool CanRedo(const CPlexoraDoc& doc) const;
    // Puts back the state before the last Undo (the caller traces and
    // redraws); false, and the record cleared, when something else changed.
    bool Redo(CPlexoraDoc& doc);
    int Depth() const { return static_cast<int>(m_records.size()); }
    void Clear() { m_records.clear(); }

private:
    struct Record {
        KnotEditState before;
        KnotEditState after;
    };
    std::vector<Record> m_records;
};
