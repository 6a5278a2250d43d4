#pragma once
// The sensor component: calibration ranges with a cubic polynomial, the
// 20-bit flag, and for virtual sensors a formula over input sensors that
// are held weakly.
#include "interfaces/ifunctioneditor.h"
#include "interfaces/ifunctionparser.h"
#include "interfaces/itlvsensor.h"

#include <memory>
#include <vector>

namespace marlog::station {

// One calibration range.
struct SensorRange {
    QString name;
    double a = 0.0, b = 1.0, c = 0.0, d = 0.0;
    QString unitShort;
    QString unitLong;
    TimeTag date;
    friend bool operator==(const SensorRange&, const SensorRange&) = default;
};

// What a sensor shares with the virtual sensors that read it: its last
// value and the object itself. Virtual sensors keep weak pointers to it, so
// a released input simply expires. It also mirrors what the per-record
// path reads (the active range's coefficients and the two flags), so that
// path touches one small block per sensor.
struct SensorCore {
    double lastValue = InvalidEngValue;
    bool lastValid = false;
    bool isVirtual = false;
    bool is20Bit = false;
    double a = 0.0, b = 1.0, c = 0.0, d = 0.0;
    ITLVSensor* self = nullptr;
};

// One input of a virtual sensor: a channel number and, while it lives, the
// sensor that delivers it.
struct SensorInput {
    std::int32_t channel = 0;
    std::weak_ptr<SensorCore> sensor;
};

// Everything a sensor stores, copies and compares.
struct SensorContent {
    QString type;
    QString parameter;
    QString serialNumber;
    QString description;
    bool isVirtual = false;
    bool is20Bit = false;
    std::vector<SensorRange> ranges;
    int activeRange = 0;
    QString function;
    std::vector<SensorInput> inputs; // ascending channel numbers, each once
};

// A new range: coefficients of the identity, no units, no date, named
// "Range <n>" with n its position counted from 1.
SensorRange NewSensorRange(int index);

// Access to a sensor implementation behind an ITLVSensor, for sensors of
// this component only.
struct ISensorInternals : IUnknown {
    static constexpr IID iid = MakeGuid("{5C6B0A8E-3F41-4C57-9D0E-2B7A61C4E903}");
    virtual const SensorContent& content() const = 0;
    virtual void assignContent(const SensorContent& content) = 0;
    virtual std::shared_ptr<SensorCore> core() const = 0;
};

class TLVSensor final : public ComObject<ITLVSensor, ISensorInternals> {
public:
    TLVSensor();
    ~TLVSensor() override;

    // ITLVSensor
    HRESULT AddRange(std::int32_t* newIndex) override;
    HRESULT CopyTo(ITLVSensor** target) override;
    HRESULT GetCalibration(double* a, double* b, double* c, double* d, QString* unitLong, QString* unitShort,
                           TimeTag* date) override;
    HRESULT GetActiveRange(std::int32_t* index, QString* name) override;
    HRESULT CalculateValue(std::int32_t raw, double* value, QString* valueText) override;
    HRESULT GetLastValue(double* value, BOOL* valid) override;
    HRESULT GetParameter(QString* parameter) override;
    HRESULT GetRangeNames(QStringList* names) override;
    HRESULT GetSensorInfo(QString* type, QString* parameter, QString* serialNumber, QString* description,
                          BOOL* isVirtual) override;
    HRESULT GetSensorType(QString* type) override;
    HRESULT GetUnits(QString* unitShort, QString* unitLong) override;
    HRESULT GetFunction(QString* text) override;
    HRESULT GetInputSensors(ChannelSensorMap* inputs) override;
    HRESULT Is20Bit(BOOL* is20Bit) override;
    HRESULT IsEqual(ITLVSensor* other, BOOL* equal) override;
    HRESULT IsVirtual(BOOL* isVirtual) override;
    HRESULT Reserved17() override;
    HRESULT RemoveActiveRange(std::int32_t* newIndex) override;
    HRESULT Serialize(Archive* archive) override;
    HRESULT Set20Bit(BOOL is20Bit) override;
    HRESULT SetCalibration(double a, double b, double c, double d, const QString& unitShort,
                           const QString& unitLong, TimeTag date) override;
    HRESULT SelectRange(std::int32_t index) override;
    HRESULT SetRangeName(const QString& name) override;
    HRESULT SetSensorInfo(const QString& type, const QString& parameter, const QString& serialNumber,
                          const QString& description, BOOL isVirtual) override;
    HRESULT SetFunction(const ChannelSensorMap* channelSensors, const QString& text) override;
    HRESULT EditFunction(BOOL* valid) override;

    // The station's per-record path: the same answers as Is20Bit and
    // CalculateValue without a text and without virtual calls.
    bool is20BitNow() const { return m_core->is20Bit; }
    // The active range's coefficients and the flags, as the per-record path
    // reads them.
    const SensorCore& coreNow() const { return *m_core; }
    double calculate(std::int32_t raw)
    {
        SensorCore& k = *m_core;
        if (k.isVirtual || raw == MissingWord) {
            double v = InvalidEngValue;
            CalculateValue(raw, &v, nullptr);
            return v;
        }
        const double x = double(raw);
        const double v = k.a + k.b * x + k.c * x * x + k.d * x * x * x;
        k.lastValue = v;
        k.lastValid = true;
        return v;
    }

    // ISensorInternals
    const SensorContent& content() const override { return m_content; }
    void assignContent(const SensorContent& content) override;
    std::shared_ptr<SensorCore> core() const override { return m_core; }

private:
    SensorRange& active() { return m_content.ranges[std::size_t(m_content.activeRange)]; }
    // Brings the core's mirror of the active range and flags up to date;
    // called after every change of them.
    void contentChanged();
    // The formula's value from the inputs' last values; false when an
    // input is missing, released or not valid, or the formula cannot run.
    bool virtualValue(double* value);
    // Loads the formula into the parser when it changed; false when no
    // parser exists or the formula does not parse.
    bool prepareFormula();
    // The inputs: those of the candidates that the formula declares (all
    // of them when the formula does not parse).
    void takeDeclaredInputs(const std::vector<SensorInput>& candidates);

    SensorContent m_content;
    std::shared_ptr<SensorCore> m_core;
    ComPtr<IFunctionParser> m_parser;
    // The channels the formula may use, as last given to SetFunction; the
    // formula editor lists them and the inputs are taken from them.
    std::vector<SensorInput> m_candidates;
    bool m_formulaLoaded = false; // m_parser holds m_content.function
    bool m_formulaValid = false;
};

// Puts inputs in ascending channel order, one entry per channel.
void SortInputs(std::vector<SensorInput>* inputs);

// The implementation behind a sensor of this component, or null.
TLVSensor* SensorImplementation(ITLVSensor* sensor);

// True when two contents are equal: texts exactly, ranges, active range,
// formula, and input channel numbers (as sets, never by object).
bool SameSensorContent(const SensorContent& a, const SensorContent& b);

} // namespace marlog::station
