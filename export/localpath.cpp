// SPDX-License-Identifier: GPL-3.0-or-later
// Lossless path conversions.
#include "export/localpath.h"

namespace {

// Converts file names between raw bytes and QString so that the round trip gives the same bytes.
// Both directions scan for the exceptional units, convert the runs between them as ordinary UTF-8
// and handle each exception singly, as byte plus or minus kEscapeBase. The std::string forms only
// wrap the QByteArray ones.
constexpr char16_t kEscapeBase = 0xDC00; // U+DC80..U+DCFF hold bytes 0x80..0xFF

// Length of the valid UTF-8 sequence at p (at most n bytes), or 0.
int ValidSequence(const unsigned char* p, size_t n)
{
    const unsigned char c = p[0];
    int len = 0;
    unsigned min = 0;
    unsigned cp = 0;
    if (c < 0x80)
        return 1;
    if ((c & 0xE0) == 0xC0) {
        len = 2;
        min = 0x80;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3;
        min = 0x800;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4;
        min = 0x10000;
        cp = c & 0x07;
    } else
        return 0;
    if (n < static_cast<size_t>(len))
        return 0;
    for (int i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // Overlong forms and surrogates must fail here, or the round trip would lose bytes: ED B2 80
    // would decode to 0xDC80, the same unit that stands for the single byte 80. Rejected, its
    // three bytes are escaped one by one.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

} // namespace

QString PathFromLocalBytes(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const size_t n = static_cast<size_t>(bytes.size());
    QString out;
    out.reserve(bytes.size());
    size_t i = 0;
    size_t runStart = 0;
    while (i < n) {
        const int len = ValidSequence(p + i, n - i);
        if (len > 0) {
            i += static_cast<size_t>(len);
            continue;
        }
        // Flushes the valid run before the bad byte. In "caf\xe9.knot", E9 announces three bytes
        // but '.' does not continue it, so "caf" is decoded and U+DCE9 follows.
        out += QString::fromUtf8(bytes.constData() + runStart, static_cast<qsizetype>(i - runStart));
        out += QChar(char16_t(kEscapeBase + p[i]));
        ++i;
        runStart = i;
    }
    out += QString::fromUtf8(bytes.constData() + runStart, static_cast<qsizetype>(n - runStart));
    return out;
}

QByteArray LocalPathBytes(const QString& path)
{
    QByteArray out;
    out.reserve(path.size());
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t c = path.at(i).unicode();
        const bool lowSurrogate = c >= 0xDC80 && c <= 0xDCFF;
        // A low surrogate after a high one is half of a real character: U+1F480 is D83D DC80, and
        // its DC80 must not become byte 80.
        const bool paired = i > 0 && QChar::isHighSurrogate(path.at(i - 1).unicode());
        if (!lowSurrogate || paired)
            continue;
        out += QStringView(path).mid(runStart, i - runStart).toUtf8();
        out += char(c - kEscapeBase);
        runStart = i + 1;
    }
    out += QStringView(path).mid(runStart).toUtf8();
    return out;
}

std::string LocalPathString(const QString& path)
{
    const QByteArray bytes = LocalPathBytes(path);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString PathFromLocalString(const std::string& bytes)
{
    return PathFromLocalBytes(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}
