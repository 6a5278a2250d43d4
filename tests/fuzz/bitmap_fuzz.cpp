// The bitmap file reader on arbitrary bytes: it reads or refuses, never
// reads out of range, and what it keeps lies within the file.
#include "listkit/widgets/core/dibfile.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    DibFile dib;
    QString error;
    const bool read = dib.Read(bytes, &error);
    if (read != dib.IsValid() || (!read && error.isEmpty()))
        std::abort();
    if (read && (dib.FileBytes().size() > bytes.size() || dib.Pixels().size() > bytes.size()
                 || dib.ColourCount() > 256 || dib.Width() < 0))
        std::abort();
    // The device form reads the same.
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    DibFile again;
    if (again.Read(device, &error) != read || (read && again.FileBytes() != dib.FileBytes()))
        std::abort();
    return 0;
}
