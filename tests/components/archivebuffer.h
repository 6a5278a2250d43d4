#pragma once
// In-memory archives for the component tests.
#include "platform/archive.h"

#include <QBuffer>
#include <QByteArray>

#include <functional>

// Runs `write` on a storing archive and returns the bytes.
inline QByteArray StoreToBytes(const std::function<void(Archive&)>& write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Archive ar(&buffer, Archive::Store);
    write(ar);
    return bytes;
}

// Runs `read` on a loading archive over the bytes; true when it consumed
// them without an archive error.
template <class F>
bool LoadFromBytes(const QByteArray& bytes, F read)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    Archive ar(&buffer, Archive::Load);
    const bool result = read(ar);
    return result && ar.ok();
}
