/*
 * Parses a BMP image from bytes, or from a device read into bytes. Before storing anything, it
 * checks the file header, info header, dimensions, bit depth, pixel block and colour table against
 * the bytes present. On success it keeps the info header with its colour table, the pixel block,
 * the file bytes up to the pixel block's end and an RGB palette. On any failure Clear empties the
 * object, so IsValid is false.
 */
#include "dibfile.h"

#include <QIODevice>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

std::uint32_t u32(const QByteArray& b, qsizetype at)
{
    // Little-endian read; the caller must have checked that four bytes exist at the position.
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + at;
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::uint16_t u16(const QByteArray& b, qsizetype at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData()) + at;
    return std::uint16_t(p[0] | p[1] << 8);
}

// Larger images than this are refused; the splash is a few hundred pixels.
constexpr std::int64_t MaxDimension = 32768;

} // namespace

void DibFile::Clear()
{
    m_header.clear();
    m_pixels.clear();
    m_fileBytes.clear();
    m_palette.clear();
    m_width = m_height = m_bitCount = 0;
}

bool DibFile::Read(QIODevice& file, QString* error)
{
    // Bitmaps larger than this are not what the suite shows.
    constexpr qint64 MaxFileSize = 256 * 1024 * 1024;
    // A sequential device has no known size, so up to the cap is requested and read returns what
    // arrives.
    const qint64 available = file.isSequential() ? MaxFileSize : file.size() - file.pos();
    return Read(file.read(std::min(available, MaxFileSize)), error);
}

bool DibFile::Read(const QByteArray& bytes, QString* error)
{
    // Clearing first means a failed read never leaves data from an earlier image.
    Clear();
    auto fail = [&](const char* message) {
        Clear();
        if (error)
            *error = QString::fromLatin1(message);
        return false;
    };
    // At least 14 bytes, so the 16-bit read at 0 and the 32-bit read at 10 are in range.
    if (bytes.size() < FileHeaderSize)
        return fail("read error 1");
    if (u16(bytes, 0) != BitmapType)
        return fail("Invalid bitmap file");

    const std::int64_t fileSize = bytes.size();
    const std::int64_t offset = u32(bytes, 10);
    // The offset must leave room for the 40-byte info header, so every fixed-position read from
    // header below stays in range.
    if (offset < FileHeaderSize + InfoHeaderSize || offset > fileSize)
        return fail("Read error 1");
    const QByteArray header = bytes.mid(FileHeaderSize, qsizetype(offset - FileHeaderSize));
    const std::int64_t headerSize = u32(header, 0);
    if (headerSize < InfoHeaderSize || headerSize > header.size())
        return fail("Read error 1");

    // Both fields are signed; a negative height (rows stored top-down) is accepted and its
    // magnitude is used for sizes.
    const std::int64_t width = std::int32_t(u32(header, 4));
    const std::int64_t height = std::int32_t(u32(header, 8));
    const int bitCount = u16(header, 14);
    const std::int64_t headerImageSize = u32(header, 20);
    const std::int64_t coloursUsed = u32(header, 32);
    if (width <= 0 || width > MaxDimension || height == 0 || std::llabs(height) > MaxDimension)
        return fail("Read error 1");
    switch (bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32:
        break;
    default:
        return fail("Read error 1");
    }

    // Rows pad to four bytes: 24 bits at width 3 gives (72 + 31) / 32 * 4 = 12 bytes.
    const std::int64_t rowBytes = (std::int64_t(bitCount) * width + 31) / 32 * 4;
    const std::int64_t computed = rowBytes * std::llabs(height);
    // A nonzero header size is used instead of the computed one, but either must fit in the bytes
    // after the offset.
    const std::int64_t imageSize = headerImageSize != 0 ? headerImageSize : computed;
    if (imageSize > fileSize - offset)
        return fail("Read error 1");

    std::int64_t colourCount = coloursUsed;
    // Without a count, 1, 4 and 8 bits get their full table and 16, 24 and 32 bits an empty
    // palette.
    if (colourCount == 0)
        colourCount = bitCount == 1 ? 2 : bitCount == 4 ? 16 : bitCount == 8 ? 256 : 0;
    // The colour table sits between the information header and the pixels.
    if (colourCount > 256 || headerSize + colourCount * 4 > header.size())
        return fail("Read error 1");

    // From here on, the colour table (at most 256 four-byte entries right after the info header)
    // is known to lie inside header.
    m_header = header;
    m_pixels = bytes.mid(qsizetype(offset), qsizetype(imageSize));
    // File bytes end with the pixel block; anything after it is dropped.
    m_fileBytes = bytes.left(qsizetype(offset + imageSize));
    m_width = int(width);
    m_height = int(height);
    m_bitCount = bitCount;
    m_palette.reserve(std::size_t(colourCount));
    for (std::int64_t i = 0; i < colourCount; ++i) {
        const qsizetype at = qsizetype(headerSize + i * 4);
        const auto* q = reinterpret_cast<const unsigned char*>(header.constData()) + at;
        // Entries are stored blue, green, red (then a fourth byte) and are reordered to red,
        // green, blue.
        m_palette.push_back(DibColour { q[2], q[1], q[0] });
    }
    return true;
}
