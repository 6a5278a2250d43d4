/*
 * Fake COM objects that tests join into a Document. The Document owns a raw store, an engineering
 * store, a station and a session through ComPtr, and its constructor links the stores to the
 * station and the session with plain pointers, so those links hold only while the Document lives.
 * fillEng and fillRaw rebuild the records from a callback and give record r the time start + r *
 * stepDays. The raw store serves words, times and the session, and the station serves sensors by
 * channel. Of the session's calls, only GetRecordInterval succeeds; every other one returns
 * E_NOTIMPL.
 */
#pragma once
// Documents for the spectrum and statistics tools: a raw store that holds
// words, a work session with a record interval, and a station whose
// channels have sensors.
#include "fakestores.h"
#include "stubsensor.h"

#include "interfaces/itlvsensor.h"
#include "interfaces/itlvworksession.h"

#include <map>

namespace spectrumfakes {

struct Session : ComObject<ITLVWorkSession> {
    // Defaults to 600 s, the same spacing as Document's stepDays, so record times and the reported
    // interval agree unless a test changes one of them.
    DateSpan interval = DateSpan::fromSeconds(600);

    HRESULT GetRecordInterval(DateSpan* span) override { *span = interval; return S_OK; }
    HRESULT GetContactPerson(QString*) override { return E_NOTIMPL; }
    HRESULT GetDeploymentTimes(TimeTag*, TimeTag*, BOOL*) override { return E_NOTIMPL; }
    HRESULT GetComment(QString*) override { return E_NOTIMPL; }
    HRESULT GetStationInfo(QString*, QString*, QString*, QString*, QString*, std::int32_t*) override { return E_NOTIMPL; }
    HRESULT GetChangeCount(std::uint32_t*) override { return E_NOTIMPL; }
    HRESULT Serialize(Archive*) override { return E_NOTIMPL; }
    HRESULT SetContactPerson(const QString&) override { return E_NOTIMPL; }
    HRESULT SetDeploymentTimes(TimeTag, TimeTag, BOOL) override { return E_NOTIMPL; }
    HRESULT SetComment(const QString&) override { return E_NOTIMPL; }
    HRESULT SetRecordInterval(DateSpan) override { return E_NOTIMPL; }
    HRESULT SetStationInfo(const QString&, const QString&, const QString&, const QString&, const QString&,
        std::int32_t) override { return E_NOTIMPL; }
};

// Raw records of words with their times.
struct WordRawdata : fakes::FakeRawdata {
    std::vector<WordArray> words;
    // An index listed here makes GetRecord return E_INVALIDARG even when it is in range.
    std::vector<int> failing; // GetRecord fails for these
    std::vector<int> stamps;  // time-stamp records; none given: the store cannot tell
    ITLVWorkSession* session = nullptr;

    HRESULT GetRecordCount(std::int32_t* c) override { *c = std::int32_t(words.size()); return S_OK; }
    // Either output may be null and is then skipped. A record past the end of times gets a default
    // TimeTag instead of failing.
    HRESULT GetRecord(std::int32_t i, WordArray* w, TimeTag* t) override
    {
        if (i < 0 || size_t(i) >= words.size() || std::count(failing.begin(), failing.end(), i))
            return E_INVALIDARG;
        if (w)
            *w = words[size_t(i)];
        if (t)
            *t = size_t(i) < times.size() ? times[size_t(i)] : TimeTag();
        return S_OK;
    }
    HRESULT GetMinRecordLength(std::int32_t* n) override
    {
        // Starts at SIZE_MAX so the first record sets the minimum, and an empty store reports 0.
        // For example, records of 3, 5 and 2 words give 2.
        size_t m = words.empty() ? 0 : SIZE_MAX;
        for (const auto& w : words)
            m = std::min(m, w.size());
        *n = std::int32_t(m);
        return S_OK;
    }
    // Hands out the stored raw pointer as it is, which is null unless a Document has linked a
    // session.
    HRESULT GetWorkSession(ITLVWorkSession** s) override { *s = session; return S_OK; }
    HRESULT IsTimeStampRecord(std::int32_t i, BOOL* stamp) override
    {
        // An empty list means the store cannot tell, so every index gets E_NOTIMPL rather than
        // FALSE.
        if (stamps.empty())
            return E_NOTIMPL;
        *stamp = std::count(stamps.begin(), stamps.end(), i) > 0;
        return S_OK;
    }
};

struct Sensor : fakes::StubSensor {
    QString parameter, unitShort;

    HRESULT GetParameter(QString* p) override { *p = parameter; return S_OK; }
    HRESULT GetUnits(QString* s, QString* l) override
    {
        if (s) *s = unitShort;
        // The long unit is the short one with " long" added, so "dbar" gives "dbar long".
        if (l) *l = unitShort + QStringLiteral(" long");
        return S_OK;
    }
};

struct Station : fakes::FakeStation {
    // Keyed by channel number. Adding a sensor to a channel that already has one replaces it.
    std::map<int, ComPtr<Sensor>> sensors;

    void addSensor(int channel, QString parameter, QString unit)
    {
        ComPtr<Sensor> s(new Sensor);
        s->parameter = std::move(parameter);
        s->unitShort = std::move(unit);
        sensors[channel] = s;
    }
    HRESULT GetSensor(std::int32_t channel, ITLVSensor** sensor) override
    {
        const auto it = sensors.find(channel);
        *sensor = it == sensors.end() ? nullptr : it->second.get();
        // An unknown channel gives a null sensor and S_FALSE, not an error code.
        return *sensor ? S_OK : S_FALSE;
    }
};

// A document whose engineering values and raw words are given record by
// record, one record per `stepDays` from `start`.
struct Document {
    ComPtr<WordRawdata> raw { new WordRawdata };
    ComPtr<fakes::FakeEngdata> eng { new fakes::FakeEngdata };
    ComPtr<Station> station { new Station };
    ComPtr<Session> session { new Session };
    double start = 45000.0;
    // 600 seconds expressed in days, matching the session's default record interval.
    double stepDays = 600.0 / 86400.0;

    Document()
    {
        eng->station = station.get();
        // A plain pointer taken from the ComPtr, valid only as long as this Document keeps its
        // session.
        raw->session = session.get();
    }
    TimeTag timeOf(int r) const { return TimeTag::fromDate(start + r * stepDays); }

    // Engineering records: value(record, channel).
    template <class F>
    void fillEng(int n, int channels, F value)
    {
        // Clearing first makes a second fill replace the records rather than append to them.
        eng->records.clear();
        for (int r = 0; r < n; ++r) {
            EngdataRecord rec;
            rec.time = timeOf(r);
            for (int c = 0; c < channels; ++c)
                rec.values.push_back(value(r, c));
            eng->records.push_back(rec);
        }
    }
    // Raw records: word(record, channel).
    template <class F>
    void fillRaw(int n, int channels, F word)
    {
        raw->words.clear();
        // Times are rebuilt alongside the words so that GetRecord(i) finds the time of record i.
        raw->times.clear();
        for (int r = 0; r < n; ++r) {
            WordArray w;
            for (int c = 0; c < channels; ++c)
                w.push_back(std::int32_t(word(r, c)));
            raw->words.push_back(w);
            raw->times.push_back(timeOf(r));
        }
    }
};

} // namespace spectrumfakes
