/*
 * A sensor of the station component and the helpers its virtual sensors use. Each TLVSensor keeps
 * its editable state in m_content: identity texts, calibration ranges with one active, the virtual
 * and 20-bit flags, and the formula with its input channels. A shared SensorCore mirrors the
 * active range's coefficients and flags, holds the last computed value and points back at its
 * sensor. A virtual sensor holds only weak pointers to its inputs' cores, so it reads their last
 * values without keeping them alive. Every change to ranges or flags must be followed by
 * contentChanged(). The formula is parsed lazily and cached until its text changes.
 */
#include "tlvsensor.h"

#include "platform/comruntime.h"

#include <algorithm>

namespace marlog::station {

// Names are 1-based: index 0 gives "Range 1". All other fields keep their defaults.
SensorRange NewSensorRange(int index)
{
    SensorRange r;
    r.name = QStringLiteral("Range %1").arg(index + 1);
    return r;
}

namespace {

// The reference from QueryInterface lives in *holder, so the returned pointer is valid only while
// the holder is. It is null for a null sensor or for one that does not answer the internal
// interface.
ISensorInternals* internalsOf(ITLVSensor* sensor, ComPtr<ISensorInternals>* holder)
{
    if (!sensor)
        return nullptr;
    sensor->QueryInterface(ISensorInternals::iid, holder->putVoid());
    return holder->get();
}

// Weak, so an input sensor can be destroyed while virtual sensors still name it. Sensors of other
// components give an empty pointer.
std::weak_ptr<SensorCore> weakCoreOf(ITLVSensor* sensor)
{
    ComPtr<ISensorInternals> holder;
    if (ISensorInternals* in = internalsOf(sensor, &holder))
        return in->core();
    return {};
}

// Only channel numbers are compared, not which sensor serves them. Because inputs are sorted and
// unique, an element-wise comparison is enough.
bool sameInputChannels(const SensorContent& a, const SensorContent& b)
{
    // Inputs are kept sorted by channel, one entry per channel.
    return std::equal(a.inputs.begin(), a.inputs.end(), b.inputs.begin(), b.inputs.end(),
        [](const SensorInput& x, const SensorInput& y) { return x.channel == y.channel; });
}

} // namespace

// The stable sort followed by unique keeps the first-listed entry for each channel. For example
// [(3,x), (1,y), (3,z)] becomes [(1,y), (3,x)].
void SortInputs(std::vector<SensorInput>* inputs)
{
    std::stable_sort(inputs->begin(), inputs->end(),
        [](const SensorInput& a, const SensorInput& b) { return a.channel < b.channel; });
    inputs->erase(std::unique(inputs->begin(), inputs->end(),
                      [](const SensorInput& a, const SensorInput& b) { return a.channel == b.channel; }),
        inputs->end());
}

// The static_cast holds because only TLVSensor answers ISensorInternals. The holder is released on
// return, so the caller must already hold its own reference to the sensor.
TLVSensor* SensorImplementation(ITLVSensor* sensor)
{
    ComPtr<ISensorInternals> holder;
    // Only this component's sensors answer the internal interface.
    return static_cast<TLVSensor*>(internalsOf(sensor, &holder));
}

// Calibration is compared through the ranges. Inputs count as equal when they name the same
// channels.
bool SameSensorContent(const SensorContent& a, const SensorContent& b)
{
    return a.type == b.type && a.parameter == b.parameter && a.serialNumber == b.serialNumber
        && a.description == b.description && a.isVirtual == b.isVirtual && a.is20Bit == b.is20Bit
        && a.ranges == b.ranges && a.activeRange == b.activeRange && a.function == b.function
        && sameInputChannels(a, b);
}

// Starts with one range, "Range 1", so active() always has a range to return.
TLVSensor::TLVSensor() : m_core(std::make_shared<SensorCore>())
{
    m_core->self = this;
    m_content.ranges.push_back(NewSensorRange(0));
    contentChanged();
}

// Copies into the shared core what other sensors and the raw calculation read. Range names and
// ranges that are not active never reach the core.
void TLVSensor::contentChanged()
{
    const SensorRange& r = active();
    m_core->a = r.a;
    m_core->b = r.b;
    m_core->c = r.c;
    m_core->d = r.d;
    m_core->isVirtual = m_content.isVirtual;
    m_core->is20Bit = m_content.is20Bit;
}

TLVSensor::~TLVSensor()
{
    // Virtual sensors that read this one see it expire here.
    m_core->self = nullptr;
}

// Appends without changing the active range. With two ranges the new one gets index 2 and is named
// "Range 3".
HRESULT TLVSensor::AddRange(std::int32_t* newIndex)
{
    const int index = int(m_content.ranges.size());
    m_content.ranges.push_back(NewSensorRange(index));
    if (newIndex)
        *newIndex = index;
    return S_OK;
}

// *target must be an existing sensor of this component. Only the content is copied: the core's
// last value, the parser and the candidate list stay with each sensor. Copying onto itself does
// nothing.
HRESULT TLVSensor::CopyTo(ITLVSensor** target)
{
    if (!target || !*target)
        return E_POINTER;
    ComPtr<ISensorInternals> holder;
    ISensorInternals* other = internalsOf(*target, &holder);
    if (!other)
        return E_NOINTERFACE;
    if (other != static_cast<ISensorInternals*>(this))
        other->assignContent(m_content);
    return S_OK;
}

void TLVSensor::assignContent(const SensorContent& content)
{
    m_content = content;
    // The target parses its formula again on next use.
    m_formulaLoaded = false;
    contentChanged();
}

HRESULT TLVSensor::GetCalibration(double* a, double* b, double* c, double* d, QString* unitLong,
                                  QString* unitShort, TimeTag* date)
{
    const SensorRange& r = active();
    if (a) *a = r.a;
    if (b) *b = r.b;
    if (c) *c = r.c;
    if (d) *d = r.d;
    if (unitLong) *unitLong = r.unitLong;
    if (unitShort) *unitShort = r.unitShort;
    if (date) *date = r.date;
    return S_OK;
}

HRESULT TLVSensor::GetActiveRange(std::int32_t* index, QString* name)
{
    if (index)
        *index = m_content.activeRange;
    if (name)
        *name = active().name;
    return S_OK;
}

// A virtual sensor ignores raw and records its result and validity in the core. A missing word
// records an invalid value. Any other raw goes through calculate(). The text always has six
// decimals, so 1.5 becomes "1.500000".
HRESULT TLVSensor::CalculateValue(std::int32_t raw, double* value, QString* valueText)
{
    double v = InvalidEngValue;
    if (m_content.isVirtual) {
        const bool valid = virtualValue(&v);
        if (!valid)
            v = InvalidEngValue;
        m_core->lastValue = v;
        m_core->lastValid = valid;
    } else if (raw != MissingWord) {
        v = calculate(raw);
    } else {
        m_core->lastValue = v;
        m_core->lastValid = false;
    }
    if (value)
        *value = v;
    if (valueText)
        *valueText = QString::number(v, 'f', 6);
    return S_OK;
}

// Fails when the formula is unusable, or when any input's core has expired, lost its sensor or
// holds an invalid last value. Otherwise each input's last value is fed to the parser under its
// channel number before evaluating.
bool TLVSensor::virtualValue(double* value)
{
    if (!prepareFormula())
        return false;
    for (const SensorInput& in : m_content.inputs) {
        const std::shared_ptr<SensorCore> source = in.sensor.lock();
        if (!source || !source->self || !source->lastValid)
            return false;
        short error = 0;
        m_parser->SetChannelValue(source->lastValue, in.channel, &error);
    }
    m_parser->CalculateFunctionValue(value);
    return true;
}

// The first call decides and caches the result, and a failure stays cached until m_formulaLoaded
// is reset by SetFunction, assignContent or EditFunction. The parser object is created once and
// reused.
bool TLVSensor::prepareFormula()
{
    if (m_formulaLoaded)
        return m_formulaValid;
    m_formulaLoaded = true;
    m_formulaValid = false;
    if (IsBlankFunction(m_content.function))
        return false;
    if (!m_parser && !CreateComObject(QString::fromLatin1(FunctionParserProgId), m_parser))
        return false;
    m_formulaValid = LoadFunction(m_parser.get(), m_content.function);
    return m_formulaValid;
}

// Reports what CalculateValue last recorded in the core.
HRESULT TLVSensor::GetLastValue(double* value, BOOL* valid)
{
    if (value)
        *value = m_core->lastValue;
    if (valid)
        *valid = m_core->lastValid ? TRUE : FALSE;
    return S_OK;
}

HRESULT TLVSensor::GetParameter(QString* parameter)
{
    if (parameter)
        *parameter = m_content.parameter;
    return S_OK;
}

HRESULT TLVSensor::GetRangeNames(QStringList* names)
{
    if (!names)
        return E_POINTER;
    names->clear();
    for (const SensorRange& r : m_content.ranges)
        names->append(r.name);
    return S_OK;
}

HRESULT TLVSensor::GetSensorInfo(QString* type, QString* parameter, QString* serialNumber, QString* description,
                                 BOOL* isVirtual)
{
    if (type) *type = m_content.type;
    if (parameter) *parameter = m_content.parameter;
    if (serialNumber) *serialNumber = m_content.serialNumber;
    if (description) *description = m_content.description;
    if (isVirtual) *isVirtual = m_content.isVirtual ? TRUE : FALSE;
    return S_OK;
}

HRESULT TLVSensor::GetSensorType(QString* type)
{
    if (type)
        *type = m_content.type;
    return S_OK;
}

HRESULT TLVSensor::GetUnits(QString* unitShort, QString* unitLong)
{
    if (unitShort) *unitShort = active().unitShort;
    if (unitLong) *unitLong = active().unitLong;
    return S_OK;
}

HRESULT TLVSensor::GetFunction(QString* text)
{
    if (text)
        *text = m_content.function;
    return S_OK;
}

// An input whose sensor is gone still appears, mapped to null, so the caller can supply a
// replacement sensor for that channel.
HRESULT TLVSensor::GetInputSensors(ChannelSensorMap* inputs)
{
    if (!inputs)
        return E_POINTER;
    inputs->clear();
    for (const SensorInput& in : m_content.inputs) {
        const std::shared_ptr<SensorCore> core = in.sensor.lock();
        inputs->setAt(in.channel, core ? core->self : nullptr);
    }
    return S_OK;
}

HRESULT TLVSensor::Is20Bit(BOOL* is20Bit)
{
    if (is20Bit)
        *is20Bit = m_content.is20Bit ? TRUE : FALSE;
    return S_OK;
}

// Gives S_FALSE with *equal FALSE when the other sensor is null or does not belong to this
// component.
HRESULT TLVSensor::IsEqual(ITLVSensor* other, BOOL* equal)
{
    if (equal)
        *equal = FALSE;
    ComPtr<ISensorInternals> holder;
    ISensorInternals* in = internalsOf(other, &holder);
    if (!in)
        return S_FALSE;
    if (equal)
        *equal = SameSensorContent(m_content, in->content()) ? TRUE : FALSE;
    return S_OK;
}

HRESULT TLVSensor::IsVirtual(BOOL* isVirtual)
{
    if (isVirtual)
        *isVirtual = m_content.isVirtual ? TRUE : FALSE;
    return S_OK;
}

HRESULT TLVSensor::Reserved17() { return E_NOTIMPL; }

HRESULT TLVSensor::RemoveActiveRange(std::int32_t* newIndex)
{
    // With three ranges, removing active 0 keeps active at 0, and removing active 2 makes 1
    // active.
    HRESULT hr = S_FALSE; // the last range stays
    if (m_content.ranges.size() > 1) {
        m_content.ranges.erase(m_content.ranges.begin() + m_content.activeRange);
        m_content.activeRange = std::max(0, m_content.activeRange - 1);
        contentChanged();
        hr = S_OK;
    }
    if (newIndex)
        *newIndex = m_content.activeRange;
    return hr;
}

HRESULT TLVSensor::Set20Bit(BOOL is20Bit)
{
    m_content.is20Bit = is20Bit != FALSE;
    contentChanged();
    return S_OK;
}

HRESULT TLVSensor::SetCalibration(double a, double b, double c, double d, const QString& unitShort,
                                  const QString& unitLong, TimeTag date)
{
    SensorRange& r = active();
    r.a = a;
    r.b = b;
    r.c = c;
    r.d = d;
    r.unitShort = unitShort;
    r.unitLong = unitLong;
    r.date = date;
    contentChanged();
    return S_OK;
}

// Only indices 0..size-1 are accepted.
HRESULT TLVSensor::SelectRange(std::int32_t index)
{
    if (index < 0 || std::size_t(index) >= m_content.ranges.size())
        return E_INVALIDARG;
    m_content.activeRange = index;
    contentChanged();
    return S_OK;
}

// Names are not mirrored in the core, so contentChanged() is not needed.
HRESULT TLVSensor::SetRangeName(const QString& name)
{
    active().name = name;
    return S_OK;
}

HRESULT TLVSensor::SetSensorInfo(const QString& type, const QString& parameter, const QString& serialNumber,
                                 const QString& description, BOOL isVirtual)
{
    m_content.type = type;
    m_content.parameter = parameter;
    m_content.serialNumber = serialNumber;
    m_content.description = description;
    m_content.isVirtual = isVirtual != FALSE;
    contentChanged();
    return S_OK;
}

// Every given channel becomes a candidate, sorted with one per channel. EditFunction offers the
// candidates again later.
HRESULT TLVSensor::SetFunction(const ChannelSensorMap* channelSensors, const QString& text)
{
    m_content.function = text;
    m_content.inputs.clear();
    m_candidates.clear();
    m_formulaLoaded = false;
    if (channelSensors) {
        for (const auto& [channel, sensor] : *channelSensors)
            m_candidates.push_back(SensorInput { channel, weakCoreOf(sensor) });
        SortInputs(&m_candidates);
    }
    // A null map or blank text leaves the sensor without inputs.
    if (!channelSensors || text.trimmed().isEmpty())
        return S_OK;
    takeDeclaredInputs(m_candidates);
    return S_OK;
}

// If the formula does not parse, every candidate is kept. The probe value 0.0 is overwritten,
// because virtualValue sets every input before each calculation.
void TLVSensor::takeDeclaredInputs(const std::vector<SensorInput>& candidates)
{
    const bool parsed = prepareFormula();
    m_content.inputs.clear();
    for (const SensorInput& candidate : candidates) {
        if (parsed) {
            // Keep only the channels the formula declares; SetChannelValue
            // answers 1 for a channel without declaration.
            short undeclared = 1;
            m_parser->SetChannelValue(0.0, candidate.channel, &undeclared);
            if (undeclared)
                continue;
        }
        m_content.inputs.push_back(candidate);
    }
    SortInputs(&m_content.inputs);
}

// Returns E_NOTIMPL when no editor can be created. The editor lists each candidate channel with
// its sensor's parameter, which is empty if that sensor is gone. It also lists the parser's
// functions and operators when a parser exists.
HRESULT TLVSensor::EditFunction(BOOL* valid)
{
    if (valid)
        *valid = FALSE;
    // The formula editor is a component of its own; without it nothing can
    // be edited.
    ComPtr<IFunctionEditor> editor;
    if (!CreateComObject(QString::fromLatin1(FunctionEditorProgId), editor))
        return E_NOTIMPL;
    // Candidates from the last SetFunction are preferred; without any, the current inputs are
    // offered.
    const std::vector<SensorInput> candidates = m_candidates.empty() ? m_content.inputs : m_candidates;
    for (const SensorInput& candidate : candidates) {
        QString parameter;
        if (const std::shared_ptr<SensorCore> source = candidate.sensor.lock(); source && source->self)
            source->self->GetParameter(&parameter);
        editor->AddChannelDescription(candidate.channel, parameter);
    }
    if (m_parser || CreateComObject(QString::fromLatin1(FunctionParserProgId), m_parser)) {
        std::int32_t count = 0;
        m_parser->GetNumOfSupportedMathFunc(&count);
        for (std::int32_t i = 0; i < count; ++i) {
            std::int32_t category = 0;
            QString usage, help;
            m_parser->GetMathFunc(i, &category, &usage, &help);
            editor->AddSupportedMathFunc(usage, category, help);
        }
        m_parser->GetNumOfSupportedOperators(&count);
        for (std::int32_t i = 0; i < count; ++i) {
            QString op, help;
            m_parser->GetOperator(i, &op, &help);
            editor->AddSupportedOperator(op, help);
        }
    }
    editor->SetFunctionDescription(m_content.parameter);
    editor->SetFunction(m_content.function);
    // The edited text is taken even when the editor does not end with S_OK.
    const bool saved = editor->RunEditor(0) == S_OK;
    QString edited;
    editor->GetFunction(&edited);
    // A changed formula picks its inputs again from the same candidates.
    if (edited != m_content.function) {
        m_content.function = edited;
        m_formulaLoaded = false;
        takeDeclaredInputs(candidates);
    }
    // *valid tells whether the resulting formula parses.
    if (valid)
        *valid = prepareFormula() ? TRUE : FALSE;
    return saved ? S_OK : S_FALSE;
}

} // namespace marlog::station
