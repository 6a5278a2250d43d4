#pragma once
// Builds and maintains the items of the custom library: station items with
// their detail lines and channel items, channel detail lines, and user
// folders; keeps the station objects in step with the channel items.
#include "library/librarytree.h"

#include <functional>
#include <optional>

namespace marlog::library {

// Handed to AddChannel as the channel number: append a new channel.
inline constexpr std::int32_t AppendChannelNumber = 4000000;

class CStationItemBuilder {
public:
    // Asks for a folder name when AddFolder gets none; false for Cancel.
    using FolderNamePrompt = std::function<bool(QString* name)>;
    void setFolderNamePrompt(FolderNamePrompt prompt) { m_folderPrompt = std::move(prompt); }

    // The station's reference passes to the new item's record.
    void AddStation(LibraryTree& tree, LibraryItem* parent, ComPtr<ISiteModel> station) const;
    void RefreshStation(LibraryTree& tree, LibraryItem* stationItem) const;
    void RemoveStationChildren(LibraryTree& tree, LibraryItem* stationItem) const;
    void AddStationDetails(LibraryTree& tree, LibraryItem* stationItem) const;
    // The sensor the station got for a new channel, or null (borrowed).
    ITLVSensor* AddChannel(LibraryTree& tree, LibraryItem* stationItem, ITLVSensor* sensor, std::int32_t channel) const;
    void AddChannelDetails(LibraryTree& tree, LibraryItem* channelItem, ITLVSensor* sensor) const;
    static QString ChannelCaption(ITLVSensor* sensor, std::int32_t channel);
    ITLVSensor* UpdateChannel(LibraryTree& tree, LibraryItem* channelItem, ITLVSensor* sensor, std::int32_t channel) const;
    void SwapChannels(LibraryTree& tree, LibraryItem* a, LibraryItem* b) const;
    void RemoveLastSensor(LibraryTree& tree, LibraryItem* stationItem) const;
    void MakeEmptyChannel(LibraryTree& tree, LibraryItem* stationItem, LibraryItem* channelItem) const;
    // Without a name the prompt asks for one (a folder is made only for a
    // non-empty answer); a given name is used as it stands. The new folder,
    // or null.
    LibraryItem* AddFolder(LibraryTree& tree, LibraryItem* parent,
                           const std::optional<QString>& name = std::nullopt) const;
    void DeleteFolderContents(LibraryTree& tree, LibraryItem* folder) const;
    static void UpdateFolderImage(LibraryItem* item, bool anticipate);
    void MoveFolder(LibraryTree& tree, LibraryItem* folder, LibraryItem* newParent, bool deleteSource) const;
    void MoveStationItem(LibraryTree& tree, LibraryItem* newParent, std::unique_ptr<LibraryItemData> record) const;

    static QString StationCaption(ISiteModel* station);

private:
    void retextOrInsert(LibraryTree& tree, LibraryItem* parent, int position, const QString& text,
                        std::uint32_t kind) const;
    void addChannelsOf(LibraryTree& tree, LibraryItem* stationItem, ISiteModel* station) const;

    FolderNamePrompt m_folderPrompt;
};

} // namespace marlog::library
