/*
 * Resource numbers, command ids, and the class ids and ProgIDs of the raw-data graph tool's
 * control and its property page; each CLSID sits next to the ProgID it goes with, and the two
 * commands are the quick setup and the graph refresh.
 */
#pragma once
// Resource numbers and class ids of the raw-data graph tool.
#include "platform/guid.h"

inline constexpr int IDR_COUNTSPLOT_TOOLBAR = 205;
inline constexpr int IDI_COUNTSPLOT = 202;
inline constexpr int IDD_RAW_GRAPH_SETUP = 301;

inline constexpr int ID_RAW_QUICK_SETUP = 38007;
inline constexpr int ID_RAW_REFRESH_GRAPH = 38008;

inline constexpr CLSID CountsPlotClsid = MakeGuid("{B61C3A99-926D-11D2-B0D6-545B5E000000}");
inline constexpr const char* CountsPlotProgId = "COUNTSPLOT.CountsPlotCtrl.1";
inline constexpr CLSID CountsPlotPropPageClsid = MakeGuid("{B61C3A9A-926D-11D2-B0D6-545B5E000000}");
inline constexpr const char* CountsPlotPropPageProgId = "COUNTSPLOT.CountsPlotPropPage.1";
