// SPDX-License-Identifier: GPL-3.0-or-later
// Deterministic documents for the core tests: a fixed clock and a fixed
// directory listing, so every construction draws the same numbers.
#pragma once
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/common/docinternals.h"
#include "model/plexoradoc.h"
#include "model/sharedrandom.h"

constexpr time_t kTestClock = 1766400000;

inline CKnotRandom::Environment FixedEnvironment(time_t clock = kTestClock,
                                                 std::vector<std::string> names = {".", "..", "a.knot", "b"})
{
    CKnotRandom::Environment env;
    env.clock = [clock] { return clock; };
    env.listDirectory = [names](std::vector<std::string>& out) {
        out = names;
        return true;
    };
    return env;
}

inline std::unique_ptr<CPlexoraDoc> MakeTestDoc(uint32_t sharedSeed = 1,
                                                const CKnotRandom::Environment& env = FixedEnvironment())
{
    SharedRandom::Seed(sharedSeed);
    auto doc = std::make_unique<CPlexoraDoc>(&env);
    doc->OnNewDocument();
    return doc;
}

// A 4x3 grid of crossings: two bands, drawn red and blue.
inline std::unique_ptr<CPlexoraDoc> TwoBandTestDoc()
{
    auto doc = MakeTestDoc();
    doc->FillGrid(4, 3, VS_CROSSING);
    PlexoraDocInternals::BandColor(*doc, 0) = MakeRGB(200, 30, 30);
    PlexoraDocInternals::BandColor(*doc, 1) = MakeRGB(30, 30, 200);
    return doc;
}

// What a failing comparison of two history states shows: the counts, the
// start vertex, the frame and the thickness, and the grid and the colours
// as one number each.
inline void PrintTo(const KnotState& s, std::ostream* os)
{
    uint32_t grid = 0, colours = s.edge * 7u + s.frame * 11u + s.background * 13u;
    for (int x = 0; x < MAX_GRID; ++x)
        for (int y = 0; y < MAX_GRID; ++y)
            grid = grid * 31u + static_cast<uint32_t>(s.grid.cells[x][y]);
    for (COLORREF c : s.bands)
        colours = colours * 31u + c;
    *os << s.columns << "x" << s.rows << " from " << s.startX << "," << s.startY << " frame " << s.frameWidth << "x"
        << s.frameHeight << " thickness " << s.thickness << " grid #" << grid << " colours #" << colours;
}
