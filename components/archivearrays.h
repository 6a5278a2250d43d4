#pragma once
// Bulk reads and writes of number arrays in an archive, little-endian, with
// no per-item call. Reads check the remaining length first and fill the
// caller's array directly, so loading a large record needs no second copy.
#include "platform/archive.h"

#include <QtEndian>

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace marlog::components {

template <class T>
void writeArray(Archive& ar, const T* data, std::size_t n)
{
    static_assert(std::is_arithmetic_v<T>);
    if constexpr (std::endian::native == std::endian::little || sizeof(T) == 1) {
        ar.writeBytes(reinterpret_cast<const char*>(data), qint64(n * sizeof(T)));
    } else {
        for (std::size_t i = 0; i < n; ++i) {
            T v = qToLittleEndian(data[i]);
            ar.writeBytes(reinterpret_cast<const char*>(&v), sizeof(T));
        }
    }
}

// Reads n items into *out (resized). False, with the archive failed, when
// the bytes are not there.
template <class T, class Allocator>
bool readArray(Archive& ar, std::vector<T, Allocator>* out, std::int64_t n, const char* what)
{
    static_assert(std::is_arithmetic_v<T>);
    if (!ar.requireItems(n, qint64(sizeof(T)), what))
        return false;
    out->resize(std::size_t(n));
    if (n == 0)
        return true;
    const qint64 bytes = qint64(n) * qint64(sizeof(T));
    if (ar.device()->read(reinterpret_cast<char*>(out->data()), bytes) != bytes) {
        ar.fail(QStringLiteral("Read error while reading %1").arg(QLatin1String(what)));
        return false;
    }
    if constexpr (std::endian::native != std::endian::little && sizeof(T) > 1) {
        for (T& v : *out)
            v = qFromLittleEndian(v);
    }
    return true;
}

// Offset arrays of flat tables: per entry the index of its first item, one
// more entry for the end. Stored as the item count of every entry.
inline void writeLengths(Archive& ar, const std::vector<std::uint32_t>& offsets)
{
    std::vector<std::int32_t> lengths(offsets.empty() ? 0 : offsets.size() - 1);
    for (std::size_t i = 0; i < lengths.size(); ++i)
        lengths[i] = std::int32_t(offsets[i + 1] - offsets[i]);
    writeArray(ar, lengths.data(), lengths.size());
}

// Reads n item counts that must add up to total into *offsets (n + 1
// entries). False, with the archive failed, otherwise.
inline bool readLengths(Archive& ar, std::int32_t n, std::int64_t total, std::vector<std::uint32_t>* offsets,
                        const char* what)
{
    std::vector<std::int32_t> lengths;
    if (!readArray(ar, &lengths, n, what))
        return false;
    offsets->resize(std::size_t(n) + 1);
    (*offsets)[0] = 0;
    std::int64_t sum = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t len = lengths[std::size_t(i)];
        sum += len;
        if (len < 0 || sum > total) {
            ar.fail(QStringLiteral("Invalid count in %1").arg(QLatin1String(what)));
            return false;
        }
        (*offsets)[std::size_t(i) + 1] = std::uint32_t(sum);
    }
    if (sum != total) {
        ar.fail(QStringLiteral("The %1 do not add up").arg(QLatin1String(what)));
        return false;
    }
    return true;
}

} // namespace marlog::components
