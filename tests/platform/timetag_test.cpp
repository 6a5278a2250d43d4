/*
 * Checks TimeTag, a date held as a double count of days with a validity flag, against worked
 * values. Tags are built from calendar parts, day counts and QDateTime values, and their field
 * getters round to the nearest second. They become text through strftime-style patterns, a fixed
 * form with day or month first, and locale text. A tag that is not valid, or lies past the
 * supported range, gives -1 for its fields and empty text, and DateSpan arithmetic passes the
 * validity on.
 */
#include "platform/timetag.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeTag, CalendarPartsEncodeAsPlatformDays)
{
    struct Case {
        int y, mo, d, h, mi, s;
        double date;
    };
    // Day 0.0 is 30 Dec 1899, so 1 Jan 1900 is 2.0, and the fraction is the time of day, as in
    // 36526.5 for noon. Before the epoch the whole part picks the day and the fraction is
    // subtracted: 29 Dec 1899 06:00 is -1 - 0.25 = -1.25. Years 100 and 9999 are the ends of the
    // range.
    const Case cases[] = {
        { 1899, 12, 30, 0, 0, 0, 0.0 },
        { 1900, 1, 1, 0, 0, 0, 2.0 },
        { 2000, 1, 1, 12, 0, 0, 36526.5 },
        { 1899, 12, 29, 6, 0, 0, -1.25 }, // before the epoch the fraction counts backwards
        { 1800, 1, 1, 18, 0, 0, -36522.75 },
        { 100, 1, 1, 0, 0, 0, -657434.0 },
        { 9999, 12, 31, 0, 0, 0, 2958465.0 },
    };
    for (const Case& c : cases) {
        const TimeTag t = TimeTag::fromParts(c.y, c.mo, c.d, c.h, c.mi, c.s);
        // ASSERT ends the whole test at the first tag that is not valid, since its fields would
        // then mean nothing; the streamed year names the failing case.
        ASSERT_TRUE(t.valid) << c.y;
        EXPECT_DOUBLE_EQ(t.date, c.date) << c.y;
        EXPECT_EQ(t.year(), c.y);
        EXPECT_EQ(t.month(), c.mo);
        EXPECT_EQ(t.day(), c.d);
        EXPECT_EQ(t.hour(), c.h);
        EXPECT_EQ(t.minute(), c.mi);
        EXPECT_EQ(t.second(), c.s);
    }
}

TEST(TimeTag, ImpossiblePartsGiveANotValidTag)
{
    // 2001 is no leap year while 2000 is one; years 99 and 10000 lie outside 100 to 9999, and
    // month 13, hour 24, minute 60 and second 60 are each one past their range.
    EXPECT_FALSE(TimeTag::fromParts(2001, 2, 29).valid);
    EXPECT_TRUE(TimeTag::fromParts(2000, 2, 29).valid);
    EXPECT_FALSE(TimeTag::fromParts(99, 12, 31).valid);
    EXPECT_FALSE(TimeTag::fromParts(10000, 1, 1).valid);
    EXPECT_FALSE(TimeTag::fromParts(2000, 13, 1).valid);
    EXPECT_FALSE(TimeTag::fromParts(2000, 1, 1, 24, 0, 0).valid);
    EXPECT_FALSE(TimeTag::fromParts(2000, 1, 1, 0, 60, 0).valid);
    EXPECT_FALSE(TimeTag::fromParts(2000, 1, 1, 0, 0, 60).valid);
}

TEST(TimeTag, FieldsRoundToTheNearestSecond)
{
    // 2004 is a leap year, so the day after 28 Feb is 29 Feb; 0.4 / 86400 is 0.4 s in day units.
    const double day = TimeTag::fromParts(2004, 2, 28).date;
    // 0.4 s before midnight stays on the day; 0.6 s before rolls over.
    const TimeTag before = TimeTag::fromDate(day + 1.0 - 0.4 / 86400.0);
    EXPECT_EQ(before.day(), 29);
    EXPECT_EQ(before.hour(), 0);
    EXPECT_EQ(before.second(), 0);
    const TimeTag almost = TimeTag::fromDate(day + 1.0 - 0.6 / 86400.0);
    EXPECT_EQ(almost.day(), 28);
    EXPECT_EQ(almost.hour(), 23);
    EXPECT_EQ(almost.minute(), 59);
    EXPECT_EQ(almost.second(), 59);
    // A time read as 10:00:00 in binary floating point still gives 10:00:00.
    const TimeTag ten = TimeTag::fromDate(day + 10.0 / 24.0 - 1e-9);
    // 10 / 24 has no exact binary form, and 1e-9 days is about 86 microseconds, so truncating
    // instead of rounding would read 09:59:59.
    EXPECT_EQ(ten.hour(), 10);
    EXPECT_EQ(ten.minute(), 0);
}

TEST(TimeTag, NotValidOrOutOfRangeTagsHaveNoFields)
{
    const TimeTag none;
    EXPECT_EQ(none.year(), -1);
    EXPECT_EQ(none.format(QStringLiteral("%Y")), QString());
    EXPECT_FALSE(none.toDateTime().isValid());
    // 3e6 days lies beyond 2958465, the count for 31 Dec 9999 in the first test, so it has no
    // calendar fields.
    const TimeTag far = TimeTag::fromDate(3e6);
    EXPECT_EQ(far.day(), -1);
    EXPECT_EQ(far.displayText(false), QString());
}

TEST(TimeTag, StrftimeCodesUseTheCLocaleAndEnglishNames)
{
    struct Case {
        TimeTag tag;
        const char* pattern;
        const char* expected;
    };
    // 4 Jul 2003 is a Friday and day 185 of its year (31 + 28 + 31 + 30 + 31 + 30 + 4). 1 Jan 2006
    // is a Sunday that opens Sunday-based week 01 while Monday-based week 00 still runs. 31 Dec
    // 2007 is a Monday, day 365 of a common year.
    const TimeTag friday = TimeTag::fromParts(2003, 7, 4, 15, 5, 9);
    const TimeTag newYear = TimeTag::fromParts(2006, 1, 1, 0, 0, 0);
    const TimeTag yearEnd = TimeTag::fromParts(2007, 12, 31, 12, 0, 0);
    // In the C locale %c, %x and %X give month/day/two-digit year and 24-hour time. %z and %Z come
    // out empty, %% is one percent sign, and an unknown code or a trailing percent sign is copied
    // as it stands.
    const Case cases[] = {
        { friday, "%a %A %b %B", "Fri Friday Jul July" },
        { friday, "%d %H %I %j %m %M %p %S", "04 15 03 185 07 05 PM 09" },
        { friday, "%w %y %Y %U %W", "5 03 2003 26 26" },
        { friday, "%c|%x|%X", "07/04/03 15:05:09|07/04/03|15:05:09" },
        { friday, "[%z%Z] 100%% %q%", "[] 100% %q%" },
        { newYear, "%a %I %p %j %U %W %w", "Sun 12 AM 001 01 00 0" },
        { yearEnd, "%a %I %p %j %U %W %w", "Mon 12 PM 365 52 53 1" },
        { friday, "%b %d, %Y", "Jul 04, 2003" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.tag.format(QString::fromLatin1(c.pattern)), QString::fromLatin1(c.expected)) << c.pattern;
}

TEST(TimeTag, DisplayTextFollowsTheUsDateFlag)
{
    const TimeTag t = TimeTag::fromParts(1998, 3, 9, 7, 8, 0);
    // Both forms use dots and 24-hour time; the flag only swaps day and month, so 09.03 becomes
    // 03.09.
    EXPECT_EQ(t.displayText(false), QStringLiteral("09.03.1998 07:08:00"));
    EXPECT_EQ(t.displayText(true), QStringLiteral("03.09.1998 07:08:00"));
}

TEST(TimeTag, DateTimeConversionKeepsTheFieldsWithoutZoneShift)
{
    // 02:30 on a spring-forward day does not exist in many zones; the tag
    // keeps it anyway.
    const QDateTime gap(QDate(2021, 3, 28), QTime(2, 30, 15), Qt::UTC);
    const TimeTag t = TimeTag::fromDateTime(gap);
    EXPECT_EQ(t.hour(), 2);
    EXPECT_EQ(t.minute(), 30);
    EXPECT_EQ(t.toDateTime().date(), gap.date());
    EXPECT_EQ(t.toDateTime().time(), gap.time());

    const QDateTime local(QDate(1999, 8, 25), QTime(23, 59, 59), Qt::LocalTime);
    // Wall-clock fields are taken as given, so a local 23:59:59 stays 23:59:59 and is not shifted
    // to UTC.
    EXPECT_EQ(TimeTag::fromDateTime(local).displayText(false), QStringLiteral("25.08.1999 23:59:59"));
    EXPECT_FALSE(TimeTag::fromDateTime(QDateTime()).valid);
}

TEST(TimeTag, SpansAddAndSubtract)
{
    const TimeTag start = TimeTag::fromParts(2000, 2, 28, 23, 0, 0);
    // Two hours from 23:00 on 28 Feb 2000 cross midnight into 29 Feb, since 2000 is a leap year;
    // the difference is compared within 1e-6 s because day fractions are doubles.
    const TimeTag later = start + DateSpan::fromSeconds(2 * 3600);
    EXPECT_EQ(later.displayText(false), QStringLiteral("29.02.2000 01:00:00"));
    EXPECT_NEAR((later - start).totalSeconds(), 7200.0, 1e-6);
    // A default DateSpan is not valid and makes the sum not valid; a difference taken from a tag
    // that is not valid is not valid either.
    EXPECT_FALSE((start + DateSpan {}).valid);
    EXPECT_FALSE((TimeTag {} - start).valid);
}

} // namespace

// What a person reads in lists, tips, copies and printouts: the locale's
// date with a time of day that always shows seconds, whatever the locale's
// short time form leaves out.
TEST(TimeTag, LocaleTextShowsSecondsInEveryLocale)
{
    struct Case {
        const char* locale;
        TimeTag tag;
        const char* expected;
    };
    const TimeTag afternoon = TimeTag::fromParts(2024, 5, 1, 13, 5, 9);
    const TimeTag midnight = TimeTag::fromParts(2024, 5, 1, 0, 0, 0);
    const Case cases[] = {
        { "en_US", afternoon, "5/1/24 1:05:09 PM" },
        { "en_US", midnight, "5/1/24 12:00:00 AM" },
        { "de_DE", afternoon, "01.05.24 13:05:09" },
        { "de_DE", midnight, "01.05.24 00:00:00" },
        { "en_GB", afternoon, "01/05/2024 13:05:09" },
        { "fi_FI", afternoon, "1.5.2024 13.05.09" },
        { "C", afternoon, "1 May 2024 13:05:09" },
    };
    for (const Case& c : cases) {
        const QLocale locale(QString::fromLatin1(c.locale));
        // Adding 20 s below turns 13:05:09 into 13:05:29, which is the same minute, so only the
        // seconds tell the two apart.
        EXPECT_EQ(c.tag.localeText(locale), QString::fromUtf8(c.expected)) << c.locale;
        // Records less than a minute apart never read alike.
        EXPECT_NE(c.tag.localeText(locale), (c.tag + DateSpan::fromSeconds(20)).localeText(locale)) << c.locale;
    }
    EXPECT_EQ(TimeTag().localeText(QLocale(QStringLiteral("de_DE"))), QString());
}

// The month-first order is the locale's, not the tools' US date setting,
// which only picks the axis labels and the fixed display patterns.
TEST(TimeTag, LocaleTextTakesTheDateOrderFromTheLocale)
{
    const TimeTag t = TimeTag::fromParts(1998, 3, 9, 7, 8, 0);
    EXPECT_TRUE(t.localeText(QLocale(QStringLiteral("en_US"))).startsWith(QStringLiteral("3/9/98")));
    EXPECT_TRUE(t.localeText(QLocale(QStringLiteral("de_DE"))).startsWith(QStringLiteral("09.03.98")));
}
