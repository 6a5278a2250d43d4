/*
 * Checks the Archive binary reader and writer and the WriteFileAtomically helper. Values are
 * stored into an in-memory buffer through the store helper, then read back by a second Archive in
 * Load mode over the same bytes. The tests cover string length prefixes, little-endian numbers,
 * wide-string input, and the sticky error state after bad input. They also check that a failed
 * atomic write leaves the earlier file unchanged.
 */
#include "platform/archive.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs fn against a Store-mode Archive over an in-memory buffer, checks that no error was flagged,
// and returns the bytes written.
QByteArray store(const std::function<void(Archive&)>& fn)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    Archive ar(&buf, Archive::Store);
    fn(ar);
    EXPECT_TRUE(ar.ok());
    return bytes;
}

struct PrefixCase {
    int length;
    QByteArray prefix;
};

TEST(Archive, StringPrefixes)
{
    // Lengths below 255 fit in a single count byte. At 255 the data shows an FF escape followed by
    // a 16-bit count. At 65534 there is a second escape and then a 32-bit count.
    const PrefixCase cases[] = {
        {0, QByteArray::fromHex("00")},
        {254, QByteArray::fromHex("FE")},
        {255, QByteArray::fromHex("FFFF00")},
        {65533, QByteArray::fromHex("FFFDFF")},
        {65534, QByteArray::fromHex("FFFFFFFEFF0000")},
        {70000, QByteArray::fromHex("FFFFFF70110100")},
    };
    for (const auto& c : cases) {
        const QString text(c.length, QLatin1Char('x'));
        const QByteArray bytes = store([&](Archive& ar) { ar.writeString(text); });
        EXPECT_EQ(bytes.left(c.prefix.size()).toHex(), c.prefix.toHex()) << c.length;
        // Each 'x' takes one byte, so the whole output is the prefix plus exactly one byte per
        // character.
        EXPECT_EQ(bytes.size(), c.prefix.size() + c.length);
        // QBuffer needs a non-const pointer; the buffer is only opened for reading, so the bytes
        // are not changed.
        QBuffer in(const_cast<QByteArray*>(&bytes));
        in.open(QIODevice::ReadOnly);
        Archive ar(&in, Archive::Load);
        EXPECT_EQ(ar.readString(), text);
        EXPECT_TRUE(ar.ok());
        // Nothing left over shows that the reader used exactly the prefix and the payload.
        EXPECT_EQ(ar.remaining(), 0);
    }
}

TEST(Archive, NumbersAreLittleEndianAndLatin1TextsSurvive)
{
    const QByteArray bytes = store([](Archive& ar) {
        ar.writeInt32(1);
        ar.writeInt16(-2);
        ar.writeDouble(1.5);
        ar.writeString(QStringLiteral("Gr\u00e4dtal"));
    });
    // The int32 1 is stored as 01 00 00 00 and the int16 -2 as FE FF, low byte first.
    EXPECT_EQ(bytes.left(6).toHex(), QByteArray("01000000feff"));
    QBuffer in(const_cast<QByteArray*>(&bytes));
    in.open(QIODevice::ReadOnly);
    Archive ar(&in, Archive::Load);
    EXPECT_EQ(ar.readInt32(), 1);
    EXPECT_EQ(ar.readInt16(), -2);
    EXPECT_EQ(ar.readDouble(), 1.5);
    EXPECT_EQ(ar.readString(), QStringLiteral("Gr\u00e4dtal"));
    EXPECT_TRUE(ar.ok());
}

// A UTF-16LE string must come back as an ordinary QString; 'ä' lies in Latin-1, so it survives the
// conversion.
TEST(Archive, WideStringsReadBackAsSingleByteText)
{
    // FF FE FF marks UTF-16LE; then the character count.
    QByteArray bytes = QByteArray::fromHex("FFFEFF03") + QByteArray::fromHex("4100E4004300");
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    Archive ar(&in, Archive::Load);
    EXPECT_EQ(ar.readString(), QStringLiteral("A\u00e4C"));
    EXPECT_TRUE(ar.ok());
}

TEST(Archive, TruncatedAndAbsurdInputFailsCleanly)
{
    const QByteArray inputs[] = {
        QByteArray::fromHex("05616263"),             // 5 announced, 3 there
        QByteArray::fromHex("FFFFFFFFFFFFFF"),       // 4 GiB announced
        QByteArray::fromHex("FFFEFFFFFFFF00000080"), // wide, huge
        QByteArray::fromHex("FF"),                   // prefix cut
        QByteArray(),
    };
    // Taken by value because QBuffer needs a mutable QByteArray.
    for (QByteArray bytes : inputs) {
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        Archive ar(&in, Archive::Load);
        const QString s = ar.readString();
        EXPECT_FALSE(ar.ok()) << bytes.toHex().constData();
        EXPECT_TRUE(s.isEmpty());
        // A failed read must also leave a message explaining why.
        EXPECT_FALSE(ar.error().isEmpty());
        // Sticky: later reads give zeros.
        EXPECT_EQ(ar.readInt32(), 0);
    }
}

TEST(Archive, AtomicWriteKeepsOldFileOnFailure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.kvb"));
    QString error;
    ASSERT_TRUE(WriteFileAtomically(path, [](Archive& ar) { ar.writeInt32(1); return true; }, &error));
    // This callback returns false, so the write must be reported as failed and the first file's
    // contents must survive.
    EXPECT_FALSE(WriteFileAtomically(path, [](Archive& ar) { ar.writeInt32(2); return false; }, &error));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toHex(), QByteArray("01000000"));
}

} // namespace
