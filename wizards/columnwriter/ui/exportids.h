/*
 * Gives the export wizard's page templates, dialogs and controls their fixed numbers. Page and
 * dialog numbers name templates, and control numbers are attached to widgets with SetControlId
 * when the pages and dialogs build them.
 */
#pragma once
// Control ids and template ids of the export wizard.
namespace exportids {

// Pages.
inline constexpr int kPageFiles = 204;
inline constexpr int kPageFiletype = 211;
inline constexpr int kPageSetup1 = 205;
inline constexpr int kPageSetup2 = 206;
inline constexpr int kPageOverview = 207;
// Dialogs.
inline constexpr int kProgressDlg = 210;
inline constexpr int kAboutDlg = 212;
inline constexpr int kOverwriteDlg = 214;
inline constexpr int kFormatDlg = 217;

// Carried by the title strip of every page and of the About box.
inline constexpr int kTitleStrip = 1026;
// "Files".
inline constexpr int kSourceFolder = 1000;
inline constexpr int kSourceName = 1001;
inline constexpr int kBrowse = 1002;
inline constexpr int kTargetFolder = 1003;
inline constexpr int kTargetName = 1004;
inline constexpr int kEngineering = 1035;
// "Select Filetype".
inline constexpr int kType6237 = 1020;
inline constexpr int kTypeStandard = 1021;
inline constexpr int kTypeCustom = 1022;
inline constexpr int kSetupFormat = 1038;
inline constexpr int kPreview = 1044;
// "ASCII Setup 1".
inline constexpr int kChannelSeparator = 1003;
inline constexpr int kRecordSeparator = 1004;
inline constexpr int kEndOfFile = 1005;
inline constexpr int kRecordNumbers = 1009;
inline constexpr int kHeader = 1010;
inline constexpr int kTimeTags = 1015;
inline constexpr int kHeaderText = 1016;
// "ASCII Setup 2".
inline constexpr int kStandardOrder = 1008;
inline constexpr int kOrderText = 1013;
inline constexpr int kEveryNth = 1014;
inline constexpr int kLabelLine = 1019;
// "Overview".
inline constexpr int kOverview = 1017;
// Dialogs.
inline constexpr int kProgressBar = 1018;
inline constexpr int kFormatEdit = 1039;
inline constexpr int kFormatPreview = 1041;
inline constexpr int kMakeDefault = 1043;

} // namespace exportids
