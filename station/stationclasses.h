#pragma once
// Makes the station and sensor classes creatable in a program that links
// the station library: "SiteModel.CLSID_CCOMSiteModel.1.0" and
// "TLVSensor.CLSID_CCOMTLVSensor.1.0".
namespace marlog::station {
void RegisterStationClasses();
} // namespace marlog::station

using marlog::station::RegisterStationClasses;
