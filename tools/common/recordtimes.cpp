/*
 * Reads record times from the raw store and the date-order setting from the current user's
 * registry, and compares times with one shared tolerance; the window test is built on IsLaterTime
 * and IsEarlierTime.
 */
#include "recordtimes.h"

#include "interfaces/ikvbrawdata.h"
#include "platform/registry.h"

#include <cmath>

TimeTag FirstRecordTime(IKVBRawdata* rawdata)
{
    std::int32_t count = 0;
    if (!rawdata || rawdata->GetRecordCount(&count) != S_OK)
        return TimeTag();
    // Records whose time read fails or is not valid are skipped, so the result is the first valid
    // one in record order, not necessarily the earliest in time.
    for (std::int32_t i = 0; i < count; ++i) {
        TimeTag t;
        if (rawdata->GetRecordTime(i, &t) == S_OK && t.valid)
            return t;
    }
    return TimeTag();
}

TimeTag LastRecordTime(IKVBRawdata* rawdata)
{
    std::int32_t count = 0;
    if (!rawdata || rawdata->GetRecordCount(&count) != S_OK)
        return TimeTag();
    for (std::int32_t i = count - 1; i >= 0; --i) {
        TimeTag t;
        if (rawdata->GetRecordTime(i, &t) == S_OK && t.valid)
            return t;
    }
    return TimeTag();
}

void ReadUsDateFormat(bool* usDate)
{
    RegistryKey key;
    if (!key.open(Hive::CurrentUser, QStringLiteral("Software\\Tolvane Instruments\\Marlog\\Settings")))
        return;
    if (const auto value = key.dword(QStringLiteral("USDateFormat")))
        *usDate = *value != 0;
    key.close();
}

long long IntervalSeconds(double intervalDays)
{
    // The small addend lifts a product just short of a whole second, so 9.9999999999 seconds
    // becomes 10 rather than 9.
    return (long long)std::trunc(intervalDays * 86400.0 + 5.787037037037037e-6);
}

bool IsShortTimeWindow(double startDate, double endDate)
{
    const double days = endDate - startDate;
    // Exactly one day gives 24 hours and passes, 24 h 59 min truncates to 24 and still passes, and
    // 25 hours fails.
    const long long hours = (long long)std::trunc(days * 24 + 5.787037037037037e-6);
    return hours <= 24;
}

QString DateCaptionText(double first, double last, bool usDate)
{
    if (!IsShortTimeWindow(first, last))
        return QString();
    const QString format = usDate ? QStringLiteral("%b %d, %Y") : QStringLiteral("%d %b, %Y");
    // The dates as the axis labels round their times.
    const QString from = TimeTag::fromDate(first).format(format);
    const QString to = TimeTag::fromDate(last).format(format);
    return from == to ? from : from + QStringLiteral(" - ") + to;
}

bool IsLaterTime(double time, double edge)
{
    return time > edge + kSameTimeTolerance;
}

bool IsEarlierTime(double time, double edge)
{
    return time < edge - kSameTimeTolerance;
}

bool IsInTimeWindow(double time, double start, double end)
{
    // Both edges are inclusive: a time 1e-9 days before start still counts as inside.
    return !IsEarlierTime(time, start) && !IsLaterTime(time, end);
}
