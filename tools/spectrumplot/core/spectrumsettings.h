#pragma once
// The settings of one power spectrum tool; they live as long as the tool
// and are stored nowhere.
#include "platform/timetag.h"

enum SpectrumWindow { WindowSquare = 0, WindowHanning, WindowHamming, WindowGaussian, WindowTapered };

struct SpectrumSettings {
    int channel = 1;           // index from 0 of the analysed channel
    bool engineering = false;  // engineering values, else raw words
    int window = WindowHanning;
    bool zeroPad = false;      // pad to the next power of two instead of cutting
    int averages = 1;          // segments averaged (not while padding)
    bool complexAveraging = false;
    bool fixedTime = false;
    TimeTag timeStart, timeEnd; // the fixed period, both ends included
    bool decibel = false;
    bool logFrequency = false;
    bool periods = false;      // X in seconds of period, else millihertz
};
