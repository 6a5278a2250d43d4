/*
 * Reads and writes the port set-up file through an Archive and derives the file's name. Write
 * emits the version words, the entry count and then, for each entry, the port, the type name and
 * the device's own serialized record. Read checks the version, bounds the count by what the
 * archive can hold, remakes each device from the type list by name and lets it read its own
 * record. At the first failure it clears the whole list, so a caller gets either all entries or
 * none.
 */
#include "setupfile.h"

#include "devicetypes.h"

#include "platform/archive.h"

namespace setupfile {

QString FilePath(const QString& setupName)
{
    QString path = setupName;
    // For example, "ports.cfg" (point at 5, length 9) becomes "ports.css"; "a.b.c" is cut at its
    // first point to "a.css"; "my.setup" has six characters after the point, so it becomes
    // "my.setup.css".
    const qsizetype point = path.indexOf(QLatin1Char('.'));
    if (point >= 0 && path.size() - point <= 4)
        path.truncate(point);
    return path + QStringLiteral(".css");
}

void Write(Archive& ar, const std::vector<std::pair<int, const CComDevice*>>& entries)
{
    ar.writeUInt16(kVersionMajor);
    ar.writeUInt16(kVersionMinor);
    ar.writeUInt32(std::uint32_t(entries.size()));
    for (const auto& [port, device] : entries) {
        ar.writeUInt32(std::uint32_t(port));
        ar.writeString(device->TypeName());
        // Serialize is not const, so the pointer is cast; on a storing archive it only writes.
        const_cast<CComDevice*>(device)->Serialize(ar); // storing changes nothing
    }
}

ReadResult Read(Archive& ar, const std::vector<std::unique_ptr<CComDevice>>& types, std::vector<Entry>* entries,
    QString* error)
{
    entries->clear();
    // Every damaged exit clears the entries again, so no partly read list is left for the caller.
    auto damaged = [&](const QString& why) {
        entries->clear();
        if (error)
            *error = why;
        return ReadResult::Damaged;
    };
    const std::uint16_t major = ar.readUInt16();
    const std::uint16_t minor = ar.readUInt16();
    // A failed read of the version words also counts as a wrong version; error is then left as it
    // was.
    if (!ar.ok() || major != kVersionMajor || minor != kVersionMinor)
        return ReadResult::WrongVersion;
    const std::uint32_t count = ar.readUInt32();
    // An entry takes at least five bytes: a port number and an empty name.
    if (!ar.requireItems(qint64(count), 5, "set-up entries"))
        return damaged(ar.error());
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t port = ar.readUInt32();
        const QString typeName = ar.readString();
        if (!ar.ok())
            return damaged(ar.error());
        // MakeDevice finds the type by exact name and gives null for a name it does not know.
        Entry entry { port, MakeDevice(types, typeName) };
        if (!entry.device)
            return damaged(QStringLiteral("Unknown device type \"%1\"").arg(typeName));
        // The device reads its own record. An unknown type's record length cannot be known, so
        // reading has to stop there.
        entry.device->Serialize(ar);
        if (!ar.ok())
            return damaged(ar.error());
        // The port is kept as written; it is not range-checked here.
        entries->push_back(std::move(entry));
    }
    return ReadResult::Ok;
}

} // namespace setupfile
