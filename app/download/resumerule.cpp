#include "download/resumecheck.h"

#include "interfaces/ikvbrawdata.h"

namespace {

// The store's last time-stamp record and the number of records after it;
// no words when it holds none (all its records are then after none).
void LastStamp(IKVBRawdata* records, std::int32_t count, WordArray* stamp, int* since)
{
    stamp->clear();
    *since = count;
    for (std::int32_t i = count - 1; i >= 0; --i) {
        BOOL isStamp = FALSE;
        if (FAILED(records->IsTimeStampRecord(i, &isStamp)) || !isStamp)
            continue;
        if (SUCCEEDED(records->GetRecord(i, stamp, nullptr)))
            *since = count - 1 - i;
        return;
    }
}

} // namespace

QString NotFollowing(const ReaderRecordsSent& sent, IKVBRawdata* records, const QString& port)
{
    auto text = [&](const char* reason) { return QString::fromLatin1(reason).arg(port); };
    std::int32_t count = 0;
    records->GetRecordCount(&count);
    if (sent.records == 0)
        return count == 0 ? QString() : text(resumetext::ResetSince);
    WordArray own;
    if (count == 0 || FAILED(records->GetRecord(count - 1, &own, nullptr)) || own != sent.last)
        return text(resumetext::OtherRecords).arg(sent.records).arg(count);
    // The same words: the same record when the store holds as many records
    // as were sent, or, with its earlier records edited, when the same time
    // stamp is as many records before it. An earlier record of the same
    // words is neither.
    if (count == sent.records)
        return {};
    if (!sent.lastStamp.empty()) {
        WordArray stamp;
        int since = 0;
        LastStamp(records, count, &stamp, &since);
        if (stamp == sent.lastStamp && since == sent.sinceStamp)
            return {};
    }
    return text(resumetext::LastNotShown).arg(sent.records).arg(count);
}
