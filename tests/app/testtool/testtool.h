#pragma once
// The test tool module: tool controls that record every call of the tool
// contract, for the host's tests. The log is a process-wide list kept as a
// property of the application object, so the test program and the module
// share it: entries are "<instance> <call>", instances numbered from 1 in
// creation order.
#include "platform/guid.h"

inline constexpr const char* TestToolModuleFile = "libmarlog_testtool.so";
inline constexpr const char* TestToolLogProperty = "marlogTestToolLog";

// Answers IToolDataLink, has a toolbar (id 9001) and fires EngdataChanged
// on request; sends the busy brackets to the host frame in Initialize.
// Of the host's commands it offers print alone, logged as "Command 57607".
inline constexpr const char* RecordingToolProgId = "MARLOGTEST.RecordingToolCtrl.1";
inline constexpr CLSID RecordingToolClsid = MakeGuid("{F01FC0AA-E3A9-4FBF-9AB7-214825AE2AF5}");
// IToolPlugin only, no toolbar.
inline constexpr const char* PlainToolProgId = "MARLOGTEST.PlainToolCtrl.1";
inline constexpr CLSID PlainToolClsid = MakeGuid("{EAF24F85-BAD9-45DC-B3A3-AA409E41BFAE}");
// A control without IToolPlugin.
inline constexpr const char* NoPluginProgId = "MARLOGTEST.NoPluginCtrl.1";
inline constexpr CLSID NoPluginClsid = MakeGuid("{644BB916-387C-423F-B266-17829DA9E649}");
// A class whose instances cannot be created.
inline constexpr const char* FailingToolProgId = "MARLOGTEST.FailingCtrl.1";
inline constexpr CLSID FailingToolClsid = MakeGuid("{33ECE2B5-5FAF-4901-ACCC-BC77E3C84726}");

inline constexpr unsigned RecordingToolBarId = 9001;
inline constexpr int RecordingToolCommand = 57607;
