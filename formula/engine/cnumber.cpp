/*
 * Reads a number with '.' as the decimal point through strtod_l and a C locale created once, on
 * the first call.
 */
#include "cnumber.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace marlog::formula {

double ReadCNumber(std::string_view text)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const std::string copy(text);
    return strtod_l(copy.c_str(), nullptr, cLocale);
}

} // namespace marlog::formula
