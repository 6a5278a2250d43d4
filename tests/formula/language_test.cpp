// The function language end to end: text in, error word or value out.
#include "formulatestutil.h"

#include <limits>
#include <ostream>
#include <vector>

using namespace marlog::formula;
using formulatest::ChannelValues;
using formulatest::SameDouble;

namespace {

// Expected value for results that overflow or divide by a zero channel value, matched by sign
// through the bytewise comparison.
constexpr double kInf = std::numeric_limits<double>::infinity();
// Any NaN result matches this, because SameDouble accepts two NaNs whatever their bits.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One value case: a text that must parse with code 0, channel values set after loading, and the
// exact double Calculate must return.
struct ValueCase {
    const char* text;
    // Pairs of channel number and value, set in the listed order; with two channels bound to one
    // name, as in the ":a" case, channel 1 gets 1 and channel 2 gets 5, and the expected 5 is the
    // second value.
    std::vector<std::pair<std::uint32_t, double>> channels;
    double expected;
};

// Declarations used by many cases.
#define X1 ":x = CHANNEL(1,0); "

// Expected values are compared bit for bit, so a row such as "y = 3/10;" pins 0.30000000000000004
// and "y = 0.1 + 0.2 * 3;" pins 0.7000000000000002; changing how the evaluator orders or rounds
// its arithmetic makes these rows fail even when the result is close.
const ValueCase kValueCases[] = {
    // Declarations in their accepted forms.
    {X1 "y = x * 2;", {{1, 3}}, 6},
    {":x = VAL(1,0); y = x * 2;", {{1, 3}}, 6},
    {" :  x  =  CHANNEL (  1  ,  0  )  ;  y  =  x  *  2  ;", {{1, 3}}, 6},
    {":x = CHANNEL( 1 , 0 ); :z = VAL(2 ,0); y = x - z;", {{1, 3}, {2, 5}}, -2},
    {":x = CHANNEL(-1x2 ,0); y = x;", {{12, 7}}, 7},
    {":a = CHANNEL(1,0); :a = CHANNEL(2,0); y = a;", {{1, 1}, {2, 5}}, 5},
    {"y = x;:x=VAL(3,1);", {{3, 9}}, 9},
    {":x = CHANNEL(1,0)", {}, 0},                       // ")" as the text's last character
    {"y = x * 2; :x = CHANNEL(1,0)", {{1, 4}}, 8},
    {":x = CHANNEL(1,0); y = x * 3", {{1, 2}}, 6},     // last ";" missing
    {":x = CHANNEL(4294967295,0); y = x + 1;", {{4294967295u, 2.5}}, 3.5},
    {":q = CHANNEL(1,0); :t = Temp(2,0); y = q;", {{1, 4}}, 4}, // other keyword: binds nothing
    // Operators and their folding.
    {"y = 2 - 3 - 4;", {}, -5},
    {"y = 2-3-4;", {}, -5},
    {"y = 8 / 4 / 2;", {}, 1},
    {"y = 2 + 3 * 4;", {}, 14},
    {"y = 2*3+4*5;", {}, 26},
    {"y = -2 * 3;", {}, -6},
    {"y = 2 --3;", {}, 5},
    {"y = 2 *-3;", {}, 6},
    {"y = 2 -* 3;", {}, 6},
    {"y = 2/-4;", {}, 0.5},
    {"y = 2 */ 4;", {}, 0.5},
    {"y = 2 -\n3;", {}, -1},
    {"y = * 3;", {}, 0},
    {"y = 7 / (2);", {}, 3.5},
    {"y = 2 - (3 - 4) * 2;", {}, 4},
    {X1 "y = 3x;", {{1, 4}}, 7},
    {X1 "y = x2;", {{1, 4}}, 6},
    {X1 "y = 3 x 2;", {{1, 4}}, 9},
    {X1 "y = x +;", {{1, 4}}, 4},
    {X1 "y = x + ;", {{1, 4}}, 4},
    {"y = ;", {}, 0},
    // Numbers.
    {"y = 1.5e-1 * 2;", {}, 0.3},
    {"y = 45E-1;", {}, 4.5},
    {"y = 1.2.3;", {}, 1.2},
    {"y = 1e+5e+3;", {}, 1e5},
    {":e = CHANNEL(1,0); y = 2e5;", {{1, 10}}, 17},
    {"y = 2E+400;", {}, std::numeric_limits<double>::max()},
    {"y = 10 / (0);", {}, kInf},
    {X1 "y = 10 / x;", {{1, 0}}, kInf},
    // Results of the accumulator rules, bit for bit.
    {"y = 10/3;", {}, 3.333333333333333},
    {"y = 3/10;", {}, 0.30000000000000004},
    {"y = 1 + 1E+20 * 1E-20;", {}, 1},
    {"y = 0.1 + 0.2 * 3;", {}, 0.7000000000000002},
    // The same with channel values in the chain (the naive results would be
    // 2, 2, 2, 2, 0 and 2).
#define WXZ ":w = CHANNEL(1,0); :x = CHANNEL(2,0); :z = CHANNEL(3,0); "
    {WXZ "y = 1 + 1E+20 * z;", {{3, 1e-20}}, 1},
    {WXZ "y = x + 1E+20 * z;", {{2, 1}, {3, 1e-20}}, 1},
    {WXZ "y = 1 + w * z;", {{1, 1e20}, {3, 1e-20}}, 1},
    {WXZ "y = 1 + w * 1E-20;", {{1, 1e20}}, 1},
    {WXZ "y = 1 - w * z;", {{1, 1e20}, {3, 1e-20}}, -1},
    {WXZ "y = 1 + w / z;", {{1, 1e20}, {3, 1e20}}, 1},
    {WXZ "y = 1 + (w) * z;", {{1, 1e20}, {3, 1e-20}}, 1},
    {WXZ "y = 1 + abs(w) * z;", {{1, 1e20}, {3, 1e-20}}, 1},
    // Groups.
    {X1 "y = ( x);", {{1, 4}}, 4},
    {X1 "y = (x + 1;", {{1, 2}}, 3},
    {X1 "y = 2 * (x + 1;", {{1, 2}}, 6},
    {X1 "y = ((x + 1;", {{1, 2}}, 3},
    {X1 "y = ((x + 12;", {{1, 2}}, 14},
    {X1 "y = -(x) * 2;", {{1, 2}}, -4},
    // Built-ins.
    {"y = abs(-3);", {}, 3},
    {"y = pow(2,3);", {}, 8},
    {"y = pow(2, 3, 4);", {}, 8},
    {"y = pow(2,3;", {}, 8},
    {"y = 1 - pow(2,3) * 2;", {}, -15},
    {"y = ((pow(2,3)) * (pow(3,(2))));", {}, 72},
    {"y = pow(sqrt(abs(-16)), sqrt(4)) / 2;", {}, 8},
    {"y = cos(asin(0.5));", {}, 0.8660254037844386},
    {"y = sqrt(16) + lg(1000) + ln(1) + exp(0);", {}, 8},
    {"y = sin(0) + tan(0) + atan(0) + acos(1) + asin(0) + sinh(0) + tanh(0) + cosh(0);", {}, 1},
    {"y = abs(2 - 5;", {}, 3},
    {"y = atanh(1);", {}, kNaN},
    {"y = atanh(-1);", {}, -kInf},
    {"y = sqrt(-1);", {}, kNaN},
    {"y = ln(0);", {}, -kInf},
    {"y = asinh(0.5) - ln(0.5 + sqrt(1.25));", {}, 0},
    {"y = acosh(1);", {}, 0},
    // Function terms in order; the last gives the value.
    {X1 "a = x + 1; b = a * 2;", {{1, 3}}, 8},
    {X1 "x = x * 10; y = x + 1;", {{1, 3}}, 31},
    {"fOne=4+1;fTwo=fOne+45E-1;", {}, 9.5},
    {"y = 1; = 5;", {}, 5},
    {"y = 5;; z = y;", {}, 5},
    {"", {}, 0},
    {X1, {}, 0},
};

// Found by gtest through argument-dependent lookup, so a failing parameter is printed as its
// formula text rather than as raw struct bytes.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

// Empty fixture; it only ties the parameter type to the Compute test.
class Values : public ::testing::TestWithParam<ValueCase> { };

TEST_P(Values, Compute)
{
    const ValueCase& c = GetParam();
    FunctionEvaluator f;
    const ParseResult r = f.SetFunction(c.text);
    // A failed parse stops the case before any channel is set; the message gives the statement
    // number the evaluator reported.
    ASSERT_EQ(r.code, 0u) << c.text << " failed in statement " << r.line;
    for (const auto& [channel, value] : c.channels)
        ASSERT_EQ(f.SetChannelValue(value, channel), 0) << c.text << " channel " << channel;
    // Expected goes first so that the failure message labels the two values correctly.
    EXPECT_TRUE(SameDouble(c.expected, f.Calculate())) << c.text;
}

// Runs Compute once for each row of the table above.
INSTANTIATE_TEST_SUITE_P(Language, Values, ::testing::ValuesIn(kValueCases));

// One error case: the text, the statement number the evaluator must report (counted from 1) and
// its error code.
struct ErrorCase {
    const char* text;
    std::uint32_t line;
    std::uint32_t code;
};

// Each row must fail with exactly this statement and code; for example ":a = CHANNEL(1,0); :b =
// VAL(3,0); :c = CHANNEL(3,0);" reports statement 3, code 38, since the third declaration binds
// channel 3 again, and "y = q; :x = CHANNEL(1);" reports the declaration fault (code 3) although
// the term comes first.
const ErrorCase kErrorCases[] = {
    // Declarations.
    {":x CHANNEL(1,0);", 1, 1},
    {":x = CHANNEL(1,0); :y CHANNEL(1,0);", 2, 1},
    {":x", 1, 1},
    {":x =", 1, 2},
    {":x = CHANNEL 1,0);", 1, 2},
    {":x = CHANNEL(1);", 1, 3},
    {":x = CHANNEL(1,0", 1, 3},
    {":x = CHANNEL(1,", 1, 3},
    {":x = CHANNEL(4294967296,0);", 1, 3},
    {":x = CHANNEL(99999999999999999999999,0);", 1, 3},
    {":a = CHANNEL(2,0); :b = CHANNEL(2,0);", 2, 38},
    {":a = CHANNEL(1,0); :b = VAL(3,0); :c = CHANNEL(3,0);", 3, 38},
    {"y = 1 : 2;", 1, 1},
    // A fault in a declaration is reported before one in a function term.
    {"y = q; :x = CHANNEL(1);", 1, 3},
    // Names that are not known.
    {":x = channel(1,0); y = x;", 1, 14},
    {":x = CHANNEL(0,0); y = x;", 1, 14},
    {":x = Val(1,0); y = x;", 1, 14},
    {":a=CHANNEL(1,0):b=CHANNEL(2,0); y=b;", 1, 14}, // ":" right after a declaration is passed over
    {"b = a * 2; a = 1;", 1, 14},
    {"y = 1; z = 2; w = X;", 3, 14},
    {"y = sin (0);", 1, 14},
    {"y = 5;; z = q;", 3, 14},
    // Function terms.
    {"y 5;", 1, 5},
    {"y = 1; y;", 2, 5},
    {"y = 10 / 0;", 1, 21},
    {"y = 10 / 0.0e+0;", 1, 21},
    {"y = 1 / 1E-400;", 1, 21},
    {"y = .5;", 1, 8},
    {"y = 1 ) ;", 1, 8},
    {"y = 1,2;", 1, 8},
    {"y = 1 = 2;", 1, 8},
    {"y = 1..2;", 1, 8},
    {"y = 2 -\t-3;", 1, 8},
    {"y = (1 .5);", 1, 15},
    {"y = (1,2);", 1, 15},
    {"y = sin(1,2);", 1, 15},
    {":x = CHANNEL(1,0); y = (x );", 1, 7},
    {"y = (1 +);", 1, 7},
    {"y = sin( );", 1, 7},
    {"y = ();", 1, 26},
    {"y = (;", 1, 26},
    {"y = 1 + (", 1, 26},
    // Calls.
    {"y = abs();", 1, 16},
    {"y = acos();", 1, 17},
    {"y = asin();", 1, 18},
    {"y = atan();", 1, 19},
    {"y = cos();", 1, 22},
    {"y = exp();", 1, 23},
    {"y = lg();", 1, 24},
    {"y = ln();", 1, 25},
    {"y = sin();", 1, 28},
    {"y = sqrt(;", 1, 29},
    {"y = tan();", 1, 30},
    {"y = sinh();", 1, 32},
    {"y = cosh();", 1, 33},
    {"y = tanh();", 1, 34},
    {"y = asinh();", 1, 35},
    {"y = acosh();", 1, 36},
    {"y = atanh();", 1, 37},
    {"y = foo(1);", 1, 10},
    {"y = Sin(1);", 1, 10},
    {"y = foo();", 1, 10},
    {"y = pow(pow(2,3),2);", 1, 27},
    {"y = pow(2,pow(3,4));", 1, 27},
    {"y = pow(2,);", 1, 27},
    {"y = pow();", 1, 27},
    {"y = pow(2 ,3);", 1, 7},
    {"y = pow(23);", 1, 27}, // two characters between the parentheses
    {"y = pow(234);", 1, 26}, // no second argument
    {"y = pow(,23);", 1, 26},
    {"y = pow(22,);", 1, 26},
    {"y = pow((1,2),3);", 1, 15},
};

// Makes gtest print an error case as its formula text.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

// Empty fixture; it only ties the parameter type to the Report test.
class Errors : public ::testing::TestWithParam<ErrorCase> { };

TEST_P(Errors, Report)
{
    const ErrorCase& c = GetParam();
    FunctionEvaluator f;
    const ParseResult r = f.SetFunction(c.text);
    // Code and statement are checked separately so a failure shows which of the two is off.
    EXPECT_EQ(r.code, c.code) << c.text;
    EXPECT_EQ(r.line, c.line) << c.text;
    // The packed word puts the statement number above the low 12 bits and the code in them:
    // statement 3 with code 14 gives 3 * 4096 + 14 = 12302.
    EXPECT_EQ(r.word(), (c.line << 12) | c.code) << c.text;
    // The evaluator keeps the result of the last SetFunction call, so LastResult must equal what
    // that call returned.
    EXPECT_EQ(f.LastResult(), r);
}

// Runs Report once for each row of the error table.
INSTANTIATE_TEST_SUITE_P(Language, Errors, ::testing::ValuesIn(kErrorCases));

} // namespace
