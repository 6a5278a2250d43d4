/*
 * Constants used by the module table, the control and its registration: toolbar, icon and dialog
 * resources, the two commands handled in OnCommand, and class and prog ids.
 */
#pragma once
// Resource numbers and class ids of the inter-dependency graph tool.
#include "platform/guid.h"

inline constexpr int IDR_PAIRPLOT_TOOLBAR = 202;
inline constexpr int IDI_PAIRPLOT = 201;
inline constexpr int IDD_INTERDEP_SETUP = 301;

inline constexpr int ID_INTERDEP_SETUP = 38007;
inline constexpr int ID_INTERDEP_REFRESH = 38008;

inline constexpr CLSID PairPlotClsid = MakeGuid("{11ADC3B8-E419-11D2-B139-20D8EF000000}");
inline constexpr const char* PairPlotProgId = "PAIRPLOT.PairPlotCtrl.1";
inline constexpr CLSID PairPlotPropPageClsid = MakeGuid("{11ADC3B9-E419-11D2-B139-20D8EF000000}");
inline constexpr const char* PairPlotPropPageProgId = "PAIRTPLOT.PairPlotPropPage.1";
