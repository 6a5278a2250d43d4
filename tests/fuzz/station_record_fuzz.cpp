// Feeds arbitrary bytes to the station record reader. A record that loads
// must store again and load back to the same bytes.
#include "station/sitemodel.h"
#include "station/stationclasses.h"

#include "platform/comruntime.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

namespace {

QByteArray StoreStation(ISiteModel* station)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Archive ar(&buffer, Archive::Store);
    station->Serialize(&ar);
    return bytes;
}

// Takes the bytes by value so the read buffer points at a copy the function owns; the caller sees
// the HRESULT of Serialize to tell a refused load.
HRESULT LoadStation(ISiteModel* station, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    Archive ar(&buffer, Archive::Load);
    return station->Serialize(&ar);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The static initialiser registers the station classes once per process, before the first
    // object is created.
    static const bool registered = [] {
        RegisterStationClasses();
        return true;
    }();
    (void)registered;

    ComPtr<ISiteModel> station;
    if (!CreateComObject(QString::fromLatin1(SiteModelProgId), station))
        std::abort();
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    // Input the reader refuses ends the run; only a load that succeeds must round-trip.
    if (FAILED(LoadStation(station.get(), input)))
        return 0;
    const QByteArray stored = StoreStation(station.get());
    ComPtr<ISiteModel> again;
    CreateComObject(QString::fromLatin1(SiteModelProgId), again);
    // A fresh object loads the stored bytes, and storing it again must give exactly those bytes.
    if (FAILED(LoadStation(again.get(), stored)) || StoreStation(again.get()) != stored)
        std::abort();
    return 0;
}
