/*
 * Registers the four data component classes with the COM runtime. Each class is registered under
 * its ProgID (converted from Latin-1), its class ID and a factory that creates the matching C++
 * class. They can be created by ProgID only after this has run.
 */
#include "registerdatacomponents.h"

#include "engdata.h"
#include "kvbdatainterface.h"
#include "stationdata.h"
#include "worksession.h"

#include "platform/comruntime.h"

void RegisterDataComponentClasses()
{
    using namespace marlog::components;
    using marlog::com::CreateInstanceOf;
    using marlog::com::RegisterComClass;
    RegisterComClass({ QString::fromLatin1(KVBDataInterfaceProgId), KVBDataInterfaceClsid,
                       &CreateInstanceOf<CKVBDataInterface> });
    RegisterComClass({ QString::fromLatin1(TLVWorkSessionProgId), TLVWorkSessionClsid,
                       &CreateInstanceOf<CTLVWorkSession> });
    RegisterComClass({ QString::fromLatin1(TLVStationDataProgId), TLVStationDataClsid,
                       &CreateInstanceOf<CTLVStationData> });
    RegisterComClass({ QString::fromLatin1(TLVEngdataProgId), TLVEngdataClsid,
                       &CreateInstanceOf<CTLVEngdata> });
}
