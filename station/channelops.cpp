// Channel and sensor operations of the station configuration dialog.
#include "station/channelops.h"

#include "station/stationmessages.h"
#include "station/stifile.h"

#include "interfaces/itlvsensor.h"
#include "platform/comruntime.h"

namespace marlog::station {

namespace {
constexpr unsigned kBoxYesNoQuestion = 0x04 | 0x20;
// The result of StationMessageBox is compared with this for the yes/no questions below.
constexpr int kAnswerYes = 6;

// The same text marks a channel as empty when set and when TabImageOf picks the empty tab, so both
// depend on it.
const QString kEmptyType = QStringLiteral("Empty");
const QString kNoSensorText = QStringLiteral("No sensor installed in this channel");

void Refuse(const char* text)
{
    StationMessageBox(QString::fromLatin1(text), kBoxIconError);
}

// The pointer starts as null, so an absent channel yields null.
ITLVSensor* SensorAt(const ChannelSensorMap& map, std::int32_t channel)
{
    ITLVSensor* sensor = nullptr;
    map.lookup(channel, &sensor);
    return sensor;
}

// Reference and Empty get unit calibration and a range name. Real gets all-zero calibration with
// "NA" units. Virtual sets only its info, with the virtual flag on.
void SetPresetValues(ITLVSensor* s, ChannelPreset preset)
{
    const TimeTag now = TimeTag::now();
    switch (preset) {
    case ChannelPreset::Reference:
        s->SetSensorInfo(QStringLiteral("Reference"), QStringLiteral("Reference"), QStringLiteral("xxxx"),
                         QStringLiteral("Reference channel for identity and quality control"), FALSE);
        s->SetCalibration(0.0, 1.0, 0.0, 0.0, QString(), QString(), now);
        s->SetRangeName(QStringLiteral("0 - 1023"));
        break;
    case ChannelPreset::Empty:
        s->SetSensorInfo(kEmptyType, QStringLiteral("Not used"), QStringLiteral("xxxx"), kNoSensorText, FALSE);
        s->SetCalibration(0.0, 1.0, 0.0, 0.0, QString(), QString(), now);
        s->SetRangeName(QStringLiteral("0 - 1023"));
        break;
    case ChannelPreset::Real:
        s->SetSensorInfo(QStringLiteral("Not defined"), QStringLiteral("Not defined"), QStringLiteral("xxxx"),
                         QString(), FALSE);
        s->SetCalibration(0.0, 0.0, 0.0, 0.0, QStringLiteral("NA"), QStringLiteral("NA"), now);
        break;
    case ChannelPreset::Virtual:
        s->SetSensorInfo(QStringLiteral("Virtual - Not defined"), QStringLiteral("Not defined"), QString(),
                         QString(), TRUE);
        break;
    }
}
} // namespace

// The result is one past the highest channel, not the first gap: {1, 2, 5} gives 6. An empty map
// gives 1 and a null map gives 0.
std::int32_t NextChannelNumber(const ChannelSensorMap* map)
{
    if (!map)
        return 0;
    std::int32_t highest = 0;
    for (const auto& [channel, sensor] : *map)
        highest = std::max(highest, channel);
    return highest + 1;
}

bool SensorIsVirtual(ITLVSensor* sensor)
{
    BOOL yes = FALSE;
    // A null sensor or a failed call counts as "no".
    return sensor && sensor->IsVirtual(&yes) == S_OK && yes;
}

bool SensorIs20Bit(ITLVSensor* sensor)
{
    BOOL yes = FALSE;
    return sensor && sensor->Is20Bit(&yes) == S_OK && yes;
}

int TabImageOf(ITLVSensor* sensor)
{
    // The order decides: a sensor that is both virtual and 20-bit gets the virtual tab, and the
    // empty type is checked only after both.
    if (SensorIsVirtual(sensor))
        return kTabVirtual;
    if (SensorIs20Bit(sensor))
        return kTabTwentyBit;
    QString type;
    if (sensor && sensor->GetSensorType(&type) == S_OK && type == kEmptyType)
        return kTabEmpty;
    return kTabSensor;
}

ITLVSensor* CreateStationSensor()
{
    ComPtr<ITLVSensor> sensor;
    // The message is shown here, so callers just return on null.
    if (!CreateComObject(QString::fromLatin1(TLVSensorProgId), sensor)) {
        Refuse(kCannotCreateSensorText);
        return nullptr;
    }
    // Detaching hands the reference to the caller; the channel map holds it and ReleaseChannel
    // gives it back.
    return sensor.detach();
}

bool CreatePresetChannel(ChannelSensorMap& map, ChannelPreset preset, std::int32_t channel)
{
    // An occupied channel is refused without a message, and its sensor stays.
    if (map.contains(channel))
        return false;
    ITLVSensor* sensor = CreateStationSensor();
    if (!sensor)
        return false;
    SetPresetValues(sensor, preset);
    map.setAt(channel, sensor);
    return true;
}

void ReleaseChannel(ChannelSensorMap& map, std::int32_t channel)
{
    // The sensor is released before its entry goes; an absent channel is only removed.
    if (ITLVSensor* sensor = SensorAt(map, channel))
        sensor->Release();
    map.remove(channel);
}

void SetEmptyChannelValues(ITLVSensor* sensor, const QString& serialNumber)
{
    sensor->SetSensorInfo(kEmptyType, kEmptyType, serialNumber, kNoSensorText, FALSE);
    sensor->SetCalibration(0.0, 1.0, 0.0, 0.0, QString(), QString(), TimeTag::now());
}

void SetNonEmptyChannelValues(ITLVSensor* sensor)
{
    sensor->SetSensorInfo(QStringLiteral("New Sesnor"), QStringLiteral("Not defined"), QStringLiteral("0"),
                          kNoSensorText, FALSE);
    sensor->SetCalibration(0.0, 1.0, 0.0, 0.0, QString(), QString(), TimeTag::now());
}

// For example, channel 3 over {1, 2, 3, 4} gives {1, 2}; the result points at the same sensors.
ChannelSensorMap ChannelsBelow(const ChannelSensorMap& map, std::int32_t channel)
{
    ChannelSensorMap below;
    for (const auto& [ch, sensor] : map)
        if (ch < channel)
            below.setAt(ch, sensor);
    return below;
}

int FillChannelGaps(ChannelSensorMap& map)
{
    int added = 0;
    // The bound is taken once, before filling. Over {3} it is 4, so channel 1 becomes a reference,
    // channel 2 becomes empty, and 2 is returned.
    const std::int32_t next = NextChannelNumber(&map);
    for (std::int32_t ch = 1; ch < next; ++ch) {
        if (map.contains(ch))
            continue;
        const ChannelPreset preset = ch == 1 ? ChannelPreset::Reference : ChannelPreset::Empty;
        if (CreatePresetChannel(map, preset, ch))
            ++added;
        else
            break; // no sensor can be made: the message has been shown once
    }
    return added;
}

// Page indexes are channel numbers: page 0 is the general page and page n shows channel n.
void ChannelOperations::removeChannelPage(int index)
{
    m_host.removePage(index);
    ReleaseChannel(m_map, index);
}

void ChannelOperations::addRealSensor()
{
    const std::int32_t n = NextChannelNumber(&m_map);
    // Below 2 means there is no channel above 0, so the reference is missing.
    if (n < 2) {
        Refuse("Please insert the reference channel (1) first");
        return;
    }
    if (CreatePresetChannel(m_map, ChannelPreset::Real, n))
        m_host.appendPage(n, kTabSensor);
}

void ChannelOperations::addVirtualSensor()
{
    const std::int32_t n = NextChannelNumber(&m_map);
    // A virtual sensor needs at least channel 2; otherwise nothing happens and no message is
    // shown.
    if (n <= 2)
        return;
    if (CreatePresetChannel(m_map, ChannelPreset::Virtual, n))
        m_host.appendPage(n, kTabVirtual);
}

void ChannelOperations::addReferenceChannel()
{
    // Only an empty map gives 1, so the reference can only be the first channel.
    if (NextChannelNumber(&m_map) != 1) {
        Refuse("There is already a reference sensor installed in channel 1");
        return;
    }
    if (CreatePresetChannel(m_map, ChannelPreset::Reference, 1))
        m_host.appendPage(1, kTabSensor);
}

void ChannelOperations::addEmptyChannel()
{
    const std::int32_t n = NextChannelNumber(&m_map);
    if (n < 2) {
        Refuse("Please insert the reference channel (1) first");
        return;
    }
    if (CreatePresetChannel(m_map, ChannelPreset::Empty, n))
        m_host.appendPage(n, kTabEmpty);
}

void ChannelOperations::duplicateActiveSensor()
{
    if (m_map.isEmpty())
        return;
    const int active = m_host.activePage();
    ITLVSensor* source = SensorAt(m_map, active);
    if (!source)
        return;
    BOOL isVirtual = FALSE, is20Bit = FALSE;
    if (source->IsVirtual(&isVirtual) != S_OK)
        return;
    if (isVirtual) {
        Refuse("Cannot duplicate virtual sensor!");
        return;
    }
    if (source->Is20Bit(&is20Bit) != S_OK)
        return;
    if (is20Bit) {
        Refuse("Cannot duplicate 20 Bit sensor!");
        return;
    }
    ITLVSensor* copy = CreateStationSensor();
    if (!copy)
        return;
    // The active page is committed first, when its index is a page, so CopyTo works from the
    // committed sensor.
    if (active < m_host.pageCount())
        m_host.commitPage(active);
    source->CopyTo(&copy);
    // The copy takes the source's tab image and is appended as the new last channel, wherever the
    // source sits.
    const int image = m_host.pageImage(active);
    const std::int32_t n = NextChannelNumber(&m_map);
    m_map.setAt(n, copy);
    m_host.appendPage(n, image);
}

void ChannelOperations::removeActiveSensor()
{
    // Page 0 is general and page 1 is the reference, so at least page 2 must exist.
    const int last = m_host.pageCount() - 1;
    if (last < 2) {
        Refuse("No sensors installed beyond the reference channel that can be removed");
        return;
    }
    const int active = m_host.activePage();
    if (active == last) {
        // The last channel is refused when the channel before it is 20-bit, because that sensor
        // uses two channels.
        if (SensorIs20Bit(SensorAt(m_map, active - 1))) {
            Refuse("The sensor infront of this sensor is a dual channel (20 bit) sensor\nCannot remove this one");
            return;
        }
        removeChannelPage(active);
        return;
    }
    // A page that is not the last is not removed but emptied (serial "xxxx", 20-bit off), so the
    // channel numbers stay without gaps.
    ITLVSensor* sensor = active >= 1 ? SensorAt(m_map, active) : nullptr;
    if (!sensor)
        return;
    SetEmptyChannelValues(sensor, QStringLiteral("xxxx"));
    sensor->Set20Bit(FALSE);
    m_host.makePageEmpty(active);
}

void ChannelOperations::removeActiveAndSucceedingSensors()
{
    const int last = m_host.pageCount() - 1;
    if (last < 2) {
        Refuse("No sensors installed beyond the reference channel that can be removed");
        return;
    }
    // The "General" page is never removed; with it active nothing happens.
    const int active = m_host.activePage();
    if (active < 1)
        return;
    // The same dual-channel check applies to the page before the first one removed.
    if (SensorIs20Bit(SensorAt(m_map, active - 1))) {
        Refuse("The sensor infront of this sensor is a dual channel (20 bit) sensor\nCannot continue removal");
        return;
    }
    if (StationMessageBox(QStringLiteral("This operation will remove sensors from the list.\nContinue?"),
                          kBoxYesNoQuestion)
        != kAnswerYes)
        return;
    // Pages go from the last down, so the pages still to go keep their indexes: with last 5 and
    // active 3, pages 5, 4 and 3 are removed.
    for (int i = last; i >= active; --i)
        removeChannelPage(i);
}

void ChannelOperations::removeAllSensors()
{
    if (StationMessageBox(QStringLiteral("Remove all installed sensors?"), kBoxYesNoQuestion) != kAnswerYes)
        return;
    // Everything from page 1 down goes, the reference included; only page 0 stays.
    for (int i = m_host.pageCount() - 1; i >= 1; --i)
        removeChannelPage(i);
}

bool ChannelOperations::claimFollowingChannel(int pageIndex)
{
    // Only pages 1 to pageCount-1 can claim the channel after them.
    if (pageIndex < 1 || pageIndex >= m_host.pageCount())
        return false;
    if (pageIndex < m_host.pageCount() - 1) {
        ITLVSensor* next = SensorAt(m_map, pageIndex + 1);
        // A virtual or 20-bit next channel cannot be taken, and the call returns false.
        if (SensorIsVirtual(next) || SensorIs20Bit(next))
            return false;
        // The next page is made active to be emptied, then the original page is made active again.
        m_host.setActivePage(pageIndex + 1);
        m_host.makePageEmpty(pageIndex + 1);
        m_host.setActivePage(pageIndex);
        return true;
    }
    // On the last page an empty channel is appended. That call shows its own message if it is
    // refused, and true is returned either way.
    addEmptyChannel();
    m_host.setActivePage(pageIndex);
    return true;
}

void ChannelOperations::importChannels(const StiStation& sti)
{
    for (int i = m_host.pageCount() - 1; i >= 1; --i)
        removeChannelPage(i);
    // Channels without a page (none while the dialog's rule holds) go too,
    // so that channel i is the i-th section of the file.
    for (std::int32_t ch : m_map.channels())
        ReleaseChannel(m_map, ch);
    // Sections are numbered from 1 in file order. A channel that cannot be made leaves a gap, and
    // the sections after it keep their numbers.
    std::int32_t channel = 0;
    for (const StiChannel& section : sti.channels) {
        ++channel;
        if (!CreatePresetChannel(m_map, ChannelPreset::Real, channel))
            continue;
        ITLVSensor* sensor = SensorAt(m_map, channel);
        sensor->SetSensorInfo(section.type, section.name, section.serialNumber, section.remark, FALSE);
        // The calibration gets the section's four values and unit, an empty second text and the
        // time tag of date 0.0.
        sensor->SetCalibration(section.a, section.b, section.c, section.d, section.unit, QString(),
                               TimeTag::fromDate(0.0));
    }
}

} // namespace marlog::station
