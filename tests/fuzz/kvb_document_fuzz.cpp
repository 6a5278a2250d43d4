// Feeds arbitrary bytes to the record document reader. A file that loads
// must store again and load back to the same bytes.
#include "components/kvbfile.h"
#include "components/registerdatacomponents.h"
#include "station/stationclasses.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

using marlog::components::KvbContent;

namespace {

bool Load(QByteArray bytes, KvbContent* content)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    Archive ar(&buffer, Archive::Load);
    return marlog::components::ReadKvbContent(ar, content) && ar.ok();
}

QByteArray Store(const KvbContent& content)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Archive ar(&buffer, Archive::Store);
    marlog::components::WriteKvbContent(ar, content);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool registered = [] {
        RegisterDataComponentClasses();
        RegisterStationClasses();
        return true;
    }();
    (void)registered;

    KvbContent content;
    if (!Load(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), &content))
        return 0;
    // Exercise what a document does right after opening.
    std::int32_t n = 0;
    content.rawdata->GetRecordCount(&n);
    content.rawdata->GetMaxRecordLength(&n);
    content.rawdata->DetectRecordInterval();
    DateSpan interval;
    content.session->GetRecordInterval(&interval);
    content.rawdata->RecalculateTimeTags(interval);

    const QByteArray once = Store(content);
    KvbContent again;
    if (!Load(once, &again) || Store(again) != once)
        std::abort();
    return 0;
}
