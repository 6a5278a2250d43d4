#pragma once
// Column flags kept per column id. Every id has its own entry (ids are not
// folded modulo 32), so columns 3 and 35 never share an editor or a sort key.
#include <cstdint>
#include <vector>

class ColumnFlagTable {
public:
    // Replaces the flags of one id; negative ids are ignored.
    void Set(int id, std::uint32_t flags);
    // Adds flags to one id.
    void Add(int id, std::uint32_t flags);
    std::uint32_t Flags(int id) const;
    bool Has(int id, std::uint32_t flag) const { return (Flags(id) & flag) != 0; }
    // Removes the given flags from every id.
    void ClearFlags(std::uint32_t flags);
    void Clear() { m_flags.clear(); }

private:
    std::vector<std::uint32_t> m_flags;
};
