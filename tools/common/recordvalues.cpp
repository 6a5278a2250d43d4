#include "recordvalues.h"

#include "interfaces/ikvbrawdata.h"
#include "interfaces/itlvengdata.h"
#include "interfaces/itlvsensor.h"
#include "recordtimes.h"

void ForEachRecord(IKVBRawdata* rawdata, ITLVEngdata* engdata, const RecordSelection& selection,
    const std::function<void(const std::vector<double>&)>& take)
{
    const int count = StoreRecordCount(rawdata, engdata, selection.engineering);
    std::vector<double> values;
    WordArray words;
    for (int i = 0; i < count; ++i) {
        TimeTag time;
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
        if (selection.fixedTime && !IsInTimeWindow(time.date, selection.start.date, selection.end.date))
            continue;
        take(values);
    }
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

int StoreChannelCount(IKVBRawdata* rawdata, ITLVEngdata* engdata, bool engineering)
{
    std::int32_t count = 0;
    if (engineering) {
        if (!engdata || engdata->GetChannelCount(&count) != S_OK)
            return 0;
    } else if (!rawdata || rawdata->GetMinRecordLength(&count) != S_OK) {
        return 0;
    }
    return std::max(0, int(count));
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
        text += QStringLiteral("[%1]").arg(unitShort);
    }
    return text;
}

