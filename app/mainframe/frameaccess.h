#pragma once
// Program-wide access to the main frame and the active document window.
class CMainFrame;
class CChildFrame;
class CFrameDocument;
class QWidget;

// The registered main window when it is a CMainFrame, else null.
CMainFrame* GetMainFrame();
// The main frame's active document window, or null.
CChildFrame* GetActiveChildFrame();
// The active document window's raw data view, or null.
QWidget* GetActiveView();
// The active document window's document, or null.
CFrameDocument* GetActiveDocument();
