// The sensor's own archive record. It delimits itself: every field has a
// fixed size or a length prefix, so a reader finds its end by parsing it.
//
//   u32 version (1)
//   text type, parameter, serial number, description
//   u8 virtual (0/1), u8 20-bit (0/1)
//   u32 range count (at least 1), i32 active range
//   per range: text name, f64 A, B, C, D, text short unit, text long unit,
//              f64 calibration date, u8 date valid
//   text formula
//   u32 input count, per input: i32 channel number (ascending)
#include "tlvsensor.h"


namespace marlog::station {

namespace {

constexpr std::uint32_t kSensorRecordVersion = 1;
// Smallest stored range: empty name and units, four coefficients, the date
// and its flag.
constexpr qint64 kMinRangeBytes = 1 + 4 * 8 + 1 + 1 + 8 + 1;

void storeContent(Archive& ar, const SensorContent& c)
{
    ar.writeUInt32(kSensorRecordVersion);
    ar.writeString(c.type);
    ar.writeString(c.parameter);
    ar.writeString(c.serialNumber);
    ar.writeString(c.description);
    ar.writeUInt8(c.isVirtual ? 1 : 0);
    ar.writeUInt8(c.is20Bit ? 1 : 0);
    ar.writeUInt32(std::uint32_t(c.ranges.size()));
    ar.writeInt32(c.activeRange);
    for (const SensorRange& r : c.ranges) {
        ar.writeString(r.name);
        ar.writeDouble(r.a);
        ar.writeDouble(r.b);
        ar.writeDouble(r.c);
        ar.writeDouble(r.d);
        ar.writeString(r.unitShort);
        ar.writeString(r.unitLong);
        ar.writeDouble(r.date.date);
        ar.writeUInt8(r.date.valid ? 1 : 0);
    }
    ar.writeString(c.function);
    ar.writeUInt32(std::uint32_t(c.inputs.size()));
    for (const SensorInput& in : c.inputs)
        ar.writeInt32(in.channel);
}

bool loadContent(Archive& ar, SensorContent* c)
{
    const std::uint32_t version = ar.readUInt32();
    if (ar.ok() && version != kSensorRecordVersion) {
        ar.fail(QStringLiteral("Unknown sensor record version %1").arg(version));
        return false;
    }
    c->type = ar.readString();
    c->parameter = ar.readString();
    c->serialNumber = ar.readString();
    c->description = ar.readString();
    c->isVirtual = ar.readUInt8() != 0;
    c->is20Bit = ar.readUInt8() != 0;
    const std::uint32_t rangeCount = ar.readUInt32();
    const std::int32_t activeRange = ar.readInt32();
    if (!ar.ok())
        return false;
    if (rangeCount == 0 || activeRange < 0 || std::uint32_t(activeRange) >= rangeCount) {
        ar.fail(QStringLiteral("Sensor record with %1 ranges and active range %2").arg(rangeCount).arg(activeRange));
        return false;
    }
    if (!ar.requireItems(rangeCount, kMinRangeBytes, "sensor ranges"))
        return false;
    c->ranges.clear();
    c->ranges.reserve(rangeCount);
    for (std::uint32_t i = 0; i < rangeCount && ar.ok(); ++i) {
        SensorRange r;
        r.name = ar.readString();
        r.a = ar.readDouble();
        r.b = ar.readDouble();
        r.c = ar.readDouble();
        r.d = ar.readDouble();
        r.unitShort = ar.readString();
        r.unitLong = ar.readString();
        r.date.date = ar.readDouble();
        r.date.valid = ar.readUInt8() != 0;
        c->ranges.push_back(std::move(r));
    }
    c->activeRange = activeRange;
    c->function = ar.readString();
    const std::uint32_t inputCount = ar.readUInt32();
    if (!ar.ok() || !ar.requireItems(inputCount, 4, "sensor inputs"))
        return false;
    c->inputs.clear();
    c->inputs.reserve(inputCount);
    for (std::uint32_t i = 0; i < inputCount; ++i)
        c->inputs.push_back(SensorInput { ar.readInt32(), {} });
    SortInputs(&c->inputs);
    return ar.ok();
}

} // namespace

HRESULT TLVSensor::Serialize(Archive* archive)
{
    if (!archive)
        return E_POINTER;
    if (archive->IsStoring()) {
        storeContent(*archive, m_content);
        return archive->ok() ? S_OK : STG_E_WRITEFAULT;
    }
    // Load into a fresh content so that a damaged record changes nothing.
    SensorContent loaded;
    if (!loadContent(*archive, &loaded)) {
        if (archive->ok())
            archive->fail(QStringLiteral("Damaged sensor record"));
        return STG_E_READFAULT;
    }
    m_content = std::move(loaded);
    m_formulaLoaded = false;
    contentChanged();
    return S_OK;
}

} // namespace marlog::station
