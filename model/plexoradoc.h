// SPDX-License-Identifier: GPL-3.0-or-later
// CPlexoraDoc: one knot: its grid and undo snapshots, counts, frame size,
// colours, thickness, traced bands and its own random generator.
#pragma once
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "bands/bandpath.h"
#include "bands/bandstep.h"
#include "model/documentbase.h"
#include "model/knotrandom.h"
#include "bands/knottypes.h"

class CByteArchive;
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

    // "Random New Knot": a new random knot from a search of its own; the
    // knot shown before becomes the snapshot that Undo restores, as after a
    // vertex edit.
    void RandomKnot();

    // Undo snapshots.
    void PushUndo();
    void PopUndo();

    // Document commands: Edit Undo and the three mirrors.
    void OnEditUndo();
    void OnSymmetryTopBottom();
    void OnSymmetryLeftRight();
    void OnSymmetryAllAxes();

    // New crossing counts as the crossing points dialog applies them:
    // returns true when a count changed (and the bands were traced again).
    bool ApplyCrossingCounts(int columns, int rows);

    // The traced step nearest to p over all bands (ties: lower band, earlier
    // record); an all-zero record when no band holds steps.
    BandStep HitTestStep(KnotPoint p) const;
    // Lowest band slot whose records 0..L pass through (x, y), or -1.
    int FindBandAtVertex(int x, int y) const;
    // Sets the vertex nearest to p: undo snapshot, write, trace.
    void SetVertexNearest(KnotPoint p, VertexState state);
    // The same for a vertex already found (a vertex outside the grid is
    // not written, but the snapshot and the trace still happen).
    void SetVertexAt(int x, int y, VertexState state);

    // Band tracer. Edits of m_grid, the counts or the start vertex take
    // effect in the traced state below only after TraceBands.
    void TraceBands();
    int CountUncovered(int n);
    int SumBandSteps(int n) const;
    KnotVertex FindBandStart(int n) const;
    int StepCapacity() const { return 4 * m_nColumns * (m_nRows + 1); }

    // Band geometry: writes band `band`'s L + 1 points (at most `capacity`).
    int GetBandPoints(double cell, KnotPoint* points, int capacity, int* pLength, int band);
    // The records' drawing positions (px, py) of every band, as the last
    // band geometry wrote them, and putting them back: a picture drawn at
    // another scale (a print) keeps those of the view.
    using DrawingPositions = std::vector<std::vector<KnotPoint>>;
    DrawingPositions SaveDrawingPositions() const;
    void RestoreDrawingPositions(const DrawingPositions& positions);

    // Clamps stored values that the rest of the program cannot work with.
    void SanitizeSettings();

    // A copy of the knot, its settings and its traced state that can be drawn
    // and hit-tested on its own (on another thread) while this document goes
    // on. It has no views, file, title or generator: it must not search for a
    // random knot. Taking it consumes nothing of the shared random source.
    std::unique_ptr<CPlexoraDoc> Snapshot() const;

    // Edits that trace the bands again.
    // Moves the start vertex of band 0.
    void SetStartVertex(int x, int y);
    // Fills every cell of the grid with one state and sets the counts and
    // the start vertex (test grids, the start-up picture).
    void FillGrid(int columns, int rows, VertexState state, int startX = 1, int startY = 1);

    // The traced state, read-only: band k's step records and path, its
    // length L (records 0..L-1 are its points), and how many traced bands
    // pass through vertex (x, y).
    const BandStepList& StepList(int k) const { return m_stepLists[k]; }
    const CBandPath& BandPath(int k) const { return *m_pBands[k]; }
    int BandLength(int k) const { return m_nBandSteps[k]; }
    int Coverage(int x, int y) const { return m_coverage[x][y]; }
    // Bands 0..n-1 hold steps and are drawn; slots from n on are empty.
    int DrawnBandCount() const;
    // Steps of the one band the random knot search aims for.
    int TargetSteps() const { return m_nTargetSteps; }
    // The grid Edit Undo restores next, and the one after it.
    const KnotGrid& UndoGrid() const { return m_undo1; }
    const KnotGrid& OlderUndoGrid() const { return m_undo2; }
    // Puts both snapshots back as they were before an Undo shifted them
    // (Redo, which keeps its own record of them).
    void RestoreUndoGrids(const KnotGrid& newer, const KnotGrid& older)
    {
        m_undo1 = newer;
        m_undo2 = older;
    }

    // The knot and its settings, as the file stores them; a change of the
    // grid, the counts or the start vertex needs TraceBands (or one of the
    // edits above) before the traced state reflects it.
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

private:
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

    void AddCoverage(int band, int& uncovered);
    void MoveStartInside();
    // The random knot search: leaves the knot it found in m_grid, traced,
    // and the undo snapshots untouched.
    void SearchRandomKnot();
    // The band colours as the file stores them.
    void FileBandColours(COLORREF colours[MAX_BANDS]) const;
    // What every mirror does after its change.
    void FinishMirror();

    std::unique_ptr<CKnotRandom> m_pRandom;
    KnotGrid m_undo1;
    KnotGrid m_undo2;
    int m_nTargetSteps = 0;
    int8_t m_coverage[MAX_GRID][MAX_GRID] = {};
    BandStepList m_stepLists[MAX_BANDS];
    std::unique_ptr<CBandPath> m_pBands[MAX_BANDS];
    int m_nBandSteps[MAX_BANDS] = {};
};
