/*
 * Maps each result code to its user-facing message through a 39-entry array indexed directly by
 * the codes 0 to 38.
 */
#include "formulaerrors.h"

#include <array>

namespace marlog::formula {

namespace {
// Indexed by code; the texts are shown to users as they stand.
constexpr std::array<const char*, 39> kMessages = {
    "",
    "Missing '=' in declaration",
    "Missing '(' in declaration",
    "Missing ')' or ',' in declaration parameter",
    "Out of memory",
    "Missing '=' in function term",
    "Error in function parameter",
    "Unexpected end of function",
    "Error in function term",
    "Error creating math term object",
    "Requested function does not exist",
    "Error in math term, could not find operators",
    "Error in math term, could not find math term",
    "Missing variable pool",
    "Error, requested variable does not exist",
    "Error in paranthesis or function argument",
    "Error in abs(..) function",
    "Error in acos(..) function",
    "Error in asin(..) function",
    "Error in atan(..) function",
    "Error in constant",
    "Error, constant division by zero",
    "Error in cos(..) function",
    "Error in exp(..) function",
    "Error in lg(..) function",
    "Error in ln(..) function",
    "Error in paranthesis",
    "Error in pow(..,..) function",
    "Error in sin(..) function",
    "Error in sqrt(..) function",
    "Error in tan(..) function",
    "Error in variable",
    "Error in sinh(..) function",
    "Error in cosh(..) function",
    "Error in tanh(..) function",
    "Error in asinh(..) function",
    "Error in acosh(..) function",
    "Error in atanh(..) function",
    "A channel was declared more than once with\r\nthe VAR or CHANNEL keyword",
};
} // namespace

QString ErrorMessage(std::uint32_t code)
{
    // Codes from 39 upward, including any taken from a packed word, give an empty string; code 0
    // also gives an empty text through its empty entry.
    if (code >= kMessages.size())
        return QString();
    // The message bytes are read as Latin-1.
    return QString::fromLatin1(kMessages[code]);
}

} // namespace marlog::formula
