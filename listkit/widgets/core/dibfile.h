#pragma once
// Reading of device-independent bitmap files (".bmp").
//
// The reader checks every field it relies on against the bytes the file
// really holds (data offset, header size, dimensions, bit count, colour
// table, pixel block) and fails with the reader's message instead of
// reading out of range.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

class QIODevice;

struct DibColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

class DibFile {
public:
    // "BM" as the 16-bit type field.
    static constexpr std::uint16_t BitmapType = 19778;
    static constexpr int FileHeaderSize = 14;
    static constexpr int InfoHeaderSize = 40;

    // Reads the whole bitmap. On failure the object is empty and *error
    // holds "read error 1" (file shorter than its header), "Invalid bitmap
    // file" (not "BM") or "Read error 1" (anything else).
    bool Read(QIODevice& file, QString* error);
    bool Read(const QByteArray& bytes, QString* error);
    void Clear();

    bool IsValid() const { return !m_header.isEmpty(); }
    // Width and height from the header; (0, 0) without one.
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int BitCount() const { return m_bitCount; }
    // Entries of the colour table (0 for 16, 24 and 32 bits without one).
    int ColourCount() const { return int(m_palette.size()); }
    const std::vector<DibColour>& Palette() const { return m_palette; }
    const QByteArray& Pixels() const { return m_pixels; }
    // The file's bytes from the file header to the end of the pixel block,
    // for handing to an image decoder.
    const QByteArray& FileBytes() const { return m_fileBytes; }

private:
    QByteArray m_header; // information header and colour table
    QByteArray m_pixels;
    QByteArray m_fileBytes;
    std::vector<DibColour> m_palette;
    int m_width = 0;
    int m_height = 0;
    int m_bitCount = 0;
};
