// The station's archive record: version, reference reading, five texts,
// the channel count, then per channel its number and the sensor's own
// record. The channels are stored in the reverse of the walk order; loading
// enters them in file order, so a loaded station stores the same bytes.
#include "sitemodel.h"

#include "stationmessages.h"

#include "interfaces/itlvsensor.h"

#include <vector>

namespace marlog::station {

namespace {
constexpr std::uint32_t kStationRecordVersion = 1;
} // namespace

HRESULT SiteModel::Serialize(Archive* archive)
{
    if (!archive)
        return E_POINTER;
    return archive->IsStoring() ? store(*archive) : load(*archive);
}

HRESULT SiteModel::store(Archive& ar)
{
    ar.writeUInt32(kStationRecordVersion);
    ar.writeInt32(m_info.referenceReading);
    ar.writeString(m_info.generalInfo);
    ar.writeString(m_info.instrumentType);
    ar.writeString(m_info.mainFunction);
    ar.writeString(m_info.owner);
    ar.writeString(m_info.serialNumber);
    ar.writeUInt32(std::uint32_t(m_channels.count()));
    const std::vector<std::int32_t> walk = m_channels.channels();
    for (auto it = walk.rbegin(); it != walk.rend() && ar.ok(); ++it) {
        ITLVSensor* sensor = *m_channels.find(*it);
        ar.writeInt32(*it);
        if (!sensor || FAILED(sensor->Serialize(&ar))) {
            ar.fail(QStringLiteral("Channel %1 could not be stored").arg(*it));
            break;
        }
    }
    return ar.ok() ? S_OK : STG_E_WRITEFAULT;
}

HRESULT SiteModel::load(Archive& ar)
{
    // Everything is read into new values first; the station changes only
    // when the whole record was read.
    StationInfo info;
    ar.readUInt32(); // version: any value is accepted
    info.referenceReading = ar.readInt32();
    info.generalInfo = ar.readString();
    info.instrumentType = ar.readString();
    info.mainFunction = ar.readString();
    info.owner = ar.readString();
    info.serialNumber = ar.readString();
    const std::uint32_t count = ar.readUInt32();
    // Each entry holds at least its channel number.
    if (!ar.ok() || !ar.requireItems(count, 4, "station channels"))
        return STG_E_READFAULT;

    ChannelSensorMap loaded;
    HRESULT result = S_OK;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::int32_t channel = ar.readInt32();
        if (!ar.ok()) {
            result = STG_E_READFAULT;
            break;
        }
        ITLVSensor* sensor = createSensor();
        if (!sensor) {
            ar.fail(QStringLiteral("No sensor object for channel %1").arg(channel));
            result = REGDB_E_CLASSNOTREG;
            break;
        }
        if (FAILED(sensor->Serialize(&ar)) || !ar.ok()) {
            sensor->Release();
            result = STG_E_READFAULT;
            break;
        }
        // A channel listed twice: the later entry wins.
        ITLVSensor* replaced = nullptr;
        if (loaded.lookup(channel, &replaced) && replaced)
            replaced->Release();
        loaded.setAt(channel, sensor);
    }
    if (result != S_OK) {
        if (ar.ok())
            ar.fail(QStringLiteral("Damaged station record"));
        releaseAll(loaded);
        return result;
    }

    releaseAll(m_channels);
    m_info = info;
    m_channels = loaded;
    channelsChanged();

    // Virtual sensors read the freshly loaded sensors of their input
    // channels; inputs on channels the station lacks stay as they were.
    ChannelSensorMap inputs;
    for (auto& [channel, sensor] : m_channels) {
        BOOL isVirtual = FALSE;
        sensor->IsVirtual(&isVirtual);
        if (!isVirtual)
            continue;
        QString text;
        sensor->GetFunction(&text);
        sensor->GetInputSensors(&inputs);
        for (auto& [inputChannel, inputSensor] : inputs)
            m_channels.lookup(inputChannel, &inputSensor);
        sensor->SetFunction(&inputs, text);
    }
    return S_OK;
}

} // namespace marlog::station
