#pragma once
// A document's stores for the wizard tests: the real raw-record store and
// work session, and the tools' in-memory engineering-values store.
#include "components/stationdata.h"
#include "components/worksession.h"
#include "tests/tools/fakestores.h"

#include <functional>
#include <initializer_list>

// An engineering store that lags the records: dirty, it holds the values
// of before an edit; its recalculation gives `fresh` (or fails with
// `failure` and stays as it was). `onRecalculate` sees the moment it runs.
struct LaggingEngdata : fakes::FakeEngdata {
    std::vector<EngdataRecord> fresh;
    HRESULT failure = S_OK;
    std::function<void()> onRecalculate;

    LaggingEngdata() { dirty = TRUE; }
    HRESULT Recalculate() override
    {
        ++recalculations;
        if (onRecalculate)
            onRecalculate();
        if (FAILED(failure))
            return failure;
        records = fresh;
        dirty = FALSE;
        return S_OK;
    }
};

struct WizardStores {
    ComPtr<IKVBRawdata> raw = MakeComObject<IKVBRawdata, marlog::components::CTLVStationData>();
    ComPtr<ITLVWorkSession> session = MakeComObject<ITLVWorkSession, marlog::components::CTLVWorkSession>();
    ComPtr<fakes::FakeEngdata> eng { new fakes::FakeEngdata };

    WizardStores() { raw->SetWorkSession(session.get()); }

    void addRaw(const WordArray& words, TimeTag time = {}) { raw->AddRecord(&words, &time); }
    void addEng(std::initializer_list<double> values, TimeTag time = {})
    {
        eng->records.push_back(EngdataRecord { time, std::vector<double>(values) });
    }
    std::vector<WordArray> rawWords() const
    {
        std::int32_t n = 0;
        raw->GetRecordCount(&n);
        std::vector<WordArray> out { size_t(n) };
        for (std::int32_t i = 0; i < n; ++i)
            raw->GetRecord(i, &out[size_t(i)], nullptr);
        return out;
    }
};
