#pragma once
// The station library browser in the Control Center's "Stations" tab: the
// SiteBrowser control, created by its ProgID and driven by name.

// Installs the factory of the "Stations" tab and the main frame's hand-over
// of a station to the library (WM_ADD_STATION_TO_LIBRARY).
void InstallStationLibrary();
