#pragma once
// The settings of one statistics graph; they live as long as the tool and
// are stored nowhere.
#include "platform/timetag.h"

struct SummarySettings {
    bool engineering = false; // engineering values, else raw words
    bool histogram = false;   // fixed start, end and step, else cells around the mean
    int cellsEachSide = 12;   // statistical settings
    double spanFactor = 3.0;  // half the covered range in standard deviations
    double startValue = 0.0;  // histogram settings
    double endValue = 20.0;
    double stepValue = 1.0;
    int noiseAverage = 3;     // values in the moving mean of the noise figure
    bool fixedTime = false;
    TimeTag timeStart, timeEnd; // the fixed period, both ends included
    int lineWidth = 2;
    bool noShadows = false;
    bool showKeyFigures = true;
};
