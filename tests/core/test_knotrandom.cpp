// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/knotrandom.h"
#include "model/sharedrandom.h"
#include "tests/common/testdoc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

TEST(KnotRandom, SeedingGivesKnownDigitsAndComponents)
{
    // Shared source seeded with 7, the fixed test directory listing. The
    // component picks are the first four digits d taken as (d + 8) % 10.
    struct Case {
        time_t clock;
        const char* digits;
        int digitPick[4];
        double seed;
    };
    const Case cases[] = {
        {0, "112111112121221211122121121111", {9, 9, 0, 9}, 1.1211111212122121e+29},
        {1, "923621258222223037342232742925", {7, 0, 1, 4}, 9.2362125822222306e+29},
        {999, "453672969510824292860967524344", {2, 3, 1, 4}, 4.5367296951082427e+29},
        {1766400123, "935162504086837863003641560202", {7, 1, 3, 9}, 9.351625040868378e+29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        SharedRandom::Seed(7);
        const auto env = FixedEnvironment(c.clock);
        CKnotRandom r(&env);
        EXPECT_STREQ(r.m_szDigits, c.digits);
        for (int q = 0; q < 4; ++q)
            EXPECT_EQ(r.m_nDigitPick[q], c.digitPick[q]) << q;
        EXPECT_DOUBLE_EQ(r.m_dSeed, c.seed);
        // The start values lie below 1, so the first step selects component 0.
        EXPECT_EQ(r.m_nPick[0], 0);
    }
}

TEST(KnotRandom, TheFractionOfTheSecondMovesTheSeed)
{
    // Generators, and so documents, made within one second start apart; a
    // reading of whole seconds seeds exactly as the seconds alone.
    const long micro[] = {0, 100000, 500000, 900000};
    std::set<std::string> digits;
    std::set<std::vector<int>> grids;
    for (long us : micro) {
        SCOPED_TRACE(us);
        CKnotRandom::Environment env = FixedEnvironment(1766400123);
        env.clock = [us] { return CKnotRandom::ClockReading(1766400123, us); };
        SharedRandom::Seed(7);
        CKnotRandom r(&env);
        if (us == 0) {
            EXPECT_STREQ(r.m_szDigits, "935162504086837863003641560202");
        }
        digits.insert(r.m_szDigits);
        SharedRandom::Seed(7);
        CPlexoraDoc doc(&env);
        grids.insert(std::vector<int>(&doc.Grid().cells[0][0], &doc.Grid().cells[0][0] + MAX_GRID * MAX_GRID));
    }
    EXPECT_EQ(digits.size(), 4u);
    EXPECT_EQ(grids.size(), 4u);
}

TEST(KnotRandom, ValuesStayInRange)
{
    SharedRandom::Seed(3);
    const auto env = FixedEnvironment();
    CKnotRandom r(&env);
    int seen[3] = {0, 0, 0};
    for (int i = 0; i < 20000; ++i) {
        const double v = r.Next();
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, r.m_dModulus[r.m_nPick[2]]);
        const double u = r.NextUnit();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        const int state = static_cast<int>(u * 3.0);
        ASSERT_GE(state, 0);
        ASSERT_LE(state, 2);
        ++seen[state];
    }
    // All three vertex states come up.
    EXPECT_GT(seen[0], 1000);
    EXPECT_GT(seen[1], 1000);
    EXPECT_GT(seen[2], 1000);
}

TEST(KnotRandom, SameSecondSameSourceSameDirectoryGiveTheSameSequence)
{
    const auto env = FixedEnvironment(1766400042, {".", "..", "x", "\xe9t\xe9"});
    SharedRandom::Seed(99);
    CKnotRandom a(&env);
    SharedRandom::Seed(99);
    CKnotRandom b(&env);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(a.Next(), b.Next());
}

TEST(KnotRandom, DirectoryContentsChangeTheSeed)
{
    // Differences in the names mixed in, including bytes above 127 (negative
    // codes), change the shuffles and so the seed. An unlistable directory
    // skips the mixing and still seeds.
    CKnotRandom::Environment unlistable;
    unlistable.clock = [] { return time_t(1766400042); };
    unlistable.listDirectory = [](std::vector<std::string>&) { return false; };
    const std::vector<std::vector<std::string>> listings = {
        {"."}, {".", "..", "abc"}, {".", "..", "\xff\xfe"}, {".", "..", "abc", "zz"}};
    std::vector<std::string> seeds;
    for (const auto& names : listings) {
        SharedRandom::Seed(5);
        const auto env = FixedEnvironment(1766400042, names);
        CKnotRandom r(&env);
        seeds.emplace_back(r.m_szDigits);
    }
    SharedRandom::Seed(5);
    CKnotRandom r(&unlistable);
    EXPECT_EQ(std::strlen(r.m_szDigits), 30u);
    EXPECT_EQ(r.m_nPick[0], 0);
    int distinct = 0;
    for (size_t i = 1; i < seeds.size(); ++i)
        distinct += seeds[i] != seeds[0];
    EXPECT_GE(distinct, 2);
}

TEST(KnotRandom, DefaultListingIsSortedAndHasDotEntries)
{
    std::vector<std::string> names;
    ASSERT_TRUE(CKnotRandom::ListWorkingDirectory(names));
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], ".");
    EXPECT_EQ(names[1], "..");
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}
