#pragma once
// Tick labels of a time axis: how many labels fit, the step between them,
// the text format, and the label times with calendar stepping for steps of
// a month and more. Times are platform date values (days since 1899-12-30).
#include <QString>
#include <QVector>

namespace timescale {

// One second, minute, hour and day in days, as the axis compares spans.
inline constexpr double kOneSecond = 1.157407407407e-05;
inline constexpr double kOneMinute = 0.0006944444444444;
inline constexpr double kOneHour = 0.04166666666667;
inline constexpr double kTenYears = 3650.0;
// Steps from here on advance by calendar months and years.
inline constexpr double kCalendarThreshold = 29.999999;
// The label loop never produces more labels than this.
inline constexpr int kMaxLabels = 1000;

// The automatic steps in days, smallest first; kTenYears ends the table.
const QVector<double>& StepTable();

// The room one label takes along an axis whose labels stand upright in a
// font `textHeight` pixels high: the text height and a fifth of it as gap.
int LabelPitch(int textHeight);

// Number of labels that fit on an axis line of the given length in pixels
// when the label font is `textHeight` pixels high.
int LabelCapacity(double axisLength, int textHeight);

// The labels that stay on the axis so that none is drawn over another:
// `positions` are the labels' places along the axis in pixels, in the order
// they were made (rising or falling). The first and the last label, the
// two ends of the scale, come first; a label closer than `pitch` to a label
// kept before it or to the last one is left out. Gives the indices kept, in
// order; the last label gives way only to the first.
QVector<int> SpacedLabels(const QVector<double>& positions, double pitch);

// The step in days: the user's step unless it is 0.0 or 0.1 (automatic);
// otherwise the first table entry not smaller than span / capacity, at least
// one second.
double ChooseStep(double span, int capacity, double userStep);

// Spans up to this many days show the day and the time of day in every
// label.
inline constexpr double kFewDays = 7.0;

// The strftime-style format: the user's unless empty; otherwise chosen by
// the span and the step. Every automatic form names the hour: a span of a
// day or less the time of day (" %H:%M:%S "; the chart's date caption
// names the day); a span of a few days, or a longer one stepped by hours,
// the day and the time of day (" %d/%m %H:%M:%S ", month first with
// `usDate`); longer spans stepped by days or more the date
// (" %d/%m/%y " or " %m/%d/%y ").
QString ChooseFormat(double span, double step, const QString& userFormat, bool usDate);

// Label times from `start` (the minimum when upwards, else the maximum)
// towards the other end. Steps above kCalendarThreshold run by calendar
// units from midnight of the starting day; the last label always sits on
// the far end of the range. Stops at kMaxLabels or when a step does not
// advance.
QVector<double> LabelTimes(double min, double max, double step, bool upwards);

// Months a calendar step advances by (1, 3, 6, 12, 24, 60 or 120).
int CalendarMonths(double step);

// `date` moved by whole months, on its own day of month clamped to the
// length of the target month, at 00:00.
double AddMonths(double date, int months, int dayOfMonth);

struct Label {
    double time = 0.0;
    QString text;
};

struct Settings {
    double userStep = 0.0;   // 0.0 or 0.1: automatic
    QString userFormat;      // empty: automatic
    bool upwards = true;     // labels run from the minimum
    bool usDate = false;     // month-first date form
};

// The whole label generation for one axis. A label whose text repeats the
// one before it is left out.
QVector<Label> MakeLabels(double min, double max, double axisLength, int textHeight, const Settings& settings);

} // namespace timescale
