// SPDX-License-Identifier: GPL-3.0-or-later
// CPlexoraDoc: one knot: its grid, counts, frame size, colours, thickness,
// traced bands, undo history and its own random generator.
#pragma once
#include <memory>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bands/bandpath.h"
#include "bands/bandstep.h"
#include "model/bandcolourmatch.h"
#include "model/documentbase.h"
#include "model/knothistory.h"
#include "model/knotrandom.h"
#include "model/mirroredit.h"
#include "bands/knottypes.h"

class CByteArchive;
struct TracedBands;
struct AtomicWriteResult;

// The vertex found by FindBandStart.
struct KnotVertex {
    bool found = false;
    int x = 0;
    int y = 0;
};

class CPlexoraDoc : public CDocumentBase {
public:
    // Builds a complete document with a random knot. `env` replaces the
    // generator's clock and directory listing (tests); null for the real ones.
    explicit CPlexoraDoc(const CKnotRandom::Environment* env = nullptr);
    ~CPlexoraDoc() override;

    // The new-document step of CDocTemplate's File New (and of the command-line
    // tool): clears the modified flag and path.
    bool OnNewDocument();

    // .knot file: the flat 1020-byte record.
    static constexpr int kFileSize = 1020;
    // The vertex an opened file is traced from, and whose numbering of the
    // bands the saved colours follow.
    static constexpr int kFileStartX = 1;
    static constexpr int kFileStartY = 1;
    void Serialize(CByteArchive& ar);
    // Open: reads the file into this (new) document. On failure the document
    // is left exactly as it was and *error says why.
    bool OnOpenDocument(const std::string& path, std::string* error);
    // Save: writes a temporary file beside the target and renames it over
    // the target, so a failed save never destroys the previous file. True
    // when the file now holds the knot (the document is then saved); *error
    // is then empty or a warning the user must still see (the file was
    // written in place, or its folder could not be synced). `details`, when
    // given, receives what the write routine reported.
    bool OnSaveDocument(const std::string& path, std::string* error, AtomicWriteResult* details = nullptr);
    // After a successful open: what had to be repaired in a damaged file
    // ("a.knot is damaged: it ends after 500 of 1020 bytes; ..."), or empty.
    const std::string& OpenWarning() const { return m_strOpenWarning; }
    // True when the file last opened or saved has been changed on disk
    // since (its time, size or identity differ).
    bool FileChangedOnDisk() const;

    // "Random New Knot": a new random knot from a search of its own, one
    // undo step.
    void RandomKnot();

    // Every change below ends the same way, in this order: the bands traced
    // again when the grid, the counts or the start vertex changed, the undo
    // step kept when the knot or a setting changed, the document marked
    // modified, and every view updated.

    // The undo step of the change that follows: the state it starts from.
    // The change keeps it when it ends (FinishChange) if the state is no
    // longer the same; a change that alters nothing adds no step. Taken
    // twice in one change, the first one counts.
    void PushUndo();
    // One step back, as Undo takes it (traced again when the bands of the
    // state it brings back run otherwise), without marking the document
    // modified or updating the views; Redo can put it forward again. False,
    // changing nothing, when there is nothing to undo. (A window's style
    // step is taken back without its window hearing of it.)
    bool PopUndo();

    // Document commands: Edit Undo (also the popup's UNDO) and the three
    // mirrors. Undo with nothing to undo changes nothing.
    void OnEditUndo();
    void OnSymmetryTopBottom();
    void OnSymmetryLeftRight();
    void OnSymmetryAllAxes();
    bool CanUndo() const { return m_history.CanUndo(); }
    // Redo of the last step Undo took back, until a new change cuts the
    // steps taken back off; false (and nothing changed, nothing updated)
    // when there is none.
    bool CanRedo() const { return m_history.CanRedo(); }
    bool Redo();
    int UndoSteps() const { return m_history.UndoSteps(); }
    int RedoSteps() const { return m_history.RedoSteps(); }
    // The state as Undo and Redo keep it.
    KnotState State() const;

    // A knot window's band style is the window's own, but its changes are
    // steps of the document's history, among the knot's. `window` is a
    // number the window's view gives itself (never 0 and never used again);
    // the document only hands it back. A change of style is one step that
    // leaves the knot and the modified flag as they are (nothing when the
    // style stays); it ends a drag as Undo does. The views hear of it, and
    // of an Undo or Redo of it, through an update with the hint
    // kHintWindowStyle, during which WindowStyleShown() names the window
    // and the style it takes; the other views have nothing to draw.
    static constexpr long kHintWindowStyle = 1;
    struct WindowStyle {
        uint64_t window = 0;
        BandStyle style = BandStyle::Classic;
    };
    void ChangeWindowStyle(uint64_t window, BandStyle before, BandStyle after);
    // Only during the update of a window's style step (empty otherwise).
    const std::optional<WindowStyle>& WindowStyleShown() const { return m_windowStyleShown; }
    // The window is closed: its style steps leave the history, which Undo
    // and Redo would otherwise spend on nothing to see.
    void ForgetWindow(uint64_t window) { m_history.ForgetWindow(window); }

    // New crossing counts as the crossing points dialog applies them:
    // returns true when a count changed (and the bands were traced again);
    // otherwise nothing happens.
    bool ApplyCrossingCounts(int columns, int rows);

    // The picture's settings, each one undo step. The frame size marks the
    // document modified only when it differs (the file keeps it), but
    // always updates the views; the colours and the thickness always mark
    // it.
    void SetFrameSize(int width, int height);
    void SetThickness(double thickness);
    void SetEdgeColor(COLORREF color);
    void SetFrameColor(COLORREF color);
    void SetBackgroundColor(COLORREF color);
    // Band k's colour (k outside 0..19 is ignored), or all 20 at once.
    void SetBandColor(int k, COLORREF color);
    void SetBandColors(const COLORREF colors[MAX_BANDS]);

    // The drawn step nearest to p, a point of the frame-size picture
    // without a transformation, over all bands (ties: lower band, earlier
    // record); an all-zero record when no band is drawn.
    BandStep HitTestStep(KnotPoint p) const;
    // Lowest band slot whose records 0..L pass through (x, y), or -1.
    int FindBandAtVertex(int x, int y) const;
    // Sets the vertex nearest to p: undo step, write, trace.
    void SetVertexNearest(KnotPoint p, VertexState state);
    // The same for a vertex already found (a vertex outside the grid is
    // not written, but the trace still happens). With a mirror, its mirror
    // images inside the counts take the state too, in the same undo step.
    void SetVertexAt(int x, int y, VertexState state, MirrorMode mirror = MirrorMode::Off);
    // A drag that paints one state over every vertex it passes is one undo
    // step: Begin sets the first vertex as SetVertexAt does, each
    // DragVertex one more within the same step (traced at once, so the next
    // hit test finds the bands as they now run; true when the vertex or one
    // of its images changed), End closes the stroke. The mirror of Begin
    // holds for the whole stroke. Undo and Redo end a drag; any other
    // change made while it runs belongs to its step.
    void BeginVertexDrag(int x, int y, VertexState state, MirrorMode mirror = MirrorMode::Off);
    bool DragVertex(int x, int y);
    void EndVertexDrag();
    bool IsVertexDrag() const { return m_bVertexDrag; }

    // Band tracer. Edits of m_grid, the counts or the start vertex take
    // effect in the traced state below only after TraceBands.
    void TraceBands();
    int CountUncovered(int n);
    int SumBandSteps(int n) const;
    KnotVertex FindBandStart(int n) const;
    int StepCapacity() const { return 4 * m_nColumns * (m_nRows + 1); }

    // Band geometry: writes band `band`'s L + 1 points (at most `capacity`)
    // at cell size `cell`. The records' drawing positions and marks are
    // those of a geometry (model/drawnbands.h), never stored here.
    int GetBandPoints(double cell, KnotPoint* points, int capacity, int* pLength, int band) const;
    // The traced bands, as the geometry reads them.
    TracedBands Bands() const;
    // Changes with every change of the knot or its settings: a geometry
    // made at one revision is the document's as long as it holds. Unique
    // across documents (a snapshot shares its source's).
    uint64_t Revision() const { return m_nRevision; }

    // A copy of the knot, its settings and its traced state that can be drawn
    // and hit-tested on its own (on another thread) while this document goes
    // on. It has no views, file, title, history or generator: it must not
    // search for a random knot. Taking it consumes nothing of the shared
    // random source.
    std::unique_ptr<CPlexoraDoc> Snapshot() const;

    // Edits that trace the bands again, one undo step each.
    // Moves the start vertex of band 0.
    void SetStartVertex(int x, int y);
    // Fills every cell of the grid with one state and sets the counts and
    // the start vertex (test grids, the start-up picture).
    void FillGrid(int columns, int rows, VertexState state, int startX = 1, int startY = 1);
    // A new knot in the cells inside the counts (the others keep theirs),
    // traced from (startX, startY): one undo step.
    void ReplaceKnotCells(const KnotGrid& cells, int startX, int startY);
    // Nothing to undo or redo: the knot as it is now is where the history
    // starts (a document made from a template).
    void ForgetHistory()
    {
        DropPendingStep();
        m_history.Clear();
    }

    // The traced state, read-only: band k's step records and path, its
    // length L (records 0..L-1 are its points), and how many traced bands
    // pass through vertex (x, y).
    const BandStepList& StepList(int k) const { return m_stepLists[k]; }
    const CBandPath& BandPath(int k) const { return *m_pBands[k]; }
    int BandLength(int k) const { return m_nBandSteps[k]; }
    int Coverage(int x, int y) const { return m_coverage[x][y]; }
    // Bands 0..n-1 hold steps and are drawn; slots from n on are empty.
    int DrawnBandCount() const;
    // The number band k had before the last change traced the knot again,
    // the band whose colour it kept; -1 for a band new with the change, and
    // for every band after a trace of a knot that was not edited but
    // replaced (a new document, a file, a filled grid).
    int BandBeforeChange(int k) const { return k >= 0 && k < MAX_BANDS ? m_nBandBefore[k] : -1; }
    // Steps of the one band the random knot search aims for.
    int TargetSteps() const { return m_nTargetSteps; }
    // The grid Edit Undo brings back next; the grid itself when there is
    // nothing to undo.
    const KnotGrid& UndoGrid() const { return CanUndo() ? m_history.NextUndo().grid : m_grid; }

    // The knot and its settings, as the file stores them; they change only
    // through the operations above.
    int Columns() const { return m_nColumns; }
    int Rows() const { return m_nRows; }
    int FrameWidth() const { return m_nFrameWidth; }
    int FrameHeight() const { return m_nFrameHeight; }
    const KnotGrid& Grid() const { return m_grid; }
    int StartX() const { return m_nStartX; }
    int StartY() const { return m_nStartY; }
    COLORREF EdgeColor() const { return m_crEdge; }
    COLORREF BandColor(int k) const { return m_crBand[k]; }
    using BandColorTable = COLORREF[MAX_BANDS];
    const BandColorTable& BandColors() const { return m_crBand; }
    COLORREF FrameColor() const { return m_crFrame; }
    COLORREF BackgroundColor() const { return m_crBackground; }
    double Thickness() const { return m_dThickness; }

private:
    // The knot and its settings, as the file stores them. A change of the
    // grid, the counts or the start vertex takes effect in the traced state
    // below only after TraceBands, which every operation runs.
    int m_nColumns = 11;
    int m_nRows = 11;
    int m_nFrameWidth = 332;
    int m_nFrameHeight = 332;
    KnotGrid m_grid;
    int m_nStartX = 0;
    int m_nStartY = 0;
    COLORREF m_crEdge = 0;
    COLORREF m_crBand[MAX_BANDS] = {};
    COLORREF m_crFrame = MakeRGB(100, 45, 100);
    COLORREF m_crBackground = MakeRGB(100, 150, 100);
    double m_dThickness = 1.0;

    struct FileStamp {
        bool valid = false;
        int64_t mtimeNs = 0;
        int64_t size = 0;
        uint64_t inode = 0;
        uint64_t device = 0;
    };
    static FileStamp ReadFileStamp(const std::string& path);
    void RememberFileStamp();

    std::vector<std::string> m_repairs; // filled while reading a file
    std::string m_strOpenWarning;
    FileStamp m_fileStamp;

    // Tests that rebuild the traced state step by step reach it directly.
    friend struct PlexoraDocInternals;

    struct SnapshotTag {};
    CPlexoraDoc(const CPlexoraDoc& source, SnapshotTag);

    // Clamps stored values that the rest of the program cannot work with.
    void SanitizeSettings();
    void AddCoverage(int band, int& uncovered);
    void MoveStartInside();
    // The random knot search: leaves the knot it found in m_grid, traced,
    // and the history untouched.
    void SearchRandomKnot();
    // The band colours as the file stores them.
    void FileBandColours(COLORREF colours[MAX_BANDS]) const;
    // The end of every change: trace (when asked), the undo step, mark
    // modified (when asked), update the views.
    void FinishChange(bool trace, bool modified = true);
    // Keeps the step PushUndo took when the state changed since.
    void EndStep();
    // Puts a state of the history back: the knot, traced again when its
    // bands run otherwise, then the settings.
    void RestoreState(const KnotState& state);
    // The end of Undo and Redo: the step's state back and, for a window's
    // step, the window's style (`undo`: the one before the change).
    void FinishHistoryStep(const HistoryStep& step, bool undo);
    // Tells the views that `window` takes `style`; `knotChanged`: every
    // view draws again.
    void ShowWindowStyle(uint64_t window, BandStyle style, bool knotChanged);
    // Ends a drag and forgets a step not kept: Undo, Redo and opening a
    // file start from the state as it is.
    void DropPendingStep();
    // The trace after an edit: every band keeps the colour of the band
    // before it shares the most with (model/bandcolourmatch.h).
    void TraceKeepingColours();
    void KeepColoursOf(const CBandVisits& before);
    // The trace of a knot that replaces the one before, or of a state the
    // history puts back: the colours stay by number.
    void TraceAfresh();

    std::unique_ptr<CKnotRandom> m_pRandom;
    CKnotHistory m_history;
    // The state PushUndo took, until the change ends.
    std::optional<KnotState> m_stepBefore;
    std::optional<WindowStyle> m_windowStyleShown;
    // A vertex and its mirror images (those inside the grid): whether one
    // of them has another state, and writing the state into them all.
    bool VertexDiffers(int x, int y, VertexState state, MirrorMode mirror) const;
    void WriteVertex(int x, int y, VertexState state, MirrorMode mirror);
    bool m_bVertexDrag = false;
    bool m_bDragStep = false; // the running drag has kept its step
    VertexState m_nDragState = VS_HORIZONTAL;
    MirrorMode m_dragMirror = MirrorMode::Off;
    int m_nTargetSteps = 0;
    int8_t m_coverage[MAX_GRID][MAX_GRID] = {};
    BandStepList m_stepLists[MAX_BANDS];
    std::unique_ptr<CBandPath> m_pBands[MAX_BANDS];
    int m_nBandSteps[MAX_BANDS] = {};
    uint64_t m_nRevision = 0;
    void NextRevision();
    int m_nBandBefore[MAX_BANDS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};
