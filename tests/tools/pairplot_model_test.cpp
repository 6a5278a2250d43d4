// The inter-dependency graph's build and document matching, without a
// window.
#include "tools/pairplot/core/pairmodel.h"

#include "pairplot_fakes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace fakes;

namespace {

// One minute in days, the step between records in these tests.
constexpr double kMinute = 1.0 / 1440.0;
const double kStart = TimeTag::fromParts(2024, 5, 1, 9, 0, 0).date;

// Channel c of record r: 10 c + r.
double grid(int r, int c) { return 10.0 * c + r; }

// Each test starts from one registered document, Own, with five records of four channels valued by
// grid, and a model already matched to its own registry entry by FindOwnServerEntry.
struct PairModelTest : ::testing::Test {
    ComPtr<FakeRegistry> registry { new FakeRegistry };
    SessionDocument own { QStringLiteral("Own.kvb") };
    SessionDocument other { QStringLiteral("Other.kvb") };
    PairGraphModel model;
    QList<int> decimations;

    void SetUp() override
    {
        own.fill(5, 4, kStart, kMinute, grid);
        own.registerWith(*registry);
        model.registry = registry.get();
        model.rawdata = own.raw.get();
        model.engdata = own.eng.get();
        // Titles resolve through the two fixture documents' handles; any other handle gets an
        // empty title.
        model.titleOf = [this](CDocument* d) {
            return d == own.document() ? own.title : d == other.document() ? other.title : QString();
        };
        model.FindOwnServerEntry();
    }
    // Build reports each decimation factor through the callback, and the factors are collected so
    // a test can check which one was applied.
    PairBuildResult build() { return model.Build([this](int k) { decimations.append(k); }); }
};

TEST_F(PairModelTest, OwnDocumentGivesTheDependentChannelsByDefault)
{
    own.station->names = { { 2, QStringLiteral("Temp") }, { 3, QStringLiteral("Cond") } };
    own.station->units = { { 2, QStringLiteral("C") }, { 3, QStringLiteral("mS") } };
    ASSERT_EQ(model.ownDocument, own.document());
    const PairBuildResult r = build();
    ASSERT_EQ(r.status, PairBuildStatus::Built);
    EXPECT_EQ(model.dependentDocument, 0);
    EXPECT_EQ(model.ownDocumentIndex, 0);
    // Keys are zero-based columns, so the default picks column 2, labelled channel 3, as
    // dependent; the x values 10 to 14 are grid column 1, named channel 2, against 20 to 24 from
    // column 2.
    EXPECT_EQ(model.selected, (QMap<int, int> { { 0, 0 }, { 1, 0 }, { 2, 1 }, { 3, 0 } }));
    ASSERT_EQ(r.series.size(), 1);
    EXPECT_EQ(r.series[0].legend, QStringLiteral("3. Cond [mS]")); // no document title
    EXPECT_EQ(r.series[0].x, (QVector<double> { 10, 11, 12, 13, 14 }));
    EXPECT_EQ(r.series[0].y, (QVector<double> { 20, 21, 22, 23, 24 }));
    EXPECT_EQ(r.axisLabel, QStringLiteral("2. Temp [C]"));
    EXPECT_FALSE(r.labelOnY);
    EXPECT_LE(r.xMin, 10.0);
    EXPECT_GE(r.xMax, 14.0);
}

TEST_F(PairModelTest, IndependentOnYSwapsEveryPair)
{
    model.settings.independentOnY = true;
    const PairBuildResult r = build();
    ASSERT_EQ(r.series.size(), 1);
    EXPECT_EQ(r.series[0].x, (QVector<double> { 20, 21, 22, 23, 24 }));
    EXPECT_EQ(r.series[0].y, (QVector<double> { 10, 11, 12, 13, 14 }));
    EXPECT_TRUE(r.labelOnY);
}

TEST_F(PairModelTest, ForeignDependentDocumentCarriesTitles)
{
    other.fill(5, 3, kStart, kMinute, [](int r, int c) { return 100.0 + r + c; });
    other.registerWith(*registry);
    build();
    // Choosing resets the selection to the three columns of the other document, none of them
    // selected.
    model.ChooseDependentDocument(1);
    EXPECT_EQ(model.selected, (QMap<int, int> { { 0, 0 }, { 1, 0 }, { 2, 0 } }));
    EXPECT_EQ(model.dependentDocument, 0); // taken only with the set-up
    model.dependentDocument = 1;
    model.selected[1] = 1;
    const PairBuildResult r = build();
    ASSERT_EQ(r.series.size(), 1);
    EXPECT_EQ(r.series[0].legend, QStringLiteral("Other - Channel 2"));
    // Column 1 of the other document at record 0 holds 100 + 0 + 1 = 101.
    EXPECT_EQ(r.series[0].y.value(0), 101.0);
    EXPECT_EQ(r.axisLabel, QStringLiteral("Own - Channel 2"));
    model.settings.independentOnY = true;
    EXPECT_EQ(build().axisLabel, QStringLiteral("Channel 2")); // on Y without the title

    // The dependent document closes: back to the own one, selection reset.
    registry->UnregisterDocument(other.document());
    // The build notices the lost registration itself, returns to the own document and restores the
    // default choice of column 2.
    const PairBuildResult back = build();
    EXPECT_EQ(model.dependentDocument, 0);
    EXPECT_EQ(model.selected.value(2), 1);
    ASSERT_EQ(back.series.size(), 1);
    EXPECT_EQ(back.series[0].legend, QStringLiteral("Channel 3"));
}

TEST_F(PairModelTest, UnregisteredOwnDocumentIsItsOwnDependent)
{
    registry->UnregisterDocument(own.document());
    model.ownDocument = nullptr;
    const PairBuildResult r = build();
    ASSERT_EQ(r.status, PairBuildStatus::Built);
    // Without an own registry entry the dependent index is -1, yet the own stores are still
    // plotted: record 4 of column 2 is grid(4, 2) = 24.
    EXPECT_EQ(model.dependentDocument, -1);
    ASSERT_EQ(r.series.size(), 1);
    EXPECT_EQ(r.series[0].legend, QStringLiteral("Channel 3"));
    EXPECT_EQ(r.series[0].y.value(4), 24.0);
}

TEST_F(PairModelTest, FewChannelsSelectNothing)
{
    own.fill(5, 2, kStart, kMinute, grid);
    const PairBuildResult r = build();
    EXPECT_EQ(r.status, PairBuildStatus::Built);
    // With only two columns there is no column 2 to pick as dependent, so every column stays
    // unselected and the build still succeeds with no series.
    EXPECT_EQ(model.selected, (QMap<int, int> { { 0, 0 }, { 1, 0 } }));
    EXPECT_TRUE(r.series.isEmpty());
}

TEST_F(PairModelTest, NegativeValuesKeepTheUpperLimitAtZero)
{
    own.fill(5, 3, kStart, kMinute, [](int r, int c) { return -50.0 - r - c; });
    const PairBuildResult r = build();
    // Values run from -50 - 0 - 1 = -51 down to -50 - 4 - 2 = -56, and the upper limits stop at
    // zero rather than at the largest value.
    EXPECT_EQ(r.yMax, 0.0);
    EXPECT_EQ(r.xMax, 0.0);
    EXPECT_LE(r.yMin, -56.0);
}

TEST_F(PairModelTest, GapsDecimationAndTooFewRecords)
{
    // Record 2 fails to read; its place stays in the series as NaN instead of shortening it.
    own.eng->failingRecords = { 2 };
    PairBuildResult r = build();
    ASSERT_EQ(r.series.size(), 1);
    EXPECT_EQ(r.series[0].x.size(), 5);
    EXPECT_TRUE(std::isnan(r.series[0].x[2]));

    own.eng->failingRecords.clear();
    // 2000 records at averaging one give a decimation factor of 2, so the series keeps 1000
    // points.
    own.fill(2000, 3, kStart, kMinute, grid);
    r = build();
    EXPECT_EQ(decimations, QList<int> { 2 });
    EXPECT_EQ(r.series[0].x.size(), 1000);

    own.fill(1, 3, kStart, kMinute, grid);
    EXPECT_EQ(build().status, PairBuildStatus::TooFew);
    model.engdata = nullptr;
    EXPECT_EQ(build().status, PairBuildStatus::NoStore);
}

TEST_F(PairModelTest, IndependentChannelMissingFromTheRecordsLeavesGaps)
{
    // With four columns, column 7 is absent from every record, so no series is built.
    model.settings.independentChannel = 7;
    const PairBuildResult r = build();
    EXPECT_TRUE(r.series.isEmpty());
}

TEST(PairChannelNameTest, NeedsNameAndUnit)
{
    const QMap<int, QString> names { { 1, QStringLiteral("Temp") }, { 2, QStringLiteral("Cond") } };
    const QMap<int, QString> units { { 1, QStringLiteral("C") } };
    // Unlike ChannelLabel, a name without a unit is not enough: both are needed, otherwise the
    // plain Channel n form is used.
    EXPECT_EQ(PairChannelName(1, names, units), QStringLiteral("1. Temp [C]"));
    EXPECT_EQ(PairChannelName(2, names, units), QStringLiteral("Channel 2"));
    EXPECT_EQ(PairChannelName(3, names, units), QStringLiteral("Channel 3"));
}

TEST(OfferDocumentTest, MatchesStartIntervalAndLength)
{
    const DocumentReference own { TimeTag::fromParts(2024, 5, 1, 9, 0, 0), DateSpan::fromSeconds(60), 100 };
    struct Case {
        const char* what;
        DocumentReference other;
        bool checked;
        bool unchecked;
    };
    // With checking on, the other document must start at the same time, have an equal valid
    // interval and hold at least as many records; with checking off every case is offered.
    const Case cases[] = {
        { "same", own, true, true },
        { "more records", { own.firstTime, own.interval, 150 }, true, true },
        { "fewer records", { own.firstTime, own.interval, 99 }, false, true },
        { "one second later", { TimeTag::fromParts(2024, 5, 1, 9, 0, 1), own.interval, 100 }, false, true },
        { "other interval", { own.firstTime, DateSpan::fromSeconds(120), 100 }, false, true },
        { "no interval", { own.firstTime, DateSpan(), 100 }, false, true },
        { "no first time", { TimeTag(), own.interval, 100 }, false, true },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OfferDocument(own, c.other, true), c.checked) << c.what;
        EXPECT_EQ(OfferDocument(own, c.other, false), c.unchecked) << c.what;
    }
}

TEST(DocumentReferenceTest, ReadsThroughTheWorkSession)
{
    SessionDocument d;
    d.fill(7, 2, kStart, kMinute, grid);
    const DocumentReference ref = ReadDocumentReference(d.eng.get());
    EXPECT_EQ(ref.records, 7);
    EXPECT_EQ(ref.firstTime, TimeTag::fromDate(kStart));
    EXPECT_EQ(ref.interval, DateSpan::fromDays(kMinute));
    // Without a session the interval cannot be read and stays invalid.
    d.raw->session = nullptr;
    EXPECT_FALSE(ReadDocumentReference(d.eng.get()).interval.valid);
}

} // namespace
