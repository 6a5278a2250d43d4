#include "timescale.h"

#include "platform/timetag.h"

#include <QDate>

#include <cmath>
#include <limits>

namespace timescale {

namespace {
// Two label times closer than this (about 9 ms) are one.
constexpr double kSameTime = 1e-7;
} // namespace

const QVector<double>& StepTable()
{
    static const QVector<double> table = [] {
        const double s = 1.0 / 86400.0;
        return QVector<double> {
            2 * s, 5 * s, 10 * s, 30 * s,
            60 * s, 120 * s, 300 * s, 600 * s, 1800 * s,
            3600 * s, 2 * 3600 * s, 3 * 3600 * s, 4 * 3600 * s, 6 * 3600 * s, 8 * 3600 * s,
            1.0, 7.0, 14.0, 30.0, 90.0, 180.0, 365.0, 730.0, 1825.0, kTenYears,
        };
    }();
    return table;
}

int LabelPitch(int textHeight)
{
    return textHeight > 0 ? (6 * textHeight) / 5 : 0;
}

int LabelCapacity(double axisLength, int textHeight)
{
    const long long room = (long long)std::trunc(axisLength);
    const long long perLabel = LabelPitch(textHeight);
    if (room <= 0 || perLabel <= 0)
        return 0;
    return int(room / perLabel);
}

QVector<int> SpacedLabels(const QVector<double>& positions, double pitch)
{
    QVector<int> kept;
    const int n = int(positions.size());
    if (n == 0)
        return kept;
    kept.append(0);
    const double last = positions[n - 1];
    const auto apart = [pitch](double a, double b) { return std::fabs(a - b) >= pitch; };
    for (int i = 1; i < n - 1; ++i)
        if (apart(positions[i], positions[kept.last()]) && apart(positions[i], last))
            kept.append(i);
    if (n > 1 && apart(last, positions[kept.last()]))
        kept.append(n - 1);
    return kept;
}

double ChooseStep(double span, int capacity, double userStep)
{
    if (userStep != 0.0 && userStep != 0.1)
        return userStep;
    double raw = capacity > 0 ? span / capacity : std::numeric_limits<double>::infinity();
    if (std::isnan(raw) || raw < kOneSecond)
        raw = kOneSecond;
    for (double step : StepTable())
        if (step >= raw)
            return step;
    return kTenYears;
}

QString ChooseFormat(double span, double step, const QString& userFormat, bool usDate)
{
    if (!userFormat.isEmpty())
        return userFormat;
    // Seconds or minutes alone would read as a time of day; the hour is
    // always shown.
    if (span <= 1.0)
        return QStringLiteral(" %H:%M:%S ");
    // Labels of a few days start at the view's first time, not at midnight:
    // a date alone would stand at some hour of the day without saying so.
    if (span <= kFewDays || step < 1.0)
        return usDate ? QStringLiteral(" %m/%d %H:%M:%S ") : QStringLiteral(" %d/%m %H:%M:%S ");
    return usDate ? QStringLiteral(" %m/%d/%y ") : QStringLiteral(" %d/%m/%y ");
}

int CalendarMonths(double step)
{
    switch ((long long)std::trunc(step)) {
    case 30: return 1;
    case 90: return 3;
    case 180: return 6;
    case 365: return 12;
    case 730: return 24;
    case 1825: return 60;
    case 3650: return 120;
    default: return 12;
    }
}

double AddMonths(double date, int months, int dayOfMonth)
{
    const TimeTag tag = TimeTag::fromDate(date);
    int total = tag.year() * 12 + (tag.month() - 1) + months;
    const int year = total / 12;
    const int month = total % 12 + 1;
    const int last = QDate(year, month, 1).daysInMonth();
    const int day = dayOfMonth < 1 ? 1 : (dayOfMonth > last ? last : dayOfMonth);
    const TimeTag next = TimeTag::fromParts(year, month, day);
    return next.valid ? next.date : date;
}

QVector<double> LabelTimes(double min, double max, double step, bool upwards)
{
    QVector<double> times;
    if (!std::isfinite(min) || !std::isfinite(max) || !std::isfinite(step))
        return times;

    const double start = upwards ? min : max;
    const bool calendar = step > kCalendarThreshold;
    int dayOfMonth = 1;
    double t = start;
    if (calendar) {
        const TimeTag s = TimeTag::fromDate(start);
        dayOfMonth = s.day();
        const TimeTag midnight = TimeTag::fromParts(s.year(), s.month(), s.day());
        if (midnight.valid)
            t = midnight.date;
    }
    const int months = CalendarMonths(step);

    int overruns = 0;
    for (;;) {
        times.append(t);
        if (times.size() >= kMaxLabels)
            break;
        double next;
        if (calendar)
            next = AddMonths(t, upwards ? months : -months, dayOfMonth);
        else
            next = upwards ? t + step : t - step;
        if (upwards ? !(next > t) : !(next < t))
            break; // a step that does not advance would never end
        const double end = upwards ? max : min;
        if (upwards ? next > max : next < min) {
            // The far end gets the last label; one already standing there
            // (within rounding of the sums) is not repeated.
            if (++overruns >= 2 || std::fabs(end - t) < kSameTime)
                break;
            next = end;
        }
        t = next;
    }
    return times;
}

QVector<Label> MakeLabels(double min, double max, double axisLength, int textHeight, const Settings& settings)
{
    const double span = max - min;
    const int capacity = LabelCapacity(axisLength, textHeight);
    const double step = ChooseStep(span, capacity, settings.userStep);
    const QString format = ChooseFormat(span, step, settings.userFormat, settings.usDate);
    QVector<Label> labels;
    for (double t : LabelTimes(min, max, step, settings.upwards)) {
        // A date form over steps shorter than a day gives runs of the same
        // text; one label per text is enough to read the axis.
        QString text = TimeTag::fromDate(t).format(format);
        if (!labels.isEmpty() && labels.last().text == text)
            continue;
        labels.append(Label { t, std::move(text) });
    }
    return labels;
}

} // namespace timescale
