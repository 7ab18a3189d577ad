#include "model/knotrandom.h"
#include "model/sharedrandom.h"
#include "tests/common/testdoc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <algorithm>

TEST(KnotRandom, FirstStepAfterSeedingSelectsComponentZero)
{
    for (time_t clock : {0, 1, 999, 1766400123}) {
        SCOPED_TRACE(clock);
        SharedRandom::Seed(7);
        const auto env = FixedEnvironment(clock);
        CKnotRandom r(&env);
        EXPECT_EQ(r.m_nPick[0], 0);
        // The seed is the 30-digit string as a number.
        EXPECT_EQ(std::strlen(r.m_szDigits), 30u);
        EXPECT_DOUBLE_EQ(r.m_dSeed, std::strtod(r.m_szDigits, nullptr));
        for (int q = 0; q < 4; ++q)
            EXPECT_EQ(r.m_nDigitPick[q], (r.m_szDigits[q] - '0' + 8) % 10);
    }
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
