/*
 * Converts recording intervals between DateSpan values and the "hh:mm:ss" text of the interval
 * combo box, and supplies that box's fixed list of entries.
 */
#include "deployment/intervaltext.h"

#include "download/recordcounts.h"
#include "platform/cnumbers.h"

#include <QStringList>

namespace deployment {

QStringList IntervalChoices()
{
    // Entry 0 has no colon, so ParseIntervalText turns it into a not-valid span.
    return { QStringLiteral("Not available"), QStringLiteral("00:00:30"), QStringLiteral("00:01:00"),
        QStringLiteral("00:02:00"), QStringLiteral("00:03:00"), QStringLiteral("00:05:00"),
        QStringLiteral("00:10:00"), QStringLiteral("00:15:00"), QStringLiteral("00:20:00"),
        QStringLiteral("00:30:00"), QStringLiteral("01:00:00"), QStringLiteral("02:00:00"),
        QStringLiteral("03:00:00"), QStringLiteral("24:00:00") };
}

DateSpan ParseIntervalText(const QString& input)
{
    const QString text = input.trimmed();
    const qsizetype first = text.indexOf(QLatin1Char(':'));
    if (first < 0)
        return {};
    // Only the text before the first colon counts as hours, so "25:00:00" and negative hours are
    // both rejected.
    const int hours = marlog::CAtoi(QStringView(text).left(first));
    if (hours < 0 || hours > 24)
        return {};
    const QStringView rest = QStringView(text).mid(first + 1);
    const qsizetype second = rest.indexOf(QLatin1Char(':'));
    if (second < 0)
        return {};
    const int minutes = marlog::CAtoi(rest.left(second));
    if (minutes < 0 || minutes > 59)
        return {};
    // Only the first two characters after the second colon are read. For example, "01:30:45" gives
    // 3600 + 1800 + 45 = 5445 seconds.
    const int seconds = marlog::CAtoi(rest.mid(second + 1).left(2));
    if (seconds < 0 || seconds > 59)
        return {};
    // "00:00:00" parses cleanly but yields a not-valid span, the same as "Not available".
    if (hours <= 0 && minutes <= 0 && seconds <= 0)
        return {};
    return DateSpan::fromSeconds(double(hours) * 3600.0 + double(minutes) * 60.0 + double(seconds));
}

QString FormatIntervalText(const DateSpan& interval)
{
    const SpanParts parts = SplitSpan(interval);
    // Days fold into the hour field, so a span split as 1 day, 2 h, 3 min and 4 s prints as
    // "26:03:04".
    return marlog::CFormat("%02lld:%02d:%02d", parts.days * 24 + parts.hours, parts.minutes, parts.seconds);
}

} // namespace deployment
