#pragma once
// The records a download stored against the records the emulated reader
// sent: every word of every record, in order.
#include "kvbreaderemulator.h"

#include "interfaces/ikvbrawdata.h"

#include <QString>

#include <cmath>
#include <optional>

namespace recordcheck {

// Empty when the store holds exactly `expected` records and each is the
// record sent at its place (a missing word sent as kMissing is stored as
// MissingWord); otherwise the first difference.
inline QString CompareWithSent(IKVBRawdata* store, const std::vector<KvbReaderEmulator::Record>& sent, int expected)
{
    std::int32_t count = 0;
    store->GetRecordCount(&count);
    if (count != expected)
        return QStringLiteral("%1 records, not %2").arg(count).arg(expected);
    for (std::int32_t i = 0; i < count; ++i) {
        WordArray words;
        if (store->GetRecord(i, &words, nullptr) != S_OK)
            return QStringLiteral("record %1 cannot be read").arg(i);
        const KvbReaderEmulator::Record& record = sent[size_t(i)];
        if (words.size() != record.size())
            return QStringLiteral("record %1 has %2 words, not %3").arg(i).arg(words.size()).arg(record.size());
        for (size_t w = 0; w < words.size(); ++w) {
            const int want = record[w] == KvbReaderEmulator::kMissing ? MissingWord : record[w];
            if (words[w] != want)
                return QStringLiteral("record %1 word %2 is %3, not %4").arg(i).arg(w).arg(words[w]).arg(want);
        }
    }
    return {};
}

// Empty when each of the first `count` records of the store carries the
// time the reader gave it: a time stamp its own time, every other record
// the time of the last stamp before it and one interval more for each
// record since (within half a second); otherwise the first difference.
inline QString CompareTimesWithSent(IKVBRawdata* store, const std::vector<KvbReaderEmulator::Record>& sent,
    int count, int intervalSeconds)
{
    std::optional<TimeTag> stamp;
    int since = 0;
    for (int i = 0; i < count; ++i) {
        const KvbReaderEmulator::Record& record = sent[size_t(i)];
        TimeTag want;
        if (record.size() >= 6 && record[0] == TimeStampMarker) {
            stamp = TimeTag::fromParts(2000 + record[1], record[2], record[3], record[4], record[5], 0);
            since = 0;
            want = *stamp;
        } else if (stamp) {
            want = TimeTag::fromDate(stamp->date + double(since++) * intervalSeconds / 86400.0);
        }
        TimeTag tag;
        WordArray words;
        if (store->GetRecord(i, &words, &tag) != S_OK)
            return QStringLiteral("record %1 cannot be read").arg(i);
        if (tag.valid != want.valid || (want.valid && std::abs(tag.date - want.date) * 86400.0 > 0.5))
            return QStringLiteral("record %1 has the time %2, not %3")
                .arg(i)
                .arg(tag.valid ? tag.localeText() : QStringLiteral("none"), want.valid ? want.localeText() : QStringLiteral("none"));
    }
    return {};
}

} // namespace recordcheck
