/*
 * Declares the registration identifiers of the stick graph control and of its property page: a
 * class id and a ProgID for each.
 */
#pragma once
// Class ids of the stick graph tool.
#include "platform/guid.h"

inline constexpr CLSID FeatherPlotClsid = MakeGuid("{86F8B441-3FDA-4030-8AFD-30FA51C271F2}");
inline constexpr const char* FeatherPlotProgId = "FEATHERPLOT.FeatherPlotCtrl.1";
inline constexpr CLSID FeatherPlotPropPageClsid = MakeGuid("{B760149C-2500-4481-AA9D-3EE551776BDE}");
inline constexpr const char* FeatherPlotPropPageProgId = "FEATHERPLOT.FeatherPlotPropPage.1";
