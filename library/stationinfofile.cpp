/*
 * Builds a new station object from a station information file's values, read by position: identity
 * first, then a channel count, then a fixed run of values per channel, with any value past the end
 * read as empty.
 */
#include "library/stationinfofile.h"
#include "library/librarymessages.h"

#include "interfaces/itlvsensor.h"
#include "platform/cnumbers.h"
#include "platform/comruntime.h"
#include "platform/timetag.h"

#include <algorithm>

namespace marlog::library {

ComPtr<ISiteModel> StationFromInfoValues(const QStringList& values)
{
    ComPtr<ISiteModel> station;
    if (!CreateLibraryObject(SiteModelProgId, "Could not create SiteModel COM !", station))
        return nullptr;
    auto value = [&values](qsizetype i) { return i < values.size() ? values[i] : QString(); };
    int count = 0;
    if (values.size() > 4) {
        station->SetStationInfo(value(1), value(2), value(0), 0, QString(), QString());
        count = std::clamp(CAtoi(value(4)), 0, kMaxStationInfoChannels);
    }
    station->RemoveChannel(1);
    for (int k = 1; k <= count; ++k) {
        station->AddEmptyChannel(k);
        ITLVSensor* sensor = nullptr;
        station->GetSensor(k, &sensor);
        if (!sensor)
            continue;
        // Each channel's run starts 11 values further on: channel 2 gives b = 16, so its sensor
        // texts come from values 17 to 20, its four coefficients from 21 to 24 and its unit from
        // 25.
        const qsizetype b = 5 + 11 * qsizetype(k - 1);
        sensor->SetSensorInfo(value(b + 2), value(b + 1), value(b + 3), value(b + 4), FALSE);
        sensor->SetCalibration(CAtof(value(b + 5)), CAtof(value(b + 6)), CAtof(value(b + 7)), CAtof(value(b + 8)),
                               value(b + 9), QString(), TimeTag::fromDate(0.0));
    }
    return station;
}

} // namespace marlog::library
