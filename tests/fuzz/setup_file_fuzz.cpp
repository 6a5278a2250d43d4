// The port set-up file reader on arbitrary bytes: a file loads or is
// refused, never crashes; a file that loads stores again and loads back to
// the same bytes.
#include "setupfilebytes.h"

#include <cstdint>
#include <cstdlib>

namespace {

QByteArray Store(const std::vector<setupfile::Entry>& entries)
{
    std::vector<std::pair<int, const CComDevice*>> list;
    for (const setupfile::Entry& e : entries)
        list.emplace_back(int(e.port), e.device.get());
    return StoreSetupBytes(list);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<setupfile::Entry> entries;
    if (LoadSetupBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), &entries) != setupfile::ReadResult::Ok)
        return 0;
    const QByteArray once = Store(entries);
    std::vector<setupfile::Entry> again;
    if (LoadSetupBytes(once, &again) != setupfile::ReadResult::Ok || Store(again) != once)
        std::abort();
    return 0;
}
