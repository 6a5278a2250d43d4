// Feeds arbitrary bytes to the station information file reader. A parse
// that succeeds must hold exactly the channels it announces, and every
// value must come from the file.
#include "station/stifile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList values = marlog::station::StiValueList(bytes);
    qsizetype total = 0;
    for (const QString& v : values)
        total += v.size();
    if (total > bytes.size())
        std::abort();
    marlog::station::StiStation sti;
    QString error;
    if (marlog::station::ParseStiValues(values, &sti, &error)) {
        const qsizetype needed = marlog::station::kStiStationValues
            + qsizetype(sti.channels.size()) * marlog::station::kStiChannelValues;
        if (needed > values.size())
            std::abort();
    } else if (error.isEmpty()) {
        std::abort();
    }
    return 0;
}
