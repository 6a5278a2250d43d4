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

namespace {
// Version numbers a later program could have written; anything else in
// the first word means the file is something else.
constexpr std::int32_t kLastPlausibleVersion = 255;

// The archive failed for want of bytes: a read past the end, or a count of
// items that the rest of the file cannot hold.
bool RanShort(const Archive& ar)
{
    return ar.error().startsWith(QLatin1String("Unexpected end of file"))
        || ar.error().startsWith(QLatin1String("Invalid count"));
}

// Why a load failed. Only a file that begins as a record document (its
// version word) can be cut short or damaged; the first record tells a
// record document from another file.
QString LoadFailure(const Archive& ar, std::int32_t version, bool sessionRead)
{
    if (version != KvbFileVersion) {
        if (version > KvbFileVersion && version <= kLastPlausibleVersion)
            return QStringLiteral("The file has the unknown version %1.").arg(version);
        return QStringLiteral("The file is not a record document.");
    }
    if (RanShort(ar))
        return QStringLiteral("The file is cut short: it ends inside its records.");
    // The component records refuse versions they do not know
    // ("Unknown ... version N").
    if (ar.error().startsWith(QLatin1String("Unknown ")) && ar.error().contains(QLatin1String(" version ")))
        return QStringLiteral("The file has an unknown version (%1).").arg(ar.error());
    if (!sessionRead)
        return QStringLiteral("The file is not a record document.");
    return QStringLiteral("The file is damaged (%1).").arg(ar.error());
}
} // namespace

bool ReadKvbContent(Archive& ar, KvbContent* content, std::int32_t* version, QString* why)
{
    auto failed = [&](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (ar.remaining() == 0) {
        ar.fail(QStringLiteral("The file is empty"));
        return failed(QStringLiteral("The file is empty."));
    }
    const std::int32_t v = ar.readInt32();
    if (!ar.ok())
        return failed(QStringLiteral("The file is not a record document."));
    KvbContent fresh;
    if (!fresh.create()) {
        ar.fail(QStringLiteral("Document objects could not be created"));
        return failed(QStringLiteral("The document objects could not be created."));
    }
    const bool sessionRead = SUCCEEDED(fresh.session->Serialize(&ar)) && ar.ok();
    if (!sessionRead || FAILED(fresh.rawdata->Serialize(&ar)) || FAILED(fresh.station->Serialize(&ar))
        || FAILED(fresh.engdata->Serialize(&ar)) || !ar.ok()) {
        ar.fail(QStringLiteral("The file holds no readable record document"));
        return failed(LoadFailure(ar, v, sessionRead));
    }
    if (version)
        *version = v;
    *content = std::move(fresh);
    return true;
}

} // namespace marlog::components
