#pragma once
// Channel and sensor operations of the station configuration dialog.
//
// The operations act at once on the station's channel map and, through a
// ChannelPageHost, on the dialog's pages. They rely on the dialog's rule:
// channels are numbered 1..N without gaps, page 0 is the "General" page,
// page i shows channel i, the active page index is the channel an
// operation acts on, and new channels are appended as channel N+1.
#include "interfaces/isitemodel.h"

#include <QString>

#include <cstdint>

struct ITLVSensor;

namespace marlog::station {

struct StiStation;

// Tab images of the dialog's sheet.
enum TabImage : int {
    kTabGeneral = 0,
    kTabSensor = 1,
    kTabVirtual = 2,
    kTabTwentyBit = 3,
    kTabEmpty = 4,
};

enum class ChannelPreset { Reference, Empty, Real, Virtual };

// Highest channel number plus one; 1 for an empty map; 0 without a map.
std::int32_t NextChannelNumber(const ChannelSensorMap* map);

// The tab image of a channel's sensor: virtual, else 20-bit, else "Empty",
// else an ordinary sensor. Questions that fail count as "no".
int TabImageOf(ITLVSensor* sensor);
bool SensorIsVirtual(ITLVSensor* sensor);
bool SensorIs20Bit(ITLVSensor* sensor);

// A new sensor object holding one reference, or null after the message
// "Cannot create TLVSensor COM...".
ITLVSensor* CreateStationSensor();

// Creates a sensor with the preset's first values and enters it under the
// channel. False, silently, when the channel exists; false after the
// creation message when no sensor can be made.
bool CreatePresetChannel(ChannelSensorMap& map, ChannelPreset preset, std::int32_t channel);

// Releases a channel's sensor and removes its entry.
void ReleaseChannel(ChannelSensorMap& map, std::int32_t channel);

// The values of an empty channel, with the given serial number; the
// active range gets 0, 1, 0, 0, no units and the current date.
void SetEmptyChannelValues(ITLVSensor* sensor, const QString& serialNumber);
// The values of a channel turned back into a sensor.
void SetNonEmptyChannelValues(ITLVSensor* sensor);

// The entries of the channels numbered below `channel`: what a virtual
// sensor on that channel may be based on.
ChannelSensorMap ChannelsBelow(const ChannelSensorMap& map, std::int32_t channel);

// Fills missing channel numbers below the highest one with empty channels,
// so that the dialog can show page i for channel i. Gives the number of
// channels added.
int FillChannelGaps(ChannelSensorMap& map);

// What the operations need of the dialog.
class ChannelPageHost {
public:
    virtual ~ChannelPageHost() = default;
    // Pages of the sheet, the "General" page included.
    virtual int pageCount() const = 0;
    virtual int activePage() const = 0;
    virtual void setActivePage(int index) = 0;
    virtual int pageImage(int index) const = 0;
    // Appends the page of the channel's kind with the tab text
    // "Ch. <channel>" and the image, and makes it active.
    virtual void appendPage(std::int32_t channel, int image) = 0;
    // Takes a channel page out of the sheet and deletes it.
    virtual void removePage(int index) = 0;
    // Lets a page write its fields into its sensor.
    virtual void commitPage(int index) = 0;
    // The page's "Make channel empty" command.
    virtual void makePageEmpty(int index) = 0;
};

class ChannelOperations {
public:
    ChannelOperations(ChannelSensorMap& map, ChannelPageHost& host) : m_map(map), m_host(host) {}

    void addRealSensor();
    void addVirtualSensor();
    void addReferenceChannel();
    void addEmptyChannel();
    void duplicateActiveSensor();
    void removeActiveSensor();
    void removeActiveAndSucceedingSensors();
    void removeAllSensors();
    // Makes the channel after the page's channel the second half of a
    // 20-bit sensor; false when that channel is virtual or 20-bit itself.
    bool claimFollowingChannel(int pageIndex);
    // Replaces every channel by the channels of a station file; the caller
    // then builds the pages again.
    void importChannels(const StiStation& sti);

private:
    void removeChannelPage(int index);

    ChannelSensorMap& m_map;
    ChannelPageHost& m_host;
};

} // namespace marlog::station
