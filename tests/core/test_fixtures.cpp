// SPDX-License-Identifier: GPL-3.0-or-later
// Every tests/data/NAME.knot is opened into the deterministic test document
// and its JSON description (grid, settings, traced bands, coverage) must equal
// tests/data/NAME.json byte for byte. After a deliberate change of the reader,
// the tracer or the JSON, rewrite the expected files with
//     PLEXORA_UPDATE_GOLDEN=1 ctest --test-dir build -R Fixture
// and review the diff of tests/data before committing it.
#include "model/knotjson.h"
#include "tests/common/testdoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kDataDir = PLEXORA_TEST_DATA;

std::vector<std::string> FixtureNames()
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(kDataDir, ec))
        if (entry.path().extension() == ".knot")
            names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool UpdateRequested()
{
    const char* v = std::getenv("PLEXORA_UPDATE_GOLDEN");
    return v && *v && std::string(v) != "0";
}

// The first line where the two texts differ, cut to the neighbourhood of the
// first differing character: a band's steps stand on one long line.
std::string FirstDifference(const std::string& want, const std::string& got)
{
    std::istringstream a(want), b(got);
    std::string la, lb;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, la));
        const bool moreB = static_cast<bool>(std::getline(b, lb));
        if (!moreA && !moreB)
            return "no difference";
        if (!moreA || !moreB || la != lb) {
            size_t col = 0;
            while (col < la.size() && col < lb.size() && la[col] == lb[col])
                ++col;
            const size_t from = col > 40 ? col - 40 : 0;
            std::ostringstream out;
            out << "line " << line << ", column " << col + 1
                << "\n  expected: " << (moreA ? la.substr(from, 100) : "<end of file>")
                << "\n  actual:   " << (moreB ? lb.substr(from, 100) : "<end of file>");
            return out.str();
        }
    }
}

// Test names allow letters, digits and underscores only.
std::string TestName(const testing::TestParamInfo<std::string>& info)
{
    std::string id = info.param;
    for (char& c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return id;
}

class Fixture : public testing::TestWithParam<std::string> {};

} // namespace

TEST(FixtureSet, DataFolderHoldsFixtures)
{
    // Guards against a wrong data path, which would leave nothing to compare.
    EXPECT_GE(FixtureNames().size(), 4u) << kDataDir;
}

TEST_P(Fixture, OpensToTheExpectedJson)
{
    const std::string name = GetParam();
    auto doc = MakeTestDoc();
    std::string error;
    ASSERT_TRUE(doc->OnOpenDocument((kDataDir / (name + ".knot")).string(), &error)) << error;
    std::ostringstream json;
    WriteKnotJson(json, *doc);

    const fs::path expectedPath = kDataDir / (name + ".json");
    if (UpdateRequested()) {
        std::ofstream(expectedPath, std::ios::binary) << json.str();
        std::cout << "rewrote " << expectedPath.string() << "\n";
    } else {
        ASSERT_TRUE(fs::exists(expectedPath)) << expectedPath << " is missing; create it with PLEXORA_UPDATE_GOLDEN=1";
        const std::string expected = ReadText(expectedPath);
        EXPECT_TRUE(expected == json.str()) << name << ".json differs at " << FirstDifference(expected, json.str())
                                            << "\n(after a deliberate change: PLEXORA_UPDATE_GOLDEN=1)";
    }

    // Each fixture says what it is for.
    EXPECT_NE(ReadText(kDataDir / "README.md").find("`" + name + ".knot`"), std::string::npos)
        << name << ".knot has no description in tests/data/README.md";
}

INSTANTIATE_TEST_SUITE_P(Data, Fixture, testing::ValuesIn(FixtureNames()), TestName);
