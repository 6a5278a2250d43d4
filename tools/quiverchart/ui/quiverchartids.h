/*
 * Class ids and ProgIDs of the chart control and its property page; each id and ProgID pair names
 * one creatable class.
 */
#pragma once
// Class ids of the progressive vector diagram tool.
#include "platform/guid.h"

inline constexpr CLSID QuiverChartClsid = MakeGuid("{3C49F1B6-401C-4802-997E-926D863B1F3F}");
inline constexpr const char* QuiverChartProgId = "QUIVERCHART.QuiverChartCtrl.1";
inline constexpr CLSID QuiverChartPropPageClsid = MakeGuid("{897DFCAD-655E-4988-B556-E21AD513D2EF}");
inline constexpr const char* QuiverChartPropPageProgId = "QUIVERCHART.QuiverChartPropPage.1";
