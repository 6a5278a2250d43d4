/*
 * The station model keeps a map from channel number to sensor, together with the station's
 * descriptive information, and each map entry owns one reference to its sensor. Sensors come from
 * the COM runtime, and a failed creation shows an error box and yields S_FALSE. The methods that
 * change the station's own map call channelsChanged. rebuildDense gives channels 1..N a position
 * each, so value calculations and comparisons can index the sensors. The configuration dialog runs
 * through one runner shared across the process, which is installed from outside.
 */
#include "sitemodel.h"

#include "stationmessages.h"
#include "tlvsensor.h"

#include "interfaces/itlvsensor.h"
#include "platform/comruntime.h"
#include "platform/processwide.h"
#include "platform/stationtokens.h"

namespace marlog::station {

namespace {
// One runner for the program and every module that links the station
// logic.
SiteModel::ConfigurationDialogRunner& dialogRunner()
{
    return ProcessWide<SiteModel::ConfigurationDialogRunner>("marlog.station.configurationDialog");
}
} // namespace

SiteModel::SiteModel() = default;

SiteModel::~SiteModel()
{
    ForgetStation(Unknown());
    // Besides releasing every sensor, this also calls channelsChanged, because the map is the
    // station's own.
    releaseAll(m_channels);
}

void SiteModel::SetConfigurationDialogRunner(ConfigurationDialogRunner runner)
{
    // This replaces the runner for every station; an empty runner makes ShowConfigurationDialog
    // report that the dialog was not accepted.
    dialogRunner() = std::move(runner);
}

bool SiteModel::HasConfigurationDialogRunner()
{
    return bool(dialogRunner());
}

ITLVSensor* SiteModel::createSensor()
{
    ComPtr<ITLVSensor> sensor;
    if (!CreateComObject(QString::fromLatin1(TLVSensorProgId), sensor)) {
        StationMessageBox(QString::fromLatin1(kCannotCreateSensorText), kBoxIconError);
        return nullptr;
    }
    // detach hands the single reference to the caller without releasing it; once the pointer is
    // entered in a map, the entry owns that reference.
    return sensor.detach();
}

void SiteModel::releaseAll(ChannelSensorMap& map)
{
    // Null entries are skipped. Only the station's own map triggers channelsChanged; any other map
    // is emptied without notification.
    for (auto& [channel, sensor] : map)
        if (sensor)
            sensor->Release();
    map.clear();
    if (&map == &m_channels)
        channelsChanged();
}

HRESULT SiteModel::AddEmptyChannel(std::int32_t channel)
{
    // An existing channel is left untouched. Because a failed creation also returns S_FALSE,
    // callers cannot tell the two cases apart.
    if (m_channels.contains(channel))
        return S_FALSE;
    ITLVSensor* sensor = createSensor();
    if (!sensor)
        return S_FALSE;
    sensor->SetSensorInfo(QStringLiteral("Empty"), QStringLiteral("Empty"), QStringLiteral("0"),
                          QStringLiteral("No sensor installed in this channel"), FALSE);
    // These coefficients make the engineering value equal the raw word: for raw 512, 0 + 1*512 + 0
    // + 0 gives 512. The range has no units and takes the current time.
    sensor->SetCalibration(0.0, 1.0, 0.0, 0.0, QString(), QString(), TimeTag::now());
    m_channels.setAt(channel, sensor);
    channelsChanged();
    return S_OK;
}

HRESULT SiteModel::AddSensor(std::int32_t channel, ITLVSensor** sensor)
{
    // Clearing the output first means every S_FALSE after this point leaves *sensor null.
    if (sensor)
        *sensor = nullptr;
    if (m_channels.contains(channel))
        return S_FALSE;
    ITLVSensor* created = createSensor();
    if (!created)
        return S_FALSE;
    // *sensor receives the same pointer with no reference added here; the map entry holds the one
    // reference.
    m_channels.setAt(channel, created);
    channelsChanged();
    if (sensor)
        *sensor = created;
    return S_OK;
}

HRESULT SiteModel::AddSensorCopy(std::int32_t channel, ITLVSensor* source, ITLVSensor** sensor)
{
    // A null source returns before *sensor is cleared, so the output keeps whatever value it had.
    if (!source)
        return S_FALSE;
    if (sensor)
        *sensor = nullptr;
    if (m_channels.contains(channel))
        return S_FALSE;
    ITLVSensor* created = createSensor();
    if (!created)
        return S_FALSE;
    source->CopyTo(&created);
    m_channels.setAt(channel, created);
    channelsChanged();
    if (sensor)
        *sensor = created;
    return S_OK;
}

HRESULT SiteModel::CopyTo(ISiteModel** target)
{
    // A null target pointer or a null *target returns S_OK without doing anything.
    if (!target || !*target)
        return S_OK;
    ISiteModel* t = *target;
    // Copying a station onto itself would empty it first: nothing to do.
    ComPtr<IUnknown> targetIdentity;
    // The two objects are compared through their IUnknown pointers, because COM guarantees one
    // IUnknown pointer per object, while other interface pointers of the same object may differ.
    t->QueryInterface(IUnknown::iid, targetIdentity.putVoid());
    if (targetIdentity.get() == Unknown())
        return S_OK;

    t->SetStationInfo(m_info.instrumentType, m_info.serialNumber, m_info.mainFunction, m_info.referenceReading,
                      m_info.owner, m_info.generalInfo);
    // The target is emptied, then each channel is created through the target's own AddSensor so
    // that the target's map owns it. A channel the target cannot create is skipped and left out of
    // copies.
    t->RemoveAllSensors();
    ChannelSensorMap copies;
    for (auto& [channel, sensor] : m_channels) {
        ITLVSensor* created = nullptr;
        if (t->AddSensor(channel, &created) == S_OK && created) {
            if (sensor)
                sensor->CopyTo(&created);
            copies.setAt(channel, created);
        }
    }
    // Virtual sensors of the copy compute from the copy's sensors.
    for (auto& [channel, sensor] : m_channels) {
        // This second pass runs only after every copy exists, so a formula can find any of its
        // input channels among the target's sensors.
        if (!copies.contains(channel) || !sensor)
            continue;
        ITLVSensor* copy = nullptr;
        if (t->GetSensor(channel, &copy) != S_OK || !copy)
            continue;
        QString text;
        sensor->GetFunction(&text);
        copy->SetFunction(&copies, text);
    }
    return S_OK;
}

HRESULT SiteModel::GetNumberOfChannels(std::int32_t* count)
{
    *count = m_channels.count();
    return S_OK;
}

HRESULT SiteModel::GetReferenceReading(std::int32_t* value)
{
    *value = m_info.referenceReading;
    return S_OK;
}

HRESULT SiteModel::GetSensor(std::int32_t channel, ITLVSensor** sensor)
{
    ITLVSensor* found = nullptr;
    // A channel that is present with a null entry gives S_OK and a null sensor.
    const bool present = m_channels.lookup(channel, &found);
    *sensor = present ? found : nullptr;
    return present ? S_OK : S_FALSE;
}

HRESULT SiteModel::GetParametersAndUnits(ChannelTextMap* parameters, ChannelTextMap* units)
{
    // An empty station returns S_FALSE and leaves both output maps as they were, without clearing
    // them.
    if (m_channels.isEmpty())
        return S_FALSE;
    parameters->clear();
    units->clear();
    for (auto& [channel, sensor] : m_channels) {
        QString type, parameter, serial, description, unitLong, unitShort;
        BOOL isVirtual = FALSE;
        // A null sensor still gets entries, with an empty parameter and an empty unit.
        if (sensor) {
            sensor->GetSensorInfo(&type, &parameter, &serial, &description, &isVirtual);
            sensor->GetCalibration(nullptr, nullptr, nullptr, nullptr, &unitLong, &unitShort, nullptr);
        }
        parameters->setAt(channel, parameter);
        units->setAt(channel, unitShort);
    }
    return S_OK;
}

HRESULT SiteModel::GetSensorArray(std::vector<ITLVSensor*>* sensors)
{
    const std::vector<DenseSensor>& dense = denseSensors();
    // Positions follow channel numbers 1..N, and the position of a missing number holds null.
    sensors->resize(dense.size());
    for (std::size_t i = 0; i < dense.size(); ++i)
        (*sensors)[i] = dense[i].sensor;
    return S_OK;
}

void SiteModel::rebuildDense()
{
    // The number of positions equals the number of entries, not the highest channel number. For
    // channels 1, 2 and 5, n is 3: positions 1 and 2 hold their sensors, position 3 is null, and
    // channel 5 gets no position.
    const int n = m_channels.count();
    m_dense.assign(std::size_t(n), DenseSensor {});
    for (int k = 1; k <= n; ++k) {
        DenseSensor& d = m_dense[std::size_t(k - 1)];
        if (m_channels.lookup(k, &d.sensor))
            d.impl = SensorImplementation(d.sensor);
    }
    m_denseValid = true;
}

HRESULT SiteModel::GetSensorTypes(ChannelTextMap* types)
{
    if (m_channels.isEmpty())
        return S_FALSE;
    types->clear();
    for (auto& [channel, sensor] : m_channels) {
        QString type;
        if (sensor)
            sensor->GetSensorInfo(&type, nullptr, nullptr, nullptr, nullptr);
        types->setAt(channel, type);
    }
    return S_OK;
}

HRESULT SiteModel::GetStationInfo(QString* instrumentType, QString* serialNumber, QString* mainFunction,
                                  std::int32_t* referenceReading, QString* owner, QString* generalInfo)
{
    *instrumentType = m_info.instrumentType;
    *serialNumber = m_info.serialNumber;
    *mainFunction = m_info.mainFunction;
    *referenceReading = m_info.referenceReading;
    *owner = m_info.owner;
    *generalInfo = m_info.generalInfo;
    return S_OK;
}

HRESULT SiteModel::GetMainFunction(QString* mainFunction)
{
    *mainFunction = m_info.mainFunction;
    return S_OK;
}

HRESULT SiteModel::GetInstrumentType(QString* instrumentType)
{
    *instrumentType = m_info.instrumentType;
    return S_OK;
}

HRESULT SiteModel::IsEqual(ISiteModel* other, BOOL* equal)
{
    *equal = FALSE;
    if (!other)
        return S_FALSE;
    std::vector<ITLVSensor*> mine, theirs;
    StationInfo o;
    if (GetSensorArray(&mine) != S_OK || other->GetSensorArray(&theirs) != S_OK
        || other->GetStationInfo(&o.instrumentType, &o.serialNumber, &o.mainFunction, &o.referenceReading,
                                 &o.owner, &o.generalInfo) != S_OK)
        return S_FALSE;
    if (!(m_info == o))
        return S_OK;
    if (mine.size() != theirs.size())
        return S_OK;
    for (std::size_t i = 0; i < mine.size(); ++i) {
        // A null position on either side, as left by a gap in channel numbers, gives S_FALSE
        // rather than a result.
        if (!mine[i] || !theirs[i])
            return S_FALSE;
        BOOL same = FALSE;
        // The call's result is not checked; if it fails, same stays FALSE and the stations count
        // as different.
        mine[i]->IsEqual(theirs[i], &same);
        if (!same)
            return S_OK;
    }
    *equal = TRUE;
    return S_OK;
}

HRESULT SiteModel::RemoveAllSensors()
{
    releaseAll(m_channels);
    return S_OK;
}

HRESULT SiteModel::RemoveSensor(ITLVSensor* sensor)
{
    if (!sensor)
        return S_FALSE;
    // The search is by pointer, and only the first channel found holding the sensor loses its
    // entry.
    for (auto& [channel, held] : m_channels) {
        if (held == sensor) {
            m_channels.remove(channel);
            channelsChanged();
            // Release comes after the entry is gone, because it may destroy the sensor while the
            // map still points to it.
            sensor->Release();
            return S_OK;
        }
    }
    return S_FALSE;
}

HRESULT SiteModel::RemoveChannel(std::int32_t channel)
{
    ITLVSensor* sensor = nullptr;
    if (!m_channels.lookup(channel, &sensor))
        return S_FALSE;
    // A channel present with a null entry is still removed and gives S_OK.
    m_channels.remove(channel);
    channelsChanged();
    if (sensor)
        sensor->Release();
    return S_OK;
}

HRESULT SiteModel::SetStationInfo(const QString& instrumentType, const QString& serialNumber,
                                  const QString& mainFunction, std::int32_t referenceReading, const QString& owner,
                                  const QString& generalInfo)
{
    m_info = StationInfo { instrumentType, serialNumber, mainFunction, referenceReading, owner, generalInfo };
    return S_OK;
}

HRESULT SiteModel::ShowConfigurationDialog(BOOL* ok)
{
    const ConfigurationDialogRunner& run = dialogRunner();
    // Without a runner the dialog counts as not accepted; channelsChanged runs in every case.
    const bool accepted = run && run(*this);
    channelsChanged();
    if (ok)
        *ok = accepted ? TRUE : FALSE;
    return S_OK;
}

} // namespace marlog::station
