/*
 * Implements the little-endian archive over a QIODevice. Typed writes go through put and typed
 * reads through get, and both do nothing once the first error text is set. Reads check the
 * remaining bytes before touching the device and zero their destination on failure, so a caller
 * can read a whole record and test ok() once. readString decodes the length-prefix scheme,
 * including a wide UTF-16 form. WriteFileAtomically runs a storing archive inside WriteFileWhole,
 * so a failed archive leaves the old file in place.
 */
#include "archive.h"

#include "filesave.h"
#include <QtEndian>

#include <cstring>

Archive::Archive(QIODevice* device, Mode mode) : m_device(device), m_mode(mode)
{
    // A null device fails the archive at once, so put and require, which both test ok() first,
    // never reach the device.
    if (!m_device)
        m_error = QStringLiteral("No device");
}

void Archive::fail(const QString& why)
{
    // Only the first message is kept, so the cause is reported rather than a later error it set
    // off.
    if (m_error.isEmpty())
        m_error = why;
}

qint64 Archive::remaining() const
{
    if (!m_device)
        return 0;
    // A sequential device has no fixed size, so only the bytes ready to read count; otherwise the
    // count is size minus position.
    if (m_device->isSequential())
        return m_device->bytesAvailable();
    return m_device->size() - m_device->pos();
}

bool Archive::require(qint64 n, const char* what)
{
    if (!ok())
        return false;
    if (n < 0 || n > remaining()) {
        fail(QStringLiteral("Unexpected end of file while reading %1").arg(QLatin1String(what)));
        return false;
    }
    return true;
}

bool Archive::requireItems(qint64 count, qint64 itemSize, const char* what)
{
    if (!ok())
        return false;
    // Dividing remaining by itemSize instead of multiplying count cannot overflow: with 10 bytes
    // left, 6 items of 2 bytes fail because 6 > 5.
    if (count < 0 || itemSize < 0 || (itemSize > 0 && count > remaining() / itemSize)) {
        fail(QStringLiteral("Invalid count %1 while reading %2").arg(count).arg(QLatin1String(what)));
        return false;
    }
    return true;
}

void Archive::put(const void* data, qint64 size)
{
    if (!ok())
        return;
    if (m_mode != Store) {
        fail(QStringLiteral("Archive is not storing"));
        return;
    }
    if (m_device->write(static_cast<const char*>(data), size) != size)
        fail(QStringLiteral("Write error: %1").arg(m_device->errorString()));
}

bool Archive::get(void* data, qint64 size, const char* what)
{
    if (m_mode != Load) {
        fail(QStringLiteral("Archive is not loading"));
    }
    // require also fails when any earlier error is set, including the wrong-mode error just above,
    // so data is zeroed and the device is not read.
    if (!require(size, what)) {
        std::memset(data, 0, size_t(size));
        return false;
    }
    // A short read is handled like missing bytes: the archive fails and the buffer is zeroed.
    if (m_device->read(static_cast<char*>(data), size) != size) {
        fail(QStringLiteral("Read error: %1").arg(m_device->errorString()));
        std::memset(data, 0, size_t(size));
        return false;
    }
    return true;
}

void Archive::writeUInt8(std::uint8_t v) { put(&v, 1); }
void Archive::writeInt16(std::int16_t v) { writeUInt16(std::uint16_t(v)); }
void Archive::writeUInt16(std::uint16_t v)
{
    // Converting to little-endian before writing the raw bytes gives the same file layout on any
    // host.
    const std::uint16_t le = qToLittleEndian(v);
    put(&le, 2);
}
void Archive::writeInt32(std::int32_t v) { writeUInt32(std::uint32_t(v)); }
void Archive::writeUInt32(std::uint32_t v)
{
    const std::uint32_t le = qToLittleEndian(v);
    put(&le, 4);
}
void Archive::writeInt64(std::int64_t v)
{
    const std::uint64_t le = qToLittleEndian(std::uint64_t(v));
    put(&le, 8);
}
void Archive::writeDouble(double v)
{
    // The double's bit pattern is copied unchanged, so its IEEE bytes are stored in little-endian
    // order.
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    bits = qToLittleEndian(bits);
    put(&bits, 8);
}
void Archive::writeBytes(const char* data, qint64 size) { put(data, size); }

void Archive::writeString(const QString& text)
{
    // toLatin1 turns characters outside Latin-1 into '?'.
    const QByteArray bytes = text.toLatin1();
    const qint64 n = bytes.size();
    // Prefixes by length: 10 bytes gives 0A, 300 gives FF 2C 01, and 70000 gives FF FF FF 70 11 01
    // 00. The 16-bit form stops below 0xFFFE, so its value never collides with the wide marker
    // FFFE or the 32-bit marker FFFF.
    if (n < 0xFF) {
        writeUInt8(std::uint8_t(n));
    } else if (n < 0xFFFE) {
        writeUInt8(0xFF);
        writeUInt16(std::uint16_t(n));
    } else {
        writeUInt8(0xFF);
        writeUInt16(0xFFFF);
        writeUInt32(std::uint32_t(n));
    }
    writeBytes(bytes);
}

std::uint8_t Archive::readUInt8()
{
    std::uint8_t v = 0;
    get(&v, 1, "a byte");
    // get has zeroed v on failure, so a failed read returns 0 and the error stays in the archive.
    return v;
}
std::int16_t Archive::readInt16() { return std::int16_t(readUInt16()); }
std::uint16_t Archive::readUInt16()
{
    std::uint16_t v = 0;
    get(&v, 2, "a 16-bit value");
    return qFromLittleEndian(v);
}
std::int32_t Archive::readInt32() { return std::int32_t(readUInt32()); }
std::uint32_t Archive::readUInt32()
{
    std::uint32_t v = 0;
    get(&v, 4, "a 32-bit value");
    return qFromLittleEndian(v);
}
std::int64_t Archive::readInt64()
{
    std::uint64_t v = 0;
    get(&v, 8, "a 64-bit value");
    return std::int64_t(qFromLittleEndian(v));
}
double Archive::readDouble()
{
    std::uint64_t bits = 0;
    get(&bits, 8, "a floating-point value");
    bits = qFromLittleEndian(bits);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

QByteArray Archive::readBytes(qint64 size)
{
    if (!require(size, "a block of bytes"))
        return {};
    // require runs before the allocation, so an oversized size fails without allocating a buffer.
    QByteArray bytes(size, Qt::Uninitialized);
    if (!get(bytes.data(), size, "a block of bytes"))
        return {};
    return bytes;
}

QString Archive::readString()
{
    // The markers are read in order: FF followed by 16-bit FFFE switches to the wide form, and a
    // new prefix follows it, so FF FE FF 03 means 3 UTF-16 characters. FF followed by FFFF means a
    // 32-bit length.
    bool wide = false;
    std::uint32_t length = readUInt8();
    if (length == 0xFF) {
        length = readUInt16();
        if (length == 0xFFFE) {
            // Wide marker: the length that follows counts UTF-16 characters.
            wide = true;
            length = readUInt8();
            if (length == 0xFF) {
                length = readUInt16();
                if (length == 0xFFFF)
                    length = readUInt32();
            }
        } else if (length == 0xFFFF) {
            length = readUInt32();
        }
    }
    // A short read anywhere in the prefix stops here, before its length is used.
    if (!ok())
        return {};
    if (wide) {
        // Checks that length × 2 bytes are there before the QString is allocated, so a bogus count
        // cannot force a large allocation.
        if (!requireItems(length, 2, "a text"))
            return {};
        const QByteArray raw = readBytes(qint64(length) * 2);
        QString s(qsizetype(length), Qt::Uninitialized);
        for (std::uint32_t i = 0; i < length; ++i)
            s[i] = QChar(qFromLittleEndian<std::uint16_t>(raw.constData() + 2 * i));
        // Stored as single-byte text: what Latin-1 cannot hold becomes '?'.
        return QString::fromLatin1(s.toLatin1());
    }
    // In the narrow form, length counts Latin-1 bytes.
    if (!require(length, "a text"))
        return {};
    return QString::fromLatin1(readBytes(length));
}

bool WriteFileAtomically(const QString& path, const std::function<bool(Archive&)>& writer, QString* error)
{
    QString archiveError;
    // archiveError is copied out inside the lambda because the archive lives only there.
    const bool written = WriteFileWhole(path, [&](QIODevice& device) {
        Archive ar(&device, Archive::Store);
        // A writer that returns true over a failed archive still counts as a failed write.
        const bool complete = writer(ar) && ar.ok();
        archiveError = ar.error();
        return complete;
    }, error);
    // The archive's own text says more than the writer's refusal.
    if (!written && error && !archiveError.isEmpty())
        *error = archiveError;
    return written;
}
