/*
 * Tests a graph model of engineering values against fake stores. The Graph fixture gives the model
 * a fake registry of open documents and a title lookup. It registers FakeDocuments, points the
 * model at one document's stores and lets the model find that document's registry entry. It then
 * rebuilds the channel names before the series. The tests cover decimation and averaging, fixed
 * time windows and their shifting, legends and channel selections kept per document id, the
 * automatic and manual y range, skipped records, record times, the smallest record count and the
 * data tip text.
 */
#include "tools/unitsplot/core/engmodel.h"

#include "fakestores.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace fakes;

namespace {

// Times are day counts, so one minute is 1/1440 of a day; kStart + 100 * kMinute is record 100 of
// a fixture filled a minute apart.
constexpr double kMinute = 1.0 / 1440.0;
const double kStart = TimeTag::fromParts(2024, 5, 1, 9, 0, 0).date;

// A graph tool attached to one of the registry's documents.
struct Graph {
    // The model holds only a raw pointer, so this ComPtr keeps the fake registry alive for the
    // fixture's life; it is declared before model and set into it in the constructor.
    ComPtr<FakeRegistry> registry { new FakeRegistry };
    EngGraphModel model;
    QMap<CDocument*, QString> titles;

    Graph()
    {
        model.registry = registry.get();
        // The lambda captures this and reads titles at call time, so titles added after
        // construction (by open or directly) are seen; a copy of Graph would still read the
        // original's map.
        model.titleOf = [this](CDocument* d) { return titles.value(d); };
    }
    // withEngdata false registers the document without its engineering store, the case a document
    // with no engineering values is skipped for.
    void open(FakeDocument& d, bool withEngdata = true)
    {
        registry->add(d, withEngdata);
        titles[d.document()] = d.title;
    }
    // FindOwnServerEntry looks the engineering store up in the registry and sets ownDocument,
    // which stays 0 for a document never opened (see the stranger below).
    void attachTo(FakeDocument& d)
    {
        model.rawdata = d.raw.get();
        model.engdata = d.eng.get();
        model.FindOwnServerEntry();
    }
    DocumentId idOf(FakeDocument& d)
    {
        // id starts at 0, so a lookup that does not write leaves the same 0 ownDocument holds for
        // an unregistered document.
        std::int64_t id = 0;
        registry->GetDocumentId(d.document(), &id);
        return id;
    }
    // Channel names are rebuilt first so the selections exist before series are built; each
    // decimation factor the model reports is appended for the tests to compare.
    EngBuildResult build(QList<int>* decimations = nullptr)
    {
        model.BuildChannelNames();
        return model.BuildSeries([decimations](int k) {
            if (decimations)
                decimations->append(k);
        });
    }
};

// Channel 0 is a constant 1000 and channel c of record r is r + 100 * c, so a plotted channel-1
// value names its record: record 5 gives 105.
double recordValue(int r, int c) { return c == 0 ? 1000.0 : r + 100.0 * c; }

TEST(EngGraphBuild, DecimationFactorsAndPlottedRecords)
{
    struct Case {
        int records, averaging;
        QList<int> messages;
        int points;
        int firstRecord;   // record whose values end the first full window
        int firstTimeOf;   // record whose time the first point carries
    };
    // E.g. 10000 records report factor 6 and plot records 0, 6, ..., 9996, that is 1667 points;
    // 3999 records report 2 and give 2000; 1999 records report nothing; averaging 3 over 1999
    // records leaves 1999 - 2 = 1997 full windows.
    const Case cases[] = {
        { 10000, 1, { 6 }, 1667, 0, 0 },
        { 10000, 5, { 2 }, 4996, 8, 2 },
        { 3999, 1, { 2 }, 2000, 0, 0 },
        { 1999, 1, {}, 1999, 0, 0 },
        { 1999, 3, {}, 1997, 2, 0 },
    };
    for (const Case& c : cases) {
        Graph g;
        FakeDocument doc;
        doc.fill(c.records, 2, kStart, kMinute, recordValue);
        g.open(doc);
        g.attachTo(doc);
        g.model.settings.averaging = c.averaging;
        QList<int> messages;
        const EngBuildResult r = g.build(&messages);
        SCOPED_TRACE(testing::Message() << c.records << " records, averaging " << c.averaging);
        EXPECT_EQ(messages, c.messages);
        ASSERT_EQ(r.series.size(), 1);
        const EngSeries& s = r.series[0];
        EXPECT_EQ(s.channel, 1);
        ASSERT_EQ(s.x.size(), c.points);
        // K is the reported decimation factor, 1 when none is reported.
        const int K = c.messages.isEmpty() ? 1 : c.messages[0];
        // the first mean covers the decimated records up to firstRecord
        double sum = 0;
        // Walks the window back from firstRecord in steps of K: for 10000 records, averaging 5,
        // records 8, 6, 4, 2, 0 give (108 + 106 + 104 + 102 + 100) / 5 = 104.
        for (int k = 0; k < c.averaging; ++k)
            sum += recordValue(c.firstRecord - k * K, 1);
        EXPECT_DOUBLE_EQ(s.y[0], sum / c.averaging);
        EXPECT_DOUBLE_EQ(s.x[0], doc.eng->records[size_t(c.firstTimeOf)].time.date);
        if (c.averaging == 1) {
            // Without averaging the last point is the last multiple of K: 9999 / 6 * 6 = 9996, so
            // 10096.
            EXPECT_DOUBLE_EQ(s.y.last(), recordValue((c.records - 1) / K * K, 1));
        }
    }
}

// Minutes 100 to 399 inclusive give 300 points with no decimation message, though the document
// holds 50000 records: only records inside the window count.
TEST(EngGraphBuild, FixedWindowReadsEveryRecordInside)
{
    Graph g;
    FakeDocument doc;
    doc.fill(50000, 2, kStart, kMinute, recordValue);
    g.open(doc);
    g.attachTo(doc);
    g.model.settings.fixedTime = true;
    g.model.settings.timeStart = TimeTag::fromDate(kStart + 100 * kMinute);
    g.model.settings.timeEnd = TimeTag::fromDate(kStart + 399 * kMinute);
    QList<int> messages;
    const EngBuildResult r = g.build(&messages);
    EXPECT_TRUE(messages.isEmpty());
    ASSERT_EQ(r.series.size(), 1);
    ASSERT_EQ(r.series[0].x.size(), 300);
    EXPECT_DOUBLE_EQ(r.series[0].y.first(), recordValue(100, 1));
    EXPECT_DOUBLE_EQ(r.series[0].y.last(), recordValue(399, 1));

    // an inverted window plots nothing and falls back to the default range
    std::swap(g.model.settings.timeStart, g.model.settings.timeEnd);
    // After the swap the start lies after the end.
    const EngBuildResult empty = g.build();
    EXPECT_FALSE(empty.anyPoint);
    EXPECT_EQ(empty.yMin, kEmptyYMin);
    EXPECT_EQ(empty.yMax, kEmptyYMax);
}

// Several documents plotted: each legend is the document's lead text (the title without its last
// extension, or whole when it has none) followed by the channel label, "Ch.N" when the station
// names no channel N.
TEST(EngGraphBuild, SeriesAndLegendsOverSeveralDocuments)
{
    Graph g;
    FakeDocument a(QStringLiteral("North.buoy.kvb")), b(QStringLiteral("South"));
    a.fill(20, 3, kStart, kMinute, recordValue);
    b.fill(20, 3, kStart, kMinute, recordValue);
    a.station->names = { { 1, "Ref" }, { 2, "Temp" }, { 3, "Cond" } };
    a.station->units = { { 2, "C" } };
    g.open(a);
    g.open(b);
    g.attachTo(b);
    g.model.BuildChannelNames();
    // the tool's own document has its channels 2 and up chosen, the other none
    EXPECT_EQ(g.model.maps.selections.value(g.idOf(b)), (ChannelSelection { { 0, 0 }, { 1, 1 }, { 2, 1 } }));
    EXPECT_EQ(g.model.maps.selections.value(g.idOf(a)), (ChannelSelection { { 0, 0 }, { 1, 0 }, { 2, 0 } }));
    // Selection keys are channel indexes from 0, so key 1 is channel 2; here a's channels 2 and 3
    // are chosen as well.
    g.model.maps.selections[g.idOf(a)] = { { 0, 0 }, { 1, 1 }, { 2, 1 } };

    // BuildSeries is called alone so the edited selection is used as it stands; the series come
    // out in the order the documents were opened.
    const EngBuildResult r = g.model.BuildSeries();
    ASSERT_EQ(r.series.size(), 4);
    const QStringList want { "North.buoy - 2. Temp [C]", "North.buoy - 3. Cond", "South - Ch.2", "South - Ch.3" };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r.series[i].legend, want[i]);
        EXPECT_EQ(r.series[i].x.size(), 20);
    }
    EXPECT_EQ(r.series[0].document, g.idOf(a));
    EXPECT_EQ(r.series[3].document, g.idOf(b));
}

TEST(EngGraphBuild, SingleDocumentLegendIsTheLabelAlone)
{
    Graph g;
    FakeDocument doc;
    doc.fill(5, 2, kStart, kMinute, recordValue);
    doc.station->names = { { 2, "Speed" } };
    doc.station->units = { { 2, "cm/s" } };
    g.open(doc);
    g.attachTo(doc);
    const EngBuildResult r = g.build();
    ASSERT_EQ(r.series.size(), 1);
    EXPECT_EQ(r.series[0].legend, QStringLiteral("2. Speed [cm/s]"));
    // With one document the lead text is empty and the legend is the label alone.
    EXPECT_EQ(g.model.maps.leadTexts.value(g.idOf(doc)), QString());
}

TEST(EngGraphBuild, AutomaticYRange)
{
    struct Case {
        double lo, hi;
        double wantMin, wantMax;
    };
    // Expected axes: 12..37 widens to 10..40, an all-negative -80..-37 gives -90..0, and a flat
    // 5000 is opened to 4990..5010.
    const Case cases[] = {
        { 12, 37, 10, 40 },
        { -80, -37, -90, 0 }, // all negative: the axis reaches up to 0
        { 5000, 5000, 4990, 5010 },
    };
    for (const Case& c : cases) {
        Graph g;
        FakeDocument doc;
        // Two records whose channel 1 holds lo then hi; channel 0 is zero.
        doc.fill(2, 2, kStart, kMinute, [&](int r, int ch) { return ch == 0 ? 0.0 : (r == 0 ? c.lo : c.hi); });
        g.open(doc);
        g.attachTo(doc);
        const EngBuildResult r = g.build();
        EXPECT_DOUBLE_EQ(r.yMin, c.wantMin) << c.lo << ".." << c.hi;
        EXPECT_DOUBLE_EQ(r.yMax, c.wantMax) << c.lo << ".." << c.hi;
    }
}

TEST(EngGraphBuild, NoPointGivesTheDefaultRangeAndManualScaleStays)
{
    Graph g;
    FakeDocument doc;
    doc.fill(50, 3, kStart, kMinute, recordValue);
    g.open(doc);
    g.attachTo(doc);
    g.model.BuildChannelNames();
    // No channel chosen, so no point and the empty-range constants.
    g.model.maps.selections[g.idOf(doc)] = { { 0, 0 }, { 1, 0 }, { 2, 0 } };
    EngBuildResult r = g.model.BuildSeries();
    EXPECT_FALSE(r.anyPoint);
    EXPECT_EQ(r.yMax, kEmptyYMax);
    EXPECT_EQ(r.yMin, kEmptyYMin);

    // averaging longer than the records
    g.model.maps.selections[g.idOf(doc)] = { { 0, 0 }, { 1, 1 }, { 2, 0 } };
    // 51 is more than the 50 records, so no averaging window is ever full.
    g.model.settings.averaging = 51;
    r = g.model.BuildSeries();
    EXPECT_FALSE(r.anyPoint);
    EXPECT_TRUE(std::isfinite(r.yMax) && r.yMax == kEmptyYMax);

    // Manual scale keeps the settings' yMin and yMax even though all 50 points are plotted.
    g.model.settings.averaging = 0; // counts as 1
    g.model.settings.manualScale = true;
    g.model.settings.yMax = 7;
    g.model.settings.yMin = -2;
    r = g.model.BuildSeries();
    // value(0) gives an empty series if none was built, so the size check fails instead of reading
    // out of range.
    EXPECT_EQ(r.series.value(0).x.size(), 50);
    EXPECT_EQ(r.yMax, 7);
    EXPECT_EQ(r.yMin, -2);
}

TEST(EngGraphBuild, UnreadableRecordsAndMissingTimesAreSkipped)
{
    Graph g;
    FakeDocument doc;
    doc.fill(10, 2, kStart, kMinute, recordValue);
    // Records 3 and 4 fail to read and record 6 carries no time, so 103, 104 and 106 are absent
    // from the expected values.
    doc.eng->failingRecords = { 3, 4 };
    doc.eng->records[6].time = TimeTag(); // not time-tagged
    g.open(doc);
    g.attachTo(doc);
    const EngBuildResult r = g.build();
    ASSERT_EQ(r.series.size(), 1);
    EXPECT_EQ(r.series[0].y, (QVector<double> { 100, 101, 102, 105, 107, 108, 109 }));
}

TEST(EngGraphBuild, DocumentWithoutEngineeringValuesIsSkipped)
{
    Graph g;
    FakeDocument empty, doc;
    doc.fill(10, 2, kStart, kMinute, recordValue);
    g.open(empty, false);
    g.open(doc);
    g.attachTo(doc);
    // The registry holds a document with data, so the tool has graph data despite the empty one.
    EXPECT_TRUE(g.model.HasGraphData());
    EXPECT_TRUE(g.model.BuildChannelNames());
    const EngBuildResult r = g.model.BuildSeries();
    ASSERT_EQ(r.series.size(), 1);
    EXPECT_EQ(r.series[0].document, g.idOf(doc));
    // The document without an engineering store does not count toward the smallest record count.
    EXPECT_EQ(g.model.SmallestRecordCount(), 10);
}

TEST(EngGraphChannels, StationNamesCountsAndClosedDocuments)
{
    Graph g;
    FakeDocument own, other;
    own.fill(5, 3, kStart, kMinute, recordValue);
    other.fill(5, 1, kStart, kMinute, recordValue);
    own.station->names = { { 1, "Ref" }, { 3, "Depth" } };
    own.station->units = { { 3, "m" } };
    g.open(own);
    g.open(other);
    g.attachTo(own);
    ASSERT_TRUE(g.model.BuildChannelNames());
    // Labels: a name gives "1. Ref", no name "Ch.2", a name with a unit "3. Depth [m]".
    EXPECT_EQ(g.model.maps.labels.value(g.idOf(own)), (ChannelLabels { { 0, "1. Ref" }, { 1, "Ch.2" }, { 2, "3. Depth [m]" } }));
    // a single channel of the own document is chosen; other documents get none
    g.attachTo(other);
    // Clearing maps makes the other document's entries be built afresh with it as the tool's own
    // document; its single channel is chosen.
    g.model.maps = {};
    g.model.BuildChannelNames();
    EXPECT_EQ(g.model.maps.selections.value(g.idOf(other)), (ChannelSelection { { 0, 1 } }));
    g.attachTo(own);

    // the same channel count keeps the user's choice even when names change
    g.model.maps.selections[g.idOf(own)] = { { 0, 1 }, { 1, 0 }, { 2, 0 } };
    own.station->names = { { 2, "Flow" } };
    g.model.BuildChannelNames();
    EXPECT_EQ(g.model.maps.selections.value(g.idOf(own)), (ChannelSelection { { 0, 1 }, { 1, 0 }, { 2, 0 } }));
    EXPECT_EQ(g.model.maps.labels.value(g.idOf(own)).value(2), QStringLiteral("3. Depth [m]"));
    // a changed count makes both anew
    own.fill(5, 4, kStart, kMinute, recordValue);
    g.model.BuildChannelNames();
    EXPECT_EQ(g.model.maps.selections.value(g.idOf(own)).size(), 4);
    EXPECT_EQ(g.model.maps.labels.value(g.idOf(own)).value(1), QStringLiteral("2. Flow"));

    // closing a document forgets it
    const DocumentId otherId = g.idOf(other);
    g.registry->remove(other);
    g.model.BuildChannelNames();
    EXPECT_FALSE(g.model.maps.selections.contains(otherId));
    EXPECT_FALSE(g.model.maps.labels.contains(otherId));
    EXPECT_FALSE(g.model.maps.leadTexts.contains(otherId));
}

TEST(EngGraphChannels, ReopenedDocumentAtTheSameAddressStartsAfresh)
{
    Graph g;
    FakeDocument own, other;
    own.fill(5, 2, kStart, kMinute, recordValue);
    other.fill(5, 2, kStart, kMinute, recordValue);
    g.open(own);
    g.open(other);
    g.attachTo(own);
    g.model.BuildChannelNames();
    const DocumentId oldId = g.idOf(other);
    g.model.maps.selections[oldId] = { { 0, 1 }, { 1, 1 } };
    g.model.maps.leadTexts[oldId] = QStringLiteral("Old - ");

    // the other document closes; a new one is registered under the same
    // document pointer with new stores
    g.registry->remove(other);
    FakeDocument fresh;
    fresh.fill(5, 2, kStart, kMinute, recordValue);
    g.registry->RegisterDocument(fresh.raw.get(), fresh.eng.get(), other.document());
    g.titles[other.document()] = QStringLiteral("Fresh.kvb");
    g.model.BuildChannelNames();
    const DocumentId newId = g.idOf(other);
    EXPECT_NE(newId, oldId);
    EXPECT_EQ(g.model.maps.selections.value(newId), (ChannelSelection { { 0, 0 }, { 1, 0 } }));
    EXPECT_EQ(g.model.maps.leadTexts.value(newId), QStringLiteral("Fresh - "));
    EXPECT_FALSE(g.model.maps.selections.contains(oldId));
}

TEST(EngGraphControl, OwnDocumentIsFoundInTheRegistry)
{
    Graph g;
    FakeDocument a, b;
    g.open(a);
    g.open(b);
    g.attachTo(b);
    EXPECT_EQ(g.model.ownDocument, g.idOf(b));
    FakeDocument stranger;
    g.attachTo(stranger);
    EXPECT_EQ(g.model.ownDocument, 0);
    // a failing registry leaves the entry alone
    g.attachTo(b);
    // With the registry failing, the lookup keeps the previous ownDocument though engdata now
    // points at an unregistered store, and the model reports no graph data.
    g.registry->failCount = true;
    g.model.engdata = stranger.eng.get();
    g.model.FindOwnServerEntry();
    EXPECT_EQ(g.model.ownDocument, g.idOf(b));
    EXPECT_FALSE(g.model.HasGraphData());
}

TEST(EngGraphControl, ShiftingTheFixedWindow)
{
    // at(h) is the fixture day at hour h; records run hourly from 09:00 to 13:00.
    const auto at = [](int h) { return TimeTag::fromParts(2024, 5, 1, h, 0, 0); };
    struct Case {
        int start, end;
        bool forward;
        bool moved;
        int wantStart, wantEnd;
    };
    // In these cases a shift moves the window by its own width and is refused, leaving it
    // unchanged, when the moved window would reach before 09:00 or after 13:00: 10..11 back
    // becomes 9..10, while 10..12 back (8..10) and 11..13 forward (13..15) stay.
    const Case cases[] = {
        { 10, 12, false, false, 10, 12 },
        { 10, 12, true, false, 10, 12 },
        { 10, 11, false, true, 9, 10 },
        { 10, 11, true, true, 11, 12 },
        { 11, 13, true, false, 11, 13 },
    };
    for (const Case& c : cases) {
        Graph g;
        FakeDocument doc;
        doc.fill(5, 2, at(9).date, 1.0 / 24, recordValue); // 09:00 .. 13:00
        g.open(doc);
        g.attachTo(doc);
        g.model.settings.fixedTime = true;
        g.model.settings.timeStart = at(c.start);
        g.model.settings.timeEnd = at(c.end);
        EXPECT_EQ(g.model.ShiftDate(c.forward), c.moved) << c.start << "-" << c.end;
        EXPECT_EQ(g.model.settings.timeStart.hour(), c.wantStart);
        EXPECT_EQ(g.model.settings.timeEnd.hour(), c.wantEnd);
    }
    Graph g;
    FakeDocument doc;
    doc.fill(5, 2, at(9).date, 1.0 / 24, recordValue);
    g.attachTo(doc);
    g.model.settings.timeStart = at(10);
    g.model.settings.timeEnd = at(11);
    // fixedTime is left off here, so the shift is refused though 11..12 would fit the records.
    EXPECT_FALSE(g.model.ShiftDate(true)); // only with the fixed window
}

TEST(EngGraphControl, FirstAndLastRecordTimes)
{
    Graph g;
    FakeDocument doc;
    doc.fill(4, 1, kStart, kMinute, recordValue);
    g.attachTo(doc);
    // Only record 1 is time-tagged, so it is both the first and last record time; untagged records
    // are passed over.
    doc.raw->times = { TimeTag(), TimeTag::fromDate(kStart + 1 * kMinute), TimeTag(), TimeTag() };
    EXPECT_EQ(g.model.FirstRecordTime().date, kStart + kMinute);
    EXPECT_EQ(g.model.LastRecordTime().date, kStart + kMinute);
    doc.raw->times = { TimeTag(), TimeTag() };
    EXPECT_FALSE(g.model.FirstRecordTime().valid);
    EXPECT_FALSE(g.model.LastRecordTime().valid);
}

TEST(EngGraphControl, SmallestRecordCount)
{
    Graph g;
    // No open document gives 0.
    EXPECT_EQ(g.model.SmallestRecordCount(), 0);
    FakeDocument a, b, c;
    a.fill(10000, 1, kStart, kMinute, recordValue);
    b.fill(40, 1, kStart, kMinute, recordValue);
    g.open(a);
    g.open(b);
    // The empty document is not counted, so the smallest is b's 40.
    g.open(c); // no records
    EXPECT_EQ(g.model.SmallestRecordCount(), 40);
}

TEST(EngGraphView, DataTipTakesTimeAndValueOfOnePoint)
{
    // Values are time, value pairs; an index into either half of a pair gives that pair, so 4 and
    // 5 both give time 3, while 6 lies past the end and gives an empty text.
    const QVector<double> values { 1.0, 10.0, 2.0, 20.0, 3.0, 0.000012345 };
    const auto fmt = [](double t) { return QStringLiteral("T%1").arg(t); };
    EXPECT_EQ(DataTipText(values, 4, fmt), QStringLiteral("Time: T3\nValue: 1.2345e-005"));
    EXPECT_EQ(DataTipText(values, 5, fmt), QStringLiteral("Time: T3\nValue: 1.2345e-005"));
    EXPECT_EQ(DataTipText(values, 1, fmt), QStringLiteral("Time: T1\nValue: 10"));
    EXPECT_EQ(DataTipText(values, 6, fmt), QString());
}

} // namespace

// A window whose edges are given as calendar parts (as the date and time
// pickers give them) keeps the records standing on both edges, also where
// the parts make a time a few ULPs off the record's own.
TEST(EngGraphBuild, FixedWindowEdgesKeepTheirRecords)
{
    Graph g;
    FakeDocument doc;
    // Records counted on from a time stamp at 09:13:27, 600 s apart.
    const double day = TimeTag::fromParts(2024, 5, 1, 9, 13, 27).date;
    // 144 records 600 s apart span one day.
    doc.fill(144, 2, day, DateSpan::fromSeconds(600).days, recordValue);
    g.open(doc);
    g.attachTo(doc);
    g.model.settings.fixedTime = true;
    int offEdges = 0;
    for (int r = 1; r < 144; ++r) {
        const TimeTag record = doc.eng->records[size_t(r)].time;
        // The edge is rebuilt from the record's calendar parts and may differ from its date by a
        // few ULPs.
        const TimeTag edge = TimeTag::fromParts(record.year(), record.month(), record.day(), record.hour(),
            record.minute(), record.second());
        offEdges += edge.date != record.date;
        // From the first record to the edge the window must hold records 0 to r, that is r + 1.
        g.model.settings.timeStart = TimeTag::fromParts(2024, 5, 1, 9, 13, 27);
        g.model.settings.timeEnd = edge;
        const EngBuildResult first = g.build();
        ASSERT_EQ(first.series.size(), 1);
        EXPECT_EQ(first.series[0].x.size(), r + 1) << record.format(QStringLiteral("%H:%M:%S")).toStdString();
        // From the edge to a day after the start it must hold records r to 143, that is 144 - r.
        g.model.settings.timeStart = edge;
        g.model.settings.timeEnd = TimeTag::fromDate(day + 1);
        const EngBuildResult second = g.build();
        ASSERT_EQ(second.series.size(), 1);
        EXPECT_EQ(second.series[0].x.size(), 144 - r) << record.format(QStringLiteral("%H:%M:%S")).toStdString();
    }
    // At least one rebuilt edge must differ from its record's date, so the ULP case is really
    // exercised.
    EXPECT_GT(offEdges, 0); // the fixture holds times the parts miss
}
