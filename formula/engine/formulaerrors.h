#pragma once
// Result codes of the function language and the texts reported for them.
#include <QString>

#include <cstdint>

namespace marlog::formula {

enum ErrorCode : std::uint32_t {
    NoError = 0,
    MissingEqualInDeclaration = 1,
    MissingParenInDeclaration = 2,
    MissingSeparatorInDeclaration = 3,
    OutOfMemory = 4,
    MissingEqualInFunctionTerm = 5,
    ErrorInFunctionParameter = 6,
    UnexpectedEndOfFunction = 7,
    ErrorInFunctionTerm = 8,
    ErrorCreatingMathTerm = 9,
    UnknownFunction = 10,
    MissingOperators = 11,
    MissingMathTerm = 12,
    MissingVariablePool = 13,
    UnknownVariable = 14,
    ErrorInParenthesisOrArgument = 15,
    // 16 to 37 (except 20, 21, 26 and 31): empty argument of a built-in,
    // see builtins.h.
    ErrorInConstant = 20,
    ConstantDivisionByZero = 21,
    ErrorInParenthesis = 26,
    ErrorInVariable = 31,
    ChannelDeclaredTwice = 38,
    // Nesting of groups and calls deeper than MaxNestingDepth is refused
    // with this code: the nested term is not created.
    NestingTooDeep = ErrorCreatingMathTerm,
};

// Groups, calls and pow arguments may nest this deep; one level more gives
// NestingTooDeep.
inline constexpr int MaxNestingDepth = 256;

// The outcome of a parse: the statement (counted from 1 among declarations
// or among function terms) and the code, 0 for success.
//
// The packed error word is line << 12 | code. The line is kept whole here
// so that texts with more than 2^20 statements still report the right
// statement.
struct ParseResult {
    std::uint32_t line = 0;
    std::uint32_t code = NoError;

    bool ok() const { return code == NoError; }
    std::uint32_t word() const { return (line << 12) | (code & 0xFFFu); }
    static ParseResult fromWord(std::uint32_t word) { return {word >> 12, word & 0xFFFu}; }
    friend bool operator==(const ParseResult&, const ParseResult&) = default;
};

// The message of a code; empty for 0 and for codes without a message.
QString ErrorMessage(std::uint32_t code);

} // namespace marlog::formula
