/*
 * Reads a document's records through the raw or the engineering store, chosen by one flag, and
 * derives counts, headings and captions from them. ForEachRecord filters each record by read
 * success, time window and time-stamp status before handing its values on. Time stamps always come
 * from the raw store, reached through RawdataOf when engineering values are read.
 */
#include "recordvalues.h"

#include "interfaces/ikvbrawdata.h"
#include "interfaces/itlvengdata.h"
#include "interfaces/itlvsensor.h"
#include "measurementrecords.h"
#include "recordtimes.h"

int ForEachRecord(IKVBRawdata* rawdata, ITLVEngdata* engdata, const RecordSelection& selection,
    const std::function<void(const std::vector<double>&)>& take)
{
    // With the needed store missing the count is 0, so the loop never dereferences that store.
    const int count = StoreRecordCount(rawdata, engdata, selection.engineering);
    IKVBRawdata* stamps = rawdata ? rawdata : RawdataOf(engdata);
    int leftOut = 0;
    std::vector<double> values;
    WordArray words;
    for (int i = 0; i < count; ++i) {
        TimeTag time;
        // The buffers are reused and cleared for each record, so a read that fills nothing carries
        // no values over from the previous record.
        values.clear();
        if (selection.engineering) {
            if (engdata->GetRecordValues(i, &values, &time) != S_OK)
                continue;
        } else {
            words.clear();
            if (rawdata->GetRecord(i, &words, &time) != S_OK)
                continue;
            values.assign(words.begin(), words.end());
        }
        // The window is checked before the stamp test, so stamps outside it are not counted as
        // left out.
        if (selection.fixedTime && !IsInTimeWindow(time.date, selection.start.date, selection.end.date))
            continue;
        // Raw mode tests the words already read, while engineering mode asks the raw store per
        // record, and without one it treats no record as a stamp.
        const bool stamp = selection.engineering ? IsTimeStampAt(stamps, i) : !words.empty() && words[0] == TimeStampMarker;
        if (stamp) {
            ++leftOut;
            continue;
        }
        take(values);
    }
    return leftOut;
}

int StoreRecordCount(IKVBRawdata* rawdata, ITLVEngdata* engdata, bool engineering)
{
    std::int32_t count = 0;
    if (engineering) {
        if (!engdata || engdata->GetRecordCount(&count) != S_OK)
            return 0;
    } else if (!rawdata || rawdata->GetRecordCount(&count) != S_OK) {
        return 0;
    }
    return std::max(0, int(count));
}

int MeasurementCount(IKVBRawdata* rawdata, ITLVEngdata* engdata, bool engineering)
{
    const int count = StoreRecordCount(rawdata, engdata, engineering);
    // Without a raw store no record is a stamp, so every record counts.
    return MeasurementRecords(rawdata ? rawdata : RawdataOf(engdata), count).count();
}

int StoreChannelCount(IKVBRawdata* rawdata, ITLVEngdata* engdata, bool engineering)
{
    std::int32_t count = 0;
    if (engineering) {
        if (!engdata || engdata->GetChannelCount(&count) != S_OK)
            return 0;
        return std::max(0, int(count));
    }
    if (!rawdata || rawdata->GetMinRecordLength(&count) != S_OK)
        return 0;
    // The store's shortest record may be a time stamp: the channels are
    // those every measurement has.
    std::int32_t records = 0;
    if (rawdata->GetRecordCount(&records) != S_OK)
        return std::max(0, int(count));
    const MeasurementRecords measurements(rawdata, records);
    if (measurements.timeStamps() == 0)
        return std::max(0, int(count));
    // With stamps present the shortest length is taken over measurements only; if no length can be
    // read, shortest stays -1 and the result is 0.
    std::int32_t shortest = -1;
    for (std::int32_t m = 0; m < measurements.count(); ++m) {
        std::int32_t length = 0;
        if (rawdata->GetRecordLength(measurements.record(m), &length) == S_OK && (shortest < 0 || length < shortest))
            shortest = length;
    }
    return std::max(0, int(shortest));
}

ChannelTextMap StationParameterNames(ITLVEngdata* engdata)
{
    ChannelTextMap names, units;
    ISiteModel* station = nullptr;
    if (engdata && engdata->GetStation(&station) == S_OK && station)
        station->GetParametersAndUnits(&names, &units);
    return names;
}

QString ChannelHeading(int channel, const ChannelTextMap& names)
{
    QString name;
    if (names.lookup(channel, &name))
        return QStringLiteral("%1. ").arg(channel) + name;
    return QStringLiteral("Channel %1").arg(channel);
}

QString SensorCaption(ITLVEngdata* engdata, int channel, bool engineering)
{
    ISiteModel* station = nullptr;
    if (!engdata || engdata->GetStation(&station) != S_OK || !station)
        return QString();
    ITLVSensor* sensor = nullptr;
    if (station->GetSensor(channel, &sensor) != S_OK || !sensor)
        return QString();
    QString text;
    sensor->GetParameter(&text);
    if (engineering) {
        QString unitShort, unitLong;
        sensor->GetUnits(&unitShort, &unitLong);
        // No space comes before the bracket: parameter "Flow" with unit "l/s" gives "Flow[l/s]".
        text += QStringLiteral("[%1]").arg(unitShort);
    }
    return text;
}

