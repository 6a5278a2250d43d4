/*
 * Keeps one process-wide, mutex-guarded pair of maps between station identities and tokens, and
 * converts tokens to and from the hand-over text. StationToken adds entries, ForgetStation removes
 * them and LookupStation reads them. StationFromTransferText chains parsing and lookup. Tokens
 * count up from 1 and are never issued twice.
 */
#include "stationtokens.h"

#include <limits>
#include <mutex>
#include <unordered_map>

namespace marlog {

namespace {

// Both maps hold raw pointers and must mirror each other, so every insert and erase touches both.
struct StationTable {
    std::mutex lock;
    std::unordered_map<std::int32_t, IUnknown*> byToken;
    std::unordered_map<IUnknown*, std::int32_t> byStation;
    std::int32_t lastToken = 0;
};

StationTable& table()
{
    static StationTable t;
    return t;
}

QString prefix() { return QStringLiteral("Dump ISiteModel\n"); }

} // namespace

std::int32_t StationToken(IUnknown* station)
{
    if (!station)
        return 0;
    // Key by identity, whichever interface the caller holds.
    ComPtr<IUnknown> identity;
    // Keying by the queried IUnknown gives two interfaces of one station the same token.
    if (FAILED(station->QueryInterface(IUnknown::iid, identity.putVoid())) || !identity)
        return 0;
    StationTable& t = table();
    std::lock_guard guard(t.lock);
    if (auto it = t.byStation.find(identity.get()); it != t.byStation.end())
        return it->second;
    // At the 32-bit maximum no new token is given (0 is returned), so the counter never wraps onto
    // an old number.
    if (t.lastToken == std::numeric_limits<std::int32_t>::max())
        return 0;
    const std::int32_t token = ++t.lastToken;
    t.byToken.emplace(token, identity.get());
    t.byStation.emplace(identity.get(), token);
    return token;
}

void ForgetStation(IUnknown* station)
{
    StationTable& t = table();
    std::lock_guard guard(t.lock);
    auto it = t.byStation.find(station);
    if (it == t.byStation.end())
        return;
    t.byToken.erase(it->second);
    t.byStation.erase(it);
}

ComPtr<IUnknown> LookupStation(std::int32_t token)
{
    StationTable& t = table();
    // Lookup and copy happen under the lock, so a concurrent ForgetStation cannot erase the entry
    // midway.
    std::lock_guard guard(t.lock);
    auto it = t.byToken.find(token);
    if (it == t.byToken.end())
        return {};
    return ComPtr<IUnknown>(it->second);
}

QString StationTransferText(std::int32_t token)
{
    return prefix() + QString::number(token);
}

bool ParseStationTransferText(const QString& text, std::int32_t* token)
{
    const QString head = prefix();
    if (!text.startsWith(head))
        return false;
    QStringView digits = QStringView(text).mid(head.size());
    // Trailing zero characters are dropped: "Dump ISiteModel\n42\0" reads as 42.
    while (!digits.isEmpty() && digits.back() == QChar(0))
        digits.chop(1);
    // Ten digits is the most a 32-bit value needs. The 64-bit accumulator keeps "9999999999" from
    // overflowing before the check below rejects it.
    if (digits.isEmpty() || digits.size() > 10)
        return false;
    std::int64_t value = 0;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        value = value * 10 + (c.unicode() - '0');
    }
    if (value > std::numeric_limits<std::int32_t>::max())
        return false;
    // A null token pointer is allowed, which makes the call a validation only.
    if (token)
        *token = std::int32_t(value);
    return true;
}

ComPtr<IUnknown> StationFromTransferText(const QString& text)
{
    std::int32_t token = 0;
    if (!ParseStationTransferText(text, &token))
        return {};
    return LookupStation(token);
}

} // namespace marlog
