#pragma once
// Fixed texts, numbers and ids of the serial-port server.
#include "platform/guid.h"

#include <QString>

namespace serialbridge {

inline const QString kCaption = QStringLiteral("Tolvane COM Port Server");
inline const QString kNotAvailable = QStringLiteral("Not available");
inline const QString kPortTypeNotKnown = QStringLiteral("Port type not known");
inline const QString kNotUsed = QStringLiteral("Not Used");
inline const QString kError = QStringLiteral("Error");
inline const QString kNoPorts
    = QStringLiteral("The computer has no available COM ports!\nCheck if ports are used by other applications");
inline const QString kSetupStoreFailed = QStringLiteral("Cannot open COM Server configuration file for storing!");
inline const QString kSetupLoadFailed = QStringLiteral("Cannot open COM Server configuration file for loading!");
inline const QString kSetupWrongVersion = QStringLiteral("Wrong file version. Cannot load!");
inline const QString kSetupDamaged
    = QStringLiteral("The COM Server configuration file is damaged or incomplete.\nThe port setup was not changed.");
inline const QString kSetupCaption = QStringLiteral("COM Ports Setup");
// A port whose device went away, picked again while it is still gone: the
// port name and the probe's reason.
inline const QString kDeviceStillGone = QStringLiteral(
    "The device on %1 went away and cannot be opened again:\n%2\nPlug it in again, then pick it again.");
inline const QString kCannotCreateControl = QStringLiteral("Cannot create MSComm ActiveX control!");
inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 0;
inline const QString kBuildNumber = QStringLiteral("18");

inline constexpr const char* kControlProgId = "SERIALBRIDGE.SerialBridgeCtrl.1";
inline constexpr CLSID kControlClsid = MakeGuid("{ECE46248-E726-11D1-B072-FEA11A000000}");
inline constexpr const char* kPropPageProgId = "SERIALBRIDGE.SerialBridgePropPage.1";
inline constexpr CLSID kPropPageClsid = MakeGuid("{2B6E6E38-E72A-11D1-B072-FEA11A000000}");

inline constexpr int kFirstPort = 1;
inline constexpr int kLastPort = 16;
// Serial controls carry the id 0x8000 + port; reading timers port + 47.
inline constexpr int kSerialControlIdBase = 0x8000;
inline constexpr int kReadingTimerIdBase = 47;

} // namespace serialbridge
