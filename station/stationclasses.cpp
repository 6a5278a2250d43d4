/*
 * Registers the station and the sensor class with the COM runtime, so each can be created by its
 * ProgID or class id.
 */
#include "stationclasses.h"

#include "sitemodel.h"
#include "tlvsensor.h"

#include "platform/comruntime.h"

namespace marlog::station {

void RegisterStationClasses()
{
    using namespace marlog::com;
    RegisterComClass({QString::fromLatin1(SiteModelProgId), SiteModelClsid, &CreateInstanceOf<SiteModel>});
    RegisterComClass({QString::fromLatin1(TLVSensorProgId), TLVSensorClsid, &CreateInstanceOf<TLVSensor>});
}

} // namespace marlog::station
