#pragma once
// The port set-up file (".css"): which device type is on which port, with
// each device's own record. Little-endian fields, the two version words
// 1 and 0, an entry count and the entries (port number, type name, device
// record).
#include "comdevice.h"

#include <QString>

#include <memory>
#include <vector>

class Archive;

namespace setupfile {

inline constexpr std::uint16_t kVersionMajor = 1;
inline constexpr std::uint16_t kVersionMinor = 0;

// The file of a set-up name: an extension of at most three characters
// after the first point is replaced by ".css"; otherwise ".css" is added.
QString FilePath(const QString& setupName);

struct Entry {
    // As written: a port outside 1..16 has no availability, and loading
    // reports it as in use and drops it.
    std::uint32_t port = 0;
    std::unique_ptr<CComDevice> device;
};

// Writes the version words, the count and the entries (devices in the
// order given).
void Write(Archive& ar, const std::vector<std::pair<int, const CComDevice*>>& entries);

enum class ReadResult { Ok, WrongVersion, Damaged };
// Reads a whole file: devices are made from the types (by exact name) and
// read their own records, record definitions as written. Damaged: the
// file ends early or names a type that does not exist (its record cannot
// be skipped); nothing of it should then be used. error says what was
// wrong.
ReadResult Read(Archive& ar, const std::vector<std::unique_ptr<CComDevice>>& types, std::vector<Entry>* entries,
    QString* error = nullptr);

} // namespace setupfile
