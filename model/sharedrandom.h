// SPDX-License-Identifier: GPL-3.0-or-later
// The process-wide integer random source shared by the document, its
// generator, the random knot search and grid editing. The order of draws is
// part of the program's behaviour, so this is our own generator and never the
// C library's rand().
#pragma once
#include <cstdint>

namespace SharedRandom {

constexpr int kRandMax = 32767;

// Sets the 32-bit state (it starts at 1).
void Seed(uint32_t seed);
// state = state * 214013 + 2531011 (mod 2^32); returns bits 16..30 (0..32767).
int Next();
// The current state, for tests and diagnostics.
uint32_t State();

} // namespace SharedRandom
