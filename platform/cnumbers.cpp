// C-locale number reading and printf-style writing.
#include "cnumbers.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

namespace marlog {
namespace {

locale_t cLocale()
{
    // Created once and shared by every call; strtod_l and uselocale use it, so parsing and
    // printing ignore the process locale.
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return loc;
}

// Makes the C locale current for this thread while it lives.
class CLocaleScope {
public:
    // uselocale returns the thread's previous locale, which the destructor restores, so the change
    // affects only this thread and only while the scope lives.
    CLocaleScope() : m_old(uselocale(cLocale())) { }
    ~CLocaleScope() { uselocale(m_old); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t m_old;
};

template <class Text>
char16_t at(const Text& t, qsizetype i)
{
    // QStringView yields UTF-16 units. Byte views are read as unsigned bytes, so values 128 to 255
    // stay positive instead of sign-extending.
    if constexpr (std::is_same_v<Text, QStringView>)
        return t.at(i).unicode();
    else
        return char16_t(static_cast<unsigned char>(t.at(i)));
}

bool isCSpace(char16_t c)
{
    // This is the C locale's isspace set; other Unicode spaces are not skipped.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

template <class Text>
qsizetype skipSpace(const Text& t)
{
    qsizetype i = 0;
    while (i < t.size() && isCSpace(at(t, i)))
        ++i;
    return i;
}

template <class Text>
int parseInt(const Text& t, qsizetype* used)
{
    qsizetype i = skipSpace(t);
    bool negative = false;
    if (i < t.size() && (at(t, i) == u'+' || at(t, i) == u'-'))
        negative = at(t, i++) == u'-';
    const qsizetype digitsStart = i;
    // Accumulate as a negative number so that INT_MIN fits.
    long long v = 0;
    bool saturated = false;
    while (i < t.size() && isDigit(at(t, i))) {
        if (!saturated) {
            // Digits are subtracted, so "-2147483648" builds v = -2147483648 exactly. Once v
            // passes INT_MIN, saturated is set and later digits are only consumed.
            v = v * 10 - (at(t, i) - u'0');
            if (v < -(long long)INT_MAX - 1)
                saturated = true;
        }
        ++i;
    }
    // A lone sign or only spaces consume nothing: the result is 0 and used is 0, as with atoi and
    // strtol.
    if (i == digitsStart) {
        if (used)
            *used = 0;
        return 0;
    }
    if (used)
        *used = i;
    if (negative)
        return saturated ? INT_MIN : int(v);
    // For a positive number, v = -2147483648 is one past INT_MAX, so "2147483648" gives INT_MAX.
    if (saturated || v < -(long long)INT_MAX)
        return INT_MAX;
    return int(-v);
}

template <class Text>
double parseDouble(const Text& t, qsizetype* used)
{
    qsizetype i = skipSpace(t);
    // The number's characters are copied into an ASCII string for strtod_l; isDigit accepts only
    // '0' to '9', so no other digit can get in.
    std::string ascii;
    if (i < t.size() && (at(t, i) == u'+' || at(t, i) == u'-'))
        ascii += char(at(t, i++));
    qsizetype mantissaDigits = 0;
    while (i < t.size() && isDigit(at(t, i))) {
        ascii += char(at(t, i++));
        ++mantissaDigits;
    }
    // The dot is taken even with no digits around it, but mantissaDigits then stays 0: "." gives 0
    // with nothing used, while "7." gives 7.
    if (i < t.size() && at(t, i) == u'.') {
        ascii += '.';
        ++i;
        while (i < t.size() && isDigit(at(t, i))) {
            ascii += char(at(t, i++));
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0) {
        if (used)
            *used = 0;
        return 0.0;
    }
    // An exponent counts only when digits follow its letter and sign.
    if (i < t.size() && (at(t, i) == u'e' || at(t, i) == u'E')) {
        qsizetype j = i + 1;
        std::string exponent = "e";
        if (j < t.size() && (at(t, j) == u'+' || at(t, j) == u'-'))
            exponent += char(at(t, j++));
        // Without digits the letter is left unread: "2e+" gives 2 with used = 1.
        if (j < t.size() && isDigit(at(t, j))) {
            while (j < t.size() && isDigit(at(t, j)))
                exponent += char(at(t, j++));
            ascii += exponent;
            i = j;
        }
    }
    if (used)
        *used = i;
    const double v = strtod_l(ascii.c_str(), nullptr, cLocale());
    // No infinity form is parsed, so infinity here comes only from overflow; "1e999" gives
    // DBL_MAX.
    if (std::isinf(v))
        return v < 0 ? -DBL_MAX : DBL_MAX;
    return v;
}

// One conversion of a printf format.
struct Spec {
    // Flags are kept in the order met. Width and precision stay -1 when absent.
    std::string flags;
    int width = -1;
    int precision = -1;
    std::string length;
    char conversion = 0;
};

// Reads "%[flags][width][.precision][length]conversion" after the '%'.
const char* parseSpec(const char* p, Spec* spec, va_list* args)
{
    while (*p && std::strchr("-+ #0", *p))
        spec->flags += *p++;
    // A '*' width comes from the next argument, and a negative one means left-justify, as in
    // printf.
    if (*p == '*') {
        spec->width = va_arg(*args, int);
        if (spec->width < 0) {
            spec->flags += '-';
            spec->width = -spec->width;
        }
        ++p;
    } else {
        while (*p >= '0' && *p <= '9') {
            spec->width = (spec->width < 0 ? 0 : spec->width) * 10 + (*p - '0');
            // Widths and precisions are capped at 100000, so long digit runs cannot overflow int.
            if (spec->width > 100000)
                spec->width = 100000;
            ++p;
        }
    }
    if (*p == '.') {
        ++p;
        spec->precision = 0;
        if (*p == '*') {
            // A negative '*' precision is kept, and specText then leaves it out as if none were
            // given.
            spec->precision = va_arg(*args, int);
            ++p;
        } else {
            while (*p >= '0' && *p <= '9') {
                spec->precision = spec->precision * 10 + (*p - '0');
                if (spec->precision > 100000)
                    spec->precision = 100000;
                ++p;
            }
        }
    }
    while (*p && std::strchr("hlLqjzt", *p))
        spec->length += *p++;
    spec->conversion = *p;
    // When the format ends inside a conversion, conversion is 0 and p stays on the terminator, so
    // the caller's loop stops.
    return *p ? p + 1 : p;
}

// With withWidth false, the width and the '-' and '0' flags are dropped, so the body is formatted
// bare and padded only after its exponent is widened.
std::string specText(const Spec& s, bool withWidth)
{
    std::string f = "%";
    for (char c : s.flags)
        if (withWidth || (c != '-' && c != '0'))
            f += c;
    if (withWidth && s.width >= 0)
        f += std::to_string(s.width);
    if (s.precision >= 0)
        f += "." + std::to_string(s.precision);
    f += s.length;
    f += s.conversion;
    return f;
}

template <class T>
std::string formatOne(const std::string& spec, T value)
{
    // The first call measures and the second writes. n excludes the terminator, hence the +1 and
    // the resize; zero or an error gives an empty string.
    const int n = std::snprintf(nullptr, 0, spec.c_str(), value);
    if (n <= 0)
        return std::string();
    std::string out(size_t(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), spec.c_str(), value);
    out.resize(size_t(n));
    return out;
}

// Widens a two-digit exponent ("e+05") to three digits ("e+005").
void widenExponent(std::string& s)
{
    // Only an e or E followed by a sign counts. "1.000000e+05" has two exponent digits, so one '0'
    // goes after the sign to give "e+005"; three or more digits are left alone.
    const size_t e = s.find_first_of("eE");
    if (e == std::string::npos || e + 1 >= s.size() || (s[e + 1] != '+' && s[e + 1] != '-'))
        return;
    const size_t digits = s.size() - (e + 2);
    if (digits < 3)
        s.insert(e + 2, 3 - digits, '0');
}

std::string padded(std::string body, const Spec& spec)
{
    if (spec.width < 0 || int(body.size()) >= spec.width)
        return body;
    const size_t pad = size_t(spec.width) - body.size();
    if (spec.flags.find('-') != std::string::npos)
        return body + std::string(pad, ' ');
    // Zero padding goes after a sign and never into inf or nan, which get spaces: "-1.0e+005" in
    // width 11 with flag 0 becomes "-001.0e+005".
    const bool finite = body.find_first_of("iInN") == std::string::npos;
    if (spec.flags.find('0') != std::string::npos && finite) {
        size_t at = (!body.empty() && (body[0] == '+' || body[0] == '-' || body[0] == ' ')) ? 1 : 0;
        return body.insert(at, pad, '0');
    }
    return std::string(pad, ' ') + body;
}

std::string formatInteger(const Spec& s, va_list* args)
{
    const std::string f = specText(s, true);
    // The length modifier picks the va_arg type, so each argument is fetched at its passed width;
    // h and hh fall through to int, the type they are promoted to.
    const bool isSigned = s.conversion == 'd' || s.conversion == 'i';
    const std::string& l = s.length;
    if (l == "ll" || l == "q" || l == "j") {
        if (isSigned)
            return formatOne(f, va_arg(*args, long long));
        return formatOne(f, va_arg(*args, unsigned long long));
    }
    if (l == "l" || l == "z" || l == "t") {
        if (isSigned)
            return formatOne(f, va_arg(*args, long));
        return formatOne(f, va_arg(*args, unsigned long));
    }
    if (isSigned)
        return formatOne(f, va_arg(*args, int));
    return formatOne(f, va_arg(*args, unsigned int));
}

std::string formatFloating(const Spec& s, va_list* args)
{
    // Only L reads a long double; anything else reads a double, since float arguments are
    // promoted.
    const bool wide = s.length == "L";
    const long double v = wide ? va_arg(*args, long double) : (long double)va_arg(*args, double);
    const char c = s.conversion;
    // f, F, a and A are formatted directly with their width. e, E, g and G have their exponent
    // widened and are then padded here, so the width includes the extra digit.
    if (c != 'e' && c != 'E' && c != 'g' && c != 'G') {
        const std::string f = specText(s, true);
        return wide ? formatOne(f, v) : formatOne(f, double(v));
    }
    const std::string f = specText(s, false);
    std::string body = wide ? formatOne(f, v) : formatOne(f, double(v));
    widenExponent(body);
    return padded(body, s);
}

std::string formatAll(const char* format, va_list args)
{
    // The C locale is current for the whole call, so snprintf writes '.' as the decimal point
    // whatever the process locale.
    CLocaleScope cLocaleNow;
    va_list ap;
    // Works on a copy, so the caller's list is not advanced; each conversion, including a '*' read
    // in parseSpec, takes its arguments from ap in order.
    va_copy(ap, args);
    std::string out;
    for (const char* p = format; p && *p;) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        Spec s;
        p = parseSpec(p + 1, &s, &ap);
        switch (s.conversion) {
        case '%':
            out += '%';
            break;
        case 'd': case 'i': case 'u': case 'o': case 'x': case 'X':
            out += formatInteger(s, &ap);
            break;
        case 'c':
            out += formatOne(specText(s, true), va_arg(ap, int));
            break;
        case 's': {
            // A null string prints as "(null)" instead of reaching snprintf.
            const char* text = va_arg(ap, const char*);
            out += formatOne(specText(s, true), text ? text : "(null)");
            break;
        }
        case 'p':
            out += formatOne(specText(s, true), va_arg(ap, void*));
            break;
        case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
            out += formatFloating(s, &ap);
            break;
        case 0:
            break; // format ends inside a conversion
        default:
            // Not a conversion this formatter knows (%n among them): copied.
            out += '%';
            out += s.conversion;
            break;
        }
    }
    va_end(ap);
    return out;
}

} // namespace

// All of these share the two parsers; the byte overloads read each byte as the Latin-1 character
// of the same value.
int CAtoi(QStringView text) { return parseInt(text, nullptr); }
int CAtoi(QByteArrayView text) { return parseInt(text, nullptr); }
double CAtof(QStringView text) { return parseDouble(text, nullptr); }
double CAtof(QByteArrayView text) { return parseDouble(text, nullptr); }
int CStrtoi(QStringView text, qsizetype* used) { return parseInt(text, used); }
double CStrtod(QStringView text, qsizetype* used) { return parseDouble(text, used); }

QString CFormatV(const char* format, va_list args)
{
    const std::string s = formatAll(format, args);
    // Each output byte becomes one character, so Latin-1 text from %s and %c keeps its meaning.
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

QByteArray CFormatBytesV(const char* format, va_list args)
{
    const std::string s = formatAll(format, args);
    return QByteArray(s.data(), qsizetype(s.size()));
}

QString CFormat(const char* format, ...)
{
    va_list args;
    // formatAll works on a va_copy, so args is still untouched when va_end runs.
    va_start(args, format);
    QString s = CFormatV(format, args);
    va_end(args);
    return s;
}

QByteArray CFormatBytes(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    QByteArray s = CFormatBytesV(format, args);
    va_end(args);
    return s;
}

} // namespace marlog
