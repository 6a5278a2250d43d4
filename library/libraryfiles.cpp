#include "library/libraryfiles.h"
#include "library/librarymessages.h"

#include "platform/archive.h"
#include "platform/comruntime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace marlog::library {

namespace {

constexpr std::uint32_t kVersion = 1;
// Deeper folder nesting than this is taken as a damaged file.
constexpr int kMaxFolderDepth = 512;

// An object's record failed to load: the file cannot be read on.
bool RecordFailed(Archive& ar, const char* what)
{
    if (ar.ok())
        ar.fail(QString::fromLatin1(what));
    return false;
}

struct SensorEntry {
    ITLVSensor* sensor;
    std::int32_t standardCoefficients;
    std::uint32_t isVirtual;
    std::uint32_t kind;
};

// The sensors under "Sensor Templates"; false (after the message) at the
// first child without a sensor.
bool CollectSensors(LibraryTree& tree, std::vector<SensorEntry>* out)
{
    for (const auto& child : tree.sensorTemplates()->children()) {
        if (!child->data) {
            LibraryMessageBox("Could not complete storage\nmissing sensorobject !");
            return false;
        }
        if (!child->data->sensor) {
            LibraryMessageBox("Could not complete storage\nmissing sensor");
            return false;
        }
        out->push_back({child->data->sensor.get(), child->data->standardCoefficients,
                        child->data->kind == KindVirtualTemplate ? 1u : 0u, child->data->kind});
    }
    return true;
}

LibraryItem* AddSensorTemplate(LibraryTree& tree, ComPtr<ITLVSensor> sensor, std::uint32_t kind, int image,
                               std::int32_t standardCoefficients)
{
    QString parameter;
    sensor->GetParameter(&parameter);
    LibraryItem* item = tree.insertItem(tree.sensorTemplates(), parameter, image);
    item->data = std::make_unique<LibraryItemData>();
    item->data->kind = kind;
    item->data->sensor = std::move(sensor);
    item->data->standardCoefficients = standardCoefficients;
    tree.expand(tree.sensorTemplates());
    return item;
}

bool LoadFolder(LibraryTree& tree, const CStationItemBuilder& builder, LibraryItem* parent, bool expanded,
                Archive& ar, int depth)
{
    if (depth > kMaxFolderDepth)
        return RecordFailed(ar, "folders nested too deeply");
    const std::uint32_t count = ar.readUInt32();
    for (std::uint32_t i = 0; i < count && ar.ok(); ++i) {
        const std::uint32_t kind = ar.readUInt32();
        if (!ar.ok())
            return false;
        if (kind == KindFolder) {
            const QString name = ar.readString();
            const bool open = ar.readUInt32() != 0;
            if (!ar.ok())
                return false;
            LibraryItem* folder = builder.AddFolder(tree, parent, name);
            if (!LoadFolder(tree, builder, folder, open, ar, depth + 1))
                return false;
        } else if (kind == KindCustomStation) {
            ComPtr<ISiteModel> station;
            if (!CreateLibraryObject(SiteModelProgId, "Could not create SiteModel COM !", station))
                return false;
            if (station->Serialize(&ar) != S_OK || !ar.ok())
                return RecordFailed(ar, "damaged station record");
            builder.AddStation(tree, parent, std::move(station));
        }
        parent->setExpanded(expanded);
        CStationItemBuilder::UpdateFolderImage(parent, false);
    }
    return ar.ok();
}

bool WriteWhole(const QString& path, const std::function<bool(Archive&)>& store)
{
    bool complete = true;
    QString error;
    const bool written = WriteFileAtomically(path, [&](Archive& ar) {
        complete = store(ar);
        return complete;
    }, &error);
    if (!written && complete)
        LibraryMessageBox(LibraryFileErrorText("write", path, error));
    return written;
}

bool ReadWhole(const QString& path, const std::function<bool(Archive&)>& load)
{
    QFile file(path);
    if (!file.exists()) {
        if (!file.open(QIODevice::WriteOnly)) {
            LibraryMessageBox(LibraryFileErrorText("create", path, file.errorString()));
            return false;
        }
        file.close();
    }
    if (!file.open(QIODevice::ReadOnly)) {
        LibraryMessageBox(LibraryFileErrorText("read", path, file.errorString()));
        return false;
    }
    if (file.size() == 0)
        return true;
    Archive ar(&file, Archive::Load);
    const bool complete = load(ar);
    if (!ar.ok()) {
        LibraryMessageBox(LibraryFileErrorText("read", path, ar.error()));
        return false;
    }
    return complete;
}

} // namespace

bool StoreTemplates(LibraryTree& tree, Archive& ar)
{
    std::vector<ISiteModel*> stations;
    for (const auto& child : tree.stationTemplates()->children()) {
        if (!child->data || child->data->kind != KindStationTemplate) {
            LibraryMessageBox("Could not complete storage\nmissing stationobject !");
            return false;
        }
        if (!child->data->station) {
            LibraryMessageBox("Could not complete storage\nmissing station");
            return false;
        }
        stations.push_back(child->data->station.get());
    }
    std::vector<SensorEntry> sensors;
    if (!CollectSensors(tree, &sensors))
        return false;
    ar.writeUInt32(kVersion);
    ar.writeUInt32(std::uint32_t(stations.size()));
    for (ISiteModel* station : stations)
        if (station->Serialize(&ar) != S_OK)
            return false;
    std::uint32_t count = 0;
    for (const SensorEntry& e : sensors)
        count += e.kind != KindCustomVirtualTemplate;
    ar.writeUInt32(count);
    for (const SensorEntry& e : sensors) {
        if (e.kind == KindCustomVirtualTemplate)
            continue;
        if (e.sensor->Serialize(&ar) != S_OK)
            return false;
        ar.writeUInt32(std::uint32_t(e.standardCoefficients));
        ar.writeUInt32(e.isVirtual);
    }
    return ar.ok();
}

bool LoadTemplates(LibraryTree& tree, Archive& ar)
{
    if (ar.readUInt32() != kVersion)
        return ar.ok();
    const std::uint32_t stations = ar.readUInt32();
    for (std::uint32_t i = 0; i < stations && ar.ok(); ++i) {
        ComPtr<ISiteModel> station;
        if (!CreateLibraryObject(SiteModelProgId, "Could not create SiteModel COM !", station))
            return false;
        if (station->Serialize(&ar) != S_OK || !ar.ok())
            return RecordFailed(ar, "damaged station record");
        QString type;
        station->GetInstrumentType(&type);
        LibraryItem* item = tree.insertItem(tree.stationTemplates(), type, ImageStationTemplate);
        item->data = std::make_unique<LibraryItemData>();
        item->data->kind = KindStationTemplate;
        item->data->station = std::move(station);
        tree.expand(tree.stationTemplates());
    }
    const std::uint32_t sensors = ar.readUInt32();
    for (std::uint32_t i = 0; i < sensors && ar.ok(); ++i) {
        ComPtr<ITLVSensor> sensor;
        if (!CreateLibraryObject(TLVSensorProgId, "Could not create TLVSensor COM !", sensor))
            return false;
        if (sensor->Serialize(&ar) != S_OK || !ar.ok())
            return RecordFailed(ar, "damaged sensor record");
        const std::int32_t standard = std::int32_t(ar.readUInt32());
        const bool isVirtual = ar.readUInt32() != 0;
        if (!ar.ok())
            return false;
        AddSensorTemplate(tree, std::move(sensor), isVirtual ? KindVirtualTemplate : KindSensorTemplate,
                          isVirtual ? ImageVirtualTemplate : ImageSensorTemplate, standard);
    }
    return ar.ok();
}

bool StoreVirtualTemplates(LibraryTree& tree, Archive& ar)
{
    std::vector<SensorEntry> sensors;
    if (!CollectSensors(tree, &sensors))
        return false;
    std::vector<ITLVSensor*> custom;
    for (const SensorEntry& e : sensors)
        if (e.kind == KindCustomVirtualTemplate)
            custom.push_back(e.sensor);
    ar.writeUInt32(kVersion);
    ar.writeUInt32(std::uint32_t(custom.size()));
    for (ITLVSensor* sensor : custom)
        if (sensor->Serialize(&ar) != S_OK)
            return false;
    return ar.ok();
}

bool LoadVirtualTemplates(LibraryTree& tree, Archive& ar)
{
    if (ar.readUInt32() != kVersion)
        return ar.ok();
    const std::uint32_t count = ar.readUInt32();
    for (std::uint32_t i = 0; i < count && ar.ok(); ++i) {
        ComPtr<ITLVSensor> sensor;
        if (!CreateLibraryObject(TLVSensorProgId, "Could not create TLVSensor COM !", sensor))
            return false;
        if (sensor->Serialize(&ar) != S_OK || !ar.ok())
            return RecordFailed(ar, "damaged sensor record");
        AddSensorTemplate(tree, std::move(sensor), KindCustomVirtualTemplate, ImageCustomVirtual, 0);
    }
    return ar.ok();
}

static bool StoreLevel(LibraryItem* folder, Archive& ar)
{
    ar.writeUInt32(std::uint32_t(folder->childCount()));
    for (const auto& child : folder->children()) {
        const std::uint32_t kind = child->kind();
        ar.writeUInt32(kind);
        if (kind == KindFolder) {
            ar.writeString(child->text);
            ar.writeUInt32(child->expanded ? 1u : 0u);
            if (!StoreLevel(child.get(), ar))
                return false;
        } else if (kind == KindCustomStation) {
            // A station entry without its record would leave the file
            // unreadable from here on.
            if (!child->data->station) {
                LibraryMessageBox("Could not complete storage\nmissing station");
                return false;
            }
            if (child->data->station->Serialize(&ar) != S_OK)
                return false;
        }
    }
    return ar.ok();
}

bool StoreCustomFolder(LibraryTree&, LibraryItem* folder, Archive& ar)
{
    ar.writeString(QString::fromLatin1(kCustomSignature));
    ar.writeUInt32(kVersion);
    return StoreLevel(folder, ar);
}

bool LoadCustom(LibraryTree& tree, const CStationItemBuilder& builder, LibraryItem* root, Archive& ar)
{
    const QString signature = ar.readString();
    if (!ar.ok())
        return false;
    if (signature != QLatin1String(kCustomSignature)) {
        LibraryMessageBox("Error, this is not a\ncustom database file !");
        return false;
    }
    if (ar.readUInt32() != kVersion)
        return ar.ok();
    return LoadFolder(tree, builder, root, true, ar, 0);
}

bool WriteTemplateFile(LibraryTree& tree, const QString& path)
{
    return WriteWhole(path, [&](Archive& ar) { return StoreTemplates(tree, ar); });
}

bool WriteVirtualTemplateFile(LibraryTree& tree, const QString& path)
{
    return WriteWhole(path, [&](Archive& ar) { return StoreVirtualTemplates(tree, ar); });
}

bool WriteCustomFile(LibraryTree& tree, const QString& path)
{
    return WriteWhole(path, [&](Archive& ar) { return StoreCustomFolder(tree, tree.customLibrary(), ar); });
}

bool ReadTemplateFile(LibraryTree& tree, const QString& path)
{
    return ReadWhole(path, [&](Archive& ar) { return LoadTemplates(tree, ar); });
}

bool ReadVirtualTemplateFile(LibraryTree& tree, const QString& path)
{
    return ReadWhole(path, [&](Archive& ar) { return LoadVirtualTemplates(tree, ar); });
}

bool ReadCustomFile(LibraryTree& tree, const CStationItemBuilder& builder, const QString& path)
{
    return ReadWhole(path, [&](Archive& ar) { return LoadCustom(tree, builder, tree.customLibrary(), ar); });
}

void StoreTemplateLibrary(LibraryTree& tree, const QString& folder)
{
    SetLibraryFolder(folder);
    if (folder.isEmpty())
        return;
    if (WriteTemplateFile(tree, folder + QLatin1String(kTemplateFileName)))
        WriteVirtualTemplateFile(tree, folder + QLatin1String(kVirtualFileName));
}

void LoadTemplateLibrary(LibraryTree& tree, const QString& folder)
{
    SetLibraryFolder(folder);
    if (!folder.isEmpty() && ReadTemplateFile(tree, folder + QLatin1String(kTemplateFileName)))
        ReadVirtualTemplateFile(tree, folder + QLatin1String(kVirtualFileName));
    tree.collapse(tree.stationTemplates());
    tree.collapse(tree.sensorTemplates());
}

void StoreCustomLibrary(LibraryTree& tree, const QString& folder)
{
    SetLibraryFolder(folder);
    if (!folder.isEmpty())
        WriteCustomFile(tree, folder + QLatin1String(kCustomFileName));
}

void LoadCustomLibrary(LibraryTree& tree, const CStationItemBuilder& builder, const QString& folder)
{
    SetLibraryFolder(folder);
    if (!folder.isEmpty())
        ReadCustomFile(tree, builder, folder + QLatin1String(kCustomFileName));
}

QString LibraryFileErrorText(const char* doing, const QString& path, const QString& why)
{
    return QStringLiteral("Could not %1 the library file\n%2\n%3").arg(QString::fromLatin1(doing), path, why);
}

void SeedLibraryFolder(const QString& folder, const QString& installationFolder)
{
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    for (const char* name : {kTemplateFileName, kVirtualFileName, kCustomFileName}) {
        const QString target = folder + QLatin1String(name);
        const QString source = QDir(installationFolder).filePath(QLatin1String(name));
        if (QFileInfo::exists(target) || !QFileInfo::exists(source))
            continue;
        if (QFile::copy(source, target))
            QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                              | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
}

} // namespace marlog::library
