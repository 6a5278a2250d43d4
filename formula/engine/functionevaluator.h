#pragma once
// A function text loaded once and computed record by record: the
// declaration table, the variable pool and the compiled function terms
// under one roof, as the function parser component uses them.
//
// Parse once with SetFunction; then, per record, SetChannelValue for each
// declared channel and Calculate. Calculate allocates nothing and looks up
// no names.
#include "channeldeclarations.h"
#include "formulaerrors.h"
#include "functiontermlist.h"
#include "variablepool.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace marlog::formula {

class FunctionEvaluator {
public:
    FunctionEvaluator() { m_quickSlots.fill(kUndeclared); }

    // Loads a function text (8-bit). Declarations are read first; a fault
    // there keeps the previously compiled function terms (computed with an
    // empty pool) and the new declaration table. Otherwise the function
    // terms are compiled anew. A text too large for memory gives code 4
    // (statement 1) and leaves nothing loaded.
    ParseResult SetFunction(std::string_view text);
    ParseResult LastResult() const { return m_last; }

    // Canonical form: declarations, "\r\n\r\n", function terms.
    std::string CanonicalText() const;

    // 0 when the channel's variable was set; 1 when the channel has no
    // declaration (or an empty name) and nothing was stored.
    int SetChannelValue(double value, std::uint32_t channel)
    {
        if (SetKnownChannelValue(value, channel)) [[likely]]
            return 0;
        return SetChannelValueSlow(value, channel);
    }
    // The per-record part of SetChannelValue: stores and gives true when
    // the channel's name is already known in the pool; false (nothing
    // stored) otherwise, and SetChannelValue takes the slow way.
    bool SetKnownChannelValue(double value, std::uint32_t channel)
    {
        if (channel >= kQuickChannels) [[unlikely]]
            return false;
        const std::ptrdiff_t slot = m_quickSlots[channel];
        if (slot < 0) [[unlikely]]
            return false;
        double* values = m_pool.Values();
        values[slot] = value;
        m_terms.NoteValue(values, slot, value);
        return true;
    }
    double Calculate() { return m_terms.EvaluateTerms(m_pool); }
    // Calculate when the function has a shortcut: the value in *result and
    // true; false (nothing computed) when it needs the evaluator.
    bool CalculateShortcut(double* result) const { return m_terms.EvaluateShortcut(result); }
    // Calculate without the shortcut for the linear calibration: the
    // general evaluator's answer, which the shortcut must give to the bit.
    double CalculateInEvaluator() { return m_terms.EvaluateInEvaluator(m_pool); }

    const CChannelDeclarations& Declarations() const { return m_declarations; }
    const CVariablePool& Pool() const { return m_pool; }
    const CFunctionTermList& Terms() const { return m_terms; }

private:
    ParseResult Load(std::string_view text);
    int SetChannelValueSlow(double value, std::uint32_t channel);
    void IndexChannels();
    std::int32_t* ChannelEntry(std::uint32_t channel);

    // Channel to slot: kUndeclared, kNotInterned (the name is not known in
    // the pool yet: made known on first use) or the slot of a known name.
    // Small channel numbers index a vector, the rest a map.
    static constexpr std::int32_t kUndeclared = -2;
    static constexpr std::int32_t kNotInterned = -1;
    static constexpr std::uint32_t kDenseChannels = 4096;
    // The same for the lowest channels, held in the object itself so that
    // the per-record path reads one entry and no table size or address.
    static constexpr std::uint32_t kQuickChannels = 256;
    void SetQuickSlot(std::uint32_t channel, std::int32_t entry)
    {
        if (channel < kQuickChannels)
            m_quickSlots[channel] = entry;
    }

    CChannelDeclarations m_declarations;
    CVariablePool m_pool;
    CFunctionTermList m_terms;
    ParseResult m_last;
    std::array<std::ptrdiff_t, kQuickChannels> m_quickSlots;
    std::vector<std::int32_t> m_denseSlots;
    std::unordered_map<std::uint32_t, std::int32_t> m_sparseSlots;
};

} // namespace marlog::formula
