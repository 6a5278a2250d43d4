/*
 * Moves the library tree to and from binary archives and files. Store functions first check that
 * every template or station item has its record, then write a version word, counts and each
 * object's own serialized record. Load functions read the same layout back, create each object
 * through COM and append items, stopping at the first failed read. WriteFiles hands each store to
 * an atomic write and gathers failures into one box. ReadWhole creates a missing file, skips an
 * empty one and rejects unread trailing bytes. At start, LoadLibraryFile undoes a partial load and
 * moves the damaged file aside. Each public Store/Load call sets the library folder first; an
 * empty folder touches no file.
 */
#include "library/libraryfiles.h"
#include "library/librarymessages.h"

#include "platform/archive.h"
#include "platform/comruntime.h"
#include "platform/filesave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace marlog::library {

namespace {

// Every file begins with this word, the custom file after its signature; every loader refuses any
// other value through UnknownVersion.
constexpr std::uint32_t kVersion = 1;
// Deeper folder nesting than this is taken as a damaged file.
constexpr int kMaxFolderDepth = 512;

// An object's record failed to load: the file cannot be read on.
bool RecordFailed(Archive& ar, const char* what)
{
    // Only the first failure is kept: if a record's Serialize already failed the archive, that
    // more exact error stays the one reported.
    if (ar.ok())
        ar.fail(QString::fromLatin1(what));
    // Always false, so a loader can return RecordFailed(...) in one step.
    return false;
}

// A copy of what one sensor template contributes, taken before any byte is written, so that a
// missing record stops the store before the archive is touched. sensor is borrowed from the item's
// ComPtr and lives only as long as that item.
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
    // Tree order becomes file order, and loading appends, so the order survives a store and load.
    for (const auto& child : tree.sensorTemplates()->children()) {
        if (!child->data) {
            LibraryMessageBox("Could not complete storage\nmissing sensorobject !");
            return false;
        }
        if (!child->data->sensor) {
            LibraryMessageBox("Could not complete storage\nmissing sensor");
            return false;
        }
        // isVirtual is 1 only for maker virtual templates; custom virtual ones get 0 but are told
        // apart by kind, since StoreTemplates skips them and StoreVirtualTemplates writes only
        // them.
        out->push_back({child->data->sensor.get(), child->data->standardCoefficients,
                        child->data->kind == KindVirtualTemplate ? 1u : 0u, child->data->kind});
    }
    return true;
}

// Appends the sensor under Sensor Templates, labelled with its parameter text, so loaded templates
// keep file order; the root is expanded after each insert and collapsed again by
// LoadTemplateLibrary.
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

// Reads one folder level: a count, then for each entry a kind word and its payload. A folder entry
// carries a name, an open flag and its own level; a custom station carries its record; any other
// kind carries nothing, as StoreLevel writes. Example: count 2, then KindFolder "A" 1 with count
// 0, then KindCustomStation and its record, gives an empty open folder A followed by a station.
bool LoadFolder(LibraryTree& tree, const CStationItemBuilder& builder, LibraryItem* parent, bool expanded,
                Archive& ar, int depth)
{
    // LoadCustom starts at depth 0, so folders may nest 512 levels below the root; one more fails
    // the archive instead of recursing without bound on a damaged chain of counts.
    if (depth > kMaxFolderDepth)
        return RecordFailed(ar, "folders nested too deeply");
    const std::uint32_t count = ar.readUInt32();
    // A failed read ends the loop, and the ar.ok() at the end turns that into false.
    for (std::uint32_t i = 0; i < count && ar.ok(); ++i) {
        const std::uint32_t kind = ar.readUInt32();
        if (!ar.ok())
            return false;
        if (kind == KindFolder) {
            const QString name = ar.readString();
            const bool open = ar.readUInt32() != 0;
            if (!ar.ok())
                return false;
            // The open flag read above is applied to this folder by the recursive call.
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
        // Applied after each entry, so the parent's state and folder image match its new contents.
        parent->setExpanded(expanded);
        CStationItemBuilder::UpdateFolderImage(parent, false);
    }
    return ar.ok();
}

using StoreFunction = std::function<bool(Archive&)>;

// Pairs a target path with the function that fills its archive; WriteFiles calls store once,
// inside the atomic write.
struct LibraryFileWrite {
    QString path;
    StoreFunction store;
};

// Writes every file whole (a file the tree keeps unwritten is left alone)
// and tells, in one box, every file that could not be written. True when
// all were written.
bool WriteFiles(const LibraryTree& tree, const std::vector<LibraryFileWrite>& files)
{
    QStringList failed;
    bool all = true;
    for (const LibraryFileWrite& file : files) {
        // The user was told at start that this file stays as it is.
        if (tree.isKeptUnwritten(file.path)) {
            all = false;
            continue;
        }
        // A failing store has already shown its own box; complete tells that case apart from a
        // failure of the file itself, so the user is not told twice.
        bool complete = true;
        QString error;
        // The store's result is handed back to the atomic write and also kept in complete.
        const bool written = WriteFileAtomically(file.path, [&](Archive& ar) {
            complete = file.store(ar);
            return complete;
        }, &error);
        // Only file-level failures (open, write, replace) are collected for the box below.
        if (!written && complete)
            failed << FileFailureLines(file.path, error);
        // all turns false for a file kept unwritten, a failed store and a failed write alike.
        all = all && written;
    }
    // One failure gets the singular heading; several share a plural heading with a blank line
    // between their entries.
    if (failed.size() == 1)
        LibraryMessageBox(QStringLiteral("Could not write the library file\n") + failed.first());
    else if (!failed.isEmpty())
        LibraryMessageBox(QStringLiteral("Could not write the library files\n") + failed.join(QStringLiteral("\n\n")));
    return all;
}

// Reads a file through load. False when the load did not complete; *why
// then says why, for the user. A missing file is created empty and an
// empty file is not read.
bool ReadWhole(const QString& path, const std::function<bool(Archive&)>& load, QString* why)
{
    // A path that the name check rejects is reported with that check's text, and nothing is
    // created.
    if (const QString fault = FileNameFault(path); !fault.isEmpty()) {
        *why = fault;
        return false;
    }
    QFile file(path);
    // A missing file is created empty and then read as empty below, so it counts as a load that
    // completed with nothing added.
    if (!file.exists()) {
        if (!file.open(QIODevice::WriteOnly)) {
            *why = file.errorString();
            return false;
        }
        file.close();
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *why = file.errorString();
        return false;
    }
    // An empty file needs no version word: it loads as an empty library.
    if (file.size() == 0)
        return true;
    Archive ar(&file, Archive::Load);
    // A loader that returned true while the archive was still good counts as complete only if it
    // also used every byte.
    if (load(ar) && ar.ok()) {
        // Every byte of a library file belongs to its contents; bytes left
        // over mean that a damaged count or kind let part of it go unread.
        if (ar.remaining() == 0)
            return true;
        *why = QStringLiteral("%1 bytes at its end were not read: the file is damaged.").arg(ar.remaining());
        return false;
    }
    *why = ar.ok() ? QStringLiteral("The file could not be read to its end.") : ar.error();
    return false;
}

// A read asked for by the user (an import): a load that stops early is
// reported; what it added before stays.
bool ReadReported(const QString& path, const std::function<bool(Archive&)>& load)
{
    // Unlike LoadLibraryFile, items added before a failure are not removed.
    QString why;
    if (ReadWhole(path, load, &why))
        return true;
    // LoadCustom fails the archive with exactly this text, which reaches here as why, so a wrong
    // signature gets its own short box.
    if (why == QLatin1String(kNotCustomFile))
        LibraryMessageBox("Error, this is not a\ncustom database file !");
    else
        LibraryMessageBox(LibraryFileErrorText("read", path, why));
    return false;
}

// The first free name beside path for a copy of it: path.unreadable, then
// path.unreadable.2, .3, ...
QString AsideName(const QString& path)
{
    // Example: for "x.cdb" it tries "x.cdb.unreadable", then "x.cdb.unreadable.2", ".3" and so on.
    const QString first = path + QStringLiteral(".unreadable");
    QString candidate = first;
    // QFileInfo::exists follows links and is false for a dangling one, so isSymLink also keeps
    // such a name from being used.
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = first + QLatin1Char('.') + QString::number(n);
    return candidate;
}

// One of the library's own files at start. A file whose load did not
// complete is never written over: what it added is taken out again, the
// file is moved aside (or, when that fails, kept from every later write)
// and the user is told once; the library then goes on without it.
bool LoadLibraryFile(LibraryTree& tree, const QString& path, const std::vector<LibraryItem*>& roots,
                     const std::function<bool(Archive&)>& load)
{
    // Loaders only append, so each root's child count before the read marks where its new items
    // begin.
    std::vector<int> before;
    for (LibraryItem* root : roots)
        before.push_back(root->childCount());
    QString why;
    if (ReadWhole(path, load, &why))
        return true;
    // Example: a root with 3 children that ends a failed read with 5 has its last child deleted
    // twice.
    for (std::size_t i = 0; i < roots.size(); ++i)
        while (roots[i]->childCount() > before[i])
            tree.deleteItem(roots[i]->lastChild());
    QString what = QStringLiteral("Could not read the library file\n%1\n%2\n\n").arg(path, why);
    const QString aside = AsideName(path);
    // Moving the file aside means the next store writes a fresh file rather than overwriting the
    // damaged one.
    if (QFile::rename(path, aside)) {
        what += QStringLiteral("The file was moved to\n%1\nThe library starts without what it held.").arg(aside);
    } else {
        // WriteFiles skips this path from now on, so the unreadable content is not replaced by the
        // partial tree.
        tree.keepUnwritten(path);
        what += QStringLiteral("The file could not be moved aside, so it is left as it is and not written "
                               "until the program starts again. The library starts without what it held.");
    }
    LibraryMessageBox(what);
    return false;
}

// A loader's answer to a version it does not know: the file is refused.
bool UnknownVersion(Archive& ar, std::uint32_t version)
{
    // Fails the archive with the version in its text, which ReadWhole passes on as why.
    ar.fail(QStringLiteral("The file has the unknown version %1.").arg(version));
    return false;
}

} // namespace

// Layout: version, station count, station records, sensor count, then each sensor record followed
// by its standard-coefficient and virtual words. Every child is checked before the first write, so
// a missing record returns false before anything is written. Custom virtual templates are left to
// StoreVirtualTemplates.
bool StoreTemplates(LibraryTree& tree, Archive& ar)
{
    std::vector<ISiteModel*> stations;
    for (const auto& child : tree.stationTemplates()->children()) {
        // Any other kind under Station Templates is refused, because LoadTemplates reads every
        // record there back as a station template.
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
    // Must equal the number of records written below, or the loader would read past them. Example:
    // 5 sensors of which 2 are custom virtual gives 3.
    std::uint32_t count = 0;
    for (const SensorEntry& e : sensors)
        count += e.kind != KindCustomVirtualTemplate;
    ar.writeUInt32(count);
    for (const SensorEntry& e : sensors) {
        if (e.kind == KindCustomVirtualTemplate)
            continue;
        if (e.sensor->Serialize(&ar) != S_OK)
            return false;
        // The signed value is written as its 32-bit pattern and cast back in LoadTemplates, so -1
        // travels as 0xFFFFFFFF.
        ar.writeUInt32(std::uint32_t(e.standardCoefficients));
        ar.writeUInt32(e.isVirtual);
    }
    return ar.ok();
}

bool LoadTemplates(LibraryTree& tree, Archive& ar)
{
    // If the version read itself failed, the count reads after it are not trusted: each loop stops
    // on ar.ok() and the function returns false.
    if (const std::uint32_t version = ar.readUInt32(); ar.ok() && version != kVersion)
        return UnknownVersion(ar, version);
    const std::uint32_t stations = ar.readUInt32();
    for (std::uint32_t i = 0; i < stations && ar.ok(); ++i) {
        ComPtr<ISiteModel> station;
        if (!CreateLibraryObject(SiteModelProgId, "Could not create SiteModel COM !", station))
            return false;
        if (station->Serialize(&ar) != S_OK || !ar.ok())
            return RecordFailed(ar, "damaged station record");
        QString type;
        station->GetInstrumentType(&type);
        // The item is labelled with the station's instrument type and appended in file order.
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
        // Both trailing words are checked before the item is added, so a truncated record adds
        // nothing.
        if (!ar.ok())
            return false;
        // The stored virtual word chooses between a maker virtual template and a real sensor
        // template, kind and image alike.
        AddSensorTemplate(tree, std::move(sensor), isVirtual ? KindVirtualTemplate : KindSensorTemplate,
                          isVirtual ? ImageVirtualTemplate : ImageSensorTemplate, standard);
    }
    return ar.ok();
}

// Writes version, count and the sensor records alone, with no coefficient or virtual words.
// CollectSensors checks every sensor template, so a missing maker sensor also stops this file.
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
    if (const std::uint32_t version = ar.readUInt32(); ar.ok() && version != kVersion)
        return UnknownVersion(ar, version);
    const std::uint32_t count = ar.readUInt32();
    for (std::uint32_t i = 0; i < count && ar.ok(); ++i) {
        ComPtr<ITLVSensor> sensor;
        if (!CreateLibraryObject(TLVSensorProgId, "Could not create TLVSensor COM !", sensor))
            return false;
        if (sensor->Serialize(&ar) != S_OK || !ar.ok())
            return RecordFailed(ar, "damaged sensor record");
        // This file holds no standard coefficients, so custom virtual templates load with 0.
        AddSensorTemplate(tree, std::move(sensor), KindCustomVirtualTemplate, ImageCustomVirtual, 0);
    }
    return ar.ok();
}

// Mirror of LoadFolder: count, then a kind word per child, with a payload only for folders (name,
// open flag, nested level) and custom stations (record).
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
    // The signature comes before the version, so LoadCustom can refuse a file of another type
    // before reading any number.
    ar.writeString(QString::fromLatin1(kCustomSignature));
    ar.writeUInt32(kVersion);
    return StoreLevel(folder, ar);
}

// The root level is read at depth 0, and the root itself is set expanded.
bool LoadCustom(LibraryTree& tree, const CStationItemBuilder& builder, LibraryItem* root, Archive& ar)
{
    const QString signature = ar.readString();
    if (!ar.ok())
        return false;
    if (signature != QLatin1String(kCustomSignature)) {
        ar.fail(QString::fromLatin1(kNotCustomFile));
        return false;
    }
    if (const std::uint32_t version = ar.readUInt32(); ar.ok() && version != kVersion)
        return UnknownVersion(ar, version);
    return LoadFolder(tree, builder, root, true, ar, 0);
}

namespace {
// The returned function holds the tree by reference and must not outlive it; CustomStore looks up
// the custom root only when it runs.
StoreFunction TemplateStore(LibraryTree& tree)
{
    return [&tree](Archive& ar) { return StoreTemplates(tree, ar); };
}

StoreFunction VirtualTemplateStore(LibraryTree& tree)
{
    return [&tree](Archive& ar) { return StoreVirtualTemplates(tree, ar); };
}

StoreFunction CustomStore(LibraryTree& tree)
{
    return [&tree](Archive& ar) { return StoreCustomFolder(tree, tree.customLibrary(), ar); };
}
} // namespace

// Single-file writes also go through WriteFiles, so kept-unwritten paths and the failure box work
// the same way.
bool WriteTemplateFile(LibraryTree& tree, const QString& path)
{
    return WriteFiles(tree, {{path, TemplateStore(tree)}});
}

bool WriteVirtualTemplateFile(LibraryTree& tree, const QString& path)
{
    return WriteFiles(tree, {{path, VirtualTemplateStore(tree)}});
}

bool WriteCustomFile(LibraryTree& tree, const QString& path)
{
    return WriteFiles(tree, {{path, CustomStore(tree)}});
}

// Imports: the items read before a failure stay in the tree.
bool ReadTemplateFile(LibraryTree& tree, const QString& path)
{
    return ReadReported(path, [&](Archive& ar) { return LoadTemplates(tree, ar); });
}

bool ReadVirtualTemplateFile(LibraryTree& tree, const QString& path)
{
    return ReadReported(path, [&](Archive& ar) { return LoadVirtualTemplates(tree, ar); });
}

bool ReadCustomFile(LibraryTree& tree, const CStationItemBuilder& builder, const QString& path)
{
    return ReadReported(path, [&](Archive& ar) { return LoadCustom(tree, builder, tree.customLibrary(), ar); });
}

void StoreTemplateLibrary(LibraryTree& tree, const QString& folder)
{
    SetLibraryFolder(folder);
    if (folder.isEmpty())
        return;
    // Both files in one call: each is tried on its own, and their failures share one box.
    WriteFiles(tree, {{folder + QLatin1String(kTemplateFileName), TemplateStore(tree)},
                      {folder + QLatin1String(kVirtualFileName), VirtualTemplateStore(tree)}});
}

// The template file rolls back both template roots and the virtual file only Sensor Templates.
// Because the virtual file loads second, its items are the last children there and its own
// rollback cannot touch the template file's items.
void LoadTemplateLibrary(LibraryTree& tree, const QString& folder)
{
    SetLibraryFolder(folder);
    if (!folder.isEmpty()) {
        // The custom virtual templates load even when the maker's file
        // could not be read: otherwise they would be written over empty.
        LoadLibraryFile(tree, folder + QLatin1String(kTemplateFileName),
                        {tree.stationTemplates(), tree.sensorTemplates()},
                        [&](Archive& ar) { return LoadTemplates(tree, ar); });
        LoadLibraryFile(tree, folder + QLatin1String(kVirtualFileName), {tree.sensorTemplates()},
                        [&](Archive& ar) { return LoadVirtualTemplates(tree, ar); });
    }
    // The loaders expand the roots on every insert; collapsing here leaves both closed at start,
    // even with no folder.
    tree.collapse(tree.stationTemplates());
    tree.collapse(tree.sensorTemplates());
}

void StoreCustomLibrary(LibraryTree& tree, const QString& folder)
{
    SetLibraryFolder(folder);
    if (!folder.isEmpty())
        WriteCustomFile(tree, folder + QLatin1String(kCustomFileName));
}

void StoreWholeLibrary(LibraryTree& tree, const QString& folder)
{
    SetLibraryFolder(folder);
    if (folder.isEmpty())
        return;
    // The custom file comes first; a failure of one file does not stop the later ones.
    WriteFiles(tree, {{folder + QLatin1String(kCustomFileName), CustomStore(tree)},
                      {folder + QLatin1String(kTemplateFileName), TemplateStore(tree)},
                      {folder + QLatin1String(kVirtualFileName), VirtualTemplateStore(tree)}});
}

void LoadCustomLibrary(LibraryTree& tree, const CStationItemBuilder& builder, const QString& folder)
{
    SetLibraryFolder(folder);
    if (!folder.isEmpty())
        LoadLibraryFile(tree, folder + QLatin1String(kCustomFileName), {tree.customLibrary()},
                        [&](Archive& ar) { return LoadCustom(tree, builder, tree.customLibrary(), ar); });
}

QString LibraryFileErrorText(const char* doing, const QString& path, const QString& why)
{
    // Example: doing "read" gives "Could not read the library file" on one line, followed by the
    // path and reason lines.
    return QStringLiteral("Could not %1 the library file\n").arg(QString::fromLatin1(doing)) + FileFailureLines(path, why);
}

void SeedLibraryFolder(const QString& folder, const QString& installationFolder)
{
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    // The target path is a plain concatenation, so folder must end with a separator; the source
    // path is joined by QDir.
    for (const char* name : {kTemplateFileName, kVirtualFileName, kCustomFileName}) {
        const QString target = folder + QLatin1String(name);
        const QString source = QDir(installationFolder).filePath(QLatin1String(name));
        // An existing file is never overwritten, and a name the installation lacks is skipped; a
        // failed copy is passed over without a message.
        if (QFileInfo::exists(target) || !QFileInfo::exists(source))
            continue;
        if (QFile::copy(source, target))
            QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                              | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
}

} // namespace marlog::library
