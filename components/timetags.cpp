/*
 * Derives times from stamp records, whose first word is TimeStampMarker. A stamp's time comes from
 * its words 1 to 5, or else from the record's own valid time tag. RecalculateTimeTags spreads
 * these times over the plain records at a fixed interval. DetectRecordInterval infers that
 * interval by letting pairs of dated stamps vote.
 */
#include "timetags.h"

#include "interfaces/ikvbrawdata.h"

#include <cmath>
#include <map>
#include <vector>

namespace marlog::components {

// Words 1 to 5 are year, month, day, hour and minute; seconds are zero. Years 0–69 become
// 2000–2069, 70–99 become 1970–1999, and 100–8099 become 2000–9999, so 5 gives 2005, 85 gives 1985
// and 123 gives 2023. The day is only range-checked here; a date that fromParts marks invalid is
// refused.
std::optional<TimeTag> TimeStampTime(const std::int32_t* words, std::int32_t n)
{
    if (n < 6 || words[0] != TimeStampMarker)
        return std::nullopt;
    const std::int32_t y = words[1];
    if (y < 0 || y > 8099)
        return std::nullopt;
    const int year = (y >= 70 && y <= 99) ? 1900 + y : (y < 70 ? 2000 + y : 1900 + y);
    const std::int32_t month = words[2], day = words[3], hour = words[4], minute = words[5];
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return std::nullopt;
    const TimeTag t = TimeTag::fromParts(year, month, day, hour, minute, 0);
    if (!t.valid)
        return std::nullopt;
    return t;
}

// For a stamp whose words hold no usable date, the record's own time tag is used when valid.
std::optional<TimeTag> StampReferenceTime(const RawRecordTable& table, std::int32_t i)
{
    const std::int32_t n = table.length(i);
    if (n < 1 || table.words(i)[0] != TimeStampMarker)
        return std::nullopt;
    if (auto t = TimeStampTime(table.words(i), n))
        return t;
    const TimeTag own = table.time(i);
    if (own.valid)
        return own;
    return std::nullopt;
}

namespace {
bool isStamp(const RawRecordTable& table, std::int32_t i)
{
    return table.length(i) >= 1 && table.words(i)[0] == TimeStampMarker;
}
} // namespace

// Example with a 1-minute interval and the first dated stamp at index 2 with time T: records 0 and
// 1 get T−2 and T−1 minutes. After each dated stamp, the next plain record gets the stamp's own
// time, the one after it gets one minute more, and so on. Stamps without a known time keep their
// tags and do not restart the count.
bool RecalculateTimeTags(RawRecordTable& table, DateSpan interval)
{
    if (!interval.valid || !std::isfinite(interval.days))
        return false;
    const std::int32_t count = table.count();
    std::int32_t first = -1;
    TimeTag firstTime;
    for (std::int32_t i = 0; i < count && first < 0; ++i) {
        if (auto t = StampReferenceTime(table, i)) {
            first = i;
            firstTime = *t;
        }
    }
    if (first < 0)
        return false;
    // Before the first known stamp: count backwards.
    std::int64_t back = 0;
    for (std::int32_t i = first - 1; i >= 0; --i) {
        if (isStamp(table, i))
            continue;
        ++back;
        table.setTime(i, TimeTag::fromDate(firstTime.date - double(back) * interval.days));
    }
    // From it on: each known stamp restarts the count.
    TimeTag base = firstTime;
    std::int64_t k = 0;
    for (std::int32_t i = first; i < count; ++i) {
        if (isStamp(table, i)) {
            if (auto t = StampReferenceTime(table, i)) {
                base = *t;
                k = 0;
                table.setTime(i, *t);
            }
            continue;
        }
        table.setTime(i, TimeTag::fromDate(base.date + double(k) * interval.days));
        ++k;
    }
    return true;
}

// Each pair of consecutive dated stamps with plain records between them votes for their gap in
// whole seconds divided by that count, when it divides evenly. Example: stamps 1800 s apart with 3
// records between vote for 600 s. The value with the most votes wins, with ties going to the value
// seen first; with no votes a default DateSpan is returned.
DateSpan DetectRecordInterval(const RawRecordTable& table)
{
    std::map<std::int64_t, int> votes;
    std::vector<std::int64_t> order; // first-seen order of the values
    std::optional<TimeTag> previous;
    std::int64_t between = 0;
    for (std::int32_t i = 0; i < table.count(); ++i) {
        if (!isStamp(table, i)) {
            ++between;
            continue;
        }
        const auto t = StampReferenceTime(table, i);
        if (!t)
            continue; // a stamp without a known time is skipped
        if (previous && between > 0) {
            const double diff = std::round((t->date - previous->date) * 86400.0);
            if (std::isfinite(diff) && diff > 0 && diff < 9.0e15) {
                const std::int64_t seconds = std::int64_t(diff);
                if (seconds % between == 0) {
                    const std::int64_t value = seconds / between;
                    if (votes[value]++ == 0)
                        order.push_back(value);
                }
            }
        }
        previous = t;
        between = 0;
    }
    std::int64_t best = 0;
    int bestVotes = 0;
    for (std::int64_t v : order) {
        if (votes[v] > bestVotes) {
            best = v;
            bestVotes = votes[v];
        }
    }
    if (bestVotes == 0)
        return DateSpan {};
    return DateSpan::fromSeconds(double(best));
}

} // namespace marlog::components
