#pragma once
// Message boxes of the station component.
//
// Every box of the station component carries the caption "Tolvane Station
// COM"; a box asked for with type 0 gets the OK button and the exclamation
// icon. The station logic has no widgets: the program or module that hosts
// it installs a presenter that shows the box. Without a presenter (no main
// window) no box is shown and the result is 0.
#include <QString>

#include <functional>

namespace marlog::station {

inline constexpr const char* kStationCaption = "Tolvane Station COM";
inline constexpr const char* kCannotCreateSensorText = "Cannot create TLVSensor COM\nCOM possibly not registered";

// Box type bits in the platform's numbering.
inline constexpr unsigned kBoxOk = 0x00;
inline constexpr unsigned kBoxIconError = 0x10;
inline constexpr unsigned kBoxIconExclamation = 0x30;

// Shows a box with the given text, caption and type bits; returns the id of
// the button pressed.
using StationBoxPresenter = std::function<int(const QString& text, const QString& caption, unsigned type)>;

// Installs (or, with an empty function, removes) the presenter.
void SetStationBoxPresenter(StationBoxPresenter presenter);
bool HasStationBoxPresenter();

// Shows a box of the station component: caption and type rule applied.
int StationMessageBox(const QString& text, unsigned type = 0);

} // namespace marlog::station
