#pragma once
// Resource numbers, commands and class ids of the power spectrum tool.
#include "platform/guid.h"

inline constexpr int IDR_SPECTRUMPLOT_TOOLBAR = 204;
inline constexpr int IDI_SPECTRUMPLOT = 202;
inline constexpr int IDD_SPECTRUM_SETUP = 201;

inline constexpr int ID_SPECTRUM_SETUP = 38007;
inline constexpr int ID_SPECTRUM_REFRESH = 38008;

inline constexpr CLSID SpectrumPlotClsid = MakeGuid("{5CC65AF8-AD1B-11D2-B0EC-988E58000000}");
inline constexpr const char* SpectrumPlotProgId = "SPECTRUMPLOT.SpectrumPlotCtrl.1";
