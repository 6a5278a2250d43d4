#pragma once
// The framework archive: a little-endian binary stream that either stores
// or loads. Every component's Serialize takes one.
//
// Reading never trusts a length or count: before a read the archive checks
// that the bytes are there, and a failed read puts the archive in a sticky
// failed state with an error text; later reads give zero values. Callers
// check ok() once at the end of a record (or earlier, before acting on a
// count).
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cstdint>
#include <functional>

#include "platform_export.h"

class MARLOG_PLATFORM_EXPORT Archive {
public:
    enum Mode { Store, Load };

    // The device must be open for writing (Store) or reading (Load).
    Archive(QIODevice* device, Mode mode);

    bool IsStoring() const { return m_mode == Store; }
    bool IsLoading() const { return m_mode == Load; }

    bool ok() const { return m_error.isEmpty(); }
    const QString& error() const { return m_error; }
    // Marks the archive failed (first error wins).
    void fail(const QString& why);

    // Bytes left to read (Load).
    qint64 remaining() const;
    // True when n more bytes can be read; otherwise fails the archive.
    bool require(qint64 n, const char* what);
    // True when count items of itemSize bytes each can still be read.
    bool requireItems(qint64 count, qint64 itemSize, const char* what);

    // Storing.
    void writeUInt8(std::uint8_t v);
    void writeInt16(std::int16_t v);
    void writeUInt16(std::uint16_t v);
    void writeInt32(std::int32_t v);
    void writeUInt32(std::uint32_t v);
    void writeInt64(std::int64_t v);
    void writeDouble(double v);
    void writeBytes(const char* data, qint64 size);
    void writeBytes(const QByteArray& bytes) { writeBytes(bytes.constData(), bytes.size()); }
    // The framework's text encoding: a length prefix (one byte below 255;
    // FF + 16-bit below 65534; FF FF FF + 32-bit above) and Latin-1 bytes.
    void writeString(const QString& text);

    // Loading.
    std::uint8_t readUInt8();
    std::int16_t readInt16();
    std::uint16_t readUInt16();
    std::int32_t readInt32();
    std::uint32_t readUInt32();
    std::int64_t readInt64();
    double readDouble();
    QByteArray readBytes(qint64 size);
    // Reads the text encoding above, and the wide form (FF FE FF, a length
    // and UTF-16LE characters) that older files may hold.
    QString readString();

    QIODevice* device() const { return m_device; }

private:
    void put(const void* data, qint64 size);
    bool get(void* data, qint64 size, const char* what);

    QIODevice* m_device;
    Mode m_mode;
    QString m_error;
};

// Stream-style helpers, in the framework's manner.
inline Archive& operator<<(Archive& ar, std::int32_t v) { ar.writeInt32(v); return ar; }
inline Archive& operator<<(Archive& ar, double v) { ar.writeDouble(v); return ar; }
inline Archive& operator<<(Archive& ar, const QString& v) { ar.writeString(v); return ar; }
inline Archive& operator>>(Archive& ar, std::int32_t& v) { v = ar.readInt32(); return ar; }
inline Archive& operator>>(Archive& ar, double& v) { v = ar.readDouble(); return ar; }
inline Archive& operator>>(Archive& ar, QString& v) { v = ar.readString(); return ar; }

// Writes a whole file through WriteFileWhole (platform/filesave.h): the
// old file is replaced only after a complete, checked and synced write. The
// writer gets a storing archive; returning false (or a failed archive)
// leaves the old file as it was.
MARLOG_PLATFORM_EXPORT bool WriteFileAtomically(const QString& path,
    const std::function<bool(Archive&)>& writer, QString* error);
