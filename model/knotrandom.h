// SPDX-License-Identifier: GPL-3.0-or-later
// CKnotRandom: the document's own generator of real numbers. It chains three
// of ten small linear congruential generators, chosen afresh at every step
// from digits of the previous values, and is seeded from the clock, the
// shared integer source and the names in the current working directory.
#pragma once
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

class CKnotRandom {
public:
    // One reading of the calendar clock. A clock that reads whole seconds
    // converts from time_t, with no microseconds.
    struct ClockReading {
        ClockReading(time_t wholeSeconds = 0, long micro = 0) : seconds(wholeSeconds), microseconds(micro) {}
        time_t seconds;
        long microseconds; // 0..999999
    };

    // Where the seed material comes from. Both are replaceable so that tests
    // and fixed seeds are deterministic; empty functions mean the defaults
    // (the system clock and the current working directory).
    struct Environment {
        std::function<ClockReading()> clock;
        // Fills the entry names (including "." and "..") in ascending byte
        // order; returns false when the directory cannot be listed.
        std::function<bool(std::vector<std::string>&)> listDirectory;
    };

    explicit CKnotRandom(const Environment* env = nullptr);

    // One step; returns v with 0 <= v < m[j2].
    double Next();
    // Next() divided by the modulus of the component it selected: 0 <= u < 1.
    double NextUnit();

    // The default clock: the system's calendar time to the microsecond.
    static ClockReading ReadSystemClock();
    // The default directory listing: the current working directory.
    static bool ListWorkingDirectory(std::vector<std::string>& names);

    double m_dState0 = 0.0;
    double m_dState1 = 0.0;
    double m_dState2 = 0.0;
    double m_dLast = 0.0;
    double m_dModulus[10];
    double m_dIncrement[10];
    double m_dMultiplier[10];
    double m_dSelector = 10.0;
    int32_t m_nPick[3] = {0, 0, 0};
    int32_t m_nDigitPick[4] = {0, 0, 0, 0};
    char m_szDigits[60] = {};
    double m_dSeedPart[4] = {0.0, 0.0, 0.0, 0.0};
    double m_dSeed = 0.0;
};
