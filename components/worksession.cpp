/*
 * Saves, loads and exposes one work session's deployment data. WorkSessionData::store writes a
 * version number and then every field in a fixed order. load reads them back in that same order
 * into a temporary, and copies it into *this only when the whole read succeeds, so a failed read
 * leaves the old data. The getters of CTLVWorkSession copy fields into whichever out pointers are
 * non-null. Every setter, and every successful load through Serialize, adds one to m_changes,
 * which GetChangeCount reports. No field names are written, so a change to the field order must be
 * made in store and load alike.
 */
#include "worksession.h"

namespace marlog::components {

namespace {
// A tag is its date as a double followed by one byte, 1 or 0, for valid; readTag reads exactly
// this layout back.
void writeTag(Archive& ar, const TimeTag& t)
{
    ar.writeDouble(t.date);
    ar.writeUInt8(t.valid ? 1 : 0);
}
// A byte above 1 fails the archive instead of being read as true, so a corrupt stream stops here;
// when the archive had already failed, the check is skipped and ok() makes the result false.
bool readFlag(Archive& ar, bool* out)
{
    const std::uint8_t v = ar.readUInt8();
    if (ar.ok() && v > 1) {
        ar.fail(QStringLiteral("Invalid valid flag"));
        return false;
    }
    *out = v == 1;
    return ar.ok();
}
// t->date is set even when the flag read fails; load only passes a temporary, so the session's
// data stays untouched.
bool readTag(Archive& ar, TimeTag* t)
{
    t->date = ar.readDouble();
    bool valid = false;
    if (!readFlag(ar, &valid))
        return false;
    t->valid = valid;
    return true;
}
} // namespace

void WorkSessionData::store(Archive& ar) const
{
    // The version comes first so that load can reject an unknown layout before it reads any field.
    ar.writeInt32(kVersion);
    ar.writeString(contact);
    writeTag(ar, deployment);
    writeTag(ar, recovery);
    ar.writeInt32(gmt ? 1 : 0);
    ar.writeString(comment);
    // The interval uses the same layout as a tag (double, then a 0/1 byte), written inline.
    ar.writeDouble(interval.days);
    ar.writeUInt8(interval.valid ? 1 : 0);
    ar.writeString(name);
    ar.writeString(location);
    ar.writeString(latitude);
    ar.writeString(longitude);
    ar.writeString(magneticCorrection);
    ar.writeInt32(altitude);
}

bool WorkSessionData::load(Archive& ar)
{
    const std::int32_t version = ar.readInt32();
    if (!ar.ok())
        return false;
    if (version != kVersion) {
        ar.fail(QStringLiteral("Unknown work session version %1").arg(version));
        return false;
    }
    // Reading into a copy keeps *this unchanged when any later read fails.
    WorkSessionData d;
    d.contact = ar.readString();
    if (!readTag(ar, &d.deployment) || !readTag(ar, &d.recovery))
        return false;
    // Any nonzero value loads as TRUE, and store writes only 0 or 1, so gmt round-trips as
    // FALSE/TRUE.
    d.gmt = ar.readInt32() != 0 ? TRUE : FALSE;
    d.comment = ar.readString();
    d.interval.days = ar.readDouble();
    bool valid = false;
    if (!readFlag(ar, &valid))
        return false;
    d.interval.valid = valid;
    d.name = ar.readString();
    d.location = ar.readString();
    d.latitude = ar.readString();
    d.longitude = ar.readString();
    d.magneticCorrection = ar.readString();
    d.altitude = ar.readInt32();
    // The string, double and int reads are not checked one by one; this single check catches a
    // failure in any of them before the copy.
    if (!ar.ok())
        return false;
    *this = std::move(d);
    return true;
}

// Each getter skips null out pointers and always returns S_OK.
HRESULT CTLVWorkSession::GetContactPerson(QString* contact)
{
    if (contact)
        *contact = m_data.contact;
    return S_OK;
}

HRESULT CTLVWorkSession::GetDeploymentTimes(TimeTag* deployment, TimeTag* recovery, BOOL* gmt)
{
    if (deployment)
        *deployment = m_data.deployment;
    if (recovery)
        *recovery = m_data.recovery;
    if (gmt)
        *gmt = m_data.gmt;
    return S_OK;
}

HRESULT CTLVWorkSession::GetComment(QString* comment)
{
    if (comment)
        *comment = m_data.comment;
    return S_OK;
}

HRESULT CTLVWorkSession::GetRecordInterval(DateSpan* interval)
{
    if (interval)
        *interval = m_data.interval;
    return S_OK;
}

HRESULT CTLVWorkSession::GetStationInfo(QString* name, QString* location, QString* latitude, QString* longitude,
                                        QString* magneticCorrection, std::int32_t* altitude)
{
    if (name)
        *name = m_data.name;
    if (location)
        *location = m_data.location;
    if (latitude)
        *latitude = m_data.latitude;
    if (longitude)
        *longitude = m_data.longitude;
    if (magneticCorrection)
        *magneticCorrection = m_data.magneticCorrection;
    if (altitude)
        *altitude = m_data.altitude;
    return S_OK;
}

// Unlike the other getters, a null pointer here is an error.
HRESULT CTLVWorkSession::GetChangeCount(std::uint32_t* count)
{
    if (!count)
        return E_POINTER;
    *count = m_changes;
    return S_OK;
}

// Storing reports the archive's state after all writes. A successful load counts as one change, so
// a caller that compares counts sees that the data was replaced; a failed load leaves the data and
// the count as they were.
HRESULT CTLVWorkSession::Serialize(Archive* archive)
{
    if (!archive)
        return E_POINTER;
    if (archive->IsStoring()) {
        m_data.store(*archive);
        return archive->ok() ? S_OK : STG_E_WRITEFAULT;
    }
    if (!m_data.load(*archive))
        return STG_E_READFAULT;
    ++m_changes;
    return S_OK;
}

// Each setter counts a change even when the new value equals the old one.
HRESULT CTLVWorkSession::SetContactPerson(const QString& contact)
{
    m_data.contact = contact;
    ++m_changes;
    return S_OK;
}

HRESULT CTLVWorkSession::SetDeploymentTimes(TimeTag deployment, TimeTag recovery, BOOL gmt)
{
    m_data.deployment = deployment;
    m_data.recovery = recovery;
    m_data.gmt = gmt;
    ++m_changes;
    return S_OK;
}

HRESULT CTLVWorkSession::SetComment(const QString& comment)
{
    m_data.comment = comment;
    ++m_changes;
    return S_OK;
}

HRESULT CTLVWorkSession::SetRecordInterval(DateSpan interval)
{
    m_data.interval = interval;
    ++m_changes;
    return S_OK;
}

HRESULT CTLVWorkSession::SetStationInfo(const QString& name, const QString& location, const QString& latitude,
                                        const QString& longitude, const QString& magneticCorrection,
                                        std::int32_t altitude)
{
    m_data.name = name;
    m_data.location = location;
    m_data.latitude = latitude;
    m_data.longitude = longitude;
    m_data.magneticCorrection = magneticCorrection;
    m_data.altitude = altitude;
    ++m_changes;
    return S_OK;
}

} // namespace marlog::components
