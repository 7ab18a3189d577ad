// SPDX-License-Identifier: GPL-3.0-or-later
// CKnotHistory: what Undo and Redo bring back, owned by the document.
// Each step keeps the whole state of the knot as it was on one side of one
// change: Undo goes back one step at a time, up to kMaxSteps of them, and
// Redo goes forward again over the steps taken back, until a new change
// cuts them off. A step may also be the change of one knot window's own
// band style, which leaves the knot as it is.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "bands/knottypes.h"
#include "geometry/knotgeometry.h"

// Everything of a knot that Undo and Redo bring back: the knot and its
// settings as the file stores them, and the vertex band 0 is traced from
// (it numbers the bands, and so decides which band wears which colour).
// A new setting of the document is one member here, one comparison in
// SameLook (or SameTrace, when it changes how the bands run) and one line
// each in CPlexoraDoc::State and CPlexoraDoc::RestoreState.
struct KnotState {
    // What the bands are traced from.
    KnotGrid grid;
    int columns = 0;
    int rows = 0;
    int startX = 0;
    int startY = 0;
    // How they are drawn.
    int frameWidth = 0;
    int frameHeight = 0;
    COLORREF edge = 0;
    COLORREF bands[MAX_BANDS] = {};
    COLORREF frame = 0;
    COLORREF background = 0;
    double thickness = 0.0;

    // Whether tracing `other` gives the same bands as tracing this.
    bool SameTrace(const KnotState& other) const;
    bool SameLook(const KnotState& other) const;
    bool operator==(const KnotState& other) const { return SameTrace(other) && SameLook(other); }
    bool operator!=(const KnotState& other) const { return !(*this == other); }
};

// A knot window that went from one band style to another. The window is a
// number its view gives and the history only compares (0: no window, the
// step is a change of the knot).
struct WindowStyleChange {
    uint64_t window = 0;
    BandStyle before = BandStyle::Classic;
    BandStyle after = BandStyle::Classic;
};

// One step of the history: the knot's state on one side of a change, and
// the window's style change when the change was that.
struct HistoryStep {
    KnotState state;
    WindowStyleChange window;
};

class CKnotHistory {
public:
    // Steps kept, those Undo can take back and those Redo can put back
    // together: about 3.7 KB each, so a document's history stays below
    // 750 KB.
    static constexpr int kMaxSteps = 200;

    // Nothing to undo or redo (a new document, a file just opened).
    void Clear();
    // A change left the state `before`: Undo can go back to it, and what
    // Redo could put back is gone. The oldest step goes when there are
    // kMaxSteps.
    void Push(KnotState before);
    // A window's style changed, the knot being `now`: Undo can take it back.
    void PushWindowStyle(KnotState now, WindowStyleChange change);
    // The window is gone: its style changes leave the history. The knot is
    // the same on both sides of such a step, so the steps around it still
    // join up without it, and Undo never spends a step on a window that
    // cannot show it.
    void ForgetWindow(uint64_t window);

    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    int UndoSteps() const { return static_cast<int>(m_undo.size()); }
    int RedoSteps() const { return static_cast<int>(m_redo.size()); }
    // The state Undo brings back next (only while CanUndo).
    const KnotState& NextUndo() const { return m_undo.back().state; }

    // One step back from `now`, which Redo can then put back; returns the
    // step with the state to restore (and, for a window's step, the style
    // to give it back: `before`). Only while CanUndo.
    HistoryStep Undo(KnotState now);
    // One step forward again from `now`, which Undo can then bring back;
    // a window's step gives it `after` again. Only while CanRedo.
    HistoryStep Redo(KnotState now);

    // Bytes one step holds.
    static constexpr size_t kStepBytes = sizeof(HistoryStep);

private:
    void Add(HistoryStep step);

    std::deque<HistoryStep> m_undo;  // the oldest first
    std::vector<HistoryStep> m_redo; // the one Redo puts back next last
};
