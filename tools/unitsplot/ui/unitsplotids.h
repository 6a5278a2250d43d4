/*
 * Fixed numbers of the tool: toolbar, icon and dialog resource numbers, the command ids the
 * control dispatches, and the class ids with ProgIDs under which the control and its property page
 * are registered.
 */
#pragma once
// Resource numbers and class ids of the engineering-values graph tool.
#include "platform/guid.h"

inline constexpr int IDR_UNITSPLOT_TOOLBAR = 206;
inline constexpr int IDI_UNITSPLOT = 204;
inline constexpr int IDD_GRAPH_SETUP = 301;
inline constexpr int IDD_DOCUMENT_PAGE = 211;

inline constexpr int ID_QUICK_SETUP = 38007;
inline constexpr int ID_REFRESH_GRAPH = 38008;
inline constexpr int ID_RECALC_ENGVALUES = 38011;
inline constexpr int ID_SHIFT_DATE_BACKWARD = 38012;
inline constexpr int ID_SHIFT_DATE_FORWARD = 38015;

// Paired with UnitsPlotProgId by RegisterUnitsPlotClasses.
inline constexpr CLSID UnitsPlotClsid = MakeGuid("{185A5178-A6E6-11D2-BD74-50402A000000}");
inline constexpr const char* UnitsPlotProgId = "UNITSPLOT.UnitsPlotCtrl.1";
inline constexpr CLSID UnitsPlotPropPageClsid = MakeGuid("{185A5179-A6E6-11D2-BD74-50402A000000}");
inline constexpr const char* UnitsPlotPropPageProgId = "UNITSPLOT.UnitsPlotPropPage.1";
