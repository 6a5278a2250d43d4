#pragma once
// Conversion of a number's text with "." as the decimal point, whatever
// locale the environment sets.
#include <string_view>

namespace marlog::formula {

// The value of the longest prefix of `text` that reads as a decimal
// floating-point number (as strtod reads it in the C locale: overflow gives
// an infinity, underflow the nearest subnormal or 0).
double ReadCNumber(std::string_view text);

} // namespace marlog::formula
