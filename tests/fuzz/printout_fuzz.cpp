// The printout parsers of the listen-only instruments (simple printout,
// deck unit and its cascade variant, scanning unit and its plug-in board)
// on arbitrary bytes cut into arbitrary receive batches. The first byte
// picks the device and whether record definitions are set, the second the
// batch size. No crash; every queued record holds four-character values.
#include "logger_fakehost.h"

#include "serial/loggerdevices.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<CPrintoutDevice> MakeDevice(int which)
{
    switch (which % 6) {
    case 0: return std::make_unique<CLogger4479Device>();
    case 1: return std::make_unique<CLogger4471Device>();
    case 2: return std::make_unique<CDeckUnitDevice>();
    case 3: return std::make_unique<CDeckUnitCascadeDevice>();
    case 4: return std::make_unique<CScanningUnitDevice>();
    default: return std::make_unique<CPlugInBoardDevice>();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    RecordingHost host;
    std::unique_ptr<CPrintoutDevice> device = MakeDevice(data[0]);
    device->SetHost(&host);
    if (data[0] & 0x80) {
        device->AddRecordDefinition(QStringLiteral("100"), 2);
        device->AddRecordDefinition(QStringLiteral("1023"), 3);
    }
    const std::size_t chunk = 1 + data[1] % 64;
    for (std::size_t at = 2; at < size; at += chunk) {
        const std::size_t n = size - at < chunk ? size - at : chunk;
        device->Feed(QByteArray(reinterpret_cast<const char*>(data + at), qsizetype(n)), 3);
    }
    device->EndAssembly(3, true); // the line goes quiet
    for (const RecordingHost::Queued& q : host.queued)
        for (const QString& v : q.values)
            if (v.size() != 4)
                std::abort();
    return 0;
}
