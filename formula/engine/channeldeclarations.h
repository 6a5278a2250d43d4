#pragma once
// The declaration table: which variable name each channel is bound to.
//
// A declaration reads ":" name "=" keyword "(" channel sep second sep ...
// with sep being ")" or ",". The name is every character between ":" and
// "=" except spaces and tabs; the keyword is the upper-case letters between
// "=" and "("; only "VAL" and "CHANNEL" bind (any other keyword counts as a
// declaration that binds nothing). The channel is the decimal value of the
// digits up to the first separator (no digits: channel 0); the second
// argument must be present and is discarded.
//
// A declaration whose last separator is the last character of the text is
// complete: a separator found is a separator, wherever it stands (as "=" may
// be the last character of a name).
#include "formulaerrors.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace marlog::formula {

struct ChannelBinding {
    std::uint32_t channel = 0;
    std::string name;
};

class CChannelDeclarations {
public:
    // Sets the declaration text, then reads every declaration of the full
    // function text. Stops at the first fault; the bindings read before it
    // stay. Codes 1, 2, 3 (also for a channel beyond 32 bits) and 38.
    ParseResult ParseDeclarations(std::string_view text);

    // The name bound to a channel, empty when none.
    const std::string& NameOf(std::uint32_t channel) const;
    bool IsDeclared(std::uint32_t channel) const { return m_index.count(channel) != 0; }
    // Largest declared channel, 0 when none.
    std::uint32_t HighestChannel() const;
    // The bindings in order of declaration.
    const std::vector<ChannelBinding>& Bindings() const { return m_bindings; }
    void Clear();

    const std::string& DeclarationText() const { return m_text; }

private:
    std::vector<ChannelBinding> m_bindings;
    std::unordered_map<std::uint32_t, std::size_t> m_index;
    std::string m_text;
};

} // namespace marlog::formula
