// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/sharedrandom.h"

#include <gtest/gtest.h>

// The draws share one state, so Seed must come first and the values are compared strictly in
// order.
TEST(SharedRandom, MatchesTheClassicLinearCongruentialSequence)
{
    // With seed 1 the sequence starts 41, 18467, 6334, 26500, 19169.
    SharedRandom::Seed(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected)
        EXPECT_EQ(SharedRandom::Next(), value);
}
