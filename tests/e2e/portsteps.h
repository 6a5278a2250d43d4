#pragma once
// The steps of the end-to-end tests on serial ports, as a user takes them:
// a document's window made the active one, the port set-up sheet opened
// with Connect and its drop-down lists picked, the "Select COM Port"
// dialog answered, and a port's device set up directly on a document's
// serial-port control where a test needs a port before its steps begin.
#include "programfixture.h"

#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QComboBox;
class QDialog;

namespace e2e {

inline const QString kLoggerDevice = QStringLiteral("Datalogger 4479 - Simple Printout");
inline const QString kNotUsed = QStringLiteral("Not Used");

// The ids of the drop-down lists on a port's page of the set-up sheet.
constexpr int kDeviceBox = 220;
constexpr int kBaudBox = 221;

// Makes the window of a document the active one, as a click on it does.
bool Activate(Program& program, CMarlogDoc* doc);
// File > Close of a document: true when it closed without a box.
bool CloseQuietly(Program& program, CMarlogDoc* doc);

// Sets up a port of the active document's serial-port control for a
// device type, as the set-up sheet does when that device is picked.
bool SetPortDevice(Program& program, int port, const QString& type);

// The port set-up sheet while it shows, or null.
QDialog* PortSetUpSheet();
// Picks an entry of a drop-down list as the user does: the list opens and
// the entry is clicked.
bool Pick(QComboBox* box, const QString& text);
// The box of a port's page in the sheet (the page's tab clicked first).
QComboBox* PortBox(QDialog* sheet, const QString& port, int boxId);

// Connect on the main toolbar: the sheet opens, `onSheet` works it, and
// its Close button closes it. False when the button is not there or
// greyed, or the sheet did not show and close.
bool Connect(Program& program, const std::function<void(QDialog*)>& onSheet);
// Connect, picking each port's device on its page ("Not Used" takes the
// device off). Every question the sheet asks is answered by the program's
// responder. False when an entry could not be picked.
bool ConnectDevices(Program& program, const std::vector<std::pair<QString, QString>>& devices);

// Answers the "Select COM Port" dialog, once it shows, with a click on the
// row of `port` and OK.
void ChoosePortWhenAsked(const QString& port);

} // namespace e2e
