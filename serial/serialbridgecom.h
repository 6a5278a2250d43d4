#pragma once
// The control and its property page as component objects: each answers
// IControlWindow, whose window is the CSerialBridgeCtrl (or the page).
#include "platform/unknown.h"

// The class object of one of the library's classes (for the module).
HRESULT SerialBridgeGetClassObject(REFCLSID clsid, REFIID riid, void** ppv);
