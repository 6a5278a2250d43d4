#include "listkit/reportlist/core/columnflags.h"

namespace {
// Column ids are list-view sub-item numbers; anything beyond this is not a
// column a list could hold and is ignored rather than allocated for.
constexpr int kMaxColumnId = 1 << 16;
}

void ColumnFlagTable::Set(int id, std::uint32_t flags)
{
    if (id < 0 || id >= kMaxColumnId)
        return;
    if (static_cast<std::size_t>(id) >= m_flags.size()) {
        if (flags == 0)
            return;
        m_flags.resize(static_cast<std::size_t>(id) + 1, 0);
    }
    m_flags[static_cast<std::size_t>(id)] = flags;
}

void ColumnFlagTable::Add(int id, std::uint32_t flags)
{
    Set(id, Flags(id) | flags);
}

std::uint32_t ColumnFlagTable::Flags(int id) const
{
    if (id < 0 || static_cast<std::size_t>(id) >= m_flags.size())
        return 0;
    return m_flags[static_cast<std::size_t>(id)];
}

void ColumnFlagTable::ClearFlags(std::uint32_t flags)
{
    for (auto& f : m_flags)
        f &= ~flags;
}
