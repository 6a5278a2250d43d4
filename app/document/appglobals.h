#pragma once
// Process-wide state of the main program.
#include "interfaces/ikvbdatainterface.h"
#include "platform/hresult.h"

// The registry of open record documents: created once at start-up,
// released last at exit; borrowed by every document and handed to tools.
extern IKVBDataInterface* g_pDataInterfaces;
// Start-up scheme: TRUE opens an empty record document at start-up, FALSE
// shows the start menu ("EmptyDocument" = 1 in the registry).
extern BOOL g_bEmptyDocument;
// Month-first dates in the raw data list; FALSE at every start.
extern BOOL g_bUSDateFormat;

// The caption of every message box of the main program.
inline constexpr const char* MarlogCaption = "Data Reading Program 7413";
