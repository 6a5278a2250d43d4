/*
 * Fake COM objects wired into one current-meter document for the current tools' tests.
 * CurrentDocument owns the raw store, engineering store, work session and station through ComPtr,
 * and its constructor links them: engineering data to raw data and station, raw data to the
 * session. Records added through add or fill go both into the engineering records and into the raw
 * store's times, so series code and first/last record-time lookups see the same timeline. Tests
 * break the chain afterwards by nulling a pointer, failing the interval call or changing the
 * interval, to drive the series preconditions.
 */
#pragma once
// A current-meter document for the current tools: engineering values with a
// raw store whose work session gives the record interval, and a station
// whose channels have sensors with parameter names and units.
#include "fakestores.h"
#include "stubsensor.h"

#include "interfaces/itlvsensor.h"
#include "interfaces/itlvworksession.h"

#include <cmath>

namespace fakes {

// Only GetRecordInterval does anything; every other call returns E_NOTIMPL. The interval defaults
// to 600 seconds.
struct FakeWorkSession : ComObject<ITLVWorkSession> {
    DateSpan interval = DateSpan::fromSeconds(600);
    HRESULT intervalResult = S_OK;

    HRESULT GetContactPerson(QString*) override { return E_NOTIMPL; }
    HRESULT GetDeploymentTimes(TimeTag*, TimeTag*, BOOL*) override { return E_NOTIMPL; }
    HRESULT GetComment(QString*) override { return E_NOTIMPL; }
    // Writes the interval even when intervalResult is a failure, so callers have to go by the
    // HRESULT. Tests set E_FAIL here to make the series check refuse.
    HRESULT GetRecordInterval(DateSpan* span) override
    {
        *span = interval;
        return intervalResult;
    }
    HRESULT GetStationInfo(QString*, QString*, QString*, QString*, QString*, std::int32_t*) override { return E_NOTIMPL; }
    HRESULT GetChangeCount(std::uint32_t*) override { return E_NOTIMPL; }
    HRESULT Serialize(Archive*) override { return E_NOTIMPL; }
    HRESULT SetContactPerson(const QString&) override { return E_NOTIMPL; }
    HRESULT SetDeploymentTimes(TimeTag, TimeTag, BOOL) override { return E_NOTIMPL; }
    HRESULT SetComment(const QString&) override { return E_NOTIMPL; }
    HRESULT SetRecordInterval(DateSpan) override { return E_NOTIMPL; }
    HRESULT SetStationInfo(const QString&, const QString&, const QString&, const QString&, const QString&,
        std::int32_t) override
    {
        return E_NOTIMPL;
    }
};

// GetUnits fills only the out pointers that are not null, then returns unitsResult.
struct FakeSensor : StubSensor {
    QString parameter, unitShort, unitLong;
    HRESULT unitsResult = S_OK;

    HRESULT GetParameter(QString* p) override { *p = parameter; return S_OK; }
    HRESULT GetUnits(QString* s, QString* l) override
    {
        if (s) *s = unitShort;
        if (l) *l = unitLong;
        return unitsResult;
    }
};

struct FakeSensorStation : FakeStation {
    // Keys are channel numbers, so GetSensor can look up a channel number directly without
    // converting it.
    QMap<int, ComPtr<FakeSensor>> sensors; // channel from 1
    int channelCount = 0;

    // Puts the sensor on the channel, replacing any sensor already there, and raises channelCount
    // to the highest channel seen. Skipped channel numbers are still counted, and GetSensor fails
    // for them. The returned pointer belongs to the map.
    FakeSensor* addSensor(int channel, const QString& parameter, const QString& unit)
    {
        ComPtr<FakeSensor> s(new FakeSensor);
        s->parameter = parameter;
        s->unitShort = unit;
        s->unitLong = unit;
        sensors[channel] = s;
        channelCount = std::max(channelCount, channel);
        return s.get();
    }
    HRESULT GetNumberOfChannels(std::int32_t* c) override { *c = channelCount; return S_OK; }
    // An unknown channel gives a null sensor and E_INVALIDARG.
    HRESULT GetSensor(std::int32_t channel, ITLVSensor** s) override
    {
        auto it = sensors.find(channel);
        *s = it == sensors.end() ? nullptr : it->get();
        return *s ? S_OK : E_INVALIDARG;
    }
};

// The session pointer is not owned; a null session makes GetWorkSession fail with E_FAIL.
struct CurrentRawdata : FakeRawdata {
    ITLVWorkSession* session = nullptr;
    HRESULT GetWorkSession(ITLVWorkSession** s) override
    {
        *s = session;
        return session ? S_OK : E_FAIL;
    }
};

// The raw store pointer is not owned. timeRequests grows with each GetRecordTime call, so series
// tests can check which record's time each vector took.
struct CurrentEngdata : FakeEngdata {
    IKVBRawdata* rawdata = nullptr;
    std::vector<int> timeRequests; // indices asked of GetRecordTime
    HRESULT GetRawdata(IKVBRawdata** r) override
    {
        *r = rawdata;
        return rawdata ? S_OK : E_FAIL;
    }
    // Records the index first, so even a failing call is counted.
    HRESULT GetRecordTime(std::int32_t i, TimeTag* t) override
    {
        timeRequests.push_back(i);
        return FakeEngdata::GetRecordTime(i, t);
    }
};

// Records with speed in channel 2 and direction in channel 3 (the VKM-9
// preset) and, for the VKM-7 preset, direction 5 and speed 6.
struct CurrentDocument {
    // Each part is created here. The constructor stores only plain pointers between them, so they
    // live exactly as long as the document.
    ComPtr<CurrentRawdata> raw { new CurrentRawdata };
    ComPtr<CurrentEngdata> eng { new CurrentEngdata };
    ComPtr<FakeWorkSession> session { new FakeWorkSession };
    ComPtr<FakeSensorStation> station { new FakeSensorStation };

    // Wires engineering data to raw data and station, and raw data to the session, then gives the
    // station sensors on channels 1 to 3.
    CurrentDocument()
    {
        raw->session = session.get();
        eng->rawdata = raw.get();
        eng->station = station.get();
        station->addSensor(1, QStringLiteral("Temperature"), QStringLiteral("degC"));
        station->addSensor(2, QStringLiteral("Speed"), QStringLiteral("cm/s"));
        station->addSensor(3, QStringLiteral("Direction"), QStringLiteral("deg"));
    }

    // Appends a record: values of channels 1..3 (temperature, speed,
    // direction), then any more.
    void add(double time, double speed, double direction, std::vector<double> more = {})
    {
        // Values go by channel: index 0 is channel 1 (temperature, fixed at 10), then speed and
        // direction, then `more` from channel 4 on; passing {0, 90, 7} gives channel 5 the value
        // 90 and channel 6 the value 7.
        EngdataRecord r;
        r.time = TimeTag::fromDate(time);
        r.values = { 10.0, speed, direction };
        r.values.insert(r.values.end(), more.begin(), more.end());
        eng->records.push_back(r);
        // The time is also appended to the raw store, so the first and last record times agree
        // with the records.
        raw->times.push_back(r.time);
    }
    // n records `stepSeconds` apart from `start`.
    template <class F>
    void fill(int n, double start, double stepSeconds, F speedAndDirection)
    {
        // Sets the session interval to the record spacing, so the interval the check reads matches
        // the timestamps.
        session->interval = DateSpan::fromSeconds(stepSeconds);
        for (int i = 0; i < n; ++i) {
            const auto [s, d] = speedAndDirection(i);
            // Times are in days: with a 600-second step, record i lies 600·i/86400 days after
            // start.
            add(start + i * stepSeconds / 86400.0, s, d);
        }
    }
};

} // namespace fakes
