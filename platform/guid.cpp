/*
 * Converts a GUID to and from the braced 38-character registry text.
 */
#include "guid.h"

QString GUID::toString() const
{
    // Pads each field with leading zeros to its fixed width, so a Data2 of 0x40 gives "0040".
    auto hex = [](std::uint32_t v, int width) {
        return QString::number(v, 16).rightJustified(width, QLatin1Char('0')).toUpper();
    };
    QString s = QLatin1Char('{') + hex(Data1, 8) + QLatin1Char('-') + hex(Data2, 4) + QLatin1Char('-')
        + hex(Data3, 4) + QLatin1Char('-') + hex(Data4[0], 2) + hex(Data4[1], 2) + QLatin1Char('-');
    for (int i = 2; i < 8; ++i)
        s += hex(Data4[i], 2);
    return s + QLatin1Char('}');
}

bool GUID::fromString(const QString& text, GUID* out)
{
    const QString t = text.trimmed();
    // 38 is two braces, 32 hex digits and the four dashes checked at 9, 14, 19 and 24.
    if (t.size() != 38 || t[0] != QLatin1Char('{') || t[37] != QLatin1Char('}'))
        return false;
    for (int pos : {9, 14, 19, 24})
        if (t[pos] != QLatin1Char('-'))
            return false;
    auto field = [&](int from, int digits, bool* ok) {
        return t.mid(from, digits).toUInt(ok, 16);
    };
    bool ok = true;
    GUID g;
    bool fieldOk = false;
    g.Data1 = field(1, 8, &fieldOk);
    ok &= fieldOk;
    g.Data2 = std::uint16_t(field(10, 4, &fieldOk));
    ok &= fieldOk;
    g.Data3 = std::uint16_t(field(15, 4, &fieldOk));
    ok &= fieldOk;
    g.Data4[0] = std::uint8_t(field(20, 2, &fieldOk));
    ok &= fieldOk;
    g.Data4[1] = std::uint8_t(field(22, 2, &fieldOk));
    ok &= fieldOk;
    // The last six bytes are read in pairs starting at position 25, just after the fourth dash.
    for (int i = 0; i < 6; ++i) {
        g.Data4[2 + i] = std::uint8_t(field(25 + 2 * i, 2, &fieldOk));
        ok &= fieldOk;
    }
    // toUInt accepts a sign or blanks; insist on hex digits only.
    for (int i = 1; i < 37; ++i)
        if (t[i] != QLatin1Char('-') && !isxdigit(t[i].toLatin1()))
            ok = false;
    // *out is written only when every field parsed, so a failure leaves it untouched, and a null
    // out only validates the text.
    if (ok && out)
        *out = g;
    return ok;
}
