/*
 * Fake stores for the inter-dependency graph tests, chained the way the tool walks them: the
 * engineering store hands out its raw store, the raw store hands out a work session, and the
 * session supplies the record interval and deployment times. SessionDocument owns one such chain
 * plus a station, wires the pointers in its constructor and can register itself with a
 * FakeRegistry under a handle of its own. The session's setters accept and drop their input, and
 * Serialize reports E_NOTIMPL.
 */
#pragma once
// Documents whose engineering-values store reaches a work session through
// its raw-record store, as the inter-dependency graph and the list read
// them.
#include "fakestores.h"

#include "interfaces/itlvworksession.h"

namespace fakes {

struct FakeSession : ComObject<ITLVWorkSession> {
    TimeTag deployment, recovery;
    QString comment;
    DateSpan interval;

    HRESULT GetContactPerson(QString*) override { return S_OK; }
    HRESULT GetDeploymentTimes(TimeTag* d, TimeTag* r, BOOL*) override
    {
        *d = deployment;
        *r = recovery;
        return S_OK;
    }
    HRESULT GetComment(QString* c) override { *c = comment; return S_OK; }
    HRESULT GetRecordInterval(DateSpan* i) override { *i = interval; return S_OK; }
    HRESULT GetStationInfo(QString*, QString*, QString*, QString*, QString*, std::int32_t*) override { return S_OK; }
    HRESULT GetChangeCount(std::uint32_t* c) override { *c = 0; return S_OK; }
    HRESULT Serialize(Archive*) override { return E_NOTIMPL; }
    HRESULT SetContactPerson(const QString&) override { return S_OK; }
    HRESULT SetDeploymentTimes(TimeTag, TimeTag, BOOL) override { return S_OK; }
    HRESULT SetComment(const QString&) override { return S_OK; }
    HRESULT SetRecordInterval(DateSpan) override { return S_OK; }
    HRESULT SetStationInfo(const QString&, const QString&, const QString&, const QString&, const QString&,
        std::int32_t) override { return S_OK; }
};

struct SessionRawdata : FakeRawdata {
    ITLVWorkSession* session = nullptr;
    HRESULT GetWorkSession(ITLVWorkSession** s) override { *s = session; return S_OK; }
};

struct SessionEngdata : FakeEngdata {
    IKVBRawdata* raw = nullptr;
    HRESULT GetRawdata(IKVBRawdata** r) override { *r = raw; return S_OK; }
};

// One open document with a work session.
struct SessionDocument {
    ComPtr<SessionRawdata> raw { new SessionRawdata };
    ComPtr<SessionEngdata> eng { new SessionEngdata };
    ComPtr<fakes::FakeStation> station { new fakes::FakeStation };
    ComPtr<FakeSession> session { new FakeSession };
    QString title;
    char key = 0;
    // The address of the key member gives each instance a distinct CDocument handle, which the
    // registry and the title lookups compare by.
    CDocument* document() { return reinterpret_cast<CDocument*>(&key); }

    explicit SessionDocument(QString t = QStringLiteral("Doc.kvb"))
        : title(std::move(t))
    {
        eng->station = station.get();
        eng->raw = raw.get();
        raw->session = session.get();
    }

    // n records from `start`, one per `stepDays`; value(record, channel).
    template <class F>
    void fill(int n, int channels, double start, double stepDays, F value)
    {
        FillRecords(*eng, *raw, n, channels, start, stepDays, value);
        // The interval is set together with the records, so the interval read through the work
        // session matches the record step.
        session->interval = DateSpan::fromDays(stepDays);
    }
    void registerWith(FakeRegistry& registry) { registry.RegisterDocument(raw.get(), eng.get(), document()); }
};

} // namespace fakes
