// SPDX-License-Identifier: GPL-3.0-or-later
// CByteArchive: raw reads and writes of fixed widths over a byte buffer.
// A loading archive hands out what it holds and reports how much it could;
// a storing archive collects what is written.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class CByteArchive {
public:
    enum Mode { Store, Load };

    explicit CByteArchive(Mode mode) : m_mode(mode) {}
    CByteArchive(const uint8_t* data, size_t size) : m_mode(Load), m_buffer(data, data + size) {}

    bool IsStoring() const { return m_mode == Store; }
    bool IsLoading() const { return m_mode == Load; }

    void Write(const void* data, size_t size);
    // Copies up to `size` bytes; returns how many there were.
    size_t Read(void* data, size_t size);

    const std::vector<uint8_t>& Buffer() const { return m_buffer; }

private:
    Mode m_mode;
    std::vector<uint8_t> m_buffer;
    size_t m_position = 0;
};
