// SPDX-License-Identifier: GPL-3.0-or-later
// BandStepList: growth and emptying.
#include "bands/bandstep.h"

#include <cstring>

void BandStepList::Reserve(int room)
{
    if (room > m_nRoom)
        m_nRoom = room;
}

void BandStepList::GrowTo(int count, int room)
{
    if (count <= m_nCount)
        return;
    // Storage is kept when the list is emptied, so a later trace usually reuses it; those slots
    // are already zero because Empty cleared them.
    if (static_cast<size_t>(count) > m_data.size())
        m_data.resize(static_cast<size_t>(count)); // value-initialised: zeroed
    m_nCount = count;
    Reserve(room < 0 ? count : room);
}

void BandStepList::Empty()
{
    // Clears up to the highest record handed out by Mutable, which keeps the zero-beyond-the-count
    // rule that GrowTo relies on when it only raises the count.
    if (m_nDirty > 0)
        std::memset(static_cast<void*>(m_data.data()), 0, sizeof(BandStep) * static_cast<size_t>(m_nDirty));
    m_nDirty = 0;
    m_nCount = 0;
}

void BandStepList::WriteAt(int i, int32_t x, int32_t y, int32_t dir, int32_t state)
{
    if (i < 0)
        return;
    if (i >= m_nCount)
        GrowTo(i + 1, i + 40);
    BandStep& r = Mutable(i);
    r.x = x;
    r.y = y;
    r.dir = dir;
    r.state = state;
}
