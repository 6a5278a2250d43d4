/*
 * Builds the list of device prototypes and makes devices by type name from it. MakeDevice scans
 * the given list in order and clones the first prototype whose TypeName equals the name exactly.
 */
#include "devicetypes.h"

#include "kvbreaderdevice.h"
#include "loggerdevices.h"

std::vector<std::unique_ptr<CComDevice>> MakeDeviceTypes()
{
    std::vector<std::unique_ptr<CComDevice>> types;
    types.push_back(std::make_unique<CDeckUnitDevice>());
    types.push_back(std::make_unique<CDeckUnitCascadeDevice>());
    types.push_back(std::make_unique<CScanningUnitDevice>());
    types.push_back(std::make_unique<CPlugInBoardDevice>());
    types.push_back(std::make_unique<CLogger4479Device>());
    types.push_back(std::make_unique<CLogger4471Device>());
    types.push_back(std::make_unique<CKVBReaderDevice>());
    types.push_back(std::make_unique<CKVBReaderEDevice>());
    return types;
}

std::unique_ptr<CComDevice> MakeDevice(const std::vector<std::unique_ptr<CComDevice>>& types, const QString& typeName)
{
    // The first match wins, so a later prototype with the same TypeName is never reached. A name
    // that matches none gives null.
    for (const auto& type : types)
        if (type->TypeName() == typeName)
            return type->Clone();
    return nullptr;
}
