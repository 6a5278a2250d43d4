#pragma once
// The built-in functions of the function language.
#include <cstdint>
#include <string_view>

namespace marlog::formula {

using UnaryFunction = double (*)(double);

struct Builtin {
    std::string_view name;      // exact, lower case
    std::uint32_t emptyArgCode; // code for an empty argument
    UnaryFunction apply;        // null for pow
};

// Index of a built-in by its exact name, or -1.
int FindBuiltin(std::string_view name);
const Builtin& BuiltinAt(int index);
int BuiltinCount();
// Index of pow.
int PowBuiltin();

// The inverse hyperbolic functions as the language defines them (not the
// math library's): asinh x = ln(x + sqrt(x*x + 1)), acosh x = ln(x +
// sqrt(x*x - 1)), atanh x = 0.5 * ln((x + 1) / (1 - x)), NaN for x == 1.
double LanguageAsinh(double x);
double LanguageAcosh(double x);
double LanguageAtanh(double x);

} // namespace marlog::formula
