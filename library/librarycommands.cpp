/*
 * Carries out the commands of the sensor and station library tree. It picks the popup menu and the
 * double-click action for an item, decides which items may be dragged, and runs each menu command.
 * The handlers create sensor and station component objects and let the user fill them through the
 * dialogs. They then hang the objects on tree items through InsertTemplate or the station item
 * builder, and store the template or custom library in the library folder. The tree, the builder
 * and the dialogs are held by reference, and the tree's edit lock decides which templates may be
 * opened or edited.
 */
#include "library/librarycommands.h"
#include "library/librarymessages.h"
#include "library/stationinfofile.h"

#include "station/stifile.h"

#include "platform/archive.h"

#include "platform/cnumbers.h"
#include "platform/comruntime.h"
#include "platform/stationtokens.h"
#include "platform/timetag.h"

#include <QFile>

namespace marlog::library {

namespace {

bool Ask(const char* text, unsigned icon = kBoxIconQuestion)
{
    // True only for Yes; any other result of the box counts as a refusal.
    return LibraryMessageBox(QString::fromLatin1(text), kBoxYesNo | icon) == kResultYes;
}

bool IsVirtualImage(const LibraryItem* item) { return item->image == ImageCustomVirtual; }

LibraryItem* InsertTemplate(LibraryTree& tree, LibraryItem* parent, const QString& text, int image,
                            std::uint32_t kind)
{
    // The item gets a fresh data record of the given kind; callers then attach the sensor or
    // station it stands for.
    LibraryItem* item = tree.insertItem(parent, text, image);
    item->data = std::make_unique<LibraryItemData>();
    item->data->kind = kind;
    return item;
}

} // namespace

QString StationInfoFileErrorText(const char* doing, const QString& path, const QString& why)
{
    // Gives three lines: the action with the file, then the path, then the reason.
    return QStringLiteral("Could not %1 the station information file\n%2\n%3")
        .arg(QString::fromLatin1(doing), path, why);
}

QString MakeStationText(ISiteModel* station)
{
    // The text carries the station's transfer token, the same number that TransferToken gives for
    // a library item.
    return marlog::StationTransferText(marlog::StationToken(station));
}

LibraryCommands::LibraryCommands(LibraryTree& tree, CStationItemBuilder& builder, LibraryDialogs& dialogs)
    : m_tree(tree), m_builder(builder), m_dialogs(dialogs)
{
}

void LibraryCommands::saveTemplates() { StoreTemplateLibrary(m_tree, LibraryFolder()); }
void LibraryCommands::saveCustom() { StoreCustomLibrary(m_tree, LibraryFolder()); }

// Gives the index of the popup menu for the item, or -1 for no menu. A missing data record is told
// with a message and also gives -1.
int LibraryCommands::ContextPopup(LibraryItem* item) const
{
    if (!item)
        return -1;
    if (!item->data) {
        LibraryMessageBox("Could not retrieve station object !");
        return -1;
    }
    const bool open = m_tree.editLockOpen();
    switch (item->data->kind) {
    case KindCustomStation: return 0;
    case KindChannel: return IsVirtualImage(item) ? 8 : 4;
    case KindFolder: return item->data->isRoot ? 5 : 6;
    // With the lock closed, the sensor templates root still offers menu 9, while the station
    // templates root offers none.
    case KindSensorTemplatesRoot: return open ? 1 : 9;
    case KindStationTemplatesRoot: return open ? 2 : -1;
    case KindSensorTemplate:
    case KindStationTemplate: return open ? 3 : -1;
    case KindVirtualTemplate:
        // A library function template is refused with a message while the lock is closed; a custom
        // one (the next case) can always be edited.
        if (open)
            return 7;
        LibraryMessageBox("This is a RDT7413 library\r\nfunction and it can not be edited !", kBoxOk | kBoxIconInformation);
        return -1;
    case KindCustomVirtualTemplate: return 7;
    default: return -1;
    }
}

DoubleClickAction LibraryCommands::DoubleClick(LibraryItem* item) const
{
    // A null item maps to KindNone and so to the default action.
    const std::uint32_t kind = item ? item->kind() : std::uint32_t(KindNone);
    switch (kind) {
    case KindSensorTemplate:
    case KindStationTemplate:
        return m_tree.editLockOpen() ? DoubleClickAction::OpenTemplate : DoubleClickAction::Default;
    case KindVirtualTemplate:
    case KindCustomVirtualTemplate: return DoubleClickAction::QuickViewTemplate;
    case KindCustomStation: return DoubleClickAction::EditStation;
    case KindChannel: return IsVirtualImage(item) ? DoubleClickAction::QuickViewChannel : DoubleClickAction::EditSensor;
    default: return DoubleClickAction::Default;
    }
}

bool LibraryCommands::RunDoubleClick(LibraryItem* item)
{
    // Returns false only for the default action. Every other action counts as handled, even when
    // its quick view finds no sensor.
    switch (DoubleClick(item)) {
    case DoubleClickAction::Default: return false;
    case DoubleClickAction::OpenTemplate: OpenTemplate(item); return true;
    case DoubleClickAction::EditStation: EditStation(item); return true;
    case DoubleClickAction::EditSensor: EditSensor(item); return true;
    case DoubleClickAction::QuickViewTemplate: {
        if (ITLVSensor* sensor = item->data->sensor.get()) {
            QString function;
            sensor->GetFunction(&function);
            m_dialogs.QuickView(CFormat("Function Template for %s\n\n", qPrintable(item->text)), function);
        }
        return true;
    }
    case DoubleClickAction::QuickViewChannel: {
        LibraryItem* stationItem = item->parent();
        ISiteModel* station = stationItem && stationItem->data ? stationItem->data->station.get() : nullptr;
        ITLVSensor* sensor = nullptr;
        // channelIndex counts from 0, while the station numbers its sensors from 1, so the item of
        // index 0 shows sensor 1.
        if (station && item->data->channelIndex)
            station->GetSensor(*item->data->channelIndex + 1, &sensor);
        if (sensor) {
            QString parameter, function;
            sensor->GetParameter(&parameter);
            sensor->GetFunction(&function);
            m_dialogs.QuickView(QStringLiteral("Function : %1 for %2\n\n").arg(parameter, stationItem->text), function);
        }
        return true;
    }
    }
    return false;
}

bool LibraryCommands::CanDrag(const LibraryItem* item, bool onItem)
{
    if (!item || !onItem)
        return false;
    switch (item->kind()) {
    case KindCustomStation:
    case KindSensorTemplate:
    case KindVirtualTemplate:
    case KindCustomVirtualTemplate:
    case KindStationTemplate:
    case KindFolder: return true;
    // A channel can be dragged only when it has child items.
    case KindChannel: return item->childCount() > 0;
    default: return false;
    }
}

void LibraryCommands::Run(int command, LibraryItem* selected)
{
    switch (command) {
    case CmdAddRealSensor: AddRealSensor(selected); break;
    case CmdAddRealStation: AddRealStation(selected); break;
    case CmdRemoveSelected: RemoveSelected(selected); break;
    case CmdAddVirtualSensor: AddVirtualSensor(selected); break;
    case CmdEditStation: EditStation(selected); break;
    case CmdMakeEmpty: MakeEmpty(selected); break;
    case CmdOpenTemplate: OpenTemplate(selected); break;
    case CmdRemoveStation: RemoveStation(selected); break;
    case CmdRemoveLastSensor: RemoveLastSensor(selected); break;
    case CmdAddEmptyStation: AddEmptyStation(selected); break;
    case CmdAddFolder: AddFolder(selected); break;
    case CmdRenameFolder: RenameFolder(selected); break;
    case CmdEditSensor: EditSensor(selected); break;
    case CmdImportDatabase: ImportDatabase(); break;
    case CmdDeleteFolder: DeleteFolder(selected); break;
    case CmdExportDatabase: ExportDatabase(); break;
    case CmdImportSti: ImportStiFile(); break;
    case CmdWriteSti: WriteStiFile(selected); break;
    case CmdEditSelected: EditSelected(selected); break;
    case CmdExportVirtualTemplates: ExportVirtualTemplates(); break;
    case CmdImportVirtualTemplates: ImportVirtualTemplates(); break;
    default: break;
    }
}

// The library gets a new station object filled by CopyTo, not the given one. The copy goes under
// the custom library, which is then expanded and stored. Returns true only when a station was
// added.
bool LibraryCommands::AddStationToLibrary(IUnknown* given)
{
    if (!given)
        return false;
    // Only a station can be copied into the library; anything else would
    // leave an empty station behind.
    ComPtr<ISiteModel> source = ComPtr<IUnknown>(given).as<ISiteModel>();
    if (!source)
        return false;
    ComPtr<ISiteModel> station;
    if (!CreateLibraryObject(SiteModelProgId, "Could not create SiteModel COM !", station))
        return false;
    ISiteModel* target = station.get();
    source->CopyTo(&target);
    m_builder.AddStation(m_tree, m_tree.customLibrary(), station);
    m_tree.expand(m_tree.customLibrary());
    saveCustom();
    return true;
}

std::int32_t LibraryCommands::TransferToken(LibraryItem* item) const
{
    ISiteModel* station = item && item->data ? item->data->station.get() : nullptr;
    // An item without a station gives 0, with a message.
    if (!station) {
        LibraryMessageBox("Could not retrieve station from item !");
        return 0;
    }
    return marlog::StationToken(station);
}

void LibraryCommands::EnterPassword(const QString& typed)
{
    // A wrong password is told even when the lock is already open; the
    // lock itself stays as it is.
    if (!m_tree.tryOpenEditLock(typed))
        LibraryMessageBox("Invalid Password !");
}

void LibraryCommands::DeleteKey(LibraryItem* selected)
{
    if (!selected)
        return;
    if (!selected->data) {
        LibraryMessageBox("Could not retrieve station object !");
        return;
    }
    // The Delete key removes only user folders; every other item is left alone.
    if (selected->data->isUserFolder())
        DeleteFolder(selected);
}

void LibraryCommands::AddRealSensor(LibraryItem* selected)
{
    ComPtr<ITLVSensor> sensor;
    if (!CreateLibraryObject(TLVSensorProgId, "Could not create TLVSensor COM !", sensor))
        return;
    // DefineSensor sets this flag, and the item keeps it as standardCoefficients, 1 or 0.
    bool standard = false;
    m_dialogs.DefineSensor(sensor.get(), DefineSensorSetup::Template, &standard);
    QString parameter;
    sensor->GetParameter(&parameter);
    // An empty parameter name stands for a cancelled or incomplete dialog, and the new sensor is
    // then dropped. Otherwise the template is named after its parameter.
    if (!parameter.isEmpty()) {
        LibraryItem* item = InsertTemplate(m_tree, selected, parameter, ImageSensorTemplate, KindSensorTemplate);
        item->data->sensor = std::move(sensor);
        item->data->standardCoefficients = standard ? 1 : 0;
        m_tree.expand(selected);
    } else {
        sensor.reset();
        LibraryMessageBox("Sensor was canceled or not complete !");
    }
    // The templates are stored whether or not a sensor was added.
    saveTemplates();
}

bool LibraryCommands::editFunctionLoop(ITLVSensor* sensor)
{
    for (;;) {
        // Only a function that compiles ends the loop: one saved as it
        // stands after the editor told its fault is still no function.
        BOOL valid = FALSE;
        sensor->EditFunction(&valid);
        if (valid)
            return true;
        // Declining the correction ends the loop with false; the callers then drop or restore the
        // sensor.
        if (!Ask("Do you want to correct the function ?"))
            return false;
    }
}

void LibraryCommands::AddVirtualSensor(LibraryItem* selected)
{
    VirtualSetupFields fields;
    // The false argument opens the setup for a new template. A cancelled setup still stores the
    // templates.
    if (!m_dialogs.VirtualSetup(&fields, false)) {
        saveTemplates();
        return;
    }
    // An empty parameter name ends here with a message and without storing the templates.
    if (fields.parameter.isEmpty()) {
        LibraryMessageBox("Missing parameter name !");
        return;
    }
    ComPtr<ITLVSensor> sensor;
    // A failed creation and a null object get separate messages.
    if (!CreateComObject(QString::fromLatin1(TLVSensorProgId), sensor)) {
        LibraryMessageBox("Could not create TLVSensor COM !");
        return;
    }
    if (!sensor) {
        LibraryMessageBox("Out Of Memory !");
        return;
    }
    // A virtual template has zero coefficients and a calibration date of 0. Its serial number is
    // "0" and its description "Virtual".
    sensor->SetCalibration(0.0, 0.0, 0.0, 0.0, fields.unitShort, fields.unitLong, TimeTag::fromDate(0.0));
    sensor->SetSensorInfo(fields.sensorType, fields.parameter, QStringLiteral("0"), QStringLiteral("Virtual"), TRUE);
    if (!editFunctionLoop(sensor.get())) {
        sensor.reset();
        saveTemplates();
        return;
    }
    // With the edit lock open, the template becomes a library function template, which
    // ContextPopup refuses to edit while the lock is closed. Otherwise it becomes a custom virtual
    // template.
    const bool maker = m_tree.editLockOpen();
    LibraryItem* item = InsertTemplate(m_tree, selected, fields.parameter,
                                       maker ? ImageVirtualTemplate : ImageCustomVirtual,
                                       maker ? KindVirtualTemplate : KindCustomVirtualTemplate);
    item->data->sensor = std::move(sensor);
    item->data->standardCoefficients = 1;
    m_tree.expand(selected);
    saveTemplates();
}

void LibraryCommands::AddRealStation(LibraryItem* selected)
{
    ComPtr<ISiteModel> station;
    if (!CreateLibraryObject(SiteModelProgId, "Could not create SiteModel COM !", station))
        return;
    BOOL ok = FALSE;
    station->ShowConfigurationDialog(&ok);
    QString type;
    station->GetInstrumentType(&type);
    // Both an OK from the dialog and an instrument type are needed. Unlike AddRealSensor, this
    // stores the templates only when a station was added.
    if (ok && !type.isEmpty()) {
        LibraryItem* item = InsertTemplate(m_tree, selected, type, ImageStationTemplate, KindStationTemplate);
        item->data->station = std::move(station);
        m_tree.expand(selected);
        saveTemplates();
    } else {
        station.reset();
        LibraryMessageBox("Station is canceled or not complete !");
    }
}

void LibraryCommands::OpenTemplate(LibraryItem* selected)
{
    // Only direct children of the two template roots are opened.
    if (!selected || (selected->parent() != m_tree.stationTemplates() && selected->parent() != m_tree.sensorTemplates()))
        return;
    if (!selected->data) {
        LibraryMessageBox("Could not retrieve object from item !");
    } else if (selected->data->kind == KindStationTemplate) {
        ISiteModel* station = selected->data->station.get();
        if (!station) {
            LibraryMessageBox("Could not retrieve data from station object !");
        } else {
            QString type;
            // The dialog comes back until the station has an instrument type, so the template
            // cannot be left without one. The item text follows the type only after an OK.
            do {
                BOOL ok = FALSE;
                station->ShowConfigurationDialog(&ok);
                station->GetInstrumentType(&type);
                if (ok) {
                    selected->setText(type);
                    selected->setImage(ImageStationTemplate);
                }
                if (type.isEmpty())
                    LibraryMessageBox("You have to complete the station !");
            } while (type.isEmpty());
        }
    } else if (selected->data->kind == KindSensorTemplate) {
        ITLVSensor* sensor = selected->data->sensor.get();
        if (!sensor) {
            LibraryMessageBox("Could not retrieve data from sensor object !");
        } else {
            QString parameter;
            // The same loop holds for a sensor template, but here the text and image are set after
            // every pass.
            do {
                bool standard = selected->data->standardCoefficients != 0;
                m_dialogs.DefineSensor(sensor, DefineSensorSetup::Template, &standard);
                sensor->GetParameter(&parameter);
                selected->setText(parameter);
                selected->setImage(ImageSensorTemplate);
                if (parameter.isEmpty())
                    LibraryMessageBox("You have to complete the sensor !");
            } while (parameter.isEmpty());
        }
    }
    // The templates are stored on every path, including those that only showed a message.
    saveTemplates();
}

void LibraryCommands::RemoveSelected(LibraryItem* selected)
{
    if (!selected)
        return;
    // The question uses the error icon; the item is deleted and the template library stored only
    // after a Yes.
    if (!Ask("If you answer yes to this,\r\nthe selected sensor will be erased from the library !!!\r\n"
             "Are you sure you want to remove this sensor from the library ?",
             kBoxIconError))
        return;
    m_tree.deleteItem(selected);
    saveTemplates();
}

void LibraryCommands::EditSelected(LibraryItem* selected)
{
    // Only virtual templates, from the library or custom, are edited here.
    if (!selected || !selected->data
        || (selected->data->kind != KindVirtualTemplate && selected->data->kind != KindCustomVirtualTemplate))
        return;
    ITLVSensor* sensor = selected->data->sensor.get();
    if (!sensor)
        return;
    VirtualSetupFields fields;
    // The setup dialog opens with the template's current parameter, type and units; true marks it
    // as an edit.
    sensor->GetParameter(&fields.parameter);
    sensor->GetSensorType(&fields.sensorType);
    sensor->GetUnits(&fields.unitShort, &fields.unitLong);
    if (!m_dialogs.VirtualSetup(&fields, true))
        return;
    // The template as it was, given back when the user gives up on a
    // function that does not compile: the library never keeps one.
    ComPtr<ITLVSensor> before;
    if (!CreateLibraryObject(TLVSensorProgId, "Could not create TLVSensor COM !", before))
        return;
    ITLVSensor* kept = before.get();
    sensor->CopyTo(&kept);
    // The description becomes empty here, where AddVirtualSensor sets "Virtual". The coefficients
    // and the date are reset to zero, as for a new template.
    sensor->SetSensorInfo(fields.sensorType, fields.parameter, QStringLiteral("0"), QString(), TRUE);
    sensor->SetCalibration(0.0, 0.0, 0.0, 0.0, fields.unitShort, fields.unitLong, TimeTag::fromDate(0.0));
    if (!editFunctionLoop(sensor))
        before->CopyTo(&sensor);
}

void LibraryCommands::AddEmptyStation(LibraryItem* selected)
{
    ComPtr<ISiteModel> station;
    if (!CreateLibraryObject(SiteModelProgId, "Could not create SiteModel COM !", station))
        return;
    // The new station is added without its configuration dialog; the folder image is then updated
    // and the custom library stored.
    m_builder.AddStation(m_tree, selected, std::move(station));
    m_tree.expand(selected);
    CStationItemBuilder::UpdateFolderImage(selected, false);
    saveCustom();
}

void LibraryCommands::EditStation(LibraryItem* selected)
{
    if (!selected || !selected->data) {
        LibraryMessageBox("Could not retrieve station object !");
        return;
    }
    ISiteModel* station = selected->data->station.get();
    if (!station) {
        LibraryMessageBox("Could not open the constructed station for edit !");
        return;
    }
    BOOL ok = FALSE;
    station->ShowConfigurationDialog(&ok);
    // Only an OK rebuilds the station's child items and stores the custom library.
    if (ok) {
        m_builder.RefreshStation(m_tree, selected);
        saveCustom();
    }
}

void LibraryCommands::RemoveStation(LibraryItem* selected)
{
    // The question comes before the item is checked, so a missing record is told only after a Yes.
    if (!Ask("Are you sure you want to\n remove this station ?"))
        return;
    if (!selected || !selected->data) {
        LibraryMessageBox("Could not retrieve station object !");
        return;
    }
    // The parent is taken before deleteItem, because its folder image is updated after the item is
    // gone.
    LibraryItem* parent = selected->parent();
    m_tree.deleteItem(selected);
    CStationItemBuilder::UpdateFolderImage(parent, false);
}

void LibraryCommands::RemoveLastSensor(LibraryItem* selected)
{
    LibraryItem* stationItem = nullptr;
    // Accepts a station item or one of its channel items; a channel stands for its parent station.
    if (selected && selected->kind() == KindCustomStation)
        stationItem = selected;
    else if (selected && selected->kind() == KindChannel)
        stationItem = selected->parent();
    if (!stationItem)
        return;
    if (Ask("Are you sure you want to\ndelete the last sensor ?"))
        m_builder.RemoveLastSensor(m_tree, stationItem);
}

void LibraryCommands::MakeEmpty(LibraryItem* selected)
{
    if (!selected || !Ask("Are you sure you want\nto make an empty channel ?"))
        return;
    // The selected item is the channel, and its parent is the station it belongs to.
    m_builder.MakeEmptyChannel(m_tree, selected->parent(), selected);
    saveCustom();
}

void LibraryCommands::EditSensor(LibraryItem* selected)
{
    LibraryItem* stationItem = selected ? selected->parent() : nullptr;
    if (!selected || !selected->data || !stationItem || !stationItem->data) {
        LibraryMessageBox("Could not retrieve station object !");
        return;
    }
    ISiteModel* station = stationItem->data->station.get();
    if (!station) {
        LibraryMessageBox("Could not retrieve station form station object !");
        return;
    }
    if (!selected->data->channelIndex) {
        LibraryMessageBox("Can not find which channel this is !");
        return;
    }
    ITLVSensor* sensor = nullptr;
    // The 0-based channel index gives the 1-based sensor number, so index 2 edits sensor 3.
    station->GetSensor(*selected->data->channelIndex + 1, &sensor);
    if (!sensor) {
        LibraryMessageBox("Can not find the chosen sensor in the station !");
        return;
    }
    bool standard = false;
    // The standard-coefficients flag is not kept for a station channel. Afterwards, the station's
    // items are rebuilt.
    m_dialogs.DefineSensor(sensor, DefineSensorSetup::Channel, &standard);
    m_builder.RefreshStation(m_tree, stationItem);
}

void LibraryCommands::AddFolder(LibraryItem* selected)
{
    if (selected)
        m_builder.AddFolder(m_tree, selected);
}

void LibraryCommands::RenameFolder(LibraryItem* selected)
{
    QString name;
    // A cancelled dialog or an empty name leaves the folder's text as it was.
    if (selected && m_dialogs.FolderName(&name) && !name.isEmpty()) {
        selected->setText(name);
    }
}

void LibraryCommands::DeleteFolder(LibraryItem* selected)
{
    if (!selected || !selected->data) {
        LibraryMessageBox("Could not retrieve station object !");
        return;
    }
    if (!Ask("The selected folder and all of\nits contents will be removed\n\nAre you sure ?"))
        return;
    // The parent is taken before the folder's contents are deleted, so its image can be updated
    // afterwards.
    LibraryItem* parent = selected->parent();
    m_builder.DeleteFolderContents(m_tree, selected);
    CStationItemBuilder::UpdateFolderImage(parent, false);
}

void LibraryCommands::ExportDatabase()
{
    const QString path = m_dialogs.SaveFileName(QStringLiteral("*.cdb"), QStringLiteral("7413DBFile"),
                                                QStringLiteral("Station Info Files (*.cdb)|*.cdb|"));
    // Nothing is written when the dialog gives an empty path.
    if (!path.isEmpty())
        WriteCustomFile(m_tree, path);
}

void LibraryCommands::ImportDatabase()
{
    const QString path = m_dialogs.OpenFileName(QStringLiteral("Custom DB files (*.cdb)|*.cdb|"));
    if (!path.isEmpty())
        ReadCustomFile(m_tree, m_builder, path);
}

void LibraryCommands::ExportVirtualTemplates()
{
    const QString path = m_dialogs.SaveFileName(QStringLiteral("*.vdb"), QStringLiteral("7413VTemplates"),
                                                QStringLiteral("Custom Virtual Templates (*.vdb)|*.vdb|"));
    if (!path.isEmpty())
        WriteVirtualTemplateFile(m_tree, path);
}

void LibraryCommands::ImportVirtualTemplates()
{
    const QString path = m_dialogs.OpenFileName(QStringLiteral("Custom Virtual Templates (*.vdb)|*.vdb|"));
    if (path.isEmpty())
        return;
    ReadVirtualTemplateFile(m_tree, path);
    // After an import, both template roots are shown collapsed.
    m_tree.collapse(m_tree.stationTemplates());
    m_tree.collapse(m_tree.sensorTemplates());
}

void LibraryCommands::WriteStiFile(LibraryItem* selected)
{
    int interval = 0;
    // The sampling interval is asked for first, and the file name is proposed from the item's
    // text.
    if (!selected || !m_dialogs.SamplingInterval(&interval))
        return;
    const QString path = m_dialogs.SaveFileName(QStringLiteral("*.sti"), selected->text,
                                                QStringLiteral("Station Info Files (*.sti)|*.sti|"));
    if (path.isEmpty())
        return;
    // The chosen file is made in any case; without a station it stays
    // empty (with a message when the item has no record at all).
    QByteArray text;
    if (!selected->data)
        LibraryMessageBox("Could not retrieve station object !");
    else if (ISiteModel* station = selected->data->station.get())
        text = marlog::station::WriteSti(station, interval);
    QString error;
    // The bytes are written in one piece; a failure is told with the path and the reason.
    if (!WriteFileAtomically(path, [&text](Archive& ar) {
            ar.writeBytes(text);
            return true;
        }, &error))
        LibraryMessageBox(StationInfoFileErrorText("write", path, error));
}

void LibraryCommands::ImportStiFile()
{
    const QString path = m_dialogs.OpenFileName(QStringLiteral("Station Info Files (*.sti)|*.sti|"));
    if (path.isEmpty())
        return;
    // A file that is not there reads as an empty one.
    QByteArray bytes;
    QString error;
    // A read error shows its own message, and nothing is added.
    if (QFile::exists(path) && !marlog::station::ReadStiBytes(path, &bytes, &error)) {
        LibraryMessageBox(error);
        return;
    }
    ComPtr<ISiteModel> station = StationFromInfoValues(marlog::station::StiValueList(bytes));
    // Values that yield no station add nothing to the custom library.
    if (station)
        m_builder.AddStation(m_tree, m_tree.customLibrary(), std::move(station));
}

} // namespace marlog::library
