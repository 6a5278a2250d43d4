#pragma once
// Platform date values.
//
// A TimeTag is the platform's date: days since 1899-12-30 as a double, the
// fraction being the time of day, with a valid flag. A DateSpan is a length
// of time in days with a valid flag. Conversions to and from QDateTime use
// naive local time: no time zone or daylight-saving shift is ever applied.
#include <QDateTime>
#include <QLocale>
#include <QString>

#include "platform_export.h"

struct MARLOG_PLATFORM_EXPORT DateSpan {
    double days = 0.0;
    bool valid = false;

    static DateSpan fromDays(double d) { return DateSpan { d, true }; }
    static DateSpan fromSeconds(double s) { return DateSpan { s / 86400.0, true }; }
    double totalSeconds() const { return days * 86400.0; }
    friend bool operator==(const DateSpan&, const DateSpan&) = default;
};

struct MARLOG_PLATFORM_EXPORT TimeTag {
    double date = 0.0; // days since 1899-12-30
    bool valid = false;

    static TimeTag fromDate(double d) { return TimeTag { d, true }; }
    // From calendar fields; an impossible date gives a not-valid tag.
    static TimeTag fromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static TimeTag fromDateTime(const QDateTime& dt);
    static TimeTag now();
    // The tag's calendar fields as a QDateTime with UTC time spec, so that
    // no zone rule moves them; not valid for a not-valid tag.
    QDateTime toDateTime() const;

    // Calendar fields, rounded to the nearest second as the platform does;
    // -1 for a not-valid tag or one outside the years 100 to 9999.
    int year() const;
    int month() const;        // 1..12
    int day() const;          // 1..31
    int hour() const;         // 0..23
    int minute() const;       // 0..59
    int second() const;       // 0..59
    int dayOfWeek() const;    // 1 = Sunday .. 7 = Saturday
    int dayOfYear() const;    // 1..366

    TimeTag operator+(const DateSpan& s) const { return TimeTag { date + s.days, valid && s.valid }; }
    TimeTag operator-(const DateSpan& s) const { return TimeTag { date - s.days, valid && s.valid }; }
    DateSpan operator-(const TimeTag& o) const { return DateSpan { date - o.date, valid && o.valid }; }
    friend bool operator==(const TimeTag&, const TimeTag&) = default;

    // strftime-style text of the tag's own fields, C locale, English names.
    // Codes: %a %A %b %B %c %d %H %I %j %m %M %p %S %U %w %W %x %X %y %Y %z %Z %%
    // (%z and %Z give nothing: tags carry no zone; %c is "%x %X", %x is
    // "%m/%d/%y", %X is "%H:%M:%S"). Unknown codes are copied. A not-valid
    // tag gives the empty text.
    QString format(const QString& pattern) const;

    // "%d.%m.%Y %H:%M:%S", or "%m.%d.%Y %H:%M:%S" with the US date format.
    QString displayText(bool usDateFormat) const;

    // The tag as a person reads it: the locale's short date, then its time
    // of day with seconds (put in where the locale's short time form has
    // none), also at midnight. Lists, tips, copies and printouts use it. The
    // empty text for a not-valid tag.
    QString localeText(const QLocale& locale = QLocale()) const;
};

// The suite's two display patterns.
inline constexpr const char* kDisplayDatePattern = "%d.%m.%Y %H:%M:%S";
inline constexpr const char* kUsDisplayDatePattern = "%m.%d.%Y %H:%M:%S";
