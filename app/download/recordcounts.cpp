/*
 * Works out how many records a download should have brought (the span from deployment to recovery
 * in whole interval steps, both ends counted), counts the measurement records a store actually
 * holds, and builds the quality-check texts from those figures. SpanSeconds gives the whole
 * seconds that ExpectedRecordCount divides; SplitSpan gives the hours, minutes and seconds that
 * the detected-interval text shows.
 */
#include "download/recordcounts.h"

#include "interfaces/ikvbrawdata.h"
#include "platform/cnumbers.h"

#include <cmath>

WordArray ServerWordsToRecord(WordArray words)
{
    for (std::int32_t& w : words)
        if (w == MissingWordFromServer)
            w = MissingWord;
    return words;
}

std::int64_t SpanSeconds(const DateSpan& span)
{
    // Truncation plus a tiny allowance, so a whole-second span stored a hair low in binary still
    // counts that second.
    return std::int64_t(std::trunc(span.days * 86400.0 + 5.787037037037037e-6));
}

SpanParts SplitSpan(const DateSpan& span)
{
    // Rounded, then split on the magnitude so that only days carries the sign: -1.5 days is 129600
    // s, which gives days -1 and hours 12.
    long long total = std::llround(span.days * 86400.0);
    const bool negative = total < 0;
    if (negative)
        total = -total;
    SpanParts parts;
    parts.days = total / 86400;
    parts.hours = int(total / 3600 % 24);
    parts.minutes = int(total / 60 % 60);
    parts.seconds = int(total % 60);
    if (negative)
        parts.days = -parts.days;
    return parts;
}

int ExpectedRecordCount(TimeTag deployment, TimeTag recovery, DateSpan interval)
{
    if (!deployment.valid || !recovery.valid || recovery.date < deployment.date)
        return -1;
    if (recovery.date == deployment.date)
        return 0;
    const DateSpan span = recovery - deployment;
    if (!span.valid || !interval.valid)
        return -1;
    const std::int64_t step = SpanSeconds(interval);
    if (step <= 0)
        return -1;
    // Both ends count and a partial last step is dropped: a 1 hour span at a 10 minute interval
    // gives 3600 / 600 + 1 = 7.
    return int(SpanSeconds(span) / step + 1);
}

int ObtainedRecordCount(IKVBRawdata* rawdata)
{
    if (!rawdata)
        return -1;
    std::int32_t count = 0;
    if (FAILED(rawdata->GetRecordCount(&count)))
        return -1;
    int obtained = 0;
    WordArray words;
    for (std::int32_t i = 0; i < count; ++i) {
        if (FAILED(rawdata->GetRecord(i, &words, nullptr)))
            return -1;
        if (words.empty() || words.front() != TimeStampMarker)
            ++obtained;
    }
    return obtained;
}

namespace qualitytext {

QString Difference(int obtained, int expected)
{
    return QStringLiteral("The program encounterd a difference between expected and obtained records!\n\n")
        + QStringLiteral("Obtained records are: ") + marlog::CFormat("%d", obtained) + QStringLiteral("\n")
        + QStringLiteral("Expected records were: ") + marlog::CFormat("%d", expected) + QStringLiteral("\n");
}

QString DetectedInterval(const DateSpan& interval)
{
    const SpanParts p = SplitSpan(interval);
    return QStringLiteral("The program has detected a recording interval of:\r\n")
        + marlog::CFormat("%02d hours %02d minutes and %02d seconds", p.hours, p.minutes, p.seconds);
}

} // namespace qualitytext
