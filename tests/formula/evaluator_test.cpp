// Parse once, evaluate many times: state between evaluations, what a failed
// parse leaves, and sizes that must not recurse or loop.
#include "formula/engine/builtins.h"
#include "formulatestutil.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace marlog::formula;
using formulatest::SameDouble;

namespace {

TEST(Evaluation, NothingLoadedGivesZero)
{
    FunctionEvaluator f;
    EXPECT_EQ(f.Calculate(), 0.0);
    EXPECT_EQ(f.LastResult(), (ParseResult {0, 0}));
    EXPECT_EQ(f.SetChannelValue(1.0, 1), 1);
}

TEST(Evaluation, ChannelsNeverSetCountAsZero)
{
    FunctionEvaluator f;
    ASSERT_TRUE(f.SetFunction(":a = CHANNEL(1,0); :b = CHANNEL(2,0); y = a * 2 + b + 1;").ok());
    EXPECT_EQ(f.Calculate(), 1.0);
    ASSERT_EQ(f.SetChannelValue(3, 2), 0);
    EXPECT_EQ(f.Calculate(), 4.0);
}

TEST(Evaluation, TermReusingChannelNameAccumulates)
{
    FunctionEvaluator f;
    ASSERT_TRUE(f.SetFunction(":x = CHANNEL(1,0); x = x * 10;").ok());
    ASSERT_EQ(f.SetChannelValue(3, 1), 0);
    EXPECT_EQ(f.Calculate(), 30.0);
    EXPECT_EQ(f.Calculate(), 300.0);
    ASSERT_EQ(f.SetChannelValue(2, 1), 0);
    EXPECT_EQ(f.Calculate(), 20.0);
}

TEST(Evaluation, RepeatedEvaluationIsStable)
{
    FunctionEvaluator f;
    ASSERT_TRUE(f.SetFunction(":x = CHANNEL(1,0); a = x + 1; b = a * a; c = sqrt(b) - pow(a, 2);").ok());
    ASSERT_EQ(f.SetChannelValue(2, 1), 0);
    const double first = f.Calculate();
    EXPECT_EQ(first, 3.0 - 9.0);
    EXPECT_TRUE(SameDouble(first, f.Calculate()));
}

TEST(Evaluation, SetChannelValueOnlyForDeclaredChannels)
{
    FunctionEvaluator f;
    ASSERT_TRUE(f.SetFunction(":a = CHANNEL(1,0); :b = CHANNEL(2,0); y = a + b;").ok());
    EXPECT_EQ(f.SetChannelValue(2.5, 1), 0);
    EXPECT_EQ(f.SetChannelValue(4, 2), 0);
    EXPECT_EQ(f.SetChannelValue(100, 3), 1);
    EXPECT_EQ(f.SetChannelValue(100, 0), 1);
    EXPECT_EQ(f.Calculate(), 6.5);
}

TEST(Evaluation, ChannelZeroIsSetButNotKnownToDefinitions)
{
    FunctionEvaluator f;
    ASSERT_TRUE(f.SetFunction(":z = CHANNEL(0,0); z = 1; y = z * 2;").ok());
    EXPECT_EQ(f.SetChannelValue(5, 0), 0);
    EXPECT_EQ(f.Calculate(), 2.0);
    EXPECT_EQ(f.Pool().GetVariable("z"), 1.0);
}

TEST(Evaluation, EmptyNameIsComputedButNotStored)
{
    FunctionEvaluator f;
    ASSERT_TRUE(f.SetFunction("a = 2; = a * 3; b = a + 1;").ok());
    EXPECT_EQ(f.Calculate(), 3.0);
    ASSERT_TRUE(f.SetFunction("a = 2; = a * 3;").ok());
    EXPECT_EQ(f.Calculate(), 6.0);
    EXPECT_FALSE(f.Pool().VariableExists(""));
}

TEST(Evaluation, LanguageInverseHyperbolicsAreTheLogFormulas)
{
    // For small arguments the log formulas differ from the math library's.
    const double x = 1e-10;
    EXPECT_TRUE(SameDouble(std::log(x + std::sqrt(x * x + 1.0)), LanguageAsinh(x)));
    EXPECT_NE(LanguageAsinh(x), std::asinh(x));
    EXPECT_TRUE(SameDouble(0.5 * std::log((x + 1.0) / (1.0 - x)), LanguageAtanh(x)));
    EXPECT_TRUE(SameDouble(std::log(1.5 + std::sqrt(1.5 * 1.5 - 1.0)), LanguageAcosh(1.5)));

    FunctionEvaluator f;
    ASSERT_TRUE(f.SetFunction("y = asinh(1E-10);").ok());
    EXPECT_TRUE(SameDouble(LanguageAsinh(1e-10), f.Calculate()));
    ASSERT_TRUE(f.SetFunction("y = atanh(1E-10) + acosh(1.5);").ok());
    EXPECT_TRUE(SameDouble(LanguageAtanh(1e-10) + LanguageAcosh(1.5), f.Calculate()));
}

TEST(FailedParse, KeepsTermsAndTheCompletePartOfTheFaultyChain)
{
    FunctionEvaluator f;
    const ParseResult r = f.SetFunction(":x = CHANNEL(1,0); a = x + 1; b = a * 2; c = 2 + 3 * (x );");
    EXPECT_EQ(r, (ParseResult {3, 7}));
    EXPECT_EQ(f.Terms().TermCount(), 3u);
    ASSERT_EQ(f.SetChannelValue(1, 1), 0);
    // Term c computes the part before the faulty group: 2 + 3.
    EXPECT_EQ(f.Calculate(), 5.0);
    EXPECT_EQ(f.Pool().GetVariable("b"), 4.0);
    EXPECT_EQ(f.Pool().GetVariable("c"), 5.0);
}

TEST(FailedParse, FaultInNestedCallDropsTheWholeCall)
{
    FunctionEvaluator f;
    EXPECT_EQ(f.SetFunction("y = 4 + 1 * abs(2 - sin()) ;"), (ParseResult {1, 28}));
    EXPECT_EQ(f.Calculate(), 5.0);
}

TEST(FailedParse, FaultInTermNameLeavesAnEmptyTerm)
{
    FunctionEvaluator f;
    EXPECT_EQ(f.SetFunction("y = 5; z;"), (ParseResult {2, 5}));
    EXPECT_EQ(f.Calculate(), 0.0);
}

TEST(FailedParse, DeclarationFaultKeepsPreviousTermsWithEmptyPool)
{
    FunctionEvaluator f;
    ASSERT_TRUE(f.SetFunction(":x = CHANNEL(1,0); y = x * 2 + 1;").ok());
    ASSERT_EQ(f.SetChannelValue(5, 1), 0);
    EXPECT_EQ(f.Calculate(), 11.0);

    EXPECT_EQ(f.SetFunction(":x = CHANNEL(1,0); :z = CHANNEL(1,0); w = 7;"), (ParseResult {2, 38}));
    EXPECT_EQ(f.CanonicalText(), ":x = CHANNEL(1,0);\r\n:z = CHANNEL(1,0);\r\n\r\n\r\ny = x * 2 + 1;\r\n");
    // The old terms remain, but the channel value is gone.
    EXPECT_EQ(f.Calculate(), 1.0);
    // The new table's binding read before the fault reaches the old term.
    EXPECT_EQ(f.SetChannelValue(4, 1), 0);
    EXPECT_EQ(f.SetChannelValue(4, 2), 1);
    EXPECT_EQ(f.Calculate(), 9.0);

    // A good function afterwards replaces everything.
    ASSERT_TRUE(f.SetFunction(":q = VAL(2,0); y = q;").ok());
    EXPECT_EQ(f.SetChannelValue(4, 1), 1);
    EXPECT_EQ(f.SetChannelValue(6, 2), 0);
    EXPECT_EQ(f.Calculate(), 6.0);
}

TEST(Statements, BareSemicolonsCountButComputeNothing)
{
    FunctionEvaluator f;
    EXPECT_EQ(f.SetFunction("y = 2;;;"), (ParseResult {4, 0}));
    EXPECT_EQ(f.Terms().TermCount(), 1u);
    EXPECT_EQ(f.Calculate(), 2.0);
}

TEST(Statements, SuccessReportsTheNextStatementNumber)
{
    struct Case {
        const char* text;
        std::uint32_t line;
    };
    const Case cases[] = {{"", 1}, {":x = CHANNEL(1,0);", 1}, {"y = 1;", 2}, {"a = 1; b = 2;", 3}, {"a = 1; b = 2", 3}};
    for (const Case& c : cases) {
        FunctionEvaluator f;
        EXPECT_EQ(f.SetFunction(c.text), (ParseResult {c.line, 0})) << c.text;
    }
}

// Sizes: none of these may recurse per term or per level, or loop per
// channel number.

TEST(Sizes, MillionTermChain)
{
    std::string text = ":x = CHANNEL(1,0); y = x";
    for (int i = 1; i < 1000000; ++i)
        text += "+x";
    text += ";";
    FunctionEvaluator f;
    ASSERT_TRUE(f.SetFunction(text).ok());
    ASSERT_EQ(f.SetChannelValue(1, 1), 0);
    EXPECT_EQ(f.Calculate(), 1000000.0);
}

std::string Nested(int depth, const std::string& open, const std::string& close)
{
    std::string text = "y = ";
    for (int i = 0; i < depth; ++i)
        text += open;
    text += "1";
    for (int i = 0; i < depth; ++i)
        text += close;
    return text + ";";
}

TEST(Sizes, NestingUpToTheLimit)
{
    FunctionEvaluator f;
    ASSERT_TRUE(f.SetFunction(Nested(MaxNestingDepth, "(", ")")).ok());
    EXPECT_EQ(f.Calculate(), 1.0);
    ASSERT_TRUE(f.SetFunction(Nested(MaxNestingDepth, "abs(-", ")")).ok());
    EXPECT_EQ(f.Calculate(), 1.0);
}

TEST(Sizes, NestingBeyondTheLimitIsACodedError)
{
    FunctionEvaluator f;
    EXPECT_EQ(f.SetFunction(Nested(MaxNestingDepth + 1, "(", ")")), (ParseResult {1, NestingTooDeep}));
    EXPECT_EQ(f.SetFunction(Nested(MaxNestingDepth + 1, "sqrt(", ")")), (ParseResult {1, NestingTooDeep}));
    // Far beyond, unclosed, as a fuzzer would write it.
    EXPECT_EQ(f.SetFunction("y = " + std::string(2000000, '(')), (ParseResult {1, NestingTooDeep}));
    EXPECT_EQ(f.Calculate(), 0.0);
}

// Registration walks the declarations, not every channel number up to the
// highest: otherwise this would run into the test's time limit.
TEST(Sizes, HighestChannelNumber)
{
    FunctionEvaluator f;
    ASSERT_TRUE(f.SetFunction(":x = CHANNEL(4294967295,0); :y = CHANNEL(1,0); z = x + y;").ok());
    ASSERT_EQ(f.SetChannelValue(1, 4294967295u), 0);
    ASSERT_EQ(f.SetChannelValue(2, 1), 0);
    EXPECT_EQ(f.Calculate(), 3.0);
}

TEST(Sizes, LineNumbersBeyondTwelveBitShift)
{
    std::string text;
    const std::uint32_t good = 1100000;
    text.reserve(good * 4 + 8);
    for (std::uint32_t i = 0; i < good; ++i)
        text += "y=1;";
    text += "z=q;";
    FunctionEvaluator f;
    EXPECT_EQ(f.SetFunction(text), (ParseResult {good + 1, UnknownVariable}));
}

// The linear calibration takes a shortcut past the evaluator; it must give
// the evaluator's value to the bit, whatever the constants and the input.
TEST(LinearShortcut, SameBitsAsTheEvaluator)
{
    std::mt19937 rng(5120);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const double specials[] = {0.0, -0.0, 1e300, -1e-300, 5e-324, 0.1, 1.0 / 3.0, 1e16, -7.5};
    const char* shapes[] = {
        ":x = CHANNEL(1,0); y = %s + %s * x;",
        ":x = CHANNEL(1,0); y = %s - %s * x;",
        ":x = CHANNEL(1,0); = %s + %s * x;", // a term without a name
        ":x = CHANNEL(1,0); y = %s * x;",
        ":x = CHANNEL(1,0); y = -%s * x;",
    };
    const auto number = [](double v) {
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", std::fabs(v));
        return std::string(text);
    };
    for (int round = 0; round < 400; ++round) {
        const double a = round < 9 ? specials[round] : unit(rng) * std::pow(10.0, double(int(rng() % 20) - 10));
        const double b = round % 7 == 0 ? specials[rng() % 9] : unit(rng) * std::pow(10.0, double(int(rng() % 20) - 10));
        const char* shape = shapes[round % 5];
        char text[256];
        std::snprintf(text, sizeof text, shape, number(a).c_str(), number(b).c_str());
        SCOPED_TRACE(text);
        FunctionEvaluator f;
        ASSERT_TRUE(f.SetFunction(text).ok());
        for (double x : {0.0, 1.0, -1.0, 1023.0, 4490.5, unit(rng) * 1e6, 1e308}) {
            f.SetChannelValue(x, 1);
            const double fast = f.Calculate();
            const double storedFast = f.Pool().GetVariable("y");
            f.SetChannelValue(x, 1);
            EXPECT_TRUE(SameDouble(f.CalculateInEvaluator(), fast));
            EXPECT_TRUE(SameDouble(f.Pool().GetVariable("y"), storedFast));
        }
    }
}

// The linear calibration's value is computed when its input arrives, so it
// must follow that input however it changes: through either channel bound
// to the same name, through a channel past the dense table, after a reload
// whose declarations fail (the terms stay, the pool is cleared), and not at
// all for a term that feeds on itself.
TEST(LinearShortcut, FollowsItsInputHoweverItChanges)
{
    struct Step {
        const char* load;     // a text to load, or null
        std::uint32_t channel; // else a channel to set
        double value;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"one channel", {{":x = CHANNEL(1,0); y = 0.5 + 0.01 * x;", 0, 0}, {nullptr, 1, 7}, {nullptr, 2, 9}}},
        {"two channels, one name",
         {{":x = CHANNEL(1,0); :x = CHANNEL(2,0); y = 0.5 + 0.01 * x;", 0, 0}, {nullptr, 1, 7}, {nullptr, 2, 9}}},
        {"sparse channel", {{":x = CHANNEL(90000,0); y = 3 * x;", 0, 0}, {nullptr, 90000, 7}}},
        {"declarations fail on reload",
         {{":x = CHANNEL(1,0); y = 0.5 + 0.01 * x;", 0, 0},
          {nullptr, 1, 7},
          {":x = CHANNEL(1; y = 2;", 0, 0},
          {nullptr, 1, 4}}},
        {"term feeds on itself", {{":x = CHANNEL(1,0); x = 1 + 2 * x;", 0, 0}, {nullptr, 1, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FunctionEvaluator fast;
        FunctionEvaluator slow;
        for (const Step& step : c.steps) {
            if (step.load) {
                EXPECT_EQ(fast.SetFunction(step.load), slow.SetFunction(step.load));
            } else {
                EXPECT_EQ(fast.SetChannelValue(step.value, step.channel), slow.SetChannelValue(step.value, step.channel));
            }
            // Twice, so that a term feeding on itself shows it.
            for (int round = 0; round < 2; ++round) {
                const double expected = slow.CalculateInEvaluator();
                EXPECT_TRUE(SameDouble(fast.Calculate(), expected)) << expected;
                EXPECT_TRUE(SameDouble(fast.Pool().GetVariable("y"), slow.Pool().GetVariable("y")));
                EXPECT_TRUE(SameDouble(fast.Pool().GetVariable("x"), slow.Pool().GetVariable("x")));
            }
        }
    }
}

} // namespace
