// SPDX-License-Identifier: GPL-3.0-or-later
// The records of a traced band: BandStep, the direction and loop codes, and
// the growable BandStepList that holds one band slot's records.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "bands/knotpoint.h"

// Quadrant points around a vertex, named by compass direction with y growing
// downward, and the two points of a border loop.
constexpr int32_t DIR_NE = 0;
constexpr int32_t DIR_SE = 1;
constexpr int32_t DIR_SW = 2;
constexpr int32_t DIR_NW = 3;
constexpr int32_t DIR_LOOP_E = 4;
constexpr int32_t DIR_LOOP_W = 5;

// `state` of a loop record.
constexpr int32_t LOOP_TOP = 3;
constexpr int32_t LOOP_BOTTOM = 4;

// `mark`: the band passes over another strand from this record to the next.
constexpr int32_t MARK_OVER = 2;

// The tracer writes the first four fields. The drawing position (px, py)
// and the mark belong to a geometry (CBandPath::BuildPoints): a document's
// own records keep them zero.
struct BandStep {
    int32_t x = 0;
    int32_t y = 0;
    int32_t dir = 0;
    int32_t state = 0;
    int32_t px = 0;
    int32_t py = 0;
    int32_t mark = 0;
};

// A growable array of records. Growing appends zeroed records; emptying sets
// the count to 0. Records at or beyond the count are always zero in storage,
// so emptying only clears what was written since the last empty: a trace
// costs what it writes, not what the list could hold.
class BandStepList {
public:
    BandStepList() { Reserve(600); }

    int Count() const { return m_nCount; }
    int Room() const { return m_nRoom; }

    // Grows to `count` records (new ones zeroed); never shrinks.
    void GrowTo(int count, int room = -1);
    void Empty();
    void Reserve(int room);

    const BandStep& At(int i) const { return m_data[static_cast<size_t>(i)]; }
    // Mutable access to an existing record (i < Count()).
    BandStep& Mutable(int i)
    {
        if (i + 1 > m_nDirty)
            m_nDirty = i + 1;
        return m_data[static_cast<size_t>(i)];
    }
    // Writes a record's vertex fields; an index not below the count first
    // grows the list to hold it, with room for the index + 40.
    void WriteAt(int i, int32_t x, int32_t y, int32_t dir, int32_t state);

private:
    std::vector<BandStep> m_data;
    int m_nCount = 0;
    int m_nRoom = 0;
    int m_nDirty = 0; // records from here on are zero in storage
};
