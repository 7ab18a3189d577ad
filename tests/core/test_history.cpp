// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/knothistory.h"
#include "model/knotsearch.h"
#include "tests/common/tempdirtest.h"
#include "tests/common/testdoc.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <utility>
#include <vector>

namespace {

// What a document shows after an edit: the state the history keeps, and
// what the trace made of it.
struct Shown {
    KnotState state;
    int startX = 0, startY = 0;
    std::vector<int> lengths;
};

Shown Show(const CPlexoraDoc& doc)
{
    Shown s{doc.State(), doc.StartX(), doc.StartY(), {}};
    for (int k = 0; k < MAX_BANDS; ++k)
        s.lengths.push_back(doc.BandLength(k));
    return s;
}

void ExpectShows(const CPlexoraDoc& doc, const Shown& expected)
{
    const Shown now = Show(doc);
    EXPECT_EQ(now.state, expected.state);
    EXPECT_EQ(now.startX, expected.startX);
    EXPECT_EQ(now.startY, expected.startY);
    EXPECT_EQ(now.lengths, expected.lengths);
}

} // namespace

// A hundred edits of every kind, then all taken back and all put back:
// every state comes back exactly, grid, counts, start vertex, frame,
// colours and thickness, with the bands traced as they were.
TEST(History, HundredMixedEditsBackAndForth)
{
    using Doc = CPlexoraDoc;
    std::mt19937 rng(2024);
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto colour = [&] { return MakeRGB(pick(256), pick(256), pick(256)); };
    auto vertex = [&](const Doc& d, int* x, int* y) {
        *x = pick(d.Columns());
        *y = pick(d.Rows());
    };
    const std::vector<std::function<void(Doc&)>> edits = {
        [&](Doc& d) {
            int x, y;
            vertex(d, &x, &y);
            d.SetVertexAt(x, y, (d.Grid().cells[x][y] + 1 + pick(2)) % 3);
        },
        [&](Doc& d) {
            int x, y;
            vertex(d, &x, &y);
            d.BeginVertexDrag(x, y, (d.Grid().cells[x][y] + 1) % 3);
            for (int i = 1; i <= 3; ++i)
                d.DragVertex((x + i) % d.Columns(), y);
            d.EndVertexDrag();
        },
        [](Doc& d) { d.OnSymmetryTopBottom(); },
        [](Doc& d) { d.OnSymmetryLeftRight(); },
        [](Doc& d) { d.OnSymmetryAllAxes(); },
        [](Doc& d) { d.RandomKnot(); },
        [&](Doc& d) {
            KnotAims aims;
            aims.symmetry = KnotSymmetry::LeftRight;
            aims.bands = 1 + pick(3);
            RandomKnotWithAims(d, aims, static_cast<uint32_t>(pick(1000)));
        },
        [&](Doc& d) {
            const int columns = d.Columns(), rows = d.Rows();
            while (!d.ApplyCrossingCounts(4 + pick(12), 4 + pick(12)))
                ASSERT_TRUE(d.Columns() == columns && d.Rows() == rows);
        },
        [&](Doc& d) { d.SetFrameSize(200 + pick(400), 200 + pick(400)); },
        [&](Doc& d) { d.SetBandColor(pick(MAX_BANDS), colour()); },
        [&](Doc& d) {
            COLORREF colours[MAX_BANDS];
            for (COLORREF& c : colours)
                c = colour();
            d.SetBandColors(colours);
        },
        [&](Doc& d) { d.SetEdgeColor(colour()); },
        [&](Doc& d) { d.SetFrameColor(colour()); },
        [&](Doc& d) { d.SetBackgroundColor(colour()); },
        [&](Doc& d) { d.SetThickness(0.25 + pick(300) / 100.0); },
        [&](Doc& d) {
            int x, y;
            vertex(d, &x, &y);
            d.SetStartVertex(x, y);
        },
    };

    auto doc = MakeTestDoc();
    std::vector<Shown> shown{Show(*doc)};
    for (int i = 0; shown.size() <= 100; ++i) {
        ASSERT_LT(i, 150) << "too many edits that changed nothing";
        SCOPED_TRACE(testing::Message() << "edit " << i << " of kind " << i % edits.size());
        edits[size_t(i) % edits.size()](*doc);
        // A mirror of a knot that is already symmetric changes nothing and
        // adds no step.
        const bool changed = doc->State() != shown.back().state;
        if (changed)
            shown.push_back(Show(*doc));
        ASSERT_EQ(doc->UndoSteps(), static_cast<int>(shown.size()) - 1);
        ASSERT_EQ(doc->RedoSteps(), 0);
    }

    for (size_t i = shown.size() - 1; i > 0; --i) {
        SCOPED_TRACE(testing::Message() << "undo to " << i - 1);
        ASSERT_TRUE(doc->CanUndo());
        doc->OnEditUndo();
        ExpectShows(*doc, shown[i - 1]);
    }
    EXPECT_FALSE(doc->CanUndo());
    EXPECT_EQ(doc->RedoSteps(), 100);
    for (size_t i = 1; i < shown.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "redo to " << i);
        ASSERT_TRUE(doc->Redo());
        ExpectShows(*doc, shown[i]);
    }
    EXPECT_FALSE(doc->CanRedo());
    EXPECT_EQ(doc->UndoSteps(), 100);
}

// The oldest steps go first; the steps taken back and those still to take
// back are never more than the bound together.
TEST(History, KeepsTheNewestStepsUpToItsBound)
{
    CKnotHistory history;
    KnotState s;
    for (int i = 0; i < CKnotHistory::kMaxSteps + 50; ++i) {
        s.columns = i;
        history.Push(s);
    }
    EXPECT_EQ(history.UndoSteps(), CKnotHistory::kMaxSteps);
    s.columns = -1;
    for (int i = CKnotHistory::kMaxSteps + 49; i >= 50; --i) {
        s = history.Undo(s).state;
        ASSERT_EQ(s.columns, i);
    }
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.RedoSteps(), CKnotHistory::kMaxSteps);
    history.Push(s);
    EXPECT_EQ(history.UndoSteps(), 1);
    EXPECT_EQ(history.RedoSteps(), 0);
    EXPECT_LT(CKnotHistory::kStepBytes, 4000u);
}

// A drag whose first vertex already has the state is still one step: the
// first vertex it changes keeps it.
TEST(History, DragStartingOnAnUnchangedVertexIsOneStep)
{
    auto doc = MakeTestDoc();
    doc->FillGrid(4, 4, VS_CROSSING);
    doc->SetVertexAt(2, 1, VS_HORIZONTAL);
    doc->SetVertexAt(3, 1, VS_HORIZONTAL);
    // Setting a vertex to its state traces again from where the last trace
    // ended; with one band that is where it began, and nothing changes.
    ASSERT_EQ(doc->DrawnBandCount(), 1);
    const KnotState before = doc->State();
    const int steps = doc->UndoSteps();
    doc->BeginVertexDrag(1, 1, VS_CROSSING);
    EXPECT_EQ(doc->State(), before);
    EXPECT_EQ(doc->UndoSteps(), steps);
    EXPECT_TRUE(doc->DragVertex(2, 1));
    EXPECT_TRUE(doc->DragVertex(3, 1));
    doc->EndVertexDrag();
    EXPECT_EQ(doc->UndoSteps(), steps + 1);
    doc->OnEditUndo();
    EXPECT_EQ(doc->State(), before);
}

namespace {

// What the views hear of a document: each update's hint and the window
// style it shows.
struct Heard {
    long hint;
    uint64_t window; // 0: none shown
    BandStyle style;
    bool operator==(const Heard& o) const { return hint == o.hint && window == o.window && style == o.style; }
};

std::ostream& operator<<(std::ostream& out, const Heard& h)
{
    return out << "{hint " << h.hint << ", window " << h.window << ", "
               << (h.style == BandStyle::Curved ? "curved" : "classic") << "}";
}

class Listener : public CDocObserver {
public:
    explicit Listener(CPlexoraDoc& doc) : m_doc(doc) { m_doc.AddView(this); }
    ~Listener() override { m_doc.RemoveView(this); }
    void OnDocumentUpdate(CDocObserver*, long hint) override
    {
        const auto& shown = m_doc.WindowStyleShown();
        m_heard.push_back({hint, shown ? shown->window : 0, shown ? shown->style : BandStyle::Classic});
    }
    std::vector<Heard> Take() { return std::exchange(m_heard, {}); }

private:
    CPlexoraDoc& m_doc;
    std::vector<Heard> m_heard;
};

constexpr long kStyleHint = CPlexoraDoc::kHintWindowStyle;

} // namespace

// A window's style step leaves the knot, its revision and the modified
// flag as they are and tells the views which window takes which style:
// the change itself, Undo (the style before) and Redo (the one after),
// among the knot's own steps. The same style again is no step.
TEST(History, WindowStyleStepsTellTheirWindow)
{
    auto doc = MakeTestDoc();
    Listener views(*doc);
    const KnotState start = doc->State();
    const uint64_t revision = doc->Revision();

    doc->ChangeWindowStyle(7, BandStyle::Classic, BandStyle::Classic);
    EXPECT_EQ(doc->UndoSteps(), 0);
    EXPECT_TRUE(views.Take().empty());
    doc->ChangeWindowStyle(7, BandStyle::Classic, BandStyle::Curved);
    EXPECT_EQ(views.Take(), (std::vector<Heard>{{kStyleHint, 7, BandStyle::Curved}}));
    EXPECT_EQ(doc->UndoSteps(), 1);
    EXPECT_EQ(doc->State(), start);
    EXPECT_EQ(doc->Revision(), revision);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(doc->WindowStyleShown());

    doc->SetEdgeColor(MakeRGB(9, 8, 7));
    const KnotState edited = doc->State();
    EXPECT_EQ(views.Take(), (std::vector<Heard>{{0, 0, BandStyle::Classic}}));
    doc->SetModifiedFlag(false);

    const struct {
        bool undo;
        const KnotState* state;
        Heard heard;
    } walk[] = {{true, &start, {0, 0, BandStyle::Classic}},
                {true, &start, {kStyleHint, 7, BandStyle::Classic}},
                {false, &start, {kStyleHint, 7, BandStyle::Curved}},
                {false, &edited, {0, 0, BandStyle::Classic}}};
    for (size_t i = 0; i < std::size(walk); ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i);
        if (walk[i].undo)
            doc->OnEditUndo();
        else
            ASSERT_TRUE(doc->Redo());
        EXPECT_EQ(doc->State(), *walk[i].state);
        EXPECT_EQ(views.Take(), std::vector<Heard>{walk[i].heard});
    }
    // The colour's Undo and Redo marked the knot modified.
    EXPECT_TRUE(doc->IsModified());
    // Undo and Redo of a style step alone leave a saved knot unmodified.
    doc->SetModifiedFlag(false);
    doc->ChangeWindowStyle(3, BandStyle::Curved, BandStyle::Classic);
    doc->OnEditUndo();
    ASSERT_TRUE(doc->Redo());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(views.Take(), (std::vector<Heard>{{kStyleHint, 3, BandStyle::Classic},
                                                {kStyleHint, 3, BandStyle::Curved},
                                                {kStyleHint, 3, BandStyle::Classic}}));
}

// A style step ends a drag, as Undo does: the vertices after it are no
// part of a step that came before it.
TEST(History, WindowStyleStepEndsADrag)
{
    auto doc = MakeTestDoc();
    doc->FillGrid(6, 6, VS_CROSSING);
    doc->BeginVertexDrag(1, 1, VS_HORIZONTAL);
    const KnotState dragged = doc->State();
    doc->ChangeWindowStyle(1, BandStyle::Classic, BandStyle::Curved);
    EXPECT_FALSE(doc->IsVertexDrag());
    EXPECT_FALSE(doc->DragVertex(2, 1));
    EXPECT_EQ(doc->State(), dragged);
}

// A closed window's steps leave both lists; the steps around them still
// join up, so every other state comes back in its order, and the other
// window's steps still reach it.
TEST(History, ClosedWindowsStepsLeaveTheHistory)
{
    auto doc = MakeTestDoc();
    Listener views(*doc);
    std::vector<KnotState> states{doc->State()};
    doc->ChangeWindowStyle(1, BandStyle::Classic, BandStyle::Curved);
    doc->SetThickness(2.0);
    states.push_back(doc->State());
    doc->ChangeWindowStyle(2, BandStyle::Classic, BandStyle::Curved);
    doc->ChangeWindowStyle(1, BandStyle::Curved, BandStyle::Classic);
    doc->SetFrameColor(MakeRGB(1, 2, 3));
    states.push_back(doc->State());
    doc->ChangeWindowStyle(1, BandStyle::Classic, BandStyle::Curved);
    // Two steps taken back: window 1's last one and the frame colour.
    doc->OnEditUndo();
    doc->OnEditUndo();
    ASSERT_EQ(doc->UndoSteps(), 4);
    ASSERT_EQ(doc->RedoSteps(), 2);
    views.Take();

    doc->ForgetWindow(1);
    EXPECT_EQ(doc->UndoSteps(), 2);
    EXPECT_EQ(doc->RedoSteps(), 1);
    EXPECT_EQ(doc->State(), states[1]);
    EXPECT_TRUE(views.Take().empty());

    ASSERT_TRUE(doc->Redo());
    EXPECT_EQ(doc->State(), states[2]);
    EXPECT_FALSE(doc->CanRedo());
    doc->OnEditUndo(); // the frame colour
    doc->OnEditUndo(); // window 2
    EXPECT_EQ(doc->State(), states[1]);
    doc->OnEditUndo(); // the thickness
    EXPECT_EQ(doc->State(), states[0]);
    EXPECT_FALSE(doc->CanUndo());
    EXPECT_EQ(views.Take(), (std::vector<Heard>{{0, 0, BandStyle::Classic},
                                                {0, 0, BandStyle::Classic},
                                                {kStyleHint, 2, BandStyle::Classic},
                                                {0, 0, BandStyle::Classic}}));
}

namespace {

class HistoryFile : public TempDirTest {
protected:
    HistoryFile() : TempDirTest("history") {}
};

} // namespace

// Opening a file, even an empty one, starts an empty history; a failed
// open leaves the history as it was.
TEST_F(HistoryFile, OpeningStartsAnEmptyHistory)
{
    auto source = MakeTestDoc();
    std::string error;
    ASSERT_TRUE(source->OnSaveDocument(Path("a.knot"), &error)) << error;
    std::ofstream(Path("empty.knot")).close();

    for (const char* name : {"a.knot", "empty.knot"}) {
        SCOPED_TRACE(name);
        auto doc = MakeTestDoc(5);
        doc->OnSymmetryLeftRight();
        doc->SetEdgeColor(MakeRGB(1, 2, 3));
        doc->OnEditUndo();
        ASSERT_TRUE(doc->CanUndo() && doc->CanRedo());
        EXPECT_FALSE(doc->OnOpenDocument(Path("missing.knot"), &error));
        EXPECT_EQ(doc->UndoSteps(), 1);
        EXPECT_EQ(doc->RedoSteps(), 1);
        ASSERT_TRUE(doc->OnOpenDocument(Path(name), &error)) << error;
        EXPECT_FALSE(doc->CanUndo());
        EXPECT_FALSE(doc->CanRedo());
    }
}
