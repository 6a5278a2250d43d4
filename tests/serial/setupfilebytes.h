#pragma once
// A port set-up file held in memory: stored from devices, loaded with the
// server's device types.
#include "platform/archive.h"
#include "serial/devicetypes.h"
#include "serial/setupfile.h"

#include <QBuffer>

inline QByteArray StoreSetupBytes(const std::vector<std::pair<int, const CComDevice*>>& entries)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Archive ar(&buffer, Archive::Store);
    setupfile::Write(ar, entries);
    return bytes;
}

inline setupfile::ReadResult LoadSetupBytes(QByteArray bytes, std::vector<setupfile::Entry>* entries)
{
    static const auto types = MakeDeviceTypes();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    Archive ar(&buffer, Archive::Load);
    return setupfile::Read(ar, types, entries);
}
