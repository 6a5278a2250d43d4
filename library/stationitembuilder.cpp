/*
 * Keeps the custom library items and the station objects behind them in step. A station item owns
 * its station through its record and shows two detail lines followed by one channel item per
 * sensor; each channel item stores its zero-based channel index and shows coefficient and unit
 * lines. Detail lines are reused by position through retextOrInsert, so a full refresh clears a
 * station's children before rebuilding them. Channel edits change both the station object and the
 * matching items, and user folders are moved by rebuilding them under the new parent and handing
 * the station records across.
 */
#include "library/stationitembuilder.h"
#include "library/librarymessages.h"

#include "platform/cnumbers.h"
#include "platform/comruntime.h"
#include "platform/timetag.h"

namespace marlog::library {

namespace {

// False both for a null sensor and when the call leaves the flag untouched.
bool IsVirtual(ITLVSensor* sensor)
{
    BOOL isVirtual = FALSE;
    if (sensor)
        sensor->IsVirtual(&isVirtual);
    return isVirtual != FALSE;
}

// Null when the item or its record is missing, with no message; callers that must report use
// StationOrMessage.
ISiteModel* StationOf(const LibraryItem* item)
{
    return item && item->data ? item->data->station.get() : nullptr;
}

// The station of a station item, or null after the message for what is
// missing.
ISiteModel* StationOrMessage(const LibraryItem* stationItem)
{
    if (!stationItem || !stationItem->data) {
        LibraryMessageBox("Could not retrieve station object !");
        return nullptr;
    }
    // A record without a station still reaches the return below, so the caller gets null after
    // this message.
    if (!stationItem->data->station)
        LibraryMessageBox("Could not retrieve station from construction site !");
    return stationItem->data->station.get();
}

} // namespace

// The caption is the type and serial joined by a dash, e.g. type T1 and serial 042 give T1-042;
// the other station fields are read and dropped.
QString CStationItemBuilder::StationCaption(ISiteModel* station)
{
    QString type, serial, function, owner, info;
    std::int32_t reference = 0;
    station->GetStationInfo(&type, &serial, &function, &reference, &owner, &info);
    return type + QLatin1Char('-') + serial;
}

// A line already at that position only gets new text; otherwise a new line is appended as the last
// child, not at the position, with a fresh record of the given kind. Calling it for positions 0,
// 1, … in order on an item without children builds the lines, and calling it again updates them.
void CStationItemBuilder::retextOrInsert(LibraryTree& tree, LibraryItem* parent, int position, const QString& text,
                                        std::uint32_t kind) const
{
    if (position < parent->childCount()) {
        parent->child(position)->setText(text);
        return;
    }
    LibraryItem* line = tree.insertItem(parent, text);
    line->data = std::make_unique<LibraryItemData>();
    line->data->kind = kind;
}

// The sensor in array slot 0 becomes channel 1, slot 1 channel 2, and so on.
void CStationItemBuilder::addChannelsOf(LibraryTree& tree, LibraryItem* stationItem, ISiteModel* station) const
{
    std::vector<ITLVSensor*> sensors;
    station->GetSensorArray(&sensors);
    for (std::size_t k = 0; k < sensors.size(); ++k)
        AddChannel(tree, stationItem, sensors[k], std::int32_t(k + 1));
}

void CStationItemBuilder::AddStation(LibraryTree& tree, LibraryItem* parent, ComPtr<ISiteModel> station) const
{
    if (!parent || !station)
        return;
    LibraryItem* item = tree.insertItem(parent, StationCaption(station.get()), ImageCustomStation, true);
    item->data = std::make_unique<LibraryItemData>();
    item->data->kind = KindCustomStation;
    // The record takes over the reference before the details are built, since AddStationDetails
    // reads the station back from the item's record.
    item->data->station = std::move(station);
    AddStationDetails(tree, item);
    addChannelsOf(tree, item, item->data->station.get());
    // Only a user folder parent changes its image; other parents are left alone.
    UpdateFolderImage(parent, false);
}

void CStationItemBuilder::RefreshStation(LibraryTree& tree, LibraryItem* stationItem) const
{
    ISiteModel* station = StationOf(stationItem);
    if (!station)
        return;
    stationItem->setText(StationCaption(station));
    // All children go before rebuilding, so channels no longer in the station leave no items
    // behind.
    RemoveStationChildren(tree, stationItem);
    AddStationDetails(tree, stationItem);
    addChannelsOf(tree, stationItem, station);
}

void CStationItemBuilder::RemoveStationChildren(LibraryTree& tree, LibraryItem* stationItem) const
{
    while (stationItem->childCount() > 0)
        tree.deleteItem(stationItem->child(0));
}

void CStationItemBuilder::AddStationDetails(LibraryTree& tree, LibraryItem* stationItem) const
{
    ISiteModel* station = StationOf(stationItem);
    if (!station)
        return;
    QString type, serial, function, owner, info;
    std::int32_t reference = 0;
    station->GetStationInfo(&type, &serial, &function, &reference, &owner, &info);
    retextOrInsert(tree, stationItem, 0, QStringLiteral("Function: ") + function, KindStationDetail);
    retextOrInsert(tree, stationItem, 1, CFormat("Ref: %i", reference), KindStationDetail);
}

ITLVSensor* CStationItemBuilder::AddChannel(LibraryTree& tree, LibraryItem* stationItem, ITLVSensor* sensor,
                                           std::int32_t channel) const
{
    const bool wasExpanded = stationItem->expanded;
    if (!stationItem->data) {
        LibraryMessageBox("Could not retrieve station object !");
        return nullptr;
    }
    ISiteModel* station = stationItem->data->station.get();
    if (!station) {
        LibraryMessageBox("Could not find the station in the item !");
        return nullptr;
    }
    std::int32_t index = channel - 1;
    // Numbers at or above AppendChannelNumber append: with 3 channels the index becomes 3, the
    // item shows channel 4 and the sensor is copied in as channel 4. Otherwise channel 2 simply
    // gives index 1.
    if (channel >= AppendChannelNumber) {
        std::int32_t count = 0;
        station->GetNumberOfChannels(&count);
        index = count;
    }
    LibraryItem* item = tree.insertItem(stationItem, ChannelCaption(sensor, index + 1),
                                        IsVirtual(sensor) ? ImageCustomVirtual : ImageRealChannel, true);
    item->data = std::make_unique<LibraryItemData>();
    item->data->kind = KindChannel;
    item->data->channelIndex = index;
    AddChannelDetails(tree, item, sensor);

    // The channel item stays in the tree even with a null sensor or a failed copy; only the null
    // return tells the caller. The returned sensor belongs to the station.
    ITLVSensor* added = nullptr;
    if (sensor && station->AddSensorCopy(index + 1, sensor, &added) != S_OK)
        added = nullptr;
    // Puts the station item back into its expansion state from entry, telling the listener through
    // the setter.
    stationItem->setExpanded(wasExpanded);
    return added;
}

void CStationItemBuilder::AddChannelDetails(LibraryTree& tree, LibraryItem* channelItem, ITLVSensor* sensor) const
{
    if (!sensor)
        return;
    // Real sensors get four coefficient lines at positions 0 to 3 and the unit at 4; virtual
    // sensors get the unit at 0. A coefficient of 0.5 shows as A Coeff=5.000e-01.
    double a = 0, b = 0, c = 0, d = 0;
    QString unitLong, unitShort;
    TimeTag date;
    sensor->GetCalibration(&a, &b, &c, &d, &unitLong, &unitShort, &date);
    int line = 0;
    if (!IsVirtual(sensor)) {
        retextOrInsert(tree, channelItem, line++, CFormat("A Coeff=%.3e", a), KindChannelDetail);
        retextOrInsert(tree, channelItem, line++, CFormat("B Coeff=%.3e", b), KindChannelDetail);
        retextOrInsert(tree, channelItem, line++, CFormat("C Coeff=%.3e", c), KindChannelDetail);
        retextOrInsert(tree, channelItem, line++, CFormat("D Coeff=%.3e", d), KindChannelDetail);
    }
    // The long unit wins when both are set. With no unit no line is written, and a line already at
    // that position keeps its old text.
    if (!unitShort.isEmpty() || !unitLong.isEmpty()) {
        const QString& unit = unitLong.isEmpty() ? unitShort : unitLong;
        retextOrInsert(tree, channelItem, line, QStringLiteral("Unit : [") + unit + QLatin1Char(']'),
                       KindChannelDetail);
    }
}

QString CStationItemBuilder::ChannelCaption(ITLVSensor* sensor, std::int32_t channel)
{
    QString caption = CFormat("%i: ", channel);
    if (!sensor)
        return caption;
    QString parameter, range;
    std::int32_t index = 0;
    sensor->GetParameter(&parameter);
    sensor->GetActiveRange(&index, &range);
    caption += parameter;
    // A range named exactly Range adds nothing: channel 2 with parameter Temp and range Low gives
    // 2: Temp-(Low); a null sensor gives just the number and colon.
    if (range != QLatin1String("Range"))
        caption += QStringLiteral("-(") + range + QLatin1Char(')');
    return caption;
}

ITLVSensor* CStationItemBuilder::UpdateChannel(LibraryTree& tree, LibraryItem* channelItem, ITLVSensor* sensor,
                                              std::int32_t channel) const
{
    // channel is one-based here and is stored back as index channel - 1.
    channelItem->setText(ChannelCaption(sensor, channel));
    channelItem->setImage(IsVirtual(sensor) ? ImageCustomVirtual : ImageRealChannel);
    if (channelItem->data)
        channelItem->data->channelIndex = channel - 1;
    AddChannelDetails(tree, channelItem, sensor);
    LibraryItem* stationItem = channelItem->parent();
    if (!stationItem || !stationItem->data) {
        LibraryMessageBox("Could not retrieve station object !");
        return nullptr;
    }
    ITLVSensor* own = nullptr;
    ISiteModel* station = stationItem->data->station.get();
    if (station)
        station->GetSensor(channel, &own);
    // On this path the channel item is deleted, so the caller must not touch channelItem after it.
    if (!own) {
        LibraryMessageBox("Could not find the station in the item !");
        tree.deleteItem(channelItem);
        return nullptr;
    }
    // The given sensor is copied into the station's own one unless they are the same object; the
    // station's sensor is what goes back.
    if (sensor && own != sensor)
        sensor->CopyTo(&own);
    return own;
}

void CStationItemBuilder::SwapChannels(LibraryTree& tree, LibraryItem* a, LibraryItem* b) const
{
    ISiteModel* station = StationOrMessage(b->parent());
    if (!station)
        return;
    if (!a->data || !b->data || !a->data->channelIndex || !b->data->channelIndex) {
        LibraryMessageBox("Could not retrieve station object !");
        return;
    }
    const std::int32_t indexA = *a->data->channelIndex;
    const std::int32_t indexB = *b->data->channelIndex;
    ITLVSensor* sensorA = nullptr;
    ITLVSensor* sensorB = nullptr;
    station->GetSensor(indexA + 1, &sensorA);
    if (!sensorA) {
        LibraryMessageBox("Could not retrieve source sensor !");
        return;
    }
    station->GetSensor(indexB + 1, &sensorB);
    if (!sensorB) {
        LibraryMessageBox("Could not retrieve destination sensor !");
        return;
    }
    // The swap copies B into a temporary sensor, A into B, then the temporary into A; the two
    // items are then refreshed at their unchanged channel numbers and show the swapped contents.
    ComPtr<ITLVSensor> temp;
    if (!CreateLibraryObject(TLVSensorProgId, "Could not create temporary TLVSensor COM !", temp))
        return;
    ITLVSensor* tempRaw = temp.get();
    sensorB->CopyTo(&tempRaw);
    sensorA->CopyTo(&sensorB);
    tempRaw->CopyTo(&sensorA);
    temp.reset();
    UpdateChannel(tree, a, sensorA, indexA + 1);
    UpdateChannel(tree, b, sensorB, indexB + 1);
}

void CStationItemBuilder::RemoveLastSensor(LibraryTree& tree, LibraryItem* stationItem) const
{
    LibraryItem* last = stationItem->lastChild();
    if (!last)
        return;
    if (!last->data) {
        LibraryMessageBox("Could not retrieve station object !");
        return;
    }
    if (last->data->kind != KindChannel)
        return;
    // A channel item without an index yields channel 0, which is refused; index 4 names channel 5.
    const std::int32_t channel = last->data->channelIndex.value_or(-1) + 1;
    if (channel < 1) {
        LibraryMessageBox("Error in channel description !");
        return;
    }
    if (!stationItem->data) {
        LibraryMessageBox("Could not retrieve station object !");
        return;
    }
    ISiteModel* station = stationItem->data->station.get();
    if (!station) {
        LibraryMessageBox("Station not retrieved from construction site !");
        return;
    }
    std::int32_t count = 0;
    station->GetNumberOfChannels(&count);
    // A station without channels leaves both it and the items untouched.
    if (count == 0)
        return;
    // The station loses the channel before its item goes, and only the last child can be removed
    // here.
    station->RemoveChannel(channel);
    tree.deleteItem(last);
}

void CStationItemBuilder::MakeEmptyChannel(LibraryTree& tree, LibraryItem* stationItem, LibraryItem* channelItem) const
{
    ISiteModel* station = StationOrMessage(stationItem);
    if (!station)
        return;
    if (!channelItem || !channelItem->data) {
        LibraryMessageBox("Could not retrieve station object !");
        return;
    }
    const std::int32_t channel = channelItem->data->channelIndex.value_or(-1) + 1;
    ITLVSensor* sensor = nullptr;
    station->GetSensor(channel, &sensor);
    if (!sensor) {
        LibraryMessageBox("Could not retrieve sensor from station object !");
        return;
    }
    // Turns the channel into a placeholder: B coefficient 1, the others 0, dated now, and the
    // range named Range so that ChannelCaption adds no range suffix.
    sensor->SetSensorInfo(QStringLiteral("Empty"), QStringLiteral("Empty"), QStringLiteral("0"),
                          QStringLiteral("No sensor installed in this channel"), FALSE);
    sensor->SetCalibration(0.0, 1.0, 0.0, 0.0, QString(), QString(), TimeTag::now());
    sensor->SetRangeName(QStringLiteral("Range"));
    // The unit line of the old sensor goes: the channel now has none.
    while (channelItem->childCount() > 4)
        tree.deleteItem(channelItem->lastChild());
    UpdateChannel(tree, channelItem, sensor, channel);
}

LibraryItem* CStationItemBuilder::AddFolder(LibraryTree& tree, LibraryItem* parent,
                                           const std::optional<QString>& name) const
{
    QString folderName;
    bool make = true;
    if (name) {
        folderName = *name;
    } else {
        // No prompt, Cancel or an empty answer makes no folder; a given name is used even when it
        // is empty.
        make = m_folderPrompt && m_folderPrompt(&folderName) && !folderName.isEmpty();
    }
    LibraryItem* folder = nullptr;
    if (make) {
        folder = tree.insertItem(parent, folderName, ImageFolderClosed, false);
        // The parent is expanded so the new folder shows; its image is brought in line below
        // whether or not a folder was made.
        tree.expand(parent);
        folder->data = std::make_unique<LibraryItemData>();
        folder->data->kind = KindFolder;
        // isRoot 0 is what marks the item as a user folder for isUserFolder.
        folder->data->isRoot = 0;
    }
    UpdateFolderImage(parent, false);
    return folder;
}

void CStationItemBuilder::DeleteFolderContents(LibraryTree& tree, LibraryItem* folder) const
{
    for (int i = 0; i < folder->childCount(); ++i) {
        LibraryItem* child = folder->child(i);
        if (!child->data)
            continue;
        if (child->data->kind == KindFolder) {
            // The nested call removes the child item itself; walk on from
            // the same position.
            DeleteFolderContents(tree, child);
            --i;
        } else if (child->data->kind == KindCustomStation) {
            RemoveStationChildren(tree, child);
            // Station items stay in place here but lose their children and record; the deleteItem
            // below removes them with the folder.
            child->data.reset();
        }
    }
    tree.deleteItem(folder);
}

void CStationItemBuilder::UpdateFolderImage(LibraryItem* item, bool anticipate)
{
    if (!item || !item->data || !item->data->isUserFolder())
        return;
    // With anticipate set the image matches the state the item is about to take, for callers
    // running before the expansion flips.
    const bool open = anticipate ? !item->expanded : item->expanded;
    item->setImage(open ? ImageFolderOpen : ImageFolderClosed);
}

void CStationItemBuilder::MoveFolder(LibraryTree& tree, LibraryItem* folder, LibraryItem* newParent,
                                    bool deleteSource) const
{
    const QString name = folder->text;
    // The source loses its record before the new folder is made, so it no longer counts as a user
    // folder for UpdateFolderImage.
    folder->data.reset();
    LibraryItem* moved = AddFolder(tree, newParent, name);
    if (!moved)
        return;
    // Children are taken from the front until none are left: nested folders are rebuilt under the
    // new folder, station records move to new items, and each child, other kinds included, is then
    // deleted from the source. A child without a record stops the move, leaving it and the rest in
    // the source.
    while (folder->childCount() > 0) {
        LibraryItem* child = folder->child(0);
        if (!child->data) {
            LibraryMessageBox("Could not retrieve station object !");
            return;
        }
        if (child->data->kind == KindFolder) {
            // False here because the deleteItem below removes the nested source folder.
            MoveFolder(tree, child, moved, false);
        } else if (child->data->kind == KindCustomStation) {
            // The record moves first, so the station lives on in the new item when the old item is
            // deleted.
            MoveStationItem(tree, moved, std::move(child->data));
            RemoveStationChildren(tree, child);
        }
        tree.deleteItem(child);
    }
    if (deleteSource)
        tree.deleteItem(folder);
}

void CStationItemBuilder::MoveStationItem(LibraryTree& tree, LibraryItem* newParent,
                                         std::unique_ptr<LibraryItemData> record) const
{
    if (!record || !record->station)
        return;
    ISiteModel* station = record->station.get();
    LibraryItem* item = tree.insertItem(newParent, StationCaption(station), ImageCustomStation, true);
    item->data = std::move(record);
    AddStationDetails(tree, item);
    addChannelsOf(tree, item, station);
    UpdateFolderImage(newParent, false);
}

} // namespace marlog::library
