/*
 * Formats numbers into the export buffer with std::to_chars: the zero-padded raw word, the plain
 * record index, and the signed scientific engineering value with a three-digit exponent.
 */
#include "numbertext.h"

#include "platform/cnumbers.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace marlog::columnwriter {

void AppendRawWord(std::string& out, std::int32_t word)
{
    // Width 4 counts the sign: -1 is "-001", 7 is "0007".
    char digits[16];
    // The magnitude is taken in unsigned arithmetic, so the most negative word negates without
    // overflow.
    const std::uint32_t magnitude = word < 0 ? std::uint32_t(0) - std::uint32_t(word) : std::uint32_t(word);
    const auto r = std::to_chars(digits, digits + sizeof digits, magnitude);
    const int len = int(r.ptr - digits);
    int width = 4;
    if (word < 0) {
        out.push_back('-');
        width = 3;
    }
    for (int i = len; i < width; ++i)
        out.push_back('0');
    out.append(digits, size_t(len));
}

void AppendIndex(std::string& out, long long index)
{
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, index);
    out.append(digits, size_t(r.ptr - digits));
}

void AppendEngValue(std::string& out, double value)
{
    // Infinities and NaN go through CFormatBytes with the same format.
    if (!std::isfinite(value)) {
        out += marlog::CFormatBytes("%+.06e", value).toStdString();
        return;
    }
    char text[40];
    const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 6);
    const char* p = text;
    const char* const end = r.ptr;
    // to_chars writes no plus sign, so one is added for non-negative values.
    if (*p != '-')
        out.push_back('+');
    const char* e = static_cast<const char*>(std::memchr(p, 'e', size_t(r.ptr - p)));
    if (!e) {
        out.append(p, size_t(end - p));
        return;
    }
    // to_chars gives at least two exponent digits, as in "1.250000e+01". Zeros are inserted after
    // the sign up to three digits, giving "+1.250000e+001".
    out.append(p, e + 2); // mantissa, 'e' and the exponent's sign
    const int expDigits = int(r.ptr - (e + 2));
    for (int i = expDigits; i < 3; ++i)
        out.push_back('0');
    out.append(e + 2, size_t(end - (e + 2)));
}

} // namespace marlog::columnwriter
