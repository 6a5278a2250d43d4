#pragma once
// The device types a port can be set up with, one prototype of each in
// the order the set-up lists them. New devices are made with Clone().
//
// The logger printout types take the places before the two KVB readers
// when they are added; everything that lists or looks up types goes
// through this one function.
#include "comdevice.h"

#include <memory>
#include <vector>

std::vector<std::unique_ptr<CComDevice>> MakeDeviceTypes();

// A new device of the named type, or null.
std::unique_ptr<CComDevice> MakeDevice(const std::vector<std::unique_ptr<CComDevice>>& types, const QString& typeName);
