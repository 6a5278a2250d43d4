// Engineering values of one record through the station's sensors.
#include "sitemodel.h"

#include "tlvsensor.h"

namespace marlog::station {

std::int32_t TwentyBitRaw(std::int32_t high, std::int32_t low)
{
    // A missing half must not pass as a plausible number.
    if (high == MissingWord || low == MissingWord)
        return MissingWord;
    return std::int32_t((std::uint32_t(high) << 10) + std::uint32_t(low));
}

HRESULT SiteModel::CalculateEngValues(const WordArray* raw, std::vector<double>* values)
{
    if (!raw || raw->empty())
        return S_FALSE;
    const std::vector<DenseSensor>& sensors = denseSensors();
    const std::size_t n = sensors.size();
    const std::size_t words = raw->size();
    const std::int32_t* w = raw->data();
    // Words past a short record count as 0.
    const auto word = [&](std::size_t i) { return i < words ? w[i] : 0; };
    // n positions; every one is written below (0.0 where no sensor
    // computes it), so the old content need not be cleared first.
    values->resize(n);
    double* out = values->data();
    for (std::size_t i = 0; i < n; ++i) {
        const DenseSensor& d = sensors[i];
        out[i] = 0.0;
        if (d.impl) {
            // This component's own sensors, without virtual calls.
            if (d.impl->is20BitNow()) {
                out[i] = d.impl->calculate(TwentyBitRaw(word(i), word(i + 1)));
                if (++i < n) // the low half's own sensor is not used
                    out[i] = 0.0;
            } else {
                out[i] = d.impl->calculate(word(i));
            }
            continue;
        }
        if (!d.sensor)
            continue;
        BOOL twentyBit = FALSE;
        d.sensor->Is20Bit(&twentyBit);
        if (twentyBit) {
            d.sensor->CalculateValue(TwentyBitRaw(word(i), word(i + 1)), &out[i], nullptr);
            if (++i < n)
                out[i] = 0.0;
        } else {
            d.sensor->CalculateValue(word(i), &out[i], nullptr);
        }
    }
    return S_OK;
}

HRESULT SiteModel::CalculateChannelValue(std::int32_t channel, std::int32_t raw, double* value)
{
    ITLVSensor* sensor = nullptr;
    if (!m_channels.lookup(channel, &sensor) || !sensor)
        return S_FALSE;
    sensor->CalculateValue(raw, value, nullptr);
    return S_OK;
}

} // namespace marlog::station
