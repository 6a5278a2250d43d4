/*
 * Holds the table of the language's built-in functions, each with its exact lower-case name, the
 * error code reported for an empty argument and the function applied to the argument's value.
 * Lookups go from a name to an index and from an index to the entry. pow has no unary function
 * (apply is null), so callers recognise it through PowBuiltin instead of calling apply.
 */
#include "builtins.h"

#include <array>
#include <cmath>
#include <limits>

namespace marlog::formula {

double LanguageAsinh(double x) { return std::log(x + std::sqrt(x * x + 1.0)); }
double LanguageAcosh(double x) { return std::log(x + std::sqrt(x * x - 1.0)); }
double LanguageAtanh(double x)
{
    // Checked before the division so that x == 1 gives NaN instead of the +infinity that log(2 /
    // 0) would give; x == -1 still yields 0.5 * log(0), minus infinity.
    if (x == 1.0)
        return std::numeric_limits<double>::quiet_NaN();
    return 0.5 * std::log((x + 1.0) / (1.0 - x));
}

namespace {
double Abs(double x) { return std::fabs(x); }
double Acos(double x) { return std::acos(x); }
double Asin(double x) { return std::asin(x); }
double Atan(double x) { return std::atan(x); }
double Cos(double x) { return std::cos(x); }
double Sin(double x) { return std::sin(x); }
double Tan(double x) { return std::tan(x); }
double Exp(double x) { return std::exp(x); }
double Lg(double x) { return std::log10(x); }
double Ln(double x) { return std::log(x); }
double Sqrt(double x) { return std::sqrt(x); }
double Sinh(double x) { return std::sinh(x); }
double Cosh(double x) { return std::cosh(x); }
double Tanh(double x) { return std::tanh(x); }

// Position of "pow" in kBuiltins (abs is 0, sqrt 10, pow 11); it must follow the table if entries
// are reordered.
constexpr int kPow = 11;
const std::array<Builtin, 18> kBuiltins = {{
    {"abs", 16, &Abs},
    {"acos", 17, &Acos},
    {"asin", 18, &Asin},
    {"atan", 19, &Atan},
    {"cos", 22, &Cos},
    {"sin", 28, &Sin},
    {"tan", 30, &Tan},
    {"exp", 23, &Exp},
    {"lg", 24, &Lg},
    {"ln", 25, &Ln},
    {"sqrt", 29, &Sqrt},
    {"pow", 27, nullptr},
    {"sinh", 32, &Sinh},
    {"cosh", 33, &Cosh},
    {"tanh", 34, &Tanh},
    {"asinh", 35, &LanguageAsinh},
    {"acosh", 36, &LanguageAcosh},
    {"atanh", 37, &LanguageAtanh},
}};
} // namespace

int FindBuiltin(std::string_view name)
{
    // Linear search, exact and case-sensitive; the first match wins, and no match gives -1.
    for (int i = 0; i < int(kBuiltins.size()); ++i)
        if (kBuiltins[i].name == name)
            return i;
    return -1;
}

// No range check: the index must come from a successful FindBuiltin or lie below BuiltinCount.
const Builtin& BuiltinAt(int index) { return kBuiltins[index]; }
int BuiltinCount() { return int(kBuiltins.size()); }
int PowBuiltin() { return kPow; }

} // namespace marlog::formula
