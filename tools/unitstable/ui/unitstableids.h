/*
 * Fixed numbers of the engineering-values list tool: its toolbar and icon resources, a
 * clipboard-copy dialog, its command ids, and the class ids and prog ids of the control and of its
 * property page.
 */
#pragma once
// Resource numbers, commands and class ids of the engineering-values list.
#include "platform/guid.h"

inline constexpr int IDR_UNITSTABLE_TOOLBAR = 205;
inline constexpr int IDI_UNITSTABLE = 202;
inline constexpr int IDD_COPY_CLIPBOARD = 168;

inline constexpr int ID_REBUILD_LIST = 38008;
inline constexpr int ID_RECALC_ENGDATA = 32771;
inline constexpr int ID_COPY_ENGDATA = 32770;
inline constexpr int ID_FILE_PRINT_DIRECT = 57608;

inline constexpr CLSID UnitsTableClsid = MakeGuid("{276D3CC9-A55D-11D2-BD74-50402A000000}");
inline constexpr const char* UnitsTableProgId = "UNITSTABLE.UnitsTableCtrl.1";
inline constexpr CLSID UnitsTablePropPageClsid = MakeGuid("{276D3CCA-A55D-11D2-BD74-50402A000000}");
inline constexpr const char* UnitsTablePropPageProgId = "UNITSTABLE.UnitsTablePropPage.1";
