#pragma once
// The parts of a chart's plot subject (what a build plots, compared from
// build to build to decide whether the user's zoom still applies) that
// several tools share.
#include "platform/timetag.h"

#include <QMap>
#include <QString>

// A fixed window as a text that compares: its edges rounded to the
// millisecond, or "all records" without a fixed window. Two windows the
// pickers give back a few ULPs apart give the same text.
QString TimeWindowKey(bool fixedTime, const TimeTag& start, const TimeTag& end);

// The plotted channels of a selection (channel -> 1 plotted, 0 not) as
// "c1,c2,...".
QString SelectedChannelsKey(const QMap<int, int>& selection);
