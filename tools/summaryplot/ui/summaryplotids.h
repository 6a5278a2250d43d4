/*
 * Numbers that the statistics graph tool shares with its host: the toolbar, icon and dialog
 * resources, the four toolbar commands, and the COM class id and ProgID its objects are created
 * by.
 */
#pragma once
// Resource numbers, commands and class ids of the statistics graph tool.
#include "platform/guid.h"

inline constexpr int IDR_SUMMARYPLOT_TOOLBAR = 204;
inline constexpr int IDI_SUMMARYPLOT = 202;
inline constexpr int IDD_SUMMARY_SETUP = 301;

inline constexpr int ID_SUMMARY_SETUP = 38007;
inline constexpr int ID_SUMMARY_REFRESH = 38008;
inline constexpr int ID_INCREASE_CELL_WIDTH = 38010;
inline constexpr int ID_DECREASE_CELL_WIDTH = 38011;

inline constexpr CLSID SummaryPlotClsid = MakeGuid("{A4AC79DE-A7DD-11D2-B0E6-187596000000}");
inline constexpr const char* SummaryPlotProgId = "SummaryPlot.CLSID_CTLVStatisricsCtrl.1.0";
