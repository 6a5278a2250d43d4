/*
 * Reads the declarations of a function text into a list of channel-to-name bindings kept in
 * declaration order, plus a hash index from channel to list position for lookups.
 * ParseDeclarations scans for each ':' and walks name, keyword, channel and second argument by
 * hand, stopping at the first fault with that declaration's number. NameOf, IsDeclared and
 * HighestChannel only read these tables; Clear empties them together with the stored declaration
 * text.
 */
#include "channeldeclarations.h"

#include "charclasses.h"
#include "functiontext.h"

#include <algorithm>

namespace marlog::formula {

namespace {
const std::string kEmpty;

bool IsSeparator(char c) { return c == ')' || c == ','; }
} // namespace

ParseResult CChannelDeclarations::ParseDeclarations(std::string_view text)
{
    // Stored before scanning, so it is kept even when a fault ends the parse early.
    m_text = marlog::formula::DeclarationText(text);

    const std::size_t n = text.size();
    // Counts every ':' found, binding or not, so a fault reports the number of the declaration it
    // occurs in.
    std::uint32_t counter = 1;
    std::size_t i = 0;
    while (i < n) {
        if (text[i] != ':') {
            ++i;
            continue;
        }
        // Name: up to "=", spaces and tabs dropped.
        std::size_t p = i + 1;
        std::string name;
        for (;; ++p) {
            // A ';' or the end of the text before '=' leaves the declaration incomplete.
            if (p >= n || text[p] == ';')
                return {counter, MissingEqualInDeclaration};
            const char c = text[p];
            if (c == '=')
                break;
            if (c != ' ' && c != '\t')
                name.push_back(c);
        }
        // Keyword: the upper-case letters up to "(".
        std::string keyword;
        for (++p;; ++p) {
            if (p >= n || text[p] == ';')
                return {counter, MissingParenInDeclaration};
            const char c = text[p];
            if (c == '(')
                break;
            if (c >= 'A' && c <= 'Z')
                keyword.push_back(c);
        }
        // For any other keyword nothing is bound and p rests on '(', yet the declaration is still
        // counted.
        if (keyword == "VAL" || keyword == "CHANNEL") {
            // Channel: the digits up to the first separator.
            std::uint64_t channel = 0;
            for (++p;; ++p) {
                if (p >= n || text[p] == ';')
                    return {counter, MissingSeparatorInDeclaration};
                const char c = text[p];
                if (IsSeparator(c))
                    break;
                // Non-digits before the separator are skipped, so "1a2" reads as channel 12.
                if (IsDigit(static_cast<unsigned char>(c))) {
                    channel = channel * 10 + std::uint64_t(c - '0');
                    // Checked after each digit, so the 64-bit accumulator is caught as soon as it
                    // passes 32 bits and long before it could wrap.
                    if (channel > 0xFFFFFFFFull)
                        return {counter, MissingSeparatorInDeclaration};
                }
            }
            // Second argument: must be ended by a separator; its value is
            // not used.
            for (++p;; ++p) {
                if (p >= n || text[p] == ';')
                    return {counter, MissingSeparatorInDeclaration};
                if (IsSeparator(text[p]))
                    break;
            }
            const auto ch = static_cast<std::uint32_t>(channel);
            // Checked before inserting; on this fault the bindings read earlier stay.
            if (IsDeclared(ch))
                return {counter, ChannelDeclaredTwice};
            // The index records the list position the binding is about to take.
            m_index.emplace(ch, m_bindings.size());
            m_bindings.push_back({ch, std::move(name)});
        }
        ++counter;
        // The character after the last one read is passed over.
        i = p + 2;
    }
    return {0, NoError};
}

const std::string& CChannelDeclarations::NameOf(std::uint32_t channel) const
{
    const auto it = m_index.find(channel);
    // Returns a reference to a static empty string for an unbound channel, so the result stays
    // valid after the call.
    return it == m_index.end() ? kEmpty : m_bindings[it->second].name;
}

std::uint32_t CChannelDeclarations::HighestChannel() const
{
    std::uint32_t highest = 0;
    for (const auto& b : m_bindings)
        highest = std::max(highest, b.channel);
    return highest;
}

void CChannelDeclarations::Clear()
{
    m_bindings.clear();
    m_index.clear();
    m_text.clear();
}

} // namespace marlog::formula
