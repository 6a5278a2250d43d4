// Feeds arbitrary bytes to the archive reader. The first byte of every step
// picks what to read next, so the fuzzer reaches every reader with every
// length prefix. Texts that read back are written again and must read
// back the same (Latin-1 texts round-trip exactly).
#include "platform/archive.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

namespace {

void roundTrip(const QString& text)
{
    QByteArray bytes;
    {
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        Archive store(&out, Archive::Store);
        store.writeString(text);
        if (!store.ok())
            std::abort();
    }
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    Archive load(&in, Archive::Load);
    const QString back = load.readString();
    if (!load.ok() || load.remaining() != 0)
        std::abort();
    // Characters beyond Latin-1 are stored as '?' and so read back changed.
    if (QString::fromLatin1(text.toLatin1()) == text && back != text)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    Archive ar(&buffer, Archive::Load);
    while (ar.ok() && ar.remaining() > 0) {
        const qint64 before = ar.remaining();
        switch (ar.readUInt8() % 8) {
        case 0:
            if (const QString s = ar.readString(); ar.ok())
                roundTrip(s);
            break;
        case 1:
            ar.readInt16();
            break;
        case 2:
            ar.readInt32();
            break;
        case 3:
            ar.readDouble();
            break;
        case 4:
            ar.readInt64();
            break;
        case 5: {
            // A count followed by that many items, as records store them.
            const std::int32_t count = ar.readInt32();
            if (ar.ok() && ar.requireItems(count, 8, "fuzz items"))
                for (std::int32_t i = 0; i < count && ar.ok(); ++i)
                    ar.readDouble();
            break;
        }
        case 6:
            ar.readBytes(ar.readUInt16());
            break;
        default:
            ar.readUInt32();
            break;
        }
        // Every step consumes input or fails; it never reads past the end.
        if (ar.ok() && ar.remaining() >= before)
            std::abort();
        if (ar.remaining() < 0)
            std::abort();
    }
    return 0;
}
