// SPDX-License-Identifier: GPL-3.0-or-later
// Raw byte archive.
#include "model/bytearchive.h"

#include <algorithm>
#include <cstring>

// Writes append to the buffer and reads advance a separate position through the same bytes, so a
// read near the end comes back short.
void CByteArchive::Write(const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    m_buffer.insert(m_buffer.end(), bytes, bytes + size);
}

size_t CByteArchive::Read(void* data, size_t size)
{
    const size_t available = m_buffer.size() - std::min(m_position, m_buffer.size());
    const size_t n = std::min(size, available);
    // memcpy must not get a null pointer, even for zero bytes.
    if (n > 0)
        std::memcpy(data, m_buffer.data() + m_position, n);
    m_position += n;
    return n;
}
