/*
 * Declares the work session component: WorkSessionData holds the session's fields and their
 * archive layout, and CTLVWorkSession implements ITLVWorkSession over one such record plus a
 * change counter.
 */
#pragma once
// TLVWorkSession: the deployment record of one record document.
#include "interfaces/itlvworksession.h"

namespace marlog::components {

// Plain data; its fields are listed in the order store writes them.
struct WorkSessionData {
    QString contact;
    TimeTag deployment;
    TimeTag recovery;
    BOOL gmt = FALSE;
    QString comment;
    DateSpan interval;
    QString name, location, latitude, longitude, magneticCorrection;
    std::int32_t altitude = 0;

    void store(Archive& ar) const;
    // Parses a whole record into *this; false (archive failed) otherwise.
    bool load(Archive& ar);
    // store writes this first and load rejects any other value, so a layout change needs a new
    // number, and files written with the old number then fail to load.
    static constexpr std::int32_t kVersion = 1;
};

class CTLVWorkSession final : public ComObject<ITLVWorkSession> {
public:
    HRESULT GetContactPerson(QString* contact) override;
    HRESULT GetDeploymentTimes(TimeTag* deployment, TimeTag* recovery, BOOL* gmt) override;
    HRESULT GetComment(QString* comment) override;
    HRESULT GetRecordInterval(DateSpan* interval) override;
    HRESULT GetStationInfo(QString* name, QString* location, QString* latitude, QString* longitude,
                           QString* magneticCorrection, std::int32_t* altitude) override;
    HRESULT GetChangeCount(std::uint32_t* count) override;
    HRESULT Serialize(Archive* archive) override;
    HRESULT SetContactPerson(const QString& contact) override;
    HRESULT SetDeploymentTimes(TimeTag deployment, TimeTag recovery, BOOL gmt) override;
    HRESULT SetComment(const QString& comment) override;
    HRESULT SetRecordInterval(DateSpan interval) override;
    HRESULT SetStationInfo(const QString& name, const QString& location, const QString& latitude,
                           const QString& longitude, const QString& magneticCorrection,
                           std::int32_t altitude) override;

private:
    WorkSessionData m_data;
    // Starts at 0 for each object; each setter and each successful load add one, and as an
    // unsigned value it wraps to 0 after its maximum.
    std::uint32_t m_changes = 0;
};

} // namespace marlog::components
