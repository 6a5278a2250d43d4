#pragma once
// Plugs the main frame, the document windows, the splash, the tip of the
// day and the About box into the application object and the record
// document. Called once before CMarlogApp::InitInstance.
void InstallFrameHooks();

class CMainFrame;
// The program's main frame with its toolbar, status bar and Control
// Center; null when it could not be built.
CMainFrame* CreateProgramMainFrame();
