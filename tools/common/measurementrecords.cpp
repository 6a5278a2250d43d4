/*
 * Sorts a document's records into time stamps and measurements once, by asking the raw store
 * record by record, and counts the stamps a time window keeps. MeasurementRecords keeps a list of
 * measurement indexes next to a flag per record, so walking by measurement and looking up by
 * record index are both direct.
 */
#include "measurementrecords.h"

#include "interfaces/ikvbrawdata.h"
#include "interfaces/itlvengdata.h"
#include "recordtimes.h"

bool IsTimeStampAt(IKVBRawdata* rawdata, std::int32_t index)
{
    if (!rawdata)
        return false;
    BOOL stamp = FALSE;
    // The store's own answer is used when it gives one; only when that call fails is the first
    // word compared with the marker, and a failed word read counts as no stamp.
    if (rawdata->IsTimeStampRecord(index, &stamp) == S_OK)
        return stamp != FALSE;
    std::int32_t first = 0;
    return rawdata->GetRecordWord(index, 0, &first) == S_OK && first == TimeStampMarker;
}

IKVBRawdata* RawdataOf(ITLVEngdata* engdata)
{
    IKVBRawdata* rawdata = nullptr;
    if (!engdata || engdata->GetRawdata(&rawdata) != S_OK)
        return nullptr;
    return rawdata;
}

MeasurementRecords::MeasurementRecords(IKVBRawdata* rawdata, std::int32_t count)
{
    if (count <= 0)
        return;
    m_stamp.assign(std::size_t(count), false);
    m_records.reserve(std::size_t(count));
    for (std::int32_t i = 0; i < count; ++i) {
        if (IsTimeStampAt(rawdata, i))
            m_stamp[std::size_t(i)] = true;
        else
            m_records.push_back(i);
    }
}

int TimeStampsWithin(ITLVEngdata* engdata, const MeasurementRecords& records, bool window, double start, double end)
{
    if (!window)
        return records.timeStamps();
    int within = 0;
    // Measurements plus stamps are exactly the records the constructor sorted, so the loop covers
    // every flagged index.
    const std::int32_t total = records.count() + records.timeStamps();
    for (std::int32_t i = 0; engdata && i < total; ++i) {
        TimeTag time;
        if (records.isTimeStamp(i) && engdata->GetRecordTime(i, &time) == S_OK && time.valid
            && IsInTimeWindow(time.date, start, end))
            ++within;
    }
    return within;
}

QString TimeStampsLeftOutText(int count)
{
    if (count <= 0)
        return QString();
    return count == 1 ? QStringLiteral("1 time stamp left out") : QStringLiteral("%1 time stamps left out").arg(count);
}
