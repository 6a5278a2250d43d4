#pragma once
// The raw data view's station commands: the station configuration of the
// document and handing the station to the custom station library.
#include <functional>

class CMarlogView;
struct ISiteModel;

// Runs the configuration of a station; the default shows the station's
// own dialog. Tests replace it.
std::function<void(ISiteModel* station)>& stationConfigurationHook();

// Configures the document's station; when it changed, the engineering
// values are recalculated, the tools refreshed and the list retitled.
void ShowStationInfo(CMarlogView* view);
// Posts the document's station to the main window for the library.
void AddStationToLibrary(CMarlogView* view);

void InstallStationCommands();
