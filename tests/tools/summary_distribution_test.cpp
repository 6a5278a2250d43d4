// The distribution statistics: key figures, both cell layouts, the noise
// figure, the channel selection and the series read from a document.
#include "tools/summaryplot/core/distribution.h"

#include "spectrum_fakes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace spectrumfakes;

namespace {

// Histogram-mode settings with the given start, end and step; every other field keeps its
// SummarySettings default.
SummarySettings Histogram(double start, double end, double step)
{
    SummarySettings s;
    s.histogram = true;
    s.startValue = start;
    s.endValue = end;
    s.stepValue = step;
    return s;
}

TEST(SummaryDistribution, KeyFiguresOfSmallSamples)
{
    struct Case {
        std::vector<double> values;
        double max, min, mean, stdev;
    };
    // Expected stdev divides by the count, not count minus one: the first case's squared
    // deviations from 5 sum to 32, and 32 / 8 = 4 gives 2; a single value gives 0.
    const Case cases[] = {
        { { 2, 4, 4, 4, 5, 5, 7, 9 }, 9, 2, 5, 2 },
        { { -3, -8, -1 }, -1, -8, -4, std::sqrt(26.0 / 3.0) },
        { { 10, 10, 10 }, 10, 10, 10, 0 },
        { { 1.5 }, 1.5, 1.5, 1.5, 0 },
    };
    for (const Case& c : cases) {
        DistributionResult r;
        ASSERT_TRUE(ComputeDistribution(c.values, SummarySettings {}, &r));
        EXPECT_DOUBLE_EQ(r.max, c.max);
        EXPECT_DOUBLE_EQ(r.min, c.min);
        EXPECT_DOUBLE_EQ(r.mean, c.mean);
        EXPECT_NEAR(r.stdev, c.stdev, 1e-12);
    }
}

TEST(SummaryDistribution, StatisticalCellsAroundTheMean)
{
    // A constant series: the layout spread is 1 % of the mean.
    DistributionResult r;
    // The expected numbers fit 25 cells spanning the mean plus or minus three spreads: 0.1 gives
    // 9.7 to 10.3, width 0.6 / 25 = 0.024, and cell 12 starts at 9.7 + 12 × 0.024 = 9.988, holding
    // all seven values.
    ASSERT_TRUE(ComputeDistribution(std::vector<double>(7, 10.0), SummarySettings {}, &r));
    ASSERT_EQ(r.cellStart.size(), 25u);
    EXPECT_NEAR(r.cellStart[0], 9.7, 1e-12);
    EXPECT_NEAR(r.cellWidth, 0.024, 1e-12);
    EXPECT_NEAR(r.cellStart[12], 9.988, 1e-9);
    for (std::size_t j = 0; j < 25; ++j)
        EXPECT_EQ(r.cellPercent[j], j == 12 ? 100.0 : 0.0) << j;
    EXPECT_EQ(r.stdev, 0.0);

    // 2, 4, 4, 4, 5, 5, 7, 9: mean 5, stdev 2; one cell each side of the
    // centre, span 1 stdev: cells of 4/3 from 3.
    SummarySettings s;
    s.cellsEachSide = 1;
    s.spanFactor = 1.0;
    // Range 3 to 7 in three cells of 4/3, each including its start but not its end; 2 and 9 fall
    // outside yet stay in the percentage base of eight.
    ASSERT_TRUE(ComputeDistribution({ 2, 4, 4, 4, 5, 5, 7, 9 }, s, &r));
    ASSERT_EQ(r.cellStart.size(), 3u);
    EXPECT_NEAR(r.cellWidth, 4.0 / 3.0, 1e-12);
    EXPECT_NEAR(r.cellPercent[0], 37.5, 1e-12); // 4, 4, 4
    EXPECT_NEAR(r.cellPercent[1], 25.0, 1e-12); // 5, 5
    EXPECT_NEAR(r.cellPercent[2], 0.0, 1e-12);  // 7 lies on the end, outside

    // A series of zeros: no width, nothing in any cell.
    ASSERT_TRUE(ComputeDistribution(std::vector<double>(4, 0.0), SummarySettings {}, &r));
    // Mean 0 gives spread 0 and cells of no width; the 25 entries still exist and hold nothing.
    EXPECT_EQ(r.cellWidth, 0.0);
    EXPECT_EQ(r.cellPercent.size(), 25u);
    for (double p : r.cellPercent)
        EXPECT_EQ(p, 0.0);
}

TEST(SummaryDistribution, HistogramCells)
{
    struct Case {
        SummarySettings settings;
        std::vector<double> values;
        std::vector<double> starts, percents;
    };
    // Only cells that fit wholly before the end are made: 2.5 / 1 gives two, so 2 and 2.4 lie in
    // none yet count in the base of five, which makes 0 and 0.5 together 40 %.
    const Case cases[] = {
        { Histogram(0, 2.5, 1), { 0, 0.5, 1, 2, 2.4 }, { 0, 1 }, { 40, 20 } },
        { Histogram(-1, 1, 0.5), { -1, -0.25, 0, 0.5, 0.99, 1 }, { -1, -0.5, 0, 0.5 },
            { 100.0 / 6, 100.0 / 6, 100.0 / 6, 200.0 / 6 } },
        // Invalid layouts give no cells.
        { Histogram(5, 1, 1), { 1, 2 }, {}, {} },
        { Histogram(0, 1, 0), { 1, 2 }, {}, {} },
        { Histogram(0, 1, -0.5), { 1, 2 }, {}, {} },
        { Histogram(0, 1, 1e-9), { 1, 2 }, {}, {} },
    };
    for (const Case& c : cases) {
        DistributionResult r;
        ASSERT_TRUE(ComputeDistribution(c.values, c.settings, &r));
        ASSERT_EQ(r.cellStart.size(), c.starts.size()) << c.settings.endValue;
        for (std::size_t j = 0; j < c.starts.size(); ++j) {
            EXPECT_NEAR(r.cellStart[j], c.starts[j], 1e-12) << j;
            EXPECT_NEAR(r.cellPercent[j], c.percents[j], 1e-9) << j;
        }
    }
    // Default histogram: 20 cells; a value of exactly 20 is in none.
    DistributionResult r;
    SummarySettings s;
    s.histogram = true;
    ASSERT_TRUE(ComputeDistribution({ 0, 19.5, 20 }, s, &r));
    ASSERT_EQ(r.cellStart.size(), 20u);
    EXPECT_NEAR(r.cellPercent[0], 100.0 / 3, 1e-9);
    EXPECT_NEAR(r.cellPercent[19], 100.0 / 3, 1e-9);
    // A value that is no number lies in no cell.
    ASSERT_TRUE(ComputeDistribution({ 0.5, std::nan(""), 1.5, 1.5 }, Histogram(0, 2, 1), &r));
    // The NaN stays in the base: one of four values is 25 %, so the percentages no longer sum to
    // 100.
    EXPECT_NEAR(r.cellPercent[0], 25.0, 1e-12);
    EXPECT_NEAR(r.cellPercent[1], 50.0, 1e-12);
    SummarySettings negative;
    negative.cellsEachSide = -4;
    ASSERT_TRUE(ComputeDistribution({ 1, 2 }, negative, &r));
    EXPECT_TRUE(r.cellStart.empty());
}

TEST(SummaryDistribution, EmptySeriesLeavesTheResult)
{
    DistributionResult r;
    ASSERT_TRUE(ComputeDistribution({ 1, 2, 3 }, SummarySettings {}, &r));
    const DistributionResult before = r;
    EXPECT_FALSE(ComputeDistribution({}, SummarySettings {}, &r));
    EXPECT_EQ(r.cellStart, before.cellStart);
    EXPECT_EQ(r.mean, before.mean);
}

TEST(SummaryDistribution, NoiseStandardDeviation)
{
    struct Case {
        std::vector<double> values;
        int N;
        double noise;
    };
    // 1, 5, 2, 8 with N = 3: means 8/3 and 5, residuals 5 - 8/3 and 2 - 5.
    const double r0 = 5.0 - 8.0 / 3.0, r1 = -3.0, rm = (r0 + r1) / 2;
    // Each window of N values gives its second value minus the window mean, and the noise is the
    // population stdev of those residuals: 7/3 and -3 average -1/3 and both lie 8/3 from it; one
    // window, too few values or N below 1 give 0.
    const Case cases[] = {
        { { 1, 5, 2, 8 }, 3, std::sqrt(((r0 - rm) * (r0 - rm) + (r1 - rm) * (r1 - rm)) / 2) },
        { { 1, 5, 2 }, 3, 0.0 },  // one window
        { { 1, 5 }, 3, 0.0 },     // fewer values than the window
        { { 1, 2, 3, 4, 5, 6 }, 3, 0.0 }, // a line has no noise
        { { 1, 5, 2, 8 }, 0, 0.0 },
        { { 1, 5, 2, 8 }, -2, 0.0 },
        // N = 2: residual x[i+1] - (x[i] + x[i+1]) / 2 = +-1.
        { { 0, 2, 0, 2, 0 }, 2, 1.0 },
    };
    for (const Case& c : cases) {
        DistributionResult r;
        // Preset to 99 so each case proves the call overwrites it, with 0 where nothing can be
        // measured.
        r.noiseStd = 99.0;
        ComputeNoiseStd(c.values, c.N, &r);
        EXPECT_NEAR(r.noiseStd, c.noise, 1e-12) << c.values.size() << " values, N " << c.N;
    }
}

TEST(SummaryDistribution, KeyFiguresText)
{
    DistributionResult r;
    ComputeDistribution(std::vector<double>(3, 10.0), SummarySettings {}, &r);
    ComputeNoiseStd(std::vector<double>(3, 10.0), 3, &r);
    // Two decimals after names padded to one column, each line ending in CR LF; Barwidth is the
    // 0.024 cell width rounded, and three equal values give NoiseStd 0.
    EXPECT_EQ(KeyFiguresText(r), QStringLiteral(" Max=      10.00\r\n Min=      10.00\r\n Mean=     10.00\r\n"
                                                " Stdev=    0.00\r\n Barwidth= 0.02\r\n NoiseStd= 0.00\r\n"));
}

TEST(SummaryDistribution, ChannelSelectionIsRebuiltWhenTheCountChanges)
{
    ChannelTextMap names;
    names.setAt(1, QStringLiteral("Temperature"));
    ChannelSelection sel;
    // The name stored under 1 heads entry 0 as "1. Temperature"; unnamed entries read "Channel"
    // and their number, and SelectedChannel is the flagged index plus one.
    sel.Update(3, names);
    EXPECT_EQ(sel.SelectedChannel(), 2); // index 1 by default
    EXPECT_EQ(sel.headings[0], QStringLiteral("1. Temperature"));
    EXPECT_EQ(sel.headings[1], QStringLiteral("Channel 2"));
    sel.flags[1] = 0;
    sel.flags[2] = 1;
    sel.headings[2] = QStringLiteral("kept");
    sel.Update(3, names); // same count: nothing rebuilt
    EXPECT_EQ(sel.headings[2], QStringLiteral("kept"));
    sel.Update(5, names); // the selected index survives
    EXPECT_EQ(sel.SelectedChannel(), 3);
    EXPECT_EQ(sel.flags.size(), 5u);
    // With two entries the flagged index 2 no longer exists, so the default index 1 takes over.
    sel.Update(2, names); // index 2 is gone: index 1
    EXPECT_EQ(sel.SelectedChannel(), 2);
    // One channel: index 1 is flagged although no record holds it.
    sel.Update(1, names);
    EXPECT_TRUE(sel.IsSelected(1));
    EXPECT_EQ(sel.flags.size(), 2u);
}

TEST(SummaryDistribution, TicksInTheChannelList)
{
    struct Case {
        int selected;
        std::vector<bool> ticked, marks;
        int result;
    };
    // Each case starts with only the selected index flagged; marks are the ticks afterwards and
    // result the new SelectedChannel, index plus one.
    const Case cases[] = {
        { 0, { true, false, true }, { false, false, true }, 3 }, // ticking another moves the selection
        { 1, { false, false, false }, { false, true, false }, 2 }, // unticking keeps it
        // The only ticked entry is the selected one: it is unticked, and
        // since no flag is left, ticked again.
        { 2, { false, false, true }, { false, false, true }, 3 },
    };
    for (const Case& c : cases) {
        ChannelSelection sel;
        sel.Update(3, {});
        for (auto& [k, f] : sel.flags)
            f = k == c.selected ? 1 : 0;
        EXPECT_EQ(sel.ApplyTicks(c.ticked), c.marks);
        EXPECT_EQ(sel.SelectedChannel(), c.result);
    }
}

TEST(SummaryDistribution, SeriesFromSelectedChannels)
{
    Document doc;
    doc.fillRaw(4, 3, [](int r, int c) { return c == 2 && r == 1 ? MissingWord : 10 * r + c; });
    doc.raw->failing = { 2 };
    SummarySettings s;
    ChannelSelection sel;
    sel.Update(3, {});
    // Channel index 1 from 10 × record + channel over records 0, 1 and 3; failing record 2 is
    // skipped.
    EXPECT_EQ(CollectDistributionSeries(doc.raw.get(), doc.eng.get(), s, sel), (std::vector<double> { 1, 11, 31 }));
    sel.flags[2] = 1; // two channels at once, record by record
    EXPECT_EQ(CollectDistributionSeries(doc.raw.get(), doc.eng.get(), s, sel),
        (std::vector<double> { 1, 2, 11, -1, 31, 32 }));
    s.fixedTime = true;
    s.timeStart = doc.timeOf(1);
    s.timeEnd = doc.timeOf(1);
    EXPECT_EQ(CollectDistributionSeries(doc.raw.get(), doc.eng.get(), s, sel), (std::vector<double> { 11, -1 }));

    s.fixedTime = false;
    s.engineering = true;
    doc.fillEng(3, 2, [](int r, int c) { return r + 0.5 * c; });
    doc.eng->failingRecords = { 0 };
    // Engineering data has two channels, so the flag on index 2 adds nothing; record 0 fails,
    // leaving r + 0.5 for records 1 and 2.
    EXPECT_EQ(CollectDistributionSeries(doc.raw.get(), doc.eng.get(), s, sel), (std::vector<double> { 1.5, 2.5 }));
}

TEST(SummaryDistribution, Titles)
{
    EXPECT_EQ(DistributionTitle(2, QStringLiteral("Speed[cm/s]"), true), QStringLiteral("Distribution Ch.2 - Speed[cm/s]"));
    EXPECT_EQ(DistributionTitle(4, QString(), true), QStringLiteral("Distribution Channel 4"));
    EXPECT_EQ(DistributionTitle(4, QStringLiteral("Speed"), false), QStringLiteral("Distribution Ch.4 - Speed - Raw data"));
}

} // namespace
