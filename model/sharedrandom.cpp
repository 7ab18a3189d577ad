// SPDX-License-Identifier: GPL-3.0-or-later
// The shared integer random source.
#include "model/sharedrandom.h"

namespace {
uint32_t g_state = 1;
}

namespace SharedRandom {

void Seed(uint32_t seed) { g_state = seed; }

int Next()
{
    g_state = g_state * 214013u + 2531011u;
    return static_cast<int>((g_state >> 16) & 0x7fffu);
}

uint32_t State() { return g_state; }

} // namespace SharedRandom
