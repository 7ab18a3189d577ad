// SPDX-License-Identifier: GPL-3.0-or-later
// Argument parsing helpers.
#include "cli/cliargs.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <string>

// Turns the text of command line values into numbers, pairs, lengths and band styles, and throws
// CliError with a message naming the option or operation when the text cannot be used. The pair
// and axes parsers only cut at the separator and hand each half to the integer or real parser, so
// both halves get the same checks. The C conversion functions set errno on overflow but do not
// clear it on success, so the number parsers zero it first; the end pointer then catches trailing
// text such as "12abc".
int ParseIntArg(const std::string& text, int lo, int hi, const std::string& what)
{
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || errno != 0 || *end != '\0')
        throw CliError{what + ": '" + text + "' is not a whole number"};
    if (v < lo || v > hi)
        throw CliError{what + ": " + text + " is outside " + std::to_string(lo) + ".." + std::to_string(hi)};
    return static_cast<int>(v);
}

uint32_t ParseSeedArg(const std::string& text, const std::string& what)
{
    errno = 0;
    char* end = nullptr;
    // strtoull accepts a minus sign and wraps the value, so "-18446744073709551615" would come out
    // as 1; asking for a digit first rejects signs and leading spaces.
    const bool digits = !text.empty() && std::isdigit(static_cast<unsigned char>(text[0]));
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (!digits || *end != '\0')
        throw CliError{what + ": '" + text + "' is not a whole number"};
    // 4294967296 converts without error in 64 bits, so this comparison is what keeps the cast
    // below from dropping bits.
    if (errno == ERANGE || v > 4294967295ull)
        throw CliError{what + ": " + text + " is outside 0..4294967295"};
    return static_cast<uint32_t>(v);
}

double ParseDoubleArg(const std::string& text, double lo, double hi, const std::string& what)
{
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod reads "inf" and "nan" without an error, and a NaN would pass both range comparisons
    // below.
    if (text.empty() || errno != 0 || *end != '\0' || !std::isfinite(v))
        throw CliError{what + ": '" + text + "' is not a number"};
    if (v < lo || v > hi) {
        char range[64];
        std::snprintf(range, sizeof range, "%g..%g", lo, hi);
        throw CliError{what + ": " + text + " is outside " + range};
    }
    return v;
}

void ParseAxesArg(const std::string& text, double& major, double& minor)
{
    const size_t comma = text.find(',');
    if (comma == std::string::npos)
        throw CliError{"--axes: expected MAJOR,MINOR"};
    major = ParseDoubleArg(text.substr(0, comma), 0.001, 100.0, "--axes");
    minor = ParseDoubleArg(text.substr(comma + 1), 0.001, 100.0, "--axes");
}

void ParseIntPair(const std::string& text, char sep, int lo1, int hi1, int lo2, int hi2, int& a, int& b,
                  const std::string& what)
{
    const size_t at = text.find(sep);
    if (at == std::string::npos)
        throw CliError{what + ": expected A" + std::string(1, sep) + "B, got '" + text + "'"};
    a = ParseIntArg(text.substr(0, at), lo1, hi1, what);
    b = ParseIntArg(text.substr(at + 1), lo2, hi2, what);
}

LengthArg ParseLengthArg(const std::string& text, const std::string& what, double minPoints)
{
    static const struct {
        const char* unit;
        double points;
    } units[] = {{"mm", 72.0 / 25.4}, {"cm", 72.0 / 2.54}, {"in", 72.0}, {"pt", 1.0}};
    // The limits apply after conversion to points: "180mm" is 180 * 72 / 25.4, about 510.2, and
    // passes, while "201in" is 14472 and fails.
    for (const auto& u : units) {
        const size_t n = std::char_traits<char>::length(u.unit);
        if (text.size() <= n || text.compare(text.size() - n, n, u.unit) != 0)
            continue;
        const std::string number = text.substr(0, text.size() - n);
        errno = 0;
        char* end = nullptr;
        const double v = std::strtod(number.c_str(), &end);
        // Leaving the loop leads to the same message as a missing unit.
        if (errno != 0 || *end != '\0' || !std::isfinite(v) || number.empty() || std::isspace(number[0]))
            break;
        const double points = v * u.points;
        if (points < minPoints || points > 14400.0) {
            char range[64];
            std::snprintf(range, sizeof range, "%gpt..14400pt (200in)", minPoints);
            throw CliError{what + ": " + text + " is outside " + range};
        }
        return LengthArg{v, u.unit, points};
    }
    throw CliError{what + ": '" + text + "' is not a length such as 180mm, 18cm, 7in or 510pt"};
}

BandStyle ParseStyleArg(const std::string& text)
{
    if (text == "classic")
        return BandStyle::Classic;
    if (text == "curved")
        return BandStyle::Curved;
    throw CliError{"--style: unknown style '" + text + "' (classic or curved)"};
}
