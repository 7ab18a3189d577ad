// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/common/docinternals.h"
#include "model/bytearchive.h"
#include "tests/common/tempdirtest.h"
#include "tests/common/testdoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <vector>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class KnotFile : public TempDirTest {
protected:
    KnotFile() : TempDirTest("knotfile") {}

    static std::vector<uint8_t> Bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static void PutInt(std::vector<uint8_t>& b, size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b[at + i] = uint8_t(v >> (8 * i));
    }
    // The record a new document stores.
    static std::vector<uint8_t> NewDocumentBytes()
    {
        auto doc = MakeTestDoc();
        CByteArchive store(CByteArchive::Store);
        doc->Serialize(store);
        return store.Buffer();
    }
};

} // namespace

TEST_F(KnotFile, RoundTripKeepsEverything)
{
    auto doc = MakeTestDoc();
    PlexoraDocInternals::Columns(*doc) = 7;
    PlexoraDocInternals::Rows(*doc) = 5;
    PlexoraDocInternals::Grid(*doc).cells[29][29] = VS_VERTICAL; // outside the counts, still saved
    PlexoraDocInternals::FrameWidth(*doc) = 640;
    PlexoraDocInternals::FrameHeight(*doc) = 480;
    PlexoraDocInternals::EdgeColor(*doc) = MakeRGB(1, 2, 3);
    PlexoraDocInternals::BandColor(*doc, 7) = MakeRGB(9, 8, 7);
    PlexoraDocInternals::Thickness(*doc) = 1.325;
    doc->TraceBands();
    const std::string path = Path("round.knot");
    std::string error;
    ASSERT_TRUE(doc->OnSaveDocument(path, &error)) << error;
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetTitle(), "round.knot");

    const auto bytes = Bytes(path);
    ASSERT_EQ(bytes.size(), 1020u);
    EXPECT_EQ(bytes[30 * 29 + 29], 'V');
    EXPECT_EQ(bytes[900], 7);
    EXPECT_EQ(bytes[904], 5);

    auto back = MakeTestDoc(2);
    ASSERT_TRUE(back->OnOpenDocument(path, &error)) << error;
    EXPECT_EQ(back->Grid(), doc->Grid());
    EXPECT_EQ(back->Columns(), 7);
    EXPECT_EQ(back->Rows(), 5);
    EXPECT_EQ(back->FrameWidth(), 640);
    EXPECT_EQ(back->FrameHeight(), 480);
    EXPECT_EQ(back->EdgeColor(), doc->EdgeColor());
    for (int k = 0; k < MAX_BANDS; ++k)
        EXPECT_EQ(back->BandColor(k), doc->BandColor(k));
    EXPECT_EQ(back->FrameColor(), doc->FrameColor());
    EXPECT_EQ(back->BackgroundColor(), doc->BackgroundColor());
    EXPECT_EQ(back->Thickness(), 1.325);
    EXPECT_FALSE(back->IsModified());
    EXPECT_GT(back->BandLength(0), 0);
}

namespace {

// Each band by the points at which it passes its vertices (vertex and
// quadrant), which do not depend on where its trace started, with its colour.
std::map<std::vector<std::array<int, 3>>, COLORREF> ColourByVisits(const CPlexoraDoc& doc)
{
    std::map<std::vector<std::array<int, 3>>, COLORREF> bands;
    for (int k = 0; k < doc.DrawnBandCount(); ++k) {
        std::vector<std::array<int, 3>> visits;
        for (int j = 0; j < doc.BandLength(k); ++j) {
            const BandStep& r = doc.StepList(k).At(j);
            if (r.dir <= DIR_NW)
                visits.push_back({r.x, r.y, r.dir});
        }
        std::sort(visits.begin(), visits.end());
        bands[visits] = doc.BandColor(k);
    }
    return bands;
}

} // namespace

TEST_F(KnotFile, BandsOpenInTheColoursTheyWereSavedWith)
{
    // Knots of several bands, each band in its own colour, traced from a
    // vertex of a later band so that their numbering is not the one an
    // opening makes: a mirrored random knot, all of whose bands are drawn,
    // the same edited after it was coloured (the bands keep their colours
    // through the edit, and the file must hold them as kept), and a plait
    // of 30 bands, of which the tracer draws 20, not all the same 20 from
    // each start.
    struct Case {
        const char* name;
        void (*make)(CPlexoraDoc&);
        void (*edit)(CPlexoraDoc&);
        bool allDrawn;
    };
    const Case cases[] = {
        {"mirrored", [](CPlexoraDoc& d) { d.OnSymmetryAllAxes(); }, nullptr, true},
        {"mirrored and edited", [](CPlexoraDoc& d) { d.OnSymmetryAllAxes(); },
         [](CPlexoraDoc& d) { d.SetVertexAt(3, 4, (d.Grid().cells[3][4] + 1) % 3); }, true},
        {"30 bands", [](CPlexoraDoc& d) { d.FillGrid(30, 29, VS_CROSSING); }, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = MakeTestDoc();
        c.make(*doc);
        const int bands = doc->DrawnBandCount();
        ASSERT_GE(bands, 3);
        for (int k = 0; k < MAX_BANDS; ++k)
            PlexoraDocInternals::BandColor(*doc, k) = MakeRGB(10 * k, 255 - 10 * k, 7 * k);
        const BandStep later = doc->StepList(bands - 1).At(0);
        doc->SetStartVertex(later.x, later.y);
        if (c.edit)
            c.edit(*doc);
        const auto saved = ColourByVisits(*doc);
        const std::vector<COLORREF> inMemory(std::begin(doc->BandColors()), std::end(doc->BandColors()));
        const int startX = doc->StartX(), startY = doc->StartY();
        std::string error;
        ASSERT_TRUE(doc->OnSaveDocument(Path("bands.knot"), &error)) << error;
        // The document keeps its own numbering.
        EXPECT_EQ(std::vector<COLORREF>(std::begin(doc->BandColors()), std::end(doc->BandColors())), inMemory);
        EXPECT_EQ(doc->StartX(), startX);
        EXPECT_EQ(doc->StartY(), startY);

        for (uint32_t seed : {2u, 3u}) {
            SCOPED_TRACE(seed);
            auto opened = MakeTestDoc(seed);
            ASSERT_TRUE(opened->OnOpenDocument(Path("bands.knot"), &error)) << error;
            EXPECT_EQ(opened->StepList(0).At(0).x, 1);
            EXPECT_EQ(opened->StepList(0).At(0).y, 1);
            // Every band drawn both before and after has its colour.
            const auto reopened = ColourByVisits(*opened);
            int common = 0;
            for (const auto& [visits, colour] : reopened) {
                const auto before = saved.find(visits);
                if (before == saved.end())
                    continue;
                ++common;
                EXPECT_EQ(colour, before->second);
            }
            if (c.allDrawn) {
                EXPECT_EQ(reopened.size(), saved.size());
                EXPECT_EQ(common, doc->DrawnBandCount());
            } else {
                EXPECT_GE(common, bands / 2);
            }
            // The bands are numbered otherwise than in the saved document.
            EXPECT_NE(opened->BandColor(0), doc->BandColor(0));
            // Every colour is still in the file.
            std::vector<COLORREF> all(std::begin(opened->BandColors()), std::end(opened->BandColors()));
            std::vector<COLORREF> want = inMemory;
            std::sort(all.begin(), all.end());
            std::sort(want.begin(), want.end());
            EXPECT_EQ(all, want);
        }
    }
}

TEST_F(KnotFile, ReaderRules)
{
    std::vector<uint8_t> bytes = NewDocumentBytes();
    bytes[0] = 'x'; // any other letter is a crossing
    bytes[1] = 'h';
    bytes[2] = 'H';
    PutInt(bytes, 920, 0x111111); // first copy of band 0's colour loses
    PutInt(bytes, 932, 0x222222);
    bytes.push_back(0xAB); // bytes after the record are ignored
    const std::string path = Path("rules.knot");
    WriteBytes(path, bytes);

    auto opened = MakeTestDoc(3);
    const KnotGrid before = opened->Grid();
    std::string error;
    ASSERT_TRUE(opened->OnOpenDocument(path, &error)) << error;
    EXPECT_EQ(opened->Grid().cells[0][0], VS_CROSSING);
    EXPECT_EQ(opened->Grid().cells[0][1], VS_CROSSING);
    EXPECT_EQ(opened->Grid().cells[0][2], VS_HORIZONTAL);
    EXPECT_EQ(opened->BandColor(0), 0x222222u);
    // Opening starts the history: the new document's random knot is not
    // brought back.
    EXPECT_FALSE(opened->CanUndo());
    const KnotGrid read = opened->Grid();
    opened->OnEditUndo();
    EXPECT_EQ(opened->Grid(), read);
    EXPECT_NE(read, before);
}

TEST_F(KnotFile, ShortAndEmptyFiles)
{
    std::vector<uint8_t> bytes = NewDocumentBytes();
    bytes[0] = 'V';
    bytes[1] = 'C';

    // Two grid bytes only: every further cell repeats the last one read and
    // every other field keeps the new document's value.
    WriteBytes(Path("two.knot"), {'V', 'C'});
    auto two = MakeTestDoc(4);
    const int columns = two->Columns();
    const double thickness = two->Thickness();
    std::string error;
    ASSERT_TRUE(two->OnOpenDocument(Path("two.knot"), &error));
    EXPECT_EQ(two->Grid().cells[0][0], VS_VERTICAL);
    EXPECT_EQ(two->Grid().cells[17][3], VS_CROSSING);
    EXPECT_EQ(two->Columns(), columns);
    EXPECT_EQ(two->Thickness(), thickness);

    // A file that stops inside the column count keeps the missing bytes.
    bytes.resize(902);
    bytes[900] = 5;
    bytes[901] = 0;
    WriteBytes(Path("cut.knot"), bytes);
    auto cut = MakeTestDoc(5);
    ASSERT_TRUE(cut->OnOpenDocument(Path("cut.knot"), &error));
    EXPECT_EQ(cut->Columns(), 5); // low bytes 5, 0 from the file, high bytes 0 from 11
    EXPECT_EQ(cut->Rows(), 11);

    // An empty file is not read: the new document's knot stays.
    WriteBytes(Path("empty.knot"), {});
    auto empty = MakeTestDoc(6);
    const KnotGrid grid = empty->Grid();
    ASSERT_TRUE(empty->OnOpenDocument(Path("empty.knot"), &error));
    EXPECT_EQ(empty->Grid(), grid);
    EXPECT_FALSE(empty->IsModified());
}

TEST_F(KnotFile, OutOfRangeValuesAreClampedAndTheStartMovesInside)
{
    // Fixtures in tests/data (their README gives the values in each file).
    struct Case {
        const char* fixture;
        int wantColumns, wantRows, wantWidth, wantHeight;
        double wantThickness;
    };
    const Case cases[] = {
        {"out-of-range-low", 3, 3, 30, 30, 1.0},
        {"out-of-range-high", 30, 29, 5000, 5000, 100.0},
        {"thickness-nan", 4, 4, 100, 100, 1.0},
        {"thickness-negative", 4, 4, 100, 100, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        auto opened = MakeTestDoc(8);
        PlexoraDocInternals::StartX(*opened) = 9; // beyond a 4 x 4 knot
        PlexoraDocInternals::StartY(*opened) = 9;
        std::string error;
        ASSERT_TRUE(opened->OnOpenDocument(std::string(PLEXORA_TEST_DATA) + "/" + c.fixture + ".knot", &error))
            << error;
        EXPECT_EQ(opened->Columns(), c.wantColumns);
        EXPECT_EQ(opened->Rows(), c.wantRows);
        EXPECT_EQ(opened->FrameWidth(), c.wantWidth);
        EXPECT_EQ(opened->FrameHeight(), c.wantHeight);
        EXPECT_EQ(opened->Thickness(), c.wantThickness);
        EXPECT_LT(opened->StartX(), opened->Columns());
        EXPECT_LT(opened->StartY(), opened->Rows());
        EXPECT_LE(opened->SumBandSteps(19), opened->StepCapacity());
        EXPECT_GT(opened->BandLength(0), 0);
    }
}

TEST_F(KnotFile, FailuresLeaveDocumentAndPreviousFileAlone)
{
    auto doc = MakeTestDoc();
    const KnotGrid grid = doc->Grid();
    std::string error;
    EXPECT_FALSE(doc->OnOpenDocument(Path("missing.knot"), &error));
    EXPECT_NE(error.find("missing.knot"), std::string::npos);
    EXPECT_FALSE(doc->OnOpenDocument(m_dir, &error)); // a folder
    EXPECT_EQ(doc->Grid(), grid);
    EXPECT_TRUE(doc->GetPathName().empty());

    // Saving into a folder that does not exist fails and names the path.
    EXPECT_FALSE(doc->OnSaveDocument(Path("no/such/dir.knot"), &error));
    EXPECT_NE(error.find("dir.knot"), std::string::npos);

    // A failed save over an existing file keeps it: the target is a folder
    // here, so nothing may be renamed over it.
    ::mkdir(Path("taken.knot").c_str(), 0755);
    EXPECT_FALSE(doc->OnSaveDocument(Path("taken.knot"), &error));
    struct stat st {};
    ASSERT_EQ(::stat(Path("taken.knot").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));

    // A good save replaces the previous file whole and leaves no temporary.
    WriteBytes(Path("old.knot"), std::vector<uint8_t>(5000, 'Z'));
    ASSERT_TRUE(doc->OnSaveDocument(Path("old.knot"), &error)) << error;
    EXPECT_EQ(Bytes(Path("old.knot")).size(), 1020u);
    const std::string listing = Path("");
    int files = 0;
    if (FILE* p = popen(("ls -A '" + m_dir + "' | wc -l").c_str(), "r")) {
        if (fscanf(p, "%d", &files) != 1)
            files = -1;
        pclose(p);
    }
    EXPECT_EQ(files, 2); // taken.knot and old.knot
}
