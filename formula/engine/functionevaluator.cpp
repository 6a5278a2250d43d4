/*
 * Loads a function text in two phases, declarations first and terms second, and then rebuilds the
 * channel index that maps each channel to its pool slot. The index has three layers: a fixed array
 * for channels below 256, a vector for channels below 4096 sized to the highest such channel, and
 * a map for the rest. SetChannelValueSlow handles what the inline path cannot: channels beyond the
 * array, undeclared channels and names not yet made known to the pool.
 */
#include "functionevaluator.h"

#include <algorithm>
#include <new>

namespace marlog::formula {

ParseResult FunctionEvaluator::SetFunction(std::string_view text)
{
    try {
        return Load(text);
    } catch (const std::bad_alloc&) {
        // Too large to hold: nothing of it is kept.
        m_terms.Clear();
        m_pool.Reset();
        m_declarations.Clear();
        // Rebuilt from the now empty declarations, so every channel reads as undeclared.
        IndexChannels();
        m_last = {1, OutOfMemory};
        return m_last;
    }
}

ParseResult FunctionEvaluator::Load(std::string_view text)
{
    m_declarations.Clear();
    m_pool.Clear();
    m_last = ParseResult();

    m_last = m_declarations.ParseDeclarations(text);
    if (!m_last.ok()) {
        // The terms stay, computed from the cleared pool.
        m_terms.TakeInputFrom(m_pool);
        IndexChannels();
        return m_last;
    }

    // No compiled term refers to the pool any more: start it afresh.
    m_terms.Clear();
    m_pool.Reset();
    // Bindings for channel 0 get no pool variable; the names are entered before the terms are
    // compiled against the pool.
    for (const ChannelBinding& b : m_declarations.Bindings())
        if (b.channel >= 1)
            m_pool.SetVariable(b.name, 0.0);

    m_last = m_terms.ParseImplementation(text, m_pool);
    IndexChannels();
    return m_last;
}

std::string FunctionEvaluator::CanonicalText() const
{
    std::string out;
    // The four extra bytes are for the "\r\n\r\n" separator.
    out.reserve(m_declarations.DeclarationText().size() + m_terms.ImplementationText().size() + 4);
    out.append(m_declarations.DeclarationText());
    out.append("\r\n\r\n");
    out.append(m_terms.ImplementationText());
    return out;
}

void FunctionEvaluator::IndexChannels()
{
    m_quickSlots.fill(kUndeclared);
    m_denseSlots.clear();
    m_sparseSlots.clear();
    std::uint32_t denseSize = 0;
    // Example: channels 3 and 5000 give a dense vector of 4 entries, while 5000 goes to the map.
    for (const ChannelBinding& b : m_declarations.Bindings())
        if (b.channel < kDenseChannels)
            denseSize = std::max(denseSize, b.channel + 1);
    m_denseSlots.assign(denseSize, kUndeclared);
    for (const ChannelBinding& b : m_declarations.Bindings()) {
        std::int32_t entry = kUndeclared;
        // An empty name stays kUndeclared, so setting that channel returns 1.
        if (!b.name.empty()) {
            const std::int32_t slot = m_pool.FindKnownSlot(b.name);
            entry = slot >= 0 ? slot : kNotInterned;
        }
        if (b.channel < kDenseChannels)
            m_denseSlots[b.channel] = entry;
        else
            m_sparseSlots[b.channel] = entry;
        SetQuickSlot(b.channel, entry);
    }
}

std::int32_t* FunctionEvaluator::ChannelEntry(std::uint32_t channel)
{
    if (channel < m_denseSlots.size())
        return &m_denseSlots[channel];
    // Channels below 4096 past the vector's end are never in the map either; an empty map skips
    // the hash lookup.
    if (m_sparseSlots.empty())
        return nullptr;
    const auto it = m_sparseSlots.find(channel);
    return it == m_sparseSlots.end() ? nullptr : &it->second;
}

int FunctionEvaluator::SetChannelValueSlow(double value, std::uint32_t channel)
{
    std::int32_t* entry = ChannelEntry(channel);
    if (!entry || *entry == kUndeclared)
        return 1;
    if (*entry == kNotInterned) {
        // First value of this name since the pool was cleared: from now on
        // the name is known and its slot is written directly.
        *entry = m_pool.InternSlot(m_declarations.NameOf(channel));
        SetQuickSlot(channel, *entry);
    }
    m_pool.SetSlot(*entry, value);
    // The term list receives each stored value, as it does on the fast path.
    m_terms.NoteValue(m_pool.Values(), *entry, value);
    return 0;
}

} // namespace marlog::formula
