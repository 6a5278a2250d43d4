/*
 * In-memory COM-style fakes for the stores behind one open document and for the registry of open
 * documents. FakeStation turns raw words into engineering values with per-channel coefficients and
 * hands out formula sensors. FakeEngdata serves records, counts calls and can be scripted to fail.
 * FakeRawdata serves only record times. FakeDocument owns one of each and points its engineering
 * store at its station; fill() gives both stores matching times. FakeRegistry keeps plain pointers
 * to those stores, keyed by document address. Tests set the public fields directly between calls
 * to script the answers.
 */
#pragma once
// Small in-memory stand-ins for a document's stores and the registry of
// open documents, enough for the graph tools.
#include "interfaces/iengdatafailurenotice.h"
#include "interfaces/ikvbdatainterface.h"
#include "interfaces/ikvbrawdata.h"
#include "interfaces/isitemodel.h"
#include "interfaces/itlvengdata.h"
#include "tests/components/fakestation.h"
#include "tests/tools/stubsensor.h"

#include <QMap>
#include <QString>

#include <memory>
#include <vector>

namespace fakes {

// A virtual sensor: its formula and nothing else.
struct FormulaSensor : StubSensor {
    QString formula;
    // Every FormulaSensor reports itself virtual, even when its formula is empty.
    HRESULT IsVirtual(BOOL* v) override { *v = TRUE; return S_OK; }
    HRESULT GetFunction(QString* text) override { *text = formula; return S_OK; }
};

// The components' station stand-in, with parameter names, units,
// per-channel coefficients and virtual sensors.
struct FakeStation : ::FakeStation {
    // Both maps are keyed by channel and copied by GetParametersAndUnits. Units alone are not
    // enough: with no names that call answers S_FALSE.
    QMap<int, QString> names, units;
    // Channel (from 1) -> the formula of the virtual sensor there; the
    // station has as many channels as the highest of them.
    QMap<int, QString> formulas;
    // Keeps alive each sensor that GetSensor hands out as a plain pointer. Every call makes a new
    // sensor, so two calls for one channel give two distinct objects.
    std::vector<ComPtr<FormulaSensor>> sensors;

    HRESULT GetNumberOfChannels(std::int32_t* count) override
    {
        // With no formulas the count is left untouched and E_NOTIMPL comes back.
        if (formulas.isEmpty())
            return E_NOTIMPL;
        *count = formulas.lastKey();
        return S_OK;
    }
    HRESULT GetSensor(std::int32_t channel, ITLVSensor** sensor) override
    {
        *sensor = nullptr;
        // A channel without a formula answers S_FALSE with a null sensor, not an error.
        if (!formulas.contains(channel))
            return S_FALSE;
        sensors.emplace_back(new FormulaSensor);
        sensors.back()->formula = formulas.value(channel);
        *sensor = sensors.back().get();
        return S_OK;
    }
    // Channel (from 1) -> (A, B): value = A + B x word; unlisted: the word.
    QMap<int, QPair<double, double>> coefficients;

    // Time-stamp records give no values.
    HRESULT CalculateEngValues(const WordArray* raw, std::vector<double>* values) override
    {
        // A null or empty array returns before clear, so the caller's values are left as they
        // were.
        if (!raw || raw->empty())
            return S_FALSE;
        values->clear();
        // A record whose first word is the marker yields an empty value list but still succeeds.
        if ((*raw)[0] == TimeStampMarker)
            return S_OK;
        for (size_t i = 0; i < raw->size(); ++i) {
            // Coefficients are keyed from 1 while the words are indexed from 0. Unlisted channels
            // get (0, 1), which returns the word itself. With {2: (1.5, 0.5)} and words {7, 100},
            // the values are 7 and 1.5 + 0.5 × 100 = 51.5.
            const auto ab = coefficients.value(int(i) + 1, { 0.0, 1.0 });
            const std::int32_t w = (*raw)[i];
            // A missing word gives -1.0 whatever the channel's coefficients are.
            values->push_back(w == MissingWord ? -1.0 : ab.first + ab.second * w);
        }
        return S_OK;
    }
    HRESULT GetParametersAndUnits(ChannelTextMap* p, ChannelTextMap* u) override
    {
        // With no names, both output maps are left untouched.
        if (names.isEmpty())
            return S_FALSE;
        p->clear();
        u->clear();
        for (auto it = names.begin(); it != names.end(); ++it)
            p->setAt(it.key(), it.value());
        for (auto it = units.begin(); it != units.end(); ++it)
            u->setAt(it.key(), it.value());
        return S_OK;
    }
};

// Records: a time and one value per channel. Value lists may differ in
// length; the channel count is the longest. Like the program's store it
// keeps whether its failed recalculation was told, unless
// `answersFailureNotice` is cleared.
struct FakeEngdata : ComObject<ITLVEngdata, IEngdataFailureNotice> {
    std::vector<EngdataRecord> records;
    ISiteModel* station = nullptr;
    BOOL dirty = FALSE;
    // Call counters that tests read to check how often the code under test recalculated or read
    // values.
    int recalculations = 0;
    int valueReads = 0;
    std::vector<int> failingRecords; // GetRecordValues fails for these
    // Set it to a fixed count to make the store claim more or fewer channels than its records
    // hold.
    int channelCount = -1;           // known count, or -1 to measure

    bool ok(std::int32_t i) const { return i >= 0 && size_t(i) < records.size(); }

    HRESULT IsDirty(BOOL* d) override { *d = dirty; return S_OK; }
    HRESULT GetRecordCount(std::int32_t* c) override { *c = std::int32_t(records.size()); return S_OK; }
    // The store never exposes a raw store, even inside a FakeDocument.
    HRESULT GetRawdata(IKVBRawdata** r) override { *r = nullptr; return S_OK; }
    HRESULT GetRecordValues(std::int32_t i, std::vector<double>* v, TimeTag* t) override
    {
        // Counted before the checks, so failed reads count too.
        ++valueReads;
        // Out-of-range indexes and indexes listed in failingRecords both give E_INVALIDARG.
        if (!ok(i) || std::find(failingRecords.begin(), failingRecords.end(), i) != failingRecords.end())
            return E_INVALIDARG;
        // Either output may be null, to fetch only the time or only the values.
        if (v)
            *v = records[size_t(i)].values;
        if (t)
            *t = records[size_t(i)].time;
        return S_OK;
    }
    HRESULT GetChannelCount(std::int32_t* c) override
    {
        if (channelCount >= 0) {
            *c = channelCount;
            return S_OK;
        }
        // Measures the longest value list. Lists of 3, 5 and 2 values give 5 channels; no records
        // give 0.
        size_t n = 0;
        for (const auto& r : records)
            n = std::max(n, r.values.size());
        *c = std::int32_t(n);
        return S_OK;
    }
    HRESULT GetStation(ISiteModel** s) override { *s = station; return S_OK; }
    HRESULT GetRecordTime(std::int32_t i, TimeTag* t) override
    {
        if (!ok(i))
            return E_INVALIDARG;
        *t = records[size_t(i)].time;
        return S_OK;
    }
    HRESULT GetRecordValue(std::int32_t i, std::int32_t c, double* v) override
    {
        if (!ok(i))
            return E_INVALIDARG;
        const auto& vals = records[size_t(i)].values;
        *v = (c >= 0 && size_t(c) < vals.size()) ? vals[size_t(c)] : -1.0;
        return S_OK;
    }
    // What Recalculate answers; a failure leaves the store dirty.
    HRESULT recalculation = S_OK;
    HRESULT Recalculate() override
    {
        ++recalculations;
        // Each call sets dirty from its own result, so a success after a failure clears the flag.
        dirty = FAILED(recalculation) ? TRUE : FALSE;
        lastFailed = FAILED(recalculation);
        // failureTold survives only across consecutive failures. Trace: fail, then
        // TakeFailureToTell gives TRUE; fail again, it gives FALSE; a success resets both flags,
        // so the next failure is told again.
        failureTold = failureTold && lastFailed;
        return recalculation;
    }
    bool answersFailureNotice = true;
    bool lastFailed = false;
    bool failureTold = false;
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        // With answersFailureNotice cleared, asking for the notice interface fails as if the store
        // lacked it. Every other interface goes to the base.
        if (riid == IEngdataFailureNotice::iid && !answersFailureNotice) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        return ComObject::QueryInterface(riid, ppv);
    }
    BOOL TakeFailureToTell() override
    {
        // Gives TRUE once per run of failures and FALSE when the last recalculation succeeded.
        if (!lastFailed || failureTold)
            return FALSE;
        failureTold = true;
        return TRUE;
    }
    HRESULT GetRecord(std::int32_t i, EngdataRecord* r) override
    {
        if (!ok(i))
            return E_INVALIDARG;
        *r = records[size_t(i)];
        return S_OK;
    }
    // Clears only the records; the counters, flags and channelCount stay.
    HRESULT RemoveAllRecords() override { records.clear(); return S_OK; }
    HRESULT Serialize(Archive*) override { return E_NOTIMPL; }
    HRESULT SetDirty(BOOL d) override { dirty = d; return S_OK; }
    HRESULT SetRawdata(IKVBRawdata*) override { return S_OK; }
    HRESULT SetStation(ISiteModel* s) override { station = s; return S_OK; }
};

// Only record times matter to the graph.
struct FakeRawdata : ComObject<IKVBRawdata> {
    // Parallel to the engineering records when filled through FillRecords.
    std::vector<TimeTag> times;

    HRESULT GetRecordCount(std::int32_t* c) override { *c = std::int32_t(times.size()); return S_OK; }
    HRESULT GetRecordTime(std::int32_t i, TimeTag* t) override
    {
        // Same bounds rule as the engineering store: negative or past-the-end indexes give
        // E_INVALIDARG.
        if (i < 0 || size_t(i) >= times.size())
            return E_INVALIDARG;
        *t = times[size_t(i)];
        return S_OK;
    }
    // Everything beyond the count, the times and the work session answers E_NOTIMPL, so a
    // word-level read or any edit through this store fails.
    HRESULT AddRecord(const WordArray*, const TimeTag*) override { return E_NOTIMPL; }
    HRESULT IsTimeStampRecord(std::int32_t, BOOL*) override { return E_NOTIMPL; }
    HRESULT DetectRecordInterval() override { return E_NOTIMPL; }
    HRESULT RecalculateTimeTags(DateSpan) override { return E_NOTIMPL; }
    HRESULT RemoveAllRecords() override { return E_NOTIMPL; }
    HRESULT MarkRecord(std::int32_t, BOOL) override { return E_NOTIMPL; }
    HRESULT CopyFrom(IKVBRawdata*) override { return E_NOTIMPL; }
    HRESULT GetMaxRecordLength(std::int32_t*) override { return E_NOTIMPL; }
    HRESULT GetMinRecordLength(std::int32_t*) override { return E_NOTIMPL; }
    HRESULT GetRecordLength(std::int32_t, std::int32_t*) override { return E_NOTIMPL; }
    HRESULT GetRecord(std::int32_t, WordArray*, TimeTag*) override { return E_NOTIMPL; }
    // Always a null session.
    HRESULT GetWorkSession(ITLVWorkSession** s) override { *s = nullptr; return S_OK; }
    HRESULT GetRecordWord(std::int32_t, std::int32_t, std::int32_t*) override { return E_NOTIMPL; }
    HRESULT InsertRecord(std::int32_t, const WordArray*, TimeTag) override { return E_NOTIMPL; }
    HRESULT IsRecordMarked(std::int32_t, BOOL*) override { return E_NOTIMPL; }
    HRESULT RemoveRecord(std::int32_t) override { return E_NOTIMPL; }
    HRESULT RemoveRecords(std::int32_t, std::int32_t) override { return E_NOTIMPL; }
    HRESULT SetRecord(const WordArray*, TimeTag, std::int32_t) override { return E_NOTIMPL; }
    HRESULT Serialize(Archive*) override { return E_NOTIMPL; }
    HRESULT SetWorkSession(ITLVWorkSession*) override { return E_NOTIMPL; }
    HRESULT SetRecordTime(std::int32_t, TimeTag) override { return E_NOTIMPL; }
    HRESULT SplitRecord(std::int32_t, std::int32_t) override { return E_NOTIMPL; }
};

// n records from `start`, one per `stepDays`, with values produced by
// value(record, channel) for `channels` channels, in both stores.
template <class F>
void FillRecords(FakeEngdata& eng, FakeRawdata& raw, int n, int channels, double start, double stepDays, F value)
{
    // Both stores are cleared first, so record r and time r share an index afterwards.
    eng.records.clear();
    raw.times.clear();
    for (int r = 0; r < n; ++r) {
        EngdataRecord rec;
        // Record r lies r × stepDays after start. For example, start 100 with a step of 0.5 gives
        // 100, 100.5, 101 and so on.
        rec.time = TimeTag::fromDate(start + r * stepDays);
        for (int c = 0; c < channels; ++c)
            rec.values.push_back(value(r, c));
        eng.records.push_back(rec);
        raw.times.push_back(rec.time);
    }
}

// One open document: its stores and an opaque document key. The graph only
// compares document pointers, so any distinct address serves.
struct FakeDocument {
    // Each FakeDocument owns fresh stores; copies share them through the ComPtrs.
    ComPtr<FakeRawdata> raw { new FakeRawdata };
    ComPtr<FakeEngdata> eng { new FakeEngdata };
    ComPtr<FakeStation> station { new FakeStation };
    QString title;
    char key = 0;
    // The address of key is distinct for each live FakeDocument and serves only for comparison; it
    // is never a real CDocument.
    CDocument* document() { return reinterpret_cast<CDocument*>(&key); }

    // Links the engineering store to this document's station with a non-owning pointer.
    explicit FakeDocument(QString t = QStringLiteral("Doc.kvb")) : title(std::move(t)) { eng->station = station.get(); }

    // n records from `start`, one per `stepDays`, with values produced by
    // value(record, channel) for `channels` channels.
    template <class F>
    void fill(int n, int channels, double start, double stepDays, F value)
    {
        FillRecords(*eng, *raw, n, channels, start, stepDays, value);
    }
};

struct FakeRegistry : ComObject<IKVBDataInterface> {
    struct Entry {
        IKVBRawdata* raw;
        ITLVEngdata* eng;
        CDocument* doc;
        std::int64_t id;
    };
    // Holds plain store pointers, so a registered FakeDocument has to outlive its entry.
    std::vector<Entry> entries;
    // Ids start at 1 and are never reused, even after a document is unregistered.
    std::int64_t nextId = 1;
    // When set, GetDocumentCount fails with E_FAIL while every other call still answers.
    bool failCount = false;

    void add(FakeDocument& d, bool withEngdata = true)
    {
        // withEngdata false registers a document whose engineering store is null.
        RegisterDocument(d.raw.get(), withEngdata ? d.eng.get() : nullptr, d.document());
    }
    void remove(FakeDocument& d) { UnregisterDocument(d.document()); }

    HRESULT RegisterDocument(IKVBRawdata* r, ITLVEngdata* e, CDocument* doc) override
    {
        // Registering a known document again swaps its stores but keeps its id and its position.
        for (auto& en : entries)
            if (en.doc == doc) {
                en.raw = r;
                en.eng = e;
                return S_OK;
            }
        entries.push_back({ r, e, doc, nextId++ });
        return S_OK;
    }
    HRESULT GetDocumentCount(std::int32_t* c) override
    {
        if (failCount)
            return E_FAIL;
        *c = std::int32_t(entries.size());
        return S_OK;
    }
    HRESULT GetDocument(std::int32_t i, IKVBRawdata** r, ITLVEngdata** e, CDocument** d) override
    {
        // The output pointers are optional; a null one is skipped.
        if (i < 0 || size_t(i) >= entries.size())
            return E_INVALIDARG;
        if (r) *r = entries[size_t(i)].raw;
        if (e) *e = entries[size_t(i)].eng;
        if (d) *d = entries[size_t(i)].doc;
        return S_OK;
    }
    HRESULT FindDocument(CDocument* doc) override
    {
        for (auto& en : entries)
            if (en.doc == doc)
                return S_OK;
        return S_FALSE;
    }
    HRESULT GetDocumentId(CDocument* doc, std::int64_t* id) override
    {
        for (auto& en : entries)
            if (en.doc == doc) {
                *id = en.id;
                return S_OK;
            }
        *id = 0;
        return S_FALSE;
    }
    HRESULT UnregisterDocument(CDocument* doc) override
    {
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (it->doc == doc) {
                // Erasing shifts later entries down, so indexes from GetDocument change, while ids
                // stay the same.
                entries.erase(it);
                return S_OK;
            }
        return S_FALSE;
    }
    HRESULT FindDocumentId(std::int64_t id) override
    {
        for (auto& en : entries)
            if (en.id == id)
                return S_OK;
        return S_FALSE;
    }
};

} // namespace fakes
