// Reading bitmap files: well-formed files of the usual bit counts, and
// damaged ones, which must fail with the reader's message instead of
// reading past the file.
#include "listkit/widgets/core/dibfile.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Describes the bitmap to build; the cases fill it positionally as width, height, bit count and
// colours used, so that order matters.
struct DibSpec {
    std::int32_t width = 4;
    std::int32_t height = 2;
    std::uint16_t bitCount = 24;
    std::uint32_t coloursUsed = 0;
    std::uint32_t imageSize = 0; // 0: computed
    std::int64_t paletteEntries = -1; // -1: as the bit count needs
};

// Writes v little-endian, low byte first, as the bitmap headers store their fields.
void put16(QByteArray& b, std::uint16_t v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}
void put32(QByteArray& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// A well-formed bitmap file of that shape.
QByteArray MakeDib(const DibSpec& s)
{
    // A negative count means a full table for 1, 4 and 8 bits unless colours used names a smaller
    // one; for example 8 bits with 12 colours gives 12 entries, and 16, 24 or 32 bits give none.
    std::int64_t entries = s.paletteEntries;
    if (entries < 0)
        entries = s.coloursUsed ? s.coloursUsed : s.bitCount == 1 ? 2 : s.bitCount == 4 ? 16 : s.bitCount == 8 ? 256 : 0;
    // Each pixel row is padded to a whole number of 4-byte words: 33 pixels at 1 bit give (33 +
    // 31) / 32 * 4 = 8 bytes, 4 pixels at 24 bits give 12.
    const std::uint32_t row = (std::uint32_t(s.bitCount) * std::uint32_t(s.width) + 31) / 32 * 4;
    // A negative height only says the rows run top-down, so the pixel bytes count its magnitude.
    const std::uint32_t pixels = row * std::uint32_t(s.height < 0 ? -s.height : s.height);
    // The pixels follow the 14-byte file header, the 40-byte info header and 4 bytes per palette
    // entry: 256 entries give 1078.
    const std::uint32_t offset = 14 + 40 + std::uint32_t(entries) * 4;
    QByteArray b;
    b.append("BM");
    put32(b, offset + pixels);
    put16(b, 0);
    put16(b, 0);
    // The pixel offset sits at byte 10; the info header follows at 14, with width at 18, height at
    // 22, bit count at 28, image size at 34 and colours used at 46, the offsets the damaged cases
    // patch.
    put32(b, offset);
    put32(b, 40);
    put32(b, std::uint32_t(s.width));
    put32(b, std::uint32_t(s.height));
    put16(b, 1);
    put16(b, s.bitCount);
    put32(b, 0);
    put32(b, s.imageSize);
    put32(b, 2835);
    put32(b, 2835);
    put32(b, s.coloursUsed);
    put32(b, 0);
    for (std::int64_t i = 0; i < entries; ++i) {
        // Entries are stored blue, green, red, then a zero byte; blue carries the entry's index so
        // a test can tell entries apart.
        b.append(char(i & 0xFF)); // blue
        b.append(char(0x10));     // green
        b.append(char(0x80));     // red
        b.append(char(0));
    }
    // The pixel values do not matter to the reader checks, only that the file holds as many bytes
    // as the rows need.
    b.append(QByteArray(int(pixels), '\x7F'));
    return b;
}

// Overwrites four existing bytes in place, little-endian, so at + 3 must lie inside b.
void patch32(QByteArray& b, int at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

TEST(DibFile, ReadsTheUsualBitCounts)
{
    struct Case {
        DibSpec spec;
        int colours;
    };
    const Case cases[] = {
        { { 4, 2, 24 }, 0 },
        { { 3, 3, 32 }, 0 },
        { { 5, 2, 16 }, 0 },
        { { 9, 2, 8 }, 256 },
        { { 9, 2, 8, 12 }, 12 },
        { { 7, 3, 4 }, 16 },
        { { 33, 2, 1 }, 2 },
        { { 4, -2, 24 }, 0 }, // stored top-down
    };
    for (const Case& c : cases) {
        DibFile dib;
        QString error;
        const QByteArray bytes = MakeDib(c.spec);
        ASSERT_TRUE(dib.Read(bytes, &error)) << c.spec.bitCount << " " << error.toStdString();
        EXPECT_EQ(dib.Width(), c.spec.width);
        EXPECT_EQ(dib.Height(), c.spec.height);
        EXPECT_EQ(dib.BitCount(), c.spec.bitCount);
        EXPECT_EQ(dib.ColourCount(), c.colours);
        EXPECT_EQ(dib.FileBytes().size(), bytes.size());
    }
}

TEST(DibFile, PaletteComesFromTheColourTable)
{
    DibFile dib;
    QString error;
    // Three colours used at 8 bits gives a three-entry table, and entry 2 holds blue 2, green 0x10
    // and red 0x80 as MakeDib wrote them.
    ASSERT_TRUE(dib.Read(MakeDib({ 2, 2, 8, 3 }), &error));
    ASSERT_EQ(dib.Palette().size(), 3u);
    EXPECT_EQ(dib.Palette()[2].blue, 2);
    EXPECT_EQ(dib.Palette()[2].green, 0x10);
    EXPECT_EQ(dib.Palette()[2].red, 0x80);
}

TEST(DibFile, DamagedFilesFailWithTheReadersMessage)
{
    // A 4 x 2 picture at 8 bits: a 256-entry table, 4-byte rows, pixels at 1078, 1086 bytes in
    // all.
    const QByteArray good = MakeDib({ 4, 2, 8 });
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* message;
    };
    // Each damaged case starts from a copy of the good file with one 32-bit field changed.
    auto with = [&](int at, std::uint32_t v) {
        QByteArray b = good;
        patch32(b, at, v);
        return b;
    };
    auto with16 = [&](int at, std::uint16_t v) {
        QByteArray b = good;
        b[at] = char(v & 0xFF);
        b[at + 1] = char(v >> 8);
        return b;
    };
    const Case cases[] = {
        { "shorter than the file header", good.left(13), "read error 1" },
        { "not a bitmap", QByteArray("XM").append(good.mid(2)), "Invalid bitmap file" },
        { "pixel offset past the end", with(10, std::uint32_t(good.size()) + 10), "Read error 1" },
        { "pixel offset inside the file header", with(10, 20), "Read error 1" },
        { "header size 0", with(14, 0), "Read error 1" },
        { "header larger than the room before the pixels", with(14, 5000), "Read error 1" },
        { "width 0", with(18, 0), "Read error 1" },
        { "negative width", with(18, 0xFFFFFFF0u), "Read error 1" },
        { "height 0", with(22, 0), "Read error 1" },
        { "huge dimensions", with(18, 0x7FFFFFFFu), "Read error 1" },
        { "bit count 3", with16(28, 3), "Read error 1" },
        { "image size beyond the file", with(34, 1u << 30), "Read error 1" },
        { "more colours than the table holds", with(46, 300), "Read error 1" },
        { "pixels cut short", good.left(good.size() - 3), "Read error 1" },
    };
    // A failed read must also leave the reader empty: not valid and width 0.
    for (const Case& c : cases) {
        DibFile dib;
        QString error;
        EXPECT_FALSE(dib.Read(c.bytes, &error)) << c.name;
        EXPECT_EQ(error.toStdString(), c.message) << c.name;
        EXPECT_FALSE(dib.IsValid()) << c.name;
        EXPECT_EQ(dib.Width(), 0) << c.name;
    }
}

TEST(DibFile, ReadFromADeviceAndFailureForgetsTheOldPicture)
{
    QByteArray bytes = MakeDib({ 4, 2, 24 });
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    DibFile dib;
    QString error;
    ASSERT_TRUE(dib.Read(buffer, &error));
    EXPECT_TRUE(dib.IsValid());
    // Two bytes cannot hold the file header, so this read fails and must drop the picture read
    // before.
    EXPECT_FALSE(dib.Read(QByteArray("BM"), &error));
    EXPECT_FALSE(dib.IsValid());
    EXPECT_EQ(dib.Width(), 0);
}

} // namespace
