/*
 * Checks the locale-independent C-style number helpers. CStrtoi/CAtoi and CStrtod/CAtof read the
 * leading decimal prefix of a string, skip whitespace, report how many characters they used, and
 * saturate on overflow. CFormat and CFormatBytes follow printf rules but always write exponents
 * with at least three digits. The last test switches the process locale to one with a decimal
 * comma, when one is installed, to show that the output does not change.
 */
#include "platform/cnumbers.h"

#include <cfloat>
#include <climits>
#include <clocale>

#include <gtest/gtest.h>

using namespace marlog;

namespace {

TEST(CNumbers, AtoiReadsTheDecimalPrefixAndSaturates)
{
    struct Case {
        const char* text;
        int value;
        qsizetype used;
    };
    // Leading whitespace counts toward used, as in "  \t-17xyz" with used 6. A lone sign consumes
    // nothing. Overflowing input clamps to INT_MAX or INT_MIN but still counts every digit, so the
    // 21-character negative case has used 21.
    const Case cases[] = {
        { "42", 42, 2 },
        { "  \t-17xyz", -17, 6 },
        { "+8", 8, 2 },
        { "3x", 3, 1 },
        { "x3", 0, 0 },
        { "", 0, 0 },
        { "-", 0, 0 },
        { "2147483647", INT_MAX, 10 },
        { "2147483648", INT_MAX, 10 },
        { "-2147483648", INT_MIN, 11 },
        { "-99999999999999999999", INT_MIN, 21 },
        { "99999999999999999999", INT_MAX, 20 },
        { "0012", 12, 4 },
        { "1,5", 1, 1 },
    };
    for (const Case& c : cases) {
        qsizetype used = -1;
        EXPECT_EQ(CStrtoi(QString::fromLatin1(c.text), &used), c.value) << c.text;
        EXPECT_EQ(used, c.used) << c.text;
        // The byte-view variant has no used count, so only its value is compared.
        EXPECT_EQ(CAtoi(QByteArrayView(c.text)), c.value) << c.text;
    }
}

TEST(CNumbers, AtofReadsTheDecimalPrefixAndSaturates)
{
    struct Case {
        const char* text;
        double value;
        qsizetype used;
    };
    // An exponent with no digits is left unread, so "1e" and "1e+" have used 1. Text like "inf" or
    // "nan" is rejected. In "0x1p3" only the leading 0 is read. Out-of-range values clamp to
    // ±DBL_MAX or underflow to 0 while still consuming the whole number.
    const Case cases[] = {
        { "1.5", 1.5, 3 },
        { " -2.5e3 rest", -2500.0, 7 },
        { ".5", 0.5, 2 },
        { "7.", 7.0, 2 },
        { "1e", 1.0, 1 },
        { "1e+", 1.0, 1 },
        { "2E-2", 0.02, 4 },
        { "1,5", 1.0, 1 },
        { ".", 0.0, 0 },
        { "inf", 0.0, 0 },
        { "nan", 0.0, 0 },
        { "0x1p3", 0.0, 1 },
        { "1e999", DBL_MAX, 5 },
        { "-1e999", -DBL_MAX, 6 },
        { "1e-999", 0.0, 6 },
        { "-1.250000e-002", -0.0125, 14 },
    };
    for (const Case& c : cases) {
        qsizetype used = -1;
        EXPECT_EQ(CStrtod(QString::fromLatin1(c.text), &used), c.value) << c.text;
        EXPECT_EQ(used, c.used) << c.text;
        EXPECT_EQ(CAtof(QByteArrayView(c.text)), c.value) << c.text;
    }
}

TEST(CNumbers, FormatWritesThreeDigitExponents)
{
    struct Case {
        QString actual;
        const char* expected;
    };
    // The exponent is widened to three digits even for small powers, such as e+000. Field widths
    // include those three digits: 2.000000e+000 is 13 characters, so %14e adds one pad. %g
    // switches to exponent form below 1e-4 and above six significant digits.
    const Case cases[] = {
        { CFormat("%e", 1.0), "1.000000e+000" },
        { CFormat("%e", -0.0125), "-1.250000e-002" },
        { CFormat("%+e", 12.5), "+1.250000e+001" },
        { CFormat("%E", 0.0), "0.000000E+000" },
        { CFormat("%.2e", 1e100), "1.00e+100" },
        { CFormat("%.1e", 1e-300), "1.0e-300" },
        { CFormat("%g", 1e10), "1e+010" },
        { CFormat("%g", 0.0001), "0.0001" },
        { CFormat("%g", 1e-5), "1e-005" },
        { CFormat("%g", 123456.0), "123456" },
        { CFormat("%g", 1234567.0), "1.23457e+006" },
        { CFormat("%g\t", -1.0), "-1\t" },
        { CFormat("[%14e]", 2.0), "[ 2.000000e+000]" },
        { CFormat("[%-14e]", 2.0), "[2.000000e+000 ]" },
        { CFormat("[%015e]", -2.0), "[-02.000000e+000]" },
        { CFormat("[%12g]", 1e10), "[      1e+010]" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, QString::fromLatin1(c.expected));
}

TEST(CNumbers, FormatHandlesTheOtherConversions)
{
    EXPECT_EQ(CFormat("%04d", 7), QStringLiteral("0007"));
    EXPECT_EQ(CFormat("%04d", -7), QStringLiteral("-007"));
    // %s bytes are taken as Latin-1, so 0xB0 becomes the degree sign.
    EXPECT_EQ(CFormat("%d. %s [%s]", 3, "Temp", "\xb0" "C"), QString::fromLatin1("3. Temp [\xb0" "C]"));
    EXPECT_EQ(CFormat("%5.2f|%-5d|%x|%c|%%", 3.14159, 12, 255u, 'A'), QStringLiteral(" 3.14|12   |ff|A|%"));
    EXPECT_EQ(CFormat("%lld %lu %hd", -5ll, 6ul, 7), QStringLiteral("-5 6 7"));
    // Width 4 and precision 2 come from the arguments; 0.125 to two places prints 0.12.
    EXPECT_EQ(CFormat("%*d|%.*f", 4, 1, 2, 0.125), QStringLiteral("   1|0.12"));
    EXPECT_EQ(CFormatBytes("%e", 1.0), QByteArray("1.000000e+000"));
}

TEST(CNumbers, IgnoreTheProcessLocale)
{
    // A locale with a decimal comma, when the machine has one.
    const char* candidates[] = { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "it_IT.UTF-8" };
    // Copied into a std::string because later setlocale calls may overwrite the returned buffer.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    bool switched = false;
    for (const char* name : candidates)
        if (std::setlocale(LC_ALL, name)) {
            switched = true;
            break;
        }
    EXPECT_EQ(CFormat("%.3f %e %g", 1.5, 2.5, 0.25), QStringLiteral("1.500 2.500000e+000 0.25"));
    EXPECT_EQ(CAtof(QByteArrayView("1.75")), 1.75);
    // Restored before any skip so that later tests run under the original locale.
    std::setlocale(LC_ALL, before.c_str());
    // The checks above have already run; without a comma locale they only proved the default
    // locale.
    if (!switched)
        GTEST_SKIP() << "no locale with a decimal comma installed";
}

} // namespace
