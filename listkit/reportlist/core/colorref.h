#pragma once
// Colours given as 0x00BBGGRR values: the low byte is red, the third byte
// blue, so 0xFF0000 is blue and 0x0000FF red.
#include <cstdint>

using ColorRef = std::uint32_t;

struct RgbTriple {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const RgbTriple&, const RgbTriple&) = default;
};

constexpr ColorRef MakeColorRef(int red, int green, int blue)
{
    return (static_cast<ColorRef>(red & 0xFF)) | (static_cast<ColorRef>(green & 0xFF) << 8)
        | (static_cast<ColorRef>(blue & 0xFF) << 16);
}

// The colour's three components; the unused high byte is ignored.
constexpr RgbTriple ColorRefToRgb(ColorRef c)
{
    return RgbTriple { static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
        static_cast<int>((c >> 16) & 0xFF) };
}

constexpr ColorRef RgbToColorRef(const RgbTriple& rgb)
{
    return MakeColorRef(rgb.red, rgb.green, rgb.blue);
}
