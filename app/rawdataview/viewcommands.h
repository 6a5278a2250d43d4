#pragma once
// Command ids of the raw data view: its toolbar (resource 104) and its
// context menu (resource 115).
namespace RawViewCmd {
inline constexpr int DownloadFromStart = 32773;
inline constexpr int ShowIncomingRecords = 32774;
inline constexpr int DeleteSelected = 32775;
inline constexpr int SplitRecord = 32779;
inline constexpr int RecalculateTimeTags = 32780;
inline constexpr int InsertTimeStamp = 32781;
inline constexpr int RemoveAllTimeStamps = 32782;
inline constexpr int Resume = 32785;
inline constexpr int Pause = 32786;
inline constexpr int Reset = 32787;
inline constexpr int DeploymentInformation = 32789;
inline constexpr int EditRecords = 32792;
inline constexpr int SearchDoubtful = 32793;
inline constexpr int CopyToClipboard = 32794;
inline constexpr int ClearAllRecords = 32796;
inline constexpr int CollateWithNext = 32798;
inline constexpr int AutodetectInterval = 32807;
inline constexpr int RebuildList = 32809;
inline constexpr int CopyToNewDocument = 32812;
inline constexpr int ListAppearance = 32818;
inline constexpr int PrintSetup = 57606;
inline constexpr int Print = 57607;
inline constexpr int PrintPreview = 57609;
inline constexpr int Undo = 57643;

// Commands that replace or edit the records or their time tags: greyed
// while a download fills the document, whose records would mix with theirs.
inline constexpr int ChangingRecords[] = { Undo, DeleteSelected, SplitRecord, CollateWithNext, EditRecords,
    ClearAllRecords, InsertTimeStamp, RemoveAllTimeStamps, RecalculateTimeTags, AutodetectInterval };

inline constexpr int ToolBarResource = 104;
inline constexpr int ContextMenuResource = 115;
} // namespace RawViewCmd
