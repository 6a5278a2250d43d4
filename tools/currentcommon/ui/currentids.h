/*
 * Numbers for the current tools' commands, toolbar, icon and dialogs, and for every control of the
 * setup and speed-pair dialogs. The dialogs tag their widgets with these through SetControlId, and
 * the tool control answers the two command numbers in OnCommand.
 */
#pragma once
// Command and control numbers of the current tools.

inline constexpr int ID_SHOW_SETUP = 38007;
// Answered in CCurrentToolCtrl::OnCommand, which routes it to OnRedraw.
inline constexpr int ID_REDRAW_GRAPH = 38008;

inline constexpr int IDR_CURRENT_TOOLBAR = 205;
inline constexpr int IDI_CURRENT_TOOL = 203;

// The "Graph Setup" dialog.
inline constexpr int IDD_CURRENT_SETUP = 301;
// The large heading at the top of the setup dialog, styled in InitDialog.
inline constexpr int IDC_SETUP_HEADING = 303;
inline constexpr int IDC_TITLE_FRAME = 210;
inline constexpr int IDC_SHOW_TITLE = 208;
inline constexpr int IDC_TITLE_TEXT = 209;
inline constexpr int IDC_NO_SHADOWS = 305;
inline constexpr int IDC_AVERAGING = 304;
inline constexpr int IDC_LINE_WIDTH = 306;
inline constexpr int IDC_PRESET_VKM9 = 206;
inline constexpr int IDC_PRESET_VKM7 = 211;
inline constexpr int IDC_PRESET_CUSTOM = 212;
inline constexpr int IDC_SPEED_LABEL = 218;
inline constexpr int IDC_DIRECTION_LABEL = 220;
// Its text and meaning depend on the tool: block averaging for the stick graph, kilometres for the
// progressive diagram.
inline constexpr int IDC_OPTION_CHECK = 219;
inline constexpr int IDC_MANUAL_SCALE = 201;
inline constexpr int IDC_MANUAL_AXIS = 202;
inline constexpr int IDC_TIME_FRAME = 315;
inline constexpr int IDC_FIXED_TIME = 316;
inline constexpr int IDC_START_DATE = 214;
inline constexpr int IDC_END_DATE = 215;
inline constexpr int IDC_START_TIME = 216;
inline constexpr int IDC_END_TIME = 217;

// The "Select Current Speed Pair" dialog.
inline constexpr int IDD_SPEED_PAIR = 203;
inline constexpr int IDC_SPEED_CHANNEL = 221;
inline constexpr int IDC_DIRECTION_CHANNEL = 222;
