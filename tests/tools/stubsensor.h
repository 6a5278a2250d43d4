/*
 * Gives tests an ITLVSensor whose methods all return E_NOTIMPL and touch none of their arguments;
 * a test derives from it and overrides just the calls the code under test makes, so any other call
 * shows up as a failed HRESULT instead of a made-up reading.
 */
#pragma once
// A sensor that answers only what a test gives it: every call the test
// does not override fails with E_NOTIMPL.
#include "interfaces/itlvsensor.h"
#include "platform/unknown.h"

namespace fakes {

// Nothing here writes through an output pointer, so a caller that ignores the returned HRESULT
// keeps whatever it had put there beforehand; an override must fill every output it is meant to
// supply.
struct StubSensor : ComObject<ITLVSensor> {
    HRESULT GetParameter(QString*) override { return E_NOTIMPL; }
    HRESULT GetUnits(QString*, QString*) override { return E_NOTIMPL; }
    HRESULT AddRange(std::int32_t*) override { return E_NOTIMPL; }
    HRESULT CopyTo(ITLVSensor**) override { return E_NOTIMPL; }
    HRESULT GetCalibration(double*, double*, double*, double*, QString*, QString*, TimeTag*) override { return E_NOTIMPL; }
    HRESULT GetActiveRange(std::int32_t*, QString*) override { return E_NOTIMPL; }
    HRESULT CalculateValue(std::int32_t, double*, QString*) override { return E_NOTIMPL; }
    HRESULT GetLastValue(double*, BOOL*) override { return E_NOTIMPL; }
    HRESULT GetRangeNames(QStringList*) override { return E_NOTIMPL; }
    HRESULT GetSensorInfo(QString*, QString*, QString*, QString*, BOOL*) override { return E_NOTIMPL; }
    HRESULT GetSensorType(QString*) override { return E_NOTIMPL; }
    HRESULT GetFunction(QString*) override { return E_NOTIMPL; }
    HRESULT GetInputSensors(ChannelSensorMap*) override { return E_NOTIMPL; }
    HRESULT Is20Bit(BOOL*) override { return E_NOTIMPL; }
    HRESULT IsEqual(ITLVSensor*, BOOL*) override { return E_NOTIMPL; }
    HRESULT IsVirtual(BOOL*) override { return E_NOTIMPL; }
    HRESULT Reserved17() override { return E_NOTIMPL; }
    HRESULT RemoveActiveRange(std::int32_t*) override { return E_NOTIMPL; }
    HRESULT Serialize(Archive*) override { return E_NOTIMPL; }
    HRESULT Set20Bit(BOOL) override { return E_NOTIMPL; }
    // Setters and editors, like the getters above, change no state, so a later getter still
    // answers E_NOTIMPL unless it is overridden too.
    HRESULT SetCalibration(double, double, double, double, const QString&, const QString&, TimeTag) override { return E_NOTIMPL; }
    HRESULT SelectRange(std::int32_t) override { return E_NOTIMPL; }
    HRESULT SetRangeName(const QString&) override { return E_NOTIMPL; }
    HRESULT SetSensorInfo(const QString&, const QString&, const QString&, const QString&, BOOL) override { return E_NOTIMPL; }
    HRESULT SetFunction(const ChannelSensorMap*, const QString&) override { return E_NOTIMPL; }
    HRESULT EditFunction(BOOL*) override { return E_NOTIMPL; }
};

} // namespace fakes
