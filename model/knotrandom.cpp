// SPDX-License-Identifier: GPL-3.0-or-later
// Seeding and stepping of the document's generator.
#include "model/knotrandom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <time.h>

#include "model/sharedrandom.h"

namespace {

const double kModulus[10] = {259200, 134456, 243000, 139968, 214326, 120050, 145800, 121500, 175000, 510300};
const double kMultiplier[10] = {7141, 8121, 4561, 3877, 3613, 2311, 3661, 4081, 2661, 17221};
const double kIncrement[10] = {54773, 28411, 51349, 29573, 45289, 25367, 30809, 25673, 36979, 107839};

// Lagged Fibonacci sum table used only while seeding.
class LaggedTable {
public:
    LaggedTable()
    {
        m_t[41] = 1;
        m_t[40] = 2;
        for (int n = 39; n >= 0; --n)
            m_t[n] = m_t[n + 1] + m_t[n + 2];
    }
    // T[j] += T[k] with 32-bit wrap-around; both positions move down and
    // wrap from 0 to 41, so entry 0 is never stepped.
    int32_t Step()
    {
        m_t[m_j] = m_t[m_j] + m_t[m_k];
        const int32_t out = static_cast<int32_t>(m_t[m_j]);
        if (--m_j == 0)
            m_j = 41;
        if (--m_k == 0)
            m_k = 41;
        return out;
    }

private:
    uint32_t m_t[42] = {};
    int m_j = 41;
    int m_k = 11;
};

// Each character from the second on is swapped with one chosen among those
// before it (one draw from the shared source per character).
void Shuffle(char* first, char* last)
{
    const long length = last - first;
    if (length < 2)
        return;
    for (long p = 1; p < length; ++p) {
        const int r = SharedRandom::Next();
        std::swap(first[p], first[r % p]);
    }
}

// The three most significant decimal digits of v (0 <= v < 1), rounded.
void ThreeDigits(double v, char out[3])
{
    if (v == 0.0) {
        out[0] = out[1] = out[2] = '0';
        return;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2e", v); // d.dde-xx
    out[0] = buf[0];
    out[1] = buf[2];
    out[2] = buf[3];
}

} // namespace

CKnotRandom::ClockReading CKnotRandom::ReadSystemClock()
{
    timespec ts{};
    if (clock_gettime(CLOCK_REALTIME, &ts) != 0)
        return ClockReading(std::time(nullptr), 0);
    return ClockReading(ts.tv_sec, ts.tv_nsec / 1000);
}

bool CKnotRandom::ListWorkingDirectory(std::vector<std::string>& names)
{
    names.clear();
    DIR* dir = opendir(".");
    if (!dir)
        return false;
    while (const dirent* entry = readdir(dir))
        names.emplace_back(entry->d_name);
    closedir(dir);
    // Byte order: std::string compares its characters as unsigned bytes.
    std::sort(names.begin(), names.end());
    return true;
}

CKnotRandom::CKnotRandom(const Environment* env)
{
    // 1. Component table and the lagged sum table.
    for (int i = 0; i < 10; ++i) {
        m_dModulus[i] = kModulus[i];
        m_dMultiplier[i] = kMultiplier[i];
        m_dIncrement[i] = kIncrement[i];
    }
    m_dSelector = 10.0;
    LaggedTable table;

    // 2. The clock: the seconds modulo 1000 and the fraction of the second,
    // so two generators made within one second start apart.
    const ClockReading now = (env && env->clock) ? env->clock() : ReadSystemClock();
    m_dSeed =
        static_cast<double>(static_cast<long long>(now.seconds) % 1000) + static_cast<double>(now.microseconds) / 1e6;

    // 3. Thirty digits, three from each component, shuffled as they grow.
    std::memset(m_szDigits, 0, sizeof m_szDigits);
    for (int i = 0; i < 10; ++i) {
        const double v = std::fmod(m_dMultiplier[i] * m_dSeed + m_dIncrement[i], m_dModulus[i]) / m_dModulus[i];
        ThreeDigits(v, &m_szDigits[3 * i]);
        m_szDigits[3 * i + 3] = '\0';
        const size_t len = std::strlen(m_szDigits);
        Shuffle(m_szDigits, m_szDigits + len - 1);
    }

    // 4. Advance the lagged table by the first digit's code, plus one.
    const int h = static_cast<unsigned char>(m_szDigits[0]);
    for (int i = 0; i < h + 1; ++i)
        table.Step();

    // 5.-7. Mix in characters of the directory's entry names.
    std::vector<std::string> names;
    const bool listed = (env && env->listDirectory) ? env->listDirectory(names) : ListWorkingDirectory(names);
    if (listed && !names.empty() && !names.front().empty()) {
        uint32_t s = static_cast<uint32_t>(table.Step());
        const std::string& first = names.front();
        int32_t P = static_cast<int8_t>(first[s % first.size()]);
        int mixed = 0;
        for (size_t e = 1; e < names.size() && mixed < 100; ++e) {
            const std::string& name = names[e];
            s = static_cast<uint32_t>(table.Step());
            ++mixed;
            if (name.empty())
                continue;
            const int32_t code = static_cast<int8_t>(name[s % name.size()]);
            P = static_cast<int32_t>(static_cast<uint32_t>(P) * static_cast<uint32_t>(code));
        }
        const int32_t r = P % 100;
        if (r >= 0) {
            const size_t len = std::strlen(m_szDigits);
            for (int i = 0; i < r + 1; ++i)
                Shuffle(m_szDigits, m_szDigits + len - 1);
        }
    }

    // 8. The digit string as a number.
    m_dSeed = std::fabs(std::strtod(m_szDigits, nullptr));

    // 9.-11. Start values of the four states.
    for (int q = 0; q < 4; ++q)
        m_nDigitPick[q] = static_cast<unsigned char>(m_szDigits[q]) % 10;
    const int i0 = m_nDigitPick[0], i1 = m_nDigitPick[1], i2 = m_nDigitPick[2], i3 = m_nDigitPick[3];
    m_dSeedPart[0] = std::fmod(m_dSeed, m_dModulus[i3]);
    m_dSeedPart[1] = std::fmod(m_dSeed, m_dModulus[i0]);
    m_dSeedPart[2] = std::fmod(m_dSeed, m_dModulus[i1]);
    m_dSeedPart[3] = std::fmod(m_dSeed, m_dModulus[i2]);
    m_dLast = std::fmod(m_dMultiplier[i3] * m_dSeedPart[0] + m_dIncrement[i3], m_dModulus[i3]) / m_dModulus[i3];
    m_dState0 = std::fmod(m_dMultiplier[i0] * m_dSeedPart[1] + m_dIncrement[i0], m_dModulus[i0]) / m_dModulus[i0];
    m_dState1 = std::fmod(m_dMultiplier[i1] * m_dSeedPart[2] + m_dIncrement[i1], m_dModulus[i1]) / m_dModulus[i1];
    m_dState2 = std::fmod(m_dMultiplier[i2] * m_dSeedPart[3] + m_dIncrement[i2], m_dModulus[i2]) / m_dModulus[i2];

    // 12. One step; m_dLast < 1 makes it select component 0 first.
    Next();
}

double CKnotRandom::Next()
{
    const int j0 = static_cast<int>(std::fmod(m_dLast, m_dSelector));
    m_dState0 = std::fmod(m_dMultiplier[j0] * m_dState0 + m_dIncrement[j0], m_dModulus[j0]);
    const int j1 = static_cast<int>(std::fmod(m_dState0, m_dSelector));
    m_dState1 = std::fmod(m_dMultiplier[j1] * m_dState1 + m_dIncrement[j1], m_dModulus[j1]);
    const int j2 = static_cast<int>(std::fmod(m_dState1, m_dSelector));
    m_dState2 = std::fmod(m_dMultiplier[j2] * m_dState2 + m_dIncrement[j2], m_dModulus[j2]);
    m_dLast = std::fmod(m_dState2 * m_dState1 + m_dState0, m_dModulus[j2]);
    m_nPick[0] = j0;
    m_nPick[1] = j1;
    m_nPick[2] = j2;
    return m_dLast;
}

double CKnotRandom::NextUnit()
{
    const double v = Next();
    return v / m_dModulus[m_nPick[2]];
}
