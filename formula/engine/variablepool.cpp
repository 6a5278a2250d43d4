/*
 * Maps names to dense slot indices in a value array, with a known flag per slot that decides
 * whether the language sees the name. InternSlot creates a slot without making it known, while
 * SetSlot stores a value and marks the slot known.
 */
#include "variablepool.h"

#include <algorithm>

namespace marlog::formula {

int CVariablePool::SetVariable(std::string_view name, double value)
{
    if (name.empty())
        return 1;
    SetSlot(InternSlot(name), value);
    return 0;
}

double CVariablePool::GetVariable(std::string_view name) const
{
    const std::int32_t slot = FindSlot(name);
    // FindSlot is used rather than FindKnownSlot, because after Clear the value is 0.0 either way.
    return slot >= 0 ? m_values[std::size_t(slot)] : 0.0;
}

bool CVariablePool::VariableExists(std::string_view name) const { return FindKnownSlot(name) >= 0; }

void CVariablePool::Clear()
{
    std::fill(m_values.begin(), m_values.end(), 0.0);
    std::fill(m_known.begin(), m_known.end(), std::uint8_t(0));
}

void CVariablePool::Reset()
{
    m_slots.clear();
    m_values.clear();
    m_known.clear();
}

std::int32_t CVariablePool::FindSlot(std::string_view name) const
{
    const auto it = m_slots.find(name);
    return it == m_slots.end() ? -1 : it->second;
}

std::int32_t CVariablePool::FindKnownSlot(std::string_view name) const
{
    const std::int32_t slot = FindSlot(name);
    return slot >= 0 && m_known[std::size_t(slot)] ? slot : -1;
}

std::int32_t CVariablePool::InternSlot(std::string_view name)
{
    // A new slot takes the current size as its index, so slots stay dense and both arrays grow
    // together. A repeated name keeps its slot.
    const auto [it, added] = m_slots.try_emplace(std::string(name), std::int32_t(m_values.size()));
    if (added) {
        m_values.push_back(0.0);
        m_known.push_back(0);
    }
    return it->second;
}

std::int32_t CVariablePool::AddUnnamedSlot()
{
    m_values.push_back(0.0);
    m_known.push_back(0);
    return std::int32_t(m_values.size() - 1);
}

} // namespace marlog::formula
