#pragma once
// Numbers in texts and files, always in the C locale.
//
// The process locale follows the environment (a decimal comma under many
// locales), so nothing that reads or writes numbers of the suite's texts
// and files may use the locale-dependent library calls directly.
//
// Reading follows the C library's prefix rules: leading white space, an
// optional sign, then as many characters as form a number; whatever
// follows is ignored and text without a number gives 0. Values out of
// range saturate at the limits of the type instead of overflowing.
//
// Writing follows printf in the C locale, with the exponent of %e, %E, %g
// and %G written with at least three digits as the suite's files carry
// them: CFormat("%e", 1.0) is "1.000000e+000". The bytes that %s and %c
// insert are Latin-1, the suite's one code page.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdarg>

#include "platform_export.h"

namespace marlog {

// atoi: decimal integer prefix, saturating at INT_MIN / INT_MAX.
MARLOG_PLATFORM_EXPORT int CAtoi(QStringView text);
MARLOG_PLATFORM_EXPORT int CAtoi(QByteArrayView text);
// atof: decimal floating-point prefix ("-1.5e3", ".5", "7."); no hex,
// infinity or NaN forms. Values beyond the double range saturate at
// -DBL_MAX / DBL_MAX; values below its smallest magnitude give 0.
MARLOG_PLATFORM_EXPORT double CAtof(QStringView text);
MARLOG_PLATFORM_EXPORT double CAtof(QByteArrayView text);

// The same with the number of characters read (0 when there is no
// number), in the manner of strtol / strtod.
MARLOG_PLATFORM_EXPORT int CStrtoi(QStringView text, qsizetype* used);
MARLOG_PLATFORM_EXPORT double CStrtod(QStringView text, qsizetype* used);

// printf in the C locale; see above for the exponent.
MARLOG_PLATFORM_EXPORT QString CFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
MARLOG_PLATFORM_EXPORT QString CFormatV(const char* format, va_list args);
// The same as Latin-1 bytes, for files.
MARLOG_PLATFORM_EXPORT QByteArray CFormatBytes(const char* format, ...) __attribute__((format(printf, 1, 2)));
MARLOG_PLATFORM_EXPORT QByteArray CFormatBytesV(const char* format, va_list args);

} // namespace marlog
