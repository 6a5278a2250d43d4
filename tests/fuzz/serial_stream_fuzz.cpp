// The record stream parser on arbitrary bytes, cut into arbitrary chunks:
// no crash, the buffer never keeps 7 bytes or more, records stay bounded.
#include "serial/kvbprotocol.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const size_t chunk = 1 + data[0] % 200;
    QByteArray buffer;
    CRawRecord record;
    for (size_t at = 1; at < size; at += chunk) {
        const size_t n = size - at < chunk ? size - at : chunk;
        buffer.append(reinterpret_cast<const char*>(data + at), qsizetype(n));
        kvb::ParseStream(buffer, record, [](CRawRecord& r) {
            if (kvb::IsTimeStampRecord(r))
                kvb::ApplyTimeStamp(r);
            for (const QString& v : r.Values())
                if (v.size() != 4)
                    std::abort();
            r.Clear();
            return true;
        });
        if (buffer.size() >= 7 || record.GetValueCount() > kvb::kMaxRecordValues)
            std::abort();
    }
    return 0;
}
