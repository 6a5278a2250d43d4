#pragma once
// A station stand-in for tests: every channel's value is its raw word times
// `scale`, -1.0 for a missing word; a record of no words gives S_FALSE.
// FakeStationOf<...> answers further interfaces, which the test implements.
#include "interfaces/iengvalueblock.h"
#include "interfaces/isitemodel.h"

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

// A station whose values of three records or more do not fit the
// engineering-values store's limit of 2^32-1 values: a recalculation with
// it fails before it computes anything (blockCalculations stays 0).
struct OverfullStation : FakeStationOf<IEngValueBlock> {
    int blockCalculations = 0;
    std::int32_t EngValueCount() override { return INT32_MAX; }
    HRESULT CalculateEngValueBlock(const std::int32_t*, const std::uint32_t*, std::int32_t, double*) override
    {
        ++blockCalculations;
        return E_FAIL;
    }
};
