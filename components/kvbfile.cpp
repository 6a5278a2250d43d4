#include "kvbfile.h"

#include "platform/comruntime.h"

namespace marlog::components {

namespace {
template <class I>
bool Create(const char* progId, ComPtr<I>& out)
{
    return CreateComObject(QString::fromLatin1(progId), out) && out;
}
} // namespace

bool KvbContent::create()
{
    if (!Create(TLVWorkSessionProgId, session) || !Create(TLVStationDataProgId, rawdata)
        || !Create(SiteModelProgId, station) || !Create(TLVEngdataProgId, engdata))
        return false;
    rawdata->SetWorkSession(session.get());
    engdata->SetRawdata(rawdata.get());
    engdata->SetStation(station.get());
    return true;
}

bool WriteKvbContent(Archive& ar, const KvbContent& c)
{
    if (!c.complete()) {
        ar.fail(QStringLiteral("Document objects missing"));
        return false;
    }
    ar.writeInt32(KvbFileVersion);
    if (FAILED(c.session->Serialize(&ar)) || FAILED(c.rawdata->Serialize(&ar)) || FAILED(c.station->Serialize(&ar))
        || FAILED(c.engdata->Serialize(&ar)))
        ar.fail(QStringLiteral("A component could not store its record"));
    return ar.ok();
}

bool ReadKvbContent(Archive& ar, KvbContent* content, std::int32_t* version)
{
    const std::int32_t v = ar.readInt32();
    if (!ar.ok())
        return false;
    KvbContent fresh;
    if (!fresh.create()) {
        ar.fail(QStringLiteral("Document objects could not be created"));
        return false;
    }
    if (FAILED(fresh.session->Serialize(&ar)) || FAILED(fresh.rawdata->Serialize(&ar))
        || FAILED(fresh.station->Serialize(&ar)) || FAILED(fresh.engdata->Serialize(&ar)) || !ar.ok()) {
        ar.fail(QStringLiteral("The file holds no readable record document"));
        return false;
    }
    if (version)
        *version = v;
    *content = std::move(fresh);
    return true;
}

} // namespace marlog::components
