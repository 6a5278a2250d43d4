#include "tools/common/recordtimes.h"
#include "tools/common/timescale.h"

#include "platform/timetag.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace timescale;

namespace {

constexpr double kSecond = 1.0 / 86400.0;

double At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return TimeTag::fromParts(y, mo, d, h, mi, s).date;
}

QStringList Texts(const QVector<Label>& labels)
{
    QStringList out;
    for (const Label& l : labels)
        out << l.text;
    return out;
}

QStringList Stamps(const QVector<double>& times)
{
    QStringList out;
    for (double t : times)
        out << TimeTag::fromDate(t).format(QStringLiteral("%Y-%m-%d %H:%M:%S"));
    return out;
}

struct FormatCase {
    double span;
    double step;
    bool us;
    const char* want;
};

// Every automatic form names the hour; spans of a few days, and longer
// ones stepped by hours, name the day as well.
TEST(TimeScale, FormatFollowsTheSpanAndStep)
{
    const double hour = 3600 * kSecond;
    const FormatCase cases[] = {
        { 45 * kSecond, 2 * kSecond, false, " %H:%M:%S " },
        { 30 * 60 * kSecond, 5 * 60 * kSecond, false, " %H:%M:%S " },
        { 20 * hour, 4 * hour, false, " %H:%M:%S " },
        { 1.0, 2 * hour, false, " %H:%M:%S " },
        { 1.0 + kSecond, 2 * hour, false, " %d/%m %H:%M:%S " },
        { 3.0, 2 * hour, false, " %d/%m %H:%M:%S " },
        { 3.0, 2 * hour, true, " %m/%d %H:%M:%S " },
        { 3.0, 1.0, false, " %d/%m %H:%M:%S " },
        { 7.0, 1.0, false, " %d/%m %H:%M:%S " },
        { 10.0, 6 * hour, false, " %d/%m %H:%M:%S " },
        { 10.0, 1.0, false, " %d/%m/%y " },
        { 10.0, 7.0, true, " %m/%d/%y " },
        { 400.0, 180.0, false, " %d/%m/%y " },
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(ChooseFormat(c.span, c.step, QString(), c.us), QString::fromLatin1(c.want)) << c.span << " " << c.step;
    EXPECT_EQ(ChooseFormat(3.0, 1.0, QStringLiteral("%H h"), false), QStringLiteral("%H h"));
}

TEST(TimeScale, LabelsInTheAutomaticForms)
{
    struct Case {
        double min, max;
        double axisLength;
        bool us;
        QStringList want;
        QString userFormat;
    };
    const double noon = At(2024, 3, 10, 12, 0, 0);
    const Case cases[] = {
        // 12 s on room for 50 labels: 2 s steps, end label at 12
        { noon, noon + 12 * kSecond, 600, false,
          { " 12:00:00 ", " 12:00:02 ", " 12:00:04 ", " 12:00:06 ", " 12:00:08 ", " 12:00:10 ", " 12:00:12 " } },
        // 30 min on room for 7 labels: 5 min steps
        { noon + 7 * kSecond, noon + 7 * kSecond + 1800 * kSecond, 84, false,
          { " 12:00:07 ", " 12:05:07 ", " 12:10:07 ", " 12:15:07 ", " 12:20:07 ", " 12:25:07 ", " 12:30:07 " } },
        // 20 h on room for 6 labels: 4 h steps
        { At(2024, 3, 10, 2), At(2024, 3, 10, 22), 72, false,
          { " 02:00:00 ", " 06:00:00 ", " 10:00:00 ", " 14:00:00 ", " 18:00:00 ", " 22:00:00 " } },
        // 3 days from 01:17 on room for 4 labels: daily, each at 01:17 and
        // saying so
        { At(2024, 3, 10, 1, 17), At(2024, 3, 13, 1, 17), 48, false,
          { " 10/03 01:17:00 ", " 11/03 01:17:00 ", " 12/03 01:17:00 ", " 13/03 01:17:00 " } },
        { At(2024, 3, 10, 6), At(2024, 3, 13, 6), 48, true,
          { " 03/10 06:00:00 ", " 03/11 06:00:00 ", " 03/12 06:00:00 ", " 03/13 06:00:00 " } },
        // 2 days on room for 20 labels: 3 h steps, each with its day
        { At(2024, 5, 1, 9), At(2024, 5, 3, 9), 240, false,
          { " 01/05 09:00:00 ", " 01/05 12:00:00 ", " 01/05 15:00:00 ", " 01/05 18:00:00 ", " 01/05 21:00:00 ",
            " 02/05 00:00:00 ", " 02/05 03:00:00 ", " 02/05 06:00:00 ", " 02/05 09:00:00 ", " 02/05 12:00:00 ",
            " 02/05 15:00:00 ", " 02/05 18:00:00 ", " 02/05 21:00:00 ", " 03/05 00:00:00 ", " 03/05 03:00:00 ",
            " 03/05 06:00:00 ", " 03/05 09:00:00 " } },
        // 10 days on room for 5 labels: weekly, in the date form
        { At(2024, 3, 10, 6), At(2024, 3, 20, 6), 60, false, { " 10/03/24 ", " 17/03/24 ", " 20/03/24 " } },
        // a user's date form over 2 h steps: one label per day instead of
        // twelve alike
        { At(2024, 5, 1, 9), At(2024, 5, 3, 8, 50), 480, false, { " 01/05/24 ", " 02/05/24 ", " 03/05/24 " },
          QStringLiteral(" %d/%m/%y ") },
    };
    for (const Case& c : cases) {
        Settings s;
        s.usDate = c.us;
        s.userFormat = c.userFormat;
        EXPECT_EQ(Texts(MakeLabels(c.min, c.max, c.axisLength, 10, s)), c.want);
    }
}

TEST(TimeScale, CapacityFromAxisLengthAndFont)
{
    EXPECT_EQ(LabelCapacity(600, 10), 50);
    EXPECT_EQ(LabelCapacity(600.9, 10), 50);
    EXPECT_EQ(LabelCapacity(59, 10), 4);
    EXPECT_EQ(LabelCapacity(100, 0), 0);
    EXPECT_EQ(LabelCapacity(0, 12), 0);
    EXPECT_EQ(LabelCapacity(-40, 12), 0);
}

TEST(TimeScale, LabelsCloserThanTheirPitchGiveWay)
{
    EXPECT_EQ(LabelPitch(14), 16);
    EXPECT_EQ(LabelPitch(0), 0);
    struct Case {
        const char* what;
        QVector<double> positions;
        double pitch;
        QVector<int> want;
    };
    const Case cases[] = {
        { "evenly apart", { 0, 20, 40, 60 }, 16, { 0, 1, 2, 3 } },
        // the step does not divide the span: the end label stands 3 pixels
        // after the one before it, which gives way
        { "end close to the one before", { 0, 20, 40, 60, 63 }, 16, { 0, 1, 2, 4 } },
        { "exactly one pitch apart", { 0, 16, 32 }, 16, { 0, 1, 2 } },
        // falling labels (the scale runs from its maximum down)
        { "falling", { 100, 80, 60, 40, 37 }, 16, { 0, 1, 2, 4 } },
        // a calendar label moved onto the start of the range
        { "start close to the second", { 0, 5, 40, 80 }, 16, { 0, 2, 3 } },
        { "end gives way only to the start", { 0, 10 }, 16, { 0 } },
        { "crowded between the ends", { 0, 4, 8, 12, 16, 20, 24, 28, 32 }, 16, { 0, 4, 8 } },
        { "one label", { 7 }, 16, { 0 } },
        { "none", {}, 16, {} },
        { "no pitch before a layout", { 0, 0, 0 }, 0, { 0, 1, 2 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpacedLabels(c.positions, c.pitch), c.want) << c.what;
}

TEST(TimeScale, StepChoice)
{
    struct Case {
        double span;
        int capacity;
        double userStep;
        double want;
    };
    const Case cases[] = {
        { 10.0, 5, 0.0, 7.0 },                // raw 2 days
        { 400.0, 4, 0.0, 180.0 },             // raw 100 days
        { 45 * kSecond, 50, 0.0, 2 * kSecond }, // raised to one second first
        { 3.0, 0, 0.0, 3650.0 },              // no room: ten years
        { 20000.0, 2, 0.0, 3650.0 },          // beyond the table
        { 1.0, 20, 0.1, 7200 * kSecond },     // 0.1 also means automatic
        { 1.0, 24, 0.5, 0.5 },                // the user's own step
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ChooseStep(c.span, c.capacity, c.userStep), c.want, 1e-12) << c.span << "/" << c.capacity;
}

TEST(TimeScale, LinearStepsStartAtTheMinimum)
{
    const double min = At(2024, 1, 1, 15, 30);
    EXPECT_EQ(Stamps(LabelTimes(min, min + 10.0, 7.0, true)),
        QStringList({ "2024-01-01 15:30:00", "2024-01-08 15:30:00", "2024-01-11 15:30:00" }));
    // downwards from the maximum, ending on the minimum
    EXPECT_EQ(Stamps(LabelTimes(At(2024, 1, 1, 10), At(2024, 1, 1, 13, 30), 3600 * kSecond, false)),
        QStringList({ "2024-01-01 13:30:00", "2024-01-01 12:30:00", "2024-01-01 11:30:00",
            "2024-01-01 10:30:00", "2024-01-01 10:00:00" }));
}

TEST(TimeScale, CalendarSteps)
{
    struct Case {
        double min, max, step;
        QStringList want;
    };
    const Case cases[] = {
        // six months from midnight of the start day, then the maximum
        { At(2024, 1, 15, 10), At(2024, 1, 15, 10) + 400.0, 180.0,
          { "2024-01-15 00:00:00", "2024-07-15 00:00:00", "2025-01-15 00:00:00", "2025-02-18 10:00:00" } },
        // a step of 45 days advances by a year
        { At(2020, 5, 20, 8), At(2023, 1, 1), 45.0,
          { "2020-05-20 00:00:00", "2021-05-20 00:00:00", "2022-05-20 00:00:00", "2023-01-01 00:00:00" } },
        // month ends are clamped; later months return to the start day
        { At(2023, 1, 31, 12), At(2023, 5, 15), 30.0,
          { "2023-01-31 00:00:00", "2023-02-28 00:00:00", "2023-03-31 00:00:00", "2023-04-30 00:00:00",
            "2023-05-15 00:00:00" } },
        { At(2023, 11, 30), At(2024, 3, 10), 30.0,
          { "2023-11-30 00:00:00", "2023-12-30 00:00:00", "2024-01-30 00:00:00", "2024-02-29 00:00:00",
            "2024-03-10 00:00:00" } },
        // no room for labels: ten-year step, start and end only
        { At(2024, 3, 10, 6), At(2024, 3, 13, 6), 3650.0,
          { "2024-03-10 00:00:00", "2024-03-13 06:00:00" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Stamps(LabelTimes(c.min, c.max, c.step, true)), c.want);

    // downwards by quarters, ending on the minimum
    EXPECT_EQ(Stamps(LabelTimes(At(2023, 2, 10), At(2023, 11, 5, 9), 90.0, false)),
        QStringList({ "2023-11-05 00:00:00", "2023-08-05 00:00:00", "2023-05-05 00:00:00", "2023-02-10 00:00:00" }));
}

TEST(TimeScale, LabelLoopAlwaysEnds)
{
    const double min = At(2024, 1, 1);
    // a step too small to change the value
    EXPECT_EQ(LabelTimes(min, min + 1.0, 1e-20, true).size(), 1);
    // a step running the wrong way
    EXPECT_EQ(LabelTimes(min, min + 1.0, -0.25, true).size(), 1);
    // one-second steps over ten days stop at the cap
    EXPECT_EQ(LabelTimes(min, min + 10.0, kSecond, true).size(), kMaxLabels);
    // a zero span has its single label
    EXPECT_EQ(LabelTimes(min, min, 7.0, true).size(), 1);
    EXPECT_TRUE(LabelTimes(min, INFINITY, 7.0, true).isEmpty());
}

// The date caption under a short window names the day its times of day
// belong to; past midnight the labels start again at 00:00:00, so the
// caption names the first and the last day.
TEST(TimeScale, DateCaptionNamesEveryDayOfTheWindow)
{
    struct Case {
        double first, last;
        bool us;
        const char* want;
    };
    const Case cases[] = {
        // within one day
        { At(2024, 5, 1, 9), At(2024, 5, 1, 17), false, "01 May, 2024" },
        { At(2024, 5, 1, 0), At(2024, 5, 1, 23, 59, 59), false, "01 May, 2024" },
        { At(2024, 5, 1, 9), At(2024, 5, 1, 17), true, "May 01, 2024" },
        // across midnight
        { At(2024, 5, 1, 20), At(2024, 5, 2, 4), false, "01 May, 2024 - 02 May, 2024" },
        { At(2024, 5, 1, 20), At(2024, 5, 2, 4), true, "May 01, 2024 - May 02, 2024" },
        { At(2023, 12, 31, 22), At(2024, 1, 1, 2), false, "31 Dec, 2023 - 01 Jan, 2024" },
        // a whole day up to the next midnight: its last label is that midnight
        { At(2024, 5, 1), At(2024, 5, 2), false, "01 May, 2024 - 02 May, 2024" },
        // the dates go by the times the labels show, rounded to the second
        { At(2024, 5, 1, 12), At(2024, 5, 2) - 0.6 * kSecond, false, "01 May, 2024" },
        { At(2024, 5, 1, 12), At(2024, 5, 2) - 1e-12, false, "01 May, 2024 - 02 May, 2024" },
        // up to 24 whole hours across two midnights
        { At(2024, 5, 1, 23, 30), At(2024, 5, 3, 0, 20), false, "01 May, 2024 - 03 May, 2024" },
        // longer windows have dates in their labels and no caption
        { At(2024, 5, 1, 20), At(2024, 5, 2, 21), false, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateCaptionText(c.first, c.last, c.us).toStdString(), std::string(c.want))
            << Stamps({ c.first, c.last }).join(QStringLiteral(" .. ")).toStdString();
}

} // namespace
