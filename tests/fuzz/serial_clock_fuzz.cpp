// The clock reply collector and parser on arbitrary bytes in arbitrary
// chunks: no crash, the collected text stays bounded.
#include "serial/kvbprotocol.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const size_t chunk = 1 + data[0] % 64;
    kvb::ClockReplyCollector reply;
    for (size_t at = 1; at < size && reply.state() == kvb::ClockReplyCollector::State::Collecting; at += chunk) {
        const size_t n = size - at < chunk ? size - at : chunk;
        reply.feed(QByteArray(reinterpret_cast<const char*>(data + at), qsizetype(n)));
    }
    if (reply.text().size() > kvb::ClockReplyCollector::kMaxReplyBytes + 64)
        std::abort();
    double date = -1.0;
    if (kvb::ParseClockReply(reply.text(), &date) && date < 0.0)
        std::abort();
    double direct = -1.0;
    kvb::ParseClockReply(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), &direct);
    return 0;
}
