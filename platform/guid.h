/*
 * Defines the GUID value type with field-by-field equality, text conversion, a compile-time
 * constructor from a literal and a hash for unordered containers; IID and CLSID are the same type.
 */
#pragma once
// Interface and class identifiers in the registry's "{XXXXXXXX-XXXX-...}" form.
#include <cstdint>
#include <QString>

struct GUID {
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::uint8_t Data4[8] = {};

    friend constexpr bool operator==(const GUID& a, const GUID& b)
    {
        if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
            return false;
        for (int i = 0; i < 8; ++i)
            if (a.Data4[i] != b.Data4[i])
                return false;
        return true;
    }

    // "{C3B227F3-6110-40DA-A5B1-523CFEAE0B94}", upper-case hex.
    QString toString() const;
    // Accepts the braced form, any case; false on anything else.
    static bool fromString(const QString& text, GUID* out);
};

using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

namespace marlog::detail {
// A throw reached while the consteval MakeGuid evaluates this makes a bad digit a compile error,
// not a run-time exception.
constexpr std::uint32_t hexDigit(char c)
{
    return (c >= '0' && c <= '9') ? std::uint32_t(c - '0')
        : (c >= 'a' && c <= 'f')  ? std::uint32_t(c - 'a' + 10)
        : (c >= 'A' && c <= 'F')  ? std::uint32_t(c - 'A' + 10)
                                  : throw "bad hex digit in GUID literal";
}
constexpr std::uint32_t hexValue(const char* s, int digits)
{
    std::uint32_t v = 0;
    // Most significant digit first: "40DA" builds 0x4, 0x40, 0x40D, then 0x40DA.
    for (int i = 0; i < digits; ++i)
        v = (v << 4) | hexDigit(s[i]);
    return v;
}
} // namespace marlog::detail

// Compile-time GUID from "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
consteval GUID MakeGuid(const char (&s)[39])
{
    using marlog::detail::hexValue;
    GUID g;
    // The array size 39 binds only a 38-character literal plus its terminator; the offsets match
    // those used by GUID::fromString.
    g.Data1 = hexValue(s + 1, 8);
    g.Data2 = std::uint16_t(hexValue(s + 10, 4));
    g.Data3 = std::uint16_t(hexValue(s + 15, 4));
    g.Data4[0] = std::uint8_t(hexValue(s + 20, 2));
    g.Data4[1] = std::uint8_t(hexValue(s + 22, 2));
    for (int i = 0; i < 6; ++i)
        g.Data4[2 + i] = std::uint8_t(hexValue(s + 25 + 2 * i, 2));
    return g;
}

constexpr GUID GUID_NULL {};

// Hash support so that GUIDs can key unordered containers.
struct GuidHash {
    std::size_t operator()(const GUID& g) const noexcept
    {
        // Data2 and Data3 are shifted away from the low bits of Data1 before the eight bytes are
        // folded in one at a time.
        std::size_t h = g.Data1 ^ (std::size_t(g.Data2) << 16) ^ (std::size_t(g.Data3) << 32);
        for (int i = 0; i < 8; ++i)
            h = h * 131 + g.Data4[i];
        return h;
    }
};
