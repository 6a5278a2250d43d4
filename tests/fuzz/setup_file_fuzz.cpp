// The port set-up file reader on arbitrary bytes: a file loads or is
// refused, never crashes; a file that loads stores again and loads back to
// the same bytes.
#include "platform/archive.h"
#include "serial/devicetypes.h"
#include "serial/setupfile.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

namespace {

setupfile::ReadResult Load(QByteArray bytes, std::vector<setupfile::Entry>* entries)
{
    static const auto types = MakeDeviceTypes();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    Archive ar(&buffer, Archive::Load);
    return setupfile::Read(ar, types, entries);
}

QByteArray Store(const std::vector<setupfile::Entry>& entries)
{
    std::vector<std::pair<int, const CComDevice*>> list;
    for (const setupfile::Entry& e : entries)
        list.emplace_back(int(e.port), e.device.get());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Archive ar(&buffer, Archive::Store);
    setupfile::Write(ar, list);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<setupfile::Entry> entries;
    if (Load(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), &entries) != setupfile::ReadResult::Ok)
        return 0;
    const QByteArray once = Store(entries);
    std::vector<setupfile::Entry> again;
    if (Load(once, &again) != setupfile::ReadResult::Ok || Store(again) != once)
        std::abort();
    return 0;
}
