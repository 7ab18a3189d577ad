// SPDX-License-Identifier: GPL-3.0-or-later
// Small argument helpers of plexora-cli: numbers and number pairs with
// clear errors.
#pragma once
#include <cstdint>
#include <string>

#include "geometry/knotgeometry.h"

struct CliError {
    std::string message;
};

// Parses a whole decimal integer in [lo, hi]; throws CliError naming `what`.
int ParseIntArg(const std::string& text, int lo, int hi, const std::string& what);
// Parses a whole decimal number in 0..4294967295 (a 32-bit seed).
uint32_t ParseSeedArg(const std::string& text, const std::string& what);
// Parses a finite real number in [lo, hi].
double ParseDoubleArg(const std::string& text, double lo, double hi, const std::string& what);
// "MAJOR,MINOR" of --axes: two ellipse axes, each 0.001..100.
void ParseAxesArg(const std::string& text, double& major, double& minor);
// "A<sep>B" into two integers.
void ParseIntPair(const std::string& text, char sep, int lo1, int hi1, int lo2, int hi2, int& a, int& b,
                  const std::string& what);
// A length with its unit, "180mm", "18cm", "7in" or "510pt": the number,
// the unit as written and the length in points (1/72 inch), which lies
// between minPoints and 14400 pt (200 inches, the largest PDF page).
struct LengthArg {
    double value = 0.0;
    std::string unit;
    double points = 0.0;
};
LengthArg ParseLengthArg(const std::string& text, const std::string& what, double minPoints = 1.0);
// "classic" or "curved", the band style of --style.
BandStyle ParseStyleArg(const std::string& text);
