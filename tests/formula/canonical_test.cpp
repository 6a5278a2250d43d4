// The canonical form handed back after a parse.
#include "formulatestutil.h"

using namespace marlog::formula;

namespace {

struct CanonicalCase {
    const char* text;
    const char* canonical;
};

const CanonicalCase kCases[] = {
    {":a = CHANNEL(1,0); :b = CHANNEL(2,0); y = a + b;",
     ":a = CHANNEL(1,0);\r\n:b = CHANNEL(2,0);\r\n\r\n\r\ny = a + b;\r\n"},
    {"", "\r\n\r\n"},
    {"   \r\n\t ", "\r\n\r\n"},
    // Leading blanks dropped, blanks inside and before ";" kept, missing ";"
    // added.
    {"  y = 1 ;\r\n\tz  =  y*2", "\r\n\r\ny = 1 ;\r\nz  =  y*2;\r\n"},
    // Declarations gathered in front, wherever they stand.
    {"y = a;\r\n:a = VAL(1,0);\r\nz = a;", ":a = VAL(1,0);\r\n\r\n\r\ny = a;\r\nz = a;\r\n"},
    {"y = 1; :a=CHANNEL(1,0)", ":a=CHANNEL(1,0);\r\n\r\n\r\ny = 1;\r\n"},
    // A declaration inside a term is taken out of it.
    {":a=VAL(1,0); y = 1 :b=VAL(2,0); + a;", ":a=VAL(1,0);\r\n:b=VAL(2,0);\r\n\r\n\r\ny = 1  + a;\r\n"},
    // Bare statements stay in place.
    {"y = 1;; ;z = 2;", "\r\n\r\ny = 1;\r\n;\r\n;\r\nz = 2;\r\n"},
};

TEST(Canonical, Table)
{
    for (const CanonicalCase& c : kCases) {
        FunctionEvaluator f;
        const ParseResult r = f.SetFunction(c.text);
        EXPECT_TRUE(r.ok()) << c.text << " code " << r.code;
        EXPECT_EQ(f.CanonicalText(), c.canonical) << c.text;
    }
}

TEST(Canonical, FailedTermStillGivesTheNewText)
{
    FunctionEvaluator f;
    ASSERT_TRUE(f.SetFunction("y = 1;").ok());
    EXPECT_FALSE(f.SetFunction("a = 1; b = (;").ok());
    EXPECT_EQ(f.CanonicalText(), "\r\n\r\na = 1;\r\nb = (;\r\n");
}

TEST(Canonical, BytesBeyondAsciiAreKept)
{
    FunctionEvaluator f;
    const char* text = "T\xc2\xb0" "C = 1; y = 2;";
    ASSERT_TRUE(f.SetFunction(text).ok());
    EXPECT_EQ(f.CanonicalText(), "\r\n\r\nT\xc2\xb0" "C = 1;\r\ny = 2;\r\n");
}

} // namespace
