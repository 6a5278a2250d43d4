#pragma once
// Plugs the download, the device commands, the deployment information and
// the list appearance into the raw data views, the record document and the
// main frame. Called once before the application starts (after the raw
// data view is installed).
class CMainFrame;

void InstallDeviceCommands();
// Gives the main toolbar's device commands (port set-up, datalogger mode
// and logging, speed, clock, erase, self-check), which the frame hands to
// the active raw data view, their check marks and enabled states.
// The program's composition root does this for the program's frame.
void WireFrameDeviceCommands(CMainFrame* frame);
// Brings the main frame's device commands up to date (enabled, checked).
void UpdateDeviceCommandUI();
