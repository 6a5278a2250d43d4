#pragma once
// The deployment record of one record document: deployment and recovery
// times with the GMT flag, the recording interval, the station's location
// texts and altitude, the contact person and a free comment.
//
// Created by ProgID "TLVWorkSession.CLSID_CCOMTLVWorkSession.1.0" (class id
// TLVWorkSessionClsid). Methods return 0 (S_OK) on success; null
// out-pointers are skipped. Every getter gives what the setters stored;
// times and the interval keep their valid flags and are not valid until set.
#include "interfaces/types.h"
#include "platform/unknown.h"

#include <QString>

#include <cstdint>

struct ITLVWorkSession : IUnknown {
    static constexpr IID iid = MakeGuid("{9E075977-A3F3-11D2-B0E4-969D4B000000}");

    // 1.
    virtual HRESULT GetContactPerson(QString* contact) = 0;
    // 2.
    virtual HRESULT GetDeploymentTimes(TimeTag* deployment, TimeTag* recovery, BOOL* gmt) = 0;
    // 3. Free text; may hold CR LF.
    virtual HRESULT GetComment(QString* comment) = 0;
    // 4. As set, or as IKVBRawdata::DetectRecordInterval left it.
    virtual HRESULT GetRecordInterval(DateSpan* interval) = 0;
    // 5.
    virtual HRESULT GetStationInfo(QString* name, QString* location, QString* latitude, QString* longitude,
                                   QString* magneticCorrection, std::int32_t* altitude) = 0;
    // 6. A counter that grows with every change of the session's content
    //    (setters and loading), so that an owner can tell whether the
    //    session changed since it last looked.
    virtual HRESULT GetChangeCount(std::uint32_t* count) = 0;
    // 7. Stores or loads the session's own record at the archive's
    //    position. A load that fails leaves the session as it was and
    //    returns STG_E_READFAULT.
    virtual HRESULT Serialize(Archive* archive) = 0;
    // 8.
    virtual HRESULT SetContactPerson(const QString& contact) = 0;
    // 9.
    virtual HRESULT SetDeploymentTimes(TimeTag deployment, TimeTag recovery, BOOL gmt) = 0;
    // 10.
    virtual HRESULT SetComment(const QString& comment) = 0;
    // 11. Kept as given, a not-valid span included.
    virtual HRESULT SetRecordInterval(DateSpan interval) = 0;
    // 12. Same order as GetStationInfo.
    virtual HRESULT SetStationInfo(const QString& name, const QString& location, const QString& latitude,
                                   const QString& longitude, const QString& magneticCorrection,
                                   std::int32_t altitude) = 0;
};

inline constexpr CLSID TLVWorkSessionClsid = MakeGuid("{6C72A9D3-9D14-4C26-98D9-3511AAE8A721}");
inline constexpr const char* TLVWorkSessionProgId = "TLVWorkSession.CLSID_CCOMTLVWorkSession.1.0";
