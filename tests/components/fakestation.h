#pragma once
// A station stand-in for tests: every channel's value is its raw word times
// `scale`, -1.0 for a missing word; a record of no words gives S_FALSE.
// FakeStationOf<...> answers further interfaces, which the test implements.
#include "interfaces/iengvalueblock.h"
#include "interfaces/isitemodel.h"

#include <algorithm>

template <class... Extra>
struct FakeStationOf : ComObject<ISiteModel, Extra...> {
    double scale = 0.5;
    int calculations = 0;

    HRESULT CalculateEngValues(const WordArray* raw, std::vector<double>* values) override
    {
        ++calculations;
        if (!raw || raw->empty())
            return S_FALSE;
        values->clear();
        for (std::int32_t w : *raw)
            values->push_back(w == MissingWord ? -1.0 : w * scale);
        return S_OK;
    }
    HRESULT AddEmptyChannel(std::int32_t) override { return E_NOTIMPL; }
    HRESULT AddSensor(std::int32_t, ITLVSensor**) override { return E_NOTIMPL; }
    HRESULT AddSensorCopy(std::int32_t, ITLVSensor*, ITLVSensor**) override { return E_NOTIMPL; }
    HRESULT CalculateChannelValue(std::int32_t, std::int32_t, double*) override { return E_NOTIMPL; }
    HRESULT CopyTo(ISiteModel**) override { return E_NOTIMPL; }
    HRESULT GetNumberOfChannels(std::int32_t*) override { return E_NOTIMPL; }
    HRESULT GetReferenceReading(std::int32_t*) override { return E_NOTIMPL; }
    HRESULT GetSensor(std::int32_t, ITLVSensor**) override { return E_NOTIMPL; }
    HRESULT GetParametersAndUnits(ChannelTextMap*, ChannelTextMap*) override { return E_NOTIMPL; }
    HRESULT GetSensorArray(std::vector<ITLVSensor*>*) override { return E_NOTIMPL; }
    HRESULT GetSensorTypes(ChannelTextMap*) override { return E_NOTIMPL; }
    HRESULT GetStationInfo(QString*, QString*, QString*, std::int32_t*, QString*, QString*) override
    {
        return E_NOTIMPL;
    }
    HRESULT GetMainFunction(QString*) override { return E_NOTIMPL; }
    HRESULT GetInstrumentType(QString*) override { return E_NOTIMPL; }
    HRESULT IsEqual(ISiteModel*, BOOL*) override { return E_NOTIMPL; }
    HRESULT RemoveAllSensors() override { return E_NOTIMPL; }
    HRESULT RemoveSensor(ITLVSensor*) override { return E_NOTIMPL; }
    HRESULT RemoveChannel(std::int32_t) override { return E_NOTIMPL; }
    HRESULT Serialize(Archive*) override { return E_NOTIMPL; }
    HRESULT SetStationInfo(const QString&, const QString&, const QString&, std::int32_t, const QString&,
                           const QString&) override
    {
        return E_NOTIMPL;
    }
    HRESULT ShowConfigurationDialog(BOOL*) override { return E_NOTIMPL; }
};

using FakeStation = FakeStationOf<>;

// A station that computes through the block path: `perRecord` values for
// every record that is not empty, word i times `scale` (-1.0 for a missing
// word, 0.0 past the record's end), record by record the same.
// `blockRecords` counts the records handed to the block path; a block call
// answers `blockResult`.
struct BlockStation : FakeStationOf<IEngValueBlock> {
    std::int32_t perRecord = 3;
    int blockRecords = 0;
    HRESULT blockResult = S_OK;

    std::int32_t EngValueCount() override { return perRecord; }
    HRESULT CalculateEngValueBlock(const std::int32_t* words, const std::uint32_t* offsets, std::int32_t records,
                                   double* out) override
    {
        blockRecords += records;
        if (FAILED(blockResult))
            return blockResult;
        for (std::int32_t r = 0; r < records; ++r) {
            const WordArray raw(words + offsets[r], words + offsets[r + 1]);
            std::vector<double> one;
            if (CalculateEngValues(&raw, &one) == S_OK)
                out = std::copy(one.begin(), one.end(), out);
        }
        return S_OK;
    }
    HRESULT CalculateEngValues(const WordArray* raw, std::vector<double>* values) override
    {
        ++calculations;
        if (!raw || raw->empty())
            return S_FALSE;
        values->clear();
        for (std::int32_t i = 0; i < perRecord; ++i) {
            const std::int32_t w = std::size_t(i) < raw->size() ? (*raw)[std::size_t(i)] : 0;
            values->push_back(w == MissingWord ? -1.0 : w * scale);
        }
        return S_OK;
    }
};

// A station whose values of three records or more do not fit the
// engineering-values store's limit of 2^32-1 values: a recalculation with
// it fails before it computes anything (blockCalculations stays 0).
struct OverfullStation : FakeStationOf<IEngValueBlock> {
    int blockCalculations = 0;
    int valueCountsAsked = 0; // once per recalculation tried
    std::int32_t EngValueCount() override
    {
        ++valueCountsAsked;
        return INT32_MAX;
    }
    HRESULT CalculateEngValueBlock(const std::int32_t*, const std::uint32_t*, std::int32_t, double*) override
    {
        ++blockCalculations;
        return E_FAIL;
    }
};
