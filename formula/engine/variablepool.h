#pragma once
// The named values of a function: channel variables and function-term
// results.
//
// Every name has a slot (an index into the value array) for the life of
// the compiled function that uses it, so that evaluation reads and writes
// values by index and never looks a name up. Clear() forgets every value
// and every name as far as the language can tell (VariableExists is false,
// GetVariable gives 0.0) but keeps the slots, so that a function compiled
// before stays valid; Reset() drops the slots too and is used only when no
// compiled function refers to them.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace marlog::formula {

class CVariablePool {
public:
    // 0 when stored (a new name is added), 1 for an empty name (nothing
    // changes).
    int SetVariable(std::string_view name, double value);
    // The value of a name, 0.0 for an unknown one.
    double GetVariable(std::string_view name) const;
    bool VariableExists(std::string_view name) const;
    void Clear();
    void Reset();

    // The slot of a name (existing or forgotten), or -1.
    std::int32_t FindSlot(std::string_view name) const;
    // The slot of a known name, or -1.
    std::int32_t FindKnownSlot(std::string_view name) const;
    // The slot of a name, created when missing; the name is not made known.
    std::int32_t InternSlot(std::string_view name);
    // A slot that no name maps to, for a value nobody looks up by name.
    std::int32_t AddUnnamedSlot();
    // Stores by slot and makes the slot's name known.
    void SetSlot(std::int32_t slot, double value)
    {
        m_values[std::size_t(slot)] = value;
        m_known[std::size_t(slot)] = 1;
    }
    double* Values() { return m_values.data(); }
    double Value(std::int32_t slot) const { return m_values[std::size_t(slot)]; }
    std::size_t SlotCount() const { return m_values.size(); }

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, std::int32_t, NameHash, std::equal_to<>> m_slots;
    std::vector<double> m_values;
    std::vector<std::uint8_t> m_known;
};

} // namespace marlog::formula
