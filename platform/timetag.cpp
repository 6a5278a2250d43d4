// Platform date values: conversion between the day count and calendar
// fields, and strftime-style formatting in the C locale.
#include "timetag.h"

#include <cmath>

namespace {

// Day zero of the encoding: 0.0 is 30.12.1899 00:00 and 1.0 is 31.12.1899 00:00.
const QDate kEpoch(1899, 12, 30);

// The platform's date range: 1 January 100 to 31 December 9999.
constexpr double kMinDate = -657434.0;
constexpr double kMaxDate = 2958465.99999999;
// Half a second in days, 1 / (2 × 86400); it is added before truncating, so that times round to
// the nearest second.
constexpr double kHalfSecond = 1.0 / 172800.0;

// All -1 with ok false is what a failed conversion returns; the getters pass those -1 on
// unchanged.
struct Fields {
    int year = -1, month = -1, day = -1;
    int hour = -1, minute = -1, second = -1;
    int dayOfWeek = -1; // 1 = Sunday
    int dayOfYear = -1;
    bool ok = false;
};

// Calendar fields of a day count, rounded to the nearest second. The
// fraction of a negative day count is a time of day as well: -1.25 is
// 29.12.1899 06:00.
Fields fieldsOf(const TimeTag& t)
{
    Fields f;
    // Not valid, NaN, infinite or out-of-range tags give the all -1 fields.
    if (!t.valid || !std::isfinite(t.date) || t.date < kMinDate || t.date > kMaxDate)
        return f;
    double d = t.date;
    // The shift goes away from zero, because the fraction counts away from zero on both sides. 0.5
    // gives 43200.5 s, so 12:00:00, and 1.99999999 moves past 2.0, so 01.01.1900 00:00:00.
    d += (d > 0.0) ? kHalfSecond : -kHalfSecond;
    // For negatives, truncation gives the day: -1.25 gives -1, which is 29.12.1899.
    const qint64 days = qint64(d); // towards zero
    const double ad = std::fabs(d);
    int secs = int((ad - std::floor(ad)) * 86400.0);
    // Clamps a product that floating-point rounding might push to a full day.
    if (secs >= 86400)
        secs = 86399;
    const QDate date = kEpoch.addDays(days);
    if (!date.isValid())
        return f;
    f.year = date.year();
    f.month = date.month();
    f.day = date.day();
    f.hour = secs / 3600;
    f.minute = (secs / 60) % 60;
    f.second = secs % 60;
    // Sunday 7 becomes 1, Monday 1 becomes 2 and Saturday 6 becomes 7.
    f.dayOfWeek = date.dayOfWeek() % 7 + 1; // Qt: 1 = Monday .. 7 = Sunday
    f.dayOfYear = date.dayOfYear();
    f.ok = true;
    return f;
}

// Day count of a date plus a time of day, in the platform's encoding: the
// fraction is subtracted for days before the epoch.
double encode(const QDate& date, double dayFraction)
{
    const double days = double(kEpoch.daysTo(date));
    return days >= 0.0 ? days + dayFraction : days - dayFraction;
}

const char* const kShortDays[] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
const char* const kLongDays[] = { "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday" };
const char* const kShortMonths[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
const char* const kLongMonths[] = { "January", "February", "March", "April", "May", "June", "July", "August",
    "September", "October", "November", "December" };

QString twoDigits(int v)
{
    return QString::asprintf("%02d", v);
}

void appendCode(QString& out, QChar code, const Fields& f)
{
    // The fields must be ok: with the -1 defaults the table indexes would be -2. format checks ok
    // before it calls here.
    const int wday = f.dayOfWeek - 1; // 0 = Sunday
    const int yday = f.dayOfYear - 1; // 0-based
    switch (code.unicode()) {
    case 'a':
        out += QLatin1String(kShortDays[wday]);
        break;
    case 'A':
        out += QLatin1String(kLongDays[wday]);
        break;
    case 'b':
        out += QLatin1String(kShortMonths[f.month - 1]);
        break;
    case 'B':
        out += QLatin1String(kLongMonths[f.month - 1]);
        break;
    case 'c':
        // %c is built from the %x and %X texts, joined by one space.
        appendCode(out, u'x', f);
        out += QLatin1Char(' ');
        appendCode(out, u'X', f);
        break;
    case 'd':
        out += twoDigits(f.day);
        break;
    case 'H':
        out += twoDigits(f.hour);
        break;
    case 'I':
        // Hour 0 shows as 12 and hour 13 as 01.
        out += twoDigits(f.hour % 12 == 0 ? 12 : f.hour % 12);
        break;
    case 'j':
        out += QString::asprintf("%03d", f.dayOfYear);
        break;
    case 'm':
        out += twoDigits(f.month);
        break;
    case 'M':
        out += twoDigits(f.minute);
        break;
    case 'p':
        out += QLatin1String(f.hour < 12 ? "AM" : "PM");
        break;
    case 'S':
        out += twoDigits(f.second);
        break;
    case 'U':
        // Sunday-based week number, where days before the first Sunday are week 00. For 1 January
        // a Monday: (0 + 7 - 1) / 7 = 0. For 7 January a Sunday: (6 + 7 - 0) / 7 = 1.
        out += twoDigits((yday + 7 - wday) / 7);
        break;
    case 'w':
        out += QString::number(wday);
        break;
    case 'W':
        // (wday + 6) % 7 makes Monday 0. For 1 January a Monday, (0 + 7 - 0) / 7 gives week 01.
        out += twoDigits((yday + 7 - (wday + 6) % 7) / 7);
        break;
    case 'x':
        out += twoDigits(f.month) + QLatin1Char('/') + twoDigits(f.day) + QLatin1Char('/') + twoDigits(f.year % 100);
        break;
    case 'X':
        out += twoDigits(f.hour) + QLatin1Char(':') + twoDigits(f.minute) + QLatin1Char(':') + twoDigits(f.second);
        break;
    case 'y':
        out += twoDigits(f.year % 100);
        break;
    case 'Y':
        out += QString::number(f.year);
        break;
    case 'z':
    case 'Z':
        break; // tags carry no zone
    case '%':
        out += QLatin1Char('%');
        break;
    // An unknown code is written back with its percent sign, so "%Q" stays "%Q".
    default:
        out += QLatin1Char('%');
        out += code;
        break;
    }
}

} // namespace

TimeTag TimeTag::fromParts(int year, int month, int day, int hour, int minute, int second)
{
    // Month and day are left to QDate, which rejects a day such as 30 February.
    if (year < 100 || year > 9999 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return TimeTag {};
    const QDate date(year, month, day);
    if (!date.isValid())
        return TimeTag {};
    // 06:00:00 gives 21600 / 86400 = 0.25. On 29.12.1899, encode makes that -1 - 0.25 = -1.25.
    return TimeTag { encode(date, (hour * 3600 + minute * 60 + second) / 86400.0), true };
}

TimeTag TimeTag::fromDateTime(const QDateTime& dt)
{
    if (!dt.isValid())
        return TimeTag {};
    const QDate date = dt.date();
    if (date.year() < 100 || date.year() > 9999)
        return TimeTag {};
    // Milliseconds are kept in the fraction, not rounded. The fields are taken as dt gives them,
    // with no zone conversion.
    return TimeTag { encode(date, dt.time().msecsSinceStartOfDay() / 86400000.0), true };
}

TimeTag TimeTag::now()
{
    return fromDateTime(QDateTime::currentDateTime());
}

QDateTime TimeTag::toDateTime() const
{
    const Fields f = fieldsOf(*this);
    if (!f.ok)
        return QDateTime();
    // Held as UTC so that no zone or daylight-saving rule moves the fields.
    return QDateTime(QDate(f.year, f.month, f.day), QTime(f.hour, f.minute, f.second), Qt::UTC);
}

// Each getter converts the day count afresh, so reading several fields repeats the work.
int TimeTag::year() const { return fieldsOf(*this).year; }
int TimeTag::month() const { return fieldsOf(*this).month; }
int TimeTag::day() const { return fieldsOf(*this).day; }
int TimeTag::hour() const { return fieldsOf(*this).hour; }
int TimeTag::minute() const { return fieldsOf(*this).minute; }
int TimeTag::second() const { return fieldsOf(*this).second; }
int TimeTag::dayOfWeek() const { return fieldsOf(*this).dayOfWeek; }
int TimeTag::dayOfYear() const { return fieldsOf(*this).dayOfYear; }

QString TimeTag::format(const QString& pattern) const
{
    const Fields f = fieldsOf(*this);
    if (!f.ok)
        return QString();
    QString out;
    out.reserve(pattern.size() + 16);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // A '%' that ends the pattern has no code after it and is copied literally.
        if (c != QLatin1Char('%') || i + 1 >= pattern.size()) {
            out += c;
            continue;
        }
        // The ++i uses up the code character, so "%%d" gives "%d" and not "%" plus a day.
        appendCode(out, pattern.at(++i), f);
    }
    return out;
}

QString TimeTag::displayText(bool usDateFormat) const
{
    // Both patterns use the dotted form; only the order of day and month differs.
    return format(QLatin1String(usDateFormat ? kUsDisplayDatePattern : kDisplayDatePattern));
}

namespace {

// The locale's short time form with seconds: "h:mm AP" becomes
// "h:mm:ss AP", "HH.mm" becomes "HH.mm.ss"; a form that shows seconds
// already stays as it is.
QString TimeFormatWithSeconds(const QLocale& locale)
{
    // Any letter s counts as showing seconds, even one inside quoted literal text.
    QString form = locale.timeFormat(QLocale::ShortFormat);
    if (form.contains(QLatin1Char('s')))
        return form;
    const qsizetype minutes = form.indexOf(QLatin1String("mm"));
    // A form with no "mm" gets a fixed 24-hour form.
    if (minutes < 0)
        return QStringLiteral("HH:mm:ss");
    const QChar separator = minutes > 0 ? form.at(minutes - 1) : QLatin1Char(':');
    // The character before the minutes is reused as the separator, so "HH.mm" gets ".ss". A
    // letter, a quote or minutes at the very start fall back to ':'.
    const bool plainSeparator = !separator.isLetter() && separator != QLatin1Char('\'');
    // The seconds go right after "mm": "h:mm AP" has minutes at 2, so ":ss" goes in at 4, giving
    // "h:mm:ss AP".
    form.insert(minutes + 2, QString(plainSeparator ? separator : QLatin1Char(':')) + QLatin1String("ss"));
    return form;
}

} // namespace

QString TimeTag::localeText(const QLocale& locale) const
{
    // Goes through toDateTime's UTC value so the formatted fields are the tag's own. Date and time
    // are formatted separately and joined by one space.
    const QDateTime when = toDateTime();
    if (!when.isValid())
        return QString();
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + locale.toString(when.time(), TimeFormatWithSeconds(locale));
}
