#pragma once
// Compiles one function term ("name = definition;") into instructions.
//
// The definition is read in place, without recursion: groups, calls and pow
// arguments are contexts on an explicit stack, limited to MaxNestingDepth.
//
// Reading rules that the language leaves open, as this reader applies them:
// - A group that is not closed before the end of the text it stands in (the
//   statement, or a pow argument cut at a comma) ends there; so do all the
//   groups opened inside it. "((x + 1;" means ((x + 1)), and
//   "pow(pow(2,3),2)" cuts the inner call to "pow(2" (code 27).
#include "program.h"
#include "variablepool.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace marlog::formula {

class TermCompiler {
public:
    // Compiles `statement` (its last character is ";") and appends it to
    // `program`, ended by a Store. Returns the code, 0 on success. On a fault
    // the program keeps the terms of the top-level chain that were complete
    // before it, so that the function term still evaluates to their value.
    // On success the term's name becomes known in the pool.
    std::uint32_t Compile(std::string_view statement, CVariablePool& pool, Program& program);

private:
    enum class Kind : std::uint8_t { Top, Group, Call, PowFirst, PowSecond };
    struct Context {
        std::size_t end = 0;    // end of this context's text
        std::size_t resume = 0; // where the enclosing context goes on
        std::size_t secondBegin = 0;
        std::size_t secondEnd = 0;
        UnaryFunction fn = nullptr;
        Kind kind = Kind::Top;
        Operator op = Operator::Add;
        bool hasSecond = false;
    };

    std::uint32_t CompileDefinition(std::string_view text, std::size_t begin, std::size_t end,
                                    CVariablePool& pool, Program& program, std::size_t& completeSize);
    void IndexParentheses(std::string_view text, std::size_t begin, std::size_t end);
    std::size_t CloseOf(std::size_t open, std::size_t end) const;
    std::size_t CommaIn(std::size_t from, std::size_t end) const;

    // Per statement, reused: the matching ")" of every "(" (or npos), and
    // the next "," at or after each position.
    std::vector<std::uint32_t> m_match;
    std::vector<std::uint32_t> m_nextComma;
    std::vector<std::uint32_t> m_openStack;
    std::vector<Context> m_stack;
};

} // namespace marlog::formula
