/*
 * Decides and carries out drops inside the library tree, working on the tree, the station item
 * builder and the dialogs held by reference. Effect picks the cursor effect from the kinds of the
 * dragged and target items, and Drop sends the same kind pairs to one private handler each. The
 * handlers copy stations or sensors through the builder, run the sensor or channel dialogs, and
 * most end by storing the custom library with save(). Kinds is read first so that an item without
 * a record counts as no kind.
 */
#include "library/librarydrop.h"
#include "library/libraryfiles.h"
#include "library/librarymessages.h"

#include "platform/comruntime.h"

namespace marlog::library {

namespace {

// These three kinds are the sensor templates that may be dropped onto a custom station.
bool IsSensorTemplateKind(std::uint32_t kind)
{
    return kind == KindSensorTemplate || kind == KindVirtualTemplate || kind == KindCustomVirtualTemplate;
}

// The kinds of source and target; both count as none when either item
// has no record.
void Kinds(const LibraryItem* source, const LibraryItem* target, std::uint32_t* s, std::uint32_t* t)
{
    // Both kinds are cleared together, so a pair with one missing record never matches any kind
    // test.
    if (!source || !target || !source->data || !target->data) {
        *s = *t = KindNone;
        return;
    }
    *s = source->data->kind;
    *t = target->data->kind;
}

// A new station that is a copy of the given one, or null after a message.
ComPtr<ISiteModel> CopyOfStation(ISiteModel* source)
{
    ComPtr<ISiteModel> station;
    // CreateLibraryObject shows the given message itself when it fails.
    if (!CreateLibraryObject(SiteModelProgId, "Could not create SiteModel COM !", station))
        return nullptr;
    ISiteModel* target = station.get();
    // CopyTo gets the address of the new station's pointer as its destination.
    if (FAILED(source->CopyTo(&target))) {
        LibraryMessageBox("Could not make a copy of the station !");
        return nullptr;
    }
    return station;
}

} // namespace

CLibraryDropTarget::CLibraryDropTarget(LibraryTree& tree, const CStationItemBuilder& builder, LibraryDialogs& dialogs)
    : m_tree(tree), m_builder(builder), m_dialogs(dialogs)
{
}

DropEffect CLibraryDropTarget::Effect(const LibraryItem* source, const LibraryItem* target, bool onItem)
{
    // Outside the icon or label, or without both items, nothing can be dropped.
    if (!onItem || !source || !target)
        return DropNone;
    std::uint32_t s = KindNone, t = KindNone;
    Kinds(source, target, &s, &t);
    // A drop onto the item itself still reports an effect for several kinds, yet Drop has no
    // branch that acts on such a pair.
    const bool self = source == target;
    switch (s) {
    case KindStationTemplate:
        return self || t == KindFolder || t == KindChannel || t == KindCustomStation ? DropCopy : DropNone;
    case KindSensorTemplate:
    case KindVirtualTemplate:
    case KindCustomVirtualTemplate:
        if (self || t == KindCustomStation)
            return DropCopy;
        // Of the template kinds, only a plain sensor template may also go onto a channel, and only
        // onto one that has children.
        return s == KindSensorTemplate && t == KindChannel && target->childCount() > 0 ? DropCopy : DropNone;
    case KindChannel:
        // Channels move only when both source and target have children.
        return source->childCount() > 0 && (self || (t == KindChannel && target->childCount() > 0)) ? DropMove
                                                                                                    : DropNone;
    case KindCustomStation: return self || t == KindFolder ? DropMove : DropNone;
    case KindFolder: return t == KindFolder ? DropMove : DropNone;
    default: return DropNone;
    }
}

void CLibraryDropTarget::save() { StoreCustomLibrary(m_tree, LibraryFolder()); }

bool CLibraryDropTarget::Drop(LibraryItem* source, LibraryItem* target, bool onItem)
{
    // True is returned in every case except when dropSensorOnStation reports a target station item
    // without a record.
    if (!source || !target)
        return true;
    std::uint32_t s = KindNone, t = KindNone;
    Kinds(source, target, &s, &t);
    if (s == KindStationTemplate && (t == KindFolder || t == KindChannel || t == KindCustomStation)) {
        dropStationTemplate(source, target);
    } else if (s == KindSensorTemplate && t == KindChannel) {
        dropSensorOnChannel(source, target);
    } else if (t == KindCustomStation && IsSensorTemplateKind(s)) {
        return dropSensorOnStation(source, target);
    } else if (t == KindChannel && target != source && s == KindChannel) {
        dropChannelOnChannel(source, target);
    } else if (s == KindCustomStation && onItem && t == KindFolder) {
        moveStation(source, target);
    } else if (s == KindFolder && onItem && t == KindFolder && target != source && !IsAncestor(source, target)) {
        m_builder.MoveFolder(m_tree, source, target, true);
    }
    return true;
}

void CLibraryDropTarget::dropStationTemplate(LibraryItem* source, LibraryItem* target)
{
    if (!source->data) {
        LibraryMessageBox("Could not find object pointer !");
        return;
    }
    if (!source->data->station) {
        LibraryMessageBox("Could not find station in object !");
        return;
    }
    ComPtr<ISiteModel> station = CopyOfStation(source->data->station.get());
    if (!station)
        return;
    // The copy is added to the tree whatever the configuration dialog returns in ok.
    BOOL ok = FALSE;
    station->ShowConfigurationDialog(&ok);
    // A custom station target adds the copy next to it, in its parent; a channel target adds it to
    // the folder two levels up, the parent of the channel's station. Without that folder, the copy
    // is dropped and nothing is saved.
    LibraryItem* folder = target;
    if (target->kind() == KindCustomStation)
        folder = target->parent();
    else if (target->kind() == KindChannel)
        folder = target->parent() ? target->parent()->parent() : nullptr;
    if (!folder)
        return;
    m_builder.AddStation(m_tree, folder, std::move(station));
    m_tree.expand(folder);
    CStationItemBuilder::UpdateFolderImage(folder, false);
    save();
}

void CLibraryDropTarget::defineDropped(ITLVSensor* sensor, const LibraryItemData& templateRecord)
{
    // The template record's flag picks the setup: a set flag gives DroppedStandard, which also
    // disables the coefficients.
    bool standard = templateRecord.standardCoefficients != 0;
    m_dialogs.DefineSensor(sensor,
                           standard ? DefineSensorSetup::DroppedStandard : DefineSensorSetup::Dropped, &standard);
}

void CLibraryDropTarget::dropSensorOnChannel(LibraryItem* source, LibraryItem* target)
{
    if (!source->data) {
        LibraryMessageBox("No Object retrieved from sensor item !");
        return;
    }
    if (!source->data->sensor) {
        LibraryMessageBox("Could not retrieve sensor from object !");
        return;
    }
    LibraryItem* stationItem = target->parent();
    // The channel number is the stored index plus one, so index 2 gives channel 3 and a missing
    // index gives 0.
    const std::int32_t channel = target->data->channelIndex.value_or(-1) + 1;
    // The Define Sensor dialog runs only when UpdateChannel returns a sensor; the refresh and save
    // run either way.
    if (ITLVSensor* sensor = m_builder.UpdateChannel(m_tree, target, source->data->sensor.get(), channel))
        defineDropped(sensor, *source->data);
    if (stationItem)
        m_builder.RefreshStation(m_tree, stationItem);
    save();
}

bool CLibraryDropTarget::dropSensorOnStation(LibraryItem* source, LibraryItem* target)
{
    if (!source->data) {
        LibraryMessageBox("No Object retrieved from sensor item !");
        return true;
    }
    ITLVSensor* templateSensor = source->data->sensor.get();
    if (!templateSensor) {
        LibraryMessageBox("Could not retrieve sensor from object !");
        return true;
    }
    // A plain sensor template is appended as a new channel at once; virtual templates must first
    // have their formula's channels assigned.
    if (source->data->kind == KindSensorTemplate) {
        if (ITLVSensor* sensor = m_builder.AddChannel(m_tree, target, templateSensor, AppendChannelNumber)) {
            defineDropped(sensor, *source->data);
            m_builder.RefreshStation(m_tree, target);
        }
        save();
        return true;
    }
    // This is the only path on which Drop returns false.
    if (!target->data) {
        LibraryMessageBox("Could not retrieve station object !");
        return false;
    }
    if (ISiteModel* station = target->data->station.get()) {
        QString name, formula;
        templateSensor->GetParameter(&name);
        templateSensor->GetFunction(&formula);
        // On Cancel no channel is added, but the library is still saved.
        if (m_dialogs.ChannelAssignment(name, station, &formula)) {
            if (ITLVSensor* sensor = m_builder.AddChannel(m_tree, target, templateSensor, AppendChannelNumber)) {
                // The assigned formula is set with an empty channel map.
                const ChannelSensorMap none;
                sensor->SetFunction(&none, formula);
            }
        }
    }
    save();
    return true;
}

void CLibraryDropTarget::dropChannelOnChannel(LibraryItem* source, LibraryItem* target)
{
    // Two channels of the same station just swap places; across stations, the source sensor's
    // contents are written over the target channel's sensor.
    if (source->parent() == target->parent()) {
        m_builder.SwapChannels(m_tree, source, target);
        save();
        return;
    }
    // Both numbers are derived as in dropSensorOnChannel, the index plus one.
    const std::int32_t targetChannel = target->data->channelIndex.value_or(-1) + 1;
    const std::int32_t sourceChannel = source->data->channelIndex.value_or(-1) + 1;
    LibraryItem* sourceStation = source->parent();
    if (!sourceStation || !sourceStation->data) {
        LibraryMessageBox("Could not retrieve station object !");
        return;
    }
    if (!sourceStation->data->station) {
        LibraryMessageBox("Could not find source station !");
        return;
    }
    ITLVSensor* sourceSensor = nullptr;
    sourceStation->data->station->GetSensor(sourceChannel, &sourceSensor);
    if (!sourceSensor) {
        LibraryMessageBox("Could not find source sensor in source sensor !");
        return;
    }
    LibraryItem* targetStation = target->parent();
    if (!targetStation || !targetStation->data) {
        LibraryMessageBox("Could not retrieve station object !");
        return;
    }
    if (!targetStation->data->station) {
        LibraryMessageBox("Could not find destination station !");
        return;
    }
    ITLVSensor* targetSensor = nullptr;
    targetStation->data->station->GetSensor(targetChannel, &targetSensor);
    if (!targetSensor) {
        LibraryMessageBox("Could not find destination sensor in destination station !");
        return;
    }
    // The source station keeps its sensor; only the target channel is redrawn before saving.
    sourceSensor->CopyTo(&targetSensor);
    m_builder.UpdateChannel(m_tree, target, targetSensor, targetChannel);
    save();
}

void CLibraryDropTarget::moveStation(LibraryItem* source, LibraryItem* target)
{
    if (!source->data) {
        LibraryMessageBox("Could not retrieve station object !");
        return;
    }
    if (!source->data->station) {
        LibraryMessageBox("Could not retrieve station from intem object !");
        return;
    }
    ComPtr<ISiteModel> copy = CopyOfStation(source->data->station.get());
    if (!copy)
        return;
    // The old parent is taken before the item is deleted, so that its folder image can be updated
    // afterwards.
    LibraryItem* oldParent = source->parent();
    // The copy is placed in the target folder before the original's children and item are removed.
    m_builder.AddStation(m_tree, target, std::move(copy));
    m_builder.RemoveStationChildren(m_tree, source);
    m_tree.deleteItem(source);
    CStationItemBuilder::UpdateFolderImage(oldParent, false);
}

} // namespace marlog::library
