/*
 * Class and property-page ids of the current scatter plot control with their prog ids; the
 * module's class table registers the control under the first pair.
 */
#pragma once
// Class ids of the current scatter plot tool.
#include "platform/guid.h"

inline constexpr CLSID VelocityCloudClsid = MakeGuid("{FCA60105-CA21-4975-A0F2-AA8B1FAED297}");
inline constexpr const char* VelocityCloudProgId = "VELOCITYCLOUD.VelocityCloudCtrl.1";
inline constexpr CLSID VelocityCloudPropPageClsid = MakeGuid("{C4AFD946-4299-4BCD-9481-9DA82DD069D3}");
inline constexpr const char* VelocityCloudPropPageProgId = "VELOCITYCLOUD.VelocityCloudPropPage.1";
