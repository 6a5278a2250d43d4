// The engineering-values list's texts, print measures and station drop,
// without a window.
#include "tools/unitstable/core/englist.h"

#include "unitstable_fakes.h"

#include "formula/component/functionparser.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>

using namespace fakes;

namespace {

const double kStart = TimeTag::fromParts(2024, 5, 1, 9, 0, 0).date;

struct EngListTest : ::testing::Test {
    SessionDocument doc;
    void SetUp() override
    {
        doc.fill(3, 2, kStart, 1.0 / 1440, [](int r, int c) { return r * 10.0 + c; });
    }
};

TEST_F(EngListTest, FillNeedsRecordsChannelsAndStation)
{
    doc.station->names = { { 1, QStringLiteral("Temp") } };
    EngListFill plan = PlanEngListFill(doc.eng.get());
    ASSERT_TRUE(plan.fill);
    EXPECT_EQ(plan.rows, 3);
    EXPECT_EQ(plan.titles, (QStringList { QStringLiteral("Record "), QStringLiteral("Date & Time"),
                               QStringLiteral("1. Temp"), QStringLiteral("Channel 2") }));

    EXPECT_FALSE(PlanEngListFill(nullptr).fill);
    doc.eng->station = nullptr;
    EXPECT_FALSE(PlanEngListFill(doc.eng.get()).fill);
    doc.eng->station = doc.station.get();
    doc.eng->channelCount = 0;
    EXPECT_FALSE(PlanEngListFill(doc.eng.get()).fill);
    doc.eng->channelCount = -1;
    doc.eng->records.clear();
    EXPECT_FALSE(PlanEngListFill(doc.eng.get()).fill);
}

// What the list does at a paint when the store's counts are not those it
// shows; a list just filled finds nothing to do (else every paint would
// fill it anew), whatever the store.
TEST_F(EngListTest, FollowUpOfChangedCounts)
{
    const auto filled = [this] {
        const EngListFill plan = PlanEngListFill(doc.eng.get());
        return EngListShape { plan.fill ? plan.rows : 0, plan.fill ? plan.channels : 0 };
    };
    const std::function<void()> stores[] = {
        [] {},
        [this] { doc.eng->station = nullptr; },
        [this] { doc.eng->records.clear(); },
        [this] { doc.eng->channelCount = 0; },
    };
    for (std::size_t i = 0; i < std::size(stores); ++i) {
        SetUp();
        doc.eng->station = doc.station.get();
        doc.eng->channelCount = -1;
        stores[i]();
        EXPECT_EQ(PlanEngListFollowUp(filled(), EngListShapeOf(doc.eng.get())), EngListFollowUp::None) << i;
        EXPECT_EQ(filled(), EngListShapeOf(doc.eng.get())) << i;
    }

    struct Case {
        EngListShape shown, wanted;
        EngListFollowUp followUp;
    };
    const Case cases[] = {
        { { 300, 4 }, { 5, 4 }, EngListFollowUp::Rows },        // fewer records, the same channels
        { { 300, 4 }, { 305, 4 }, EngListFollowUp::Rows },      // more records
        { { 300, 4 }, { 300, 3 }, EngListFollowUp::Refill },    // other channels
        { { 300, 4 }, { 0, 0 }, EngListFollowUp::Refill },      // nothing left to list
        { { 0, 0 }, { 12, 2 }, EngListFollowUp::Refill },       // values where there were none
        { { 0, 0 }, { 0, 0 }, EngListFollowUp::None },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlanEngListFollowUp(c.shown, c.wanted), c.followUp)
            << c.shown.rows << "x" << c.shown.channels << " -> " << c.wanted.rows << "x" << c.wanted.channels;
}

TEST_F(EngListTest, CellTexts)
{
    doc.eng->records[1].values = { -1.0, -1.5 };
    doc.eng->records[2].values = { 0.00001, 1234567.0 };
    doc.eng->records[2].time = TimeTag();
    struct Case {
        int row, column;
        bool us;
        const char* text;
    };
    const Case cases[] = {
        { 0, 0, false, "0" },
        { 2, 0, false, "2" },
        { 0, 1, false, "01.05.2024 09:00:00" },
        { 1, 1, true, "05.01.2024 09:01:00" },
        { 2, 1, false, "" },           // no valid time tag
        { 1, 2, false, "****" },       // exactly -1
        { 1, 3, false, "-1.5" },
        { 2, 2, false, "1e-005" },   // three exponent digits, as every number text
        { 2, 3, false, "1.23457e+006" },
        { 0, 5, false, "****" },       // past the record's values the store gives -1
        { 5, 2, false, "" },           // no such record
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EngListCellText(doc.eng.get(), c.row, c.column, c.us), QString::fromLatin1(c.text))
            << c.row << "," << c.column;
    }
    EXPECT_EQ(EngListCellText(nullptr, 0, 0, false), QString());
}

TEST_F(EngListTest, ChannelsWhoseFormulaDoesNotCompileSaySoInsteadOfMinusOne)
{
    RegisterFormulaEngineClasses();
    doc.station->names = { { 1, QStringLiteral("Speed") }, { 2, QStringLiteral("Knots") } };
    doc.eng->records[1].values = { -1.0, -1.0 };
    const struct {
        const char* formula;
        bool invalid;
    } cases[] = {
        { ":spd = CHANNEL( 1 , 0 );\r\n\r\ny = spd * 0.0194384;", false },
        { ":spd * 0.0194384", true },
        { "", true },
    };
    for (const auto& c : cases) {
        doc.station->formulas = { { 2, QString::fromLatin1(c.formula) } };
        const EngListFill plan = PlanEngListFill(doc.eng.get());
        EXPECT_EQ(plan.invalidFormula, (std::vector<bool> { false, c.invalid })) << c.formula;
        EXPECT_EQ(plan.titles.value(3), c.invalid ? QStringLiteral("2. Knots (invalid formula)") : QStringLiteral("2. Knots"));
        EXPECT_EQ(plan.titles.value(2), QStringLiteral("1. Speed"));
        // The flagged channel names the fault in every row; the others keep their values.
        EXPECT_EQ(EngListCellText(doc.eng.get(), 0, 3, false, plan.invalidFormula),
                  c.invalid ? QStringLiteral("Invalid formula") : QStringLiteral("1"));
        EXPECT_EQ(EngListCellText(doc.eng.get(), 1, 3, false, plan.invalidFormula),
                  c.invalid ? QStringLiteral("Invalid formula") : QStringLiteral("****"));
        EXPECT_EQ(EngListCellText(doc.eng.get(), 1, 2, false, plan.invalidFormula), QStringLiteral("****"));
        EXPECT_EQ(EngListCellText(doc.eng.get(), 0, 1, false, plan.invalidFormula), QStringLiteral("01.05.2024 09:00:00"));
    }
}

TEST_F(EngListTest, ClipboardLinesEndWithTabAndCrLf)
{
    doc.eng->records[1].values = { -1.0, 2.5 };
    doc.eng->failingRecords = { 2 };
    auto fmt = [](const TimeTag& t) { return t.format(QStringLiteral("%H:%M")); };
    EXPECT_EQ(EngListClipboardText(doc.eng.get(), { 1, 2, 0 }, false, fmt),
        QStringLiteral("-1\t2.5\t\r\n0\t1\t\r\n"));
    EXPECT_EQ(EngListClipboardText(doc.eng.get(), { 0, 1 }, true, fmt),
        QStringLiteral("0\t09:00\t0\t1\t\r\n1\t09:01\t-1\t2.5\t\r\n"));
    EXPECT_EQ(EngListClipboardText(doc.eng.get(), {}, true, fmt), QString());
}

// A time stamp has no engineering values, whatever a station computed from
// its words: its row and its copied line say "Time stamp" and keep the
// time, and the measurements around it keep their values.
TEST_F(EngListTest, TimeStampRowsShowAsTimeStampsNotAsValues)
{
    struct StampedRawdata : SessionRawdata {
        std::vector<int> stamps;
        HRESULT IsTimeStampRecord(std::int32_t i, BOOL* stamp) override
        {
            *stamp = std::find(stamps.begin(), stamps.end(), i) != stamps.end();
            return S_OK;
        }
    };
    ComPtr<StampedRawdata> raw(new StampedRawdata);
    raw->stamps = { 0 };
    doc.eng->raw = raw.get();
    doc.eng->records[0].values = { 7.2, -1.97 };
    const struct {
        int row, column;
        const char* text;
    } cases[] = {
        { 0, 0, "0" },
        { 0, 1, "01.05.2024 09:00:00" },
        { 0, 2, "Time stamp" },
        { 0, 3, "" },
        { 0, 7, "" },
        { 1, 2, "10" },
        { 1, 3, "11" },
        { 9, 2, "" }, // no such record
    };
    for (const auto& c : cases)
        EXPECT_EQ(EngListCellText(doc.eng.get(), c.row, c.column, false), QString::fromLatin1(c.text))
            << c.row << "," << c.column;

    auto fmt = [](const TimeTag& t) { return t.format(QStringLiteral("%H:%M")); };
    EXPECT_EQ(EngListClipboardText(doc.eng.get(), { 0, 1 }, true, fmt),
        QStringLiteral("0\t09:00\tTime stamp\t\r\n1\t09:01\t10\t11\t\r\n"));
    EXPECT_EQ(EngListClipboardText(doc.eng.get(), { 0, 2 }, false, fmt), QStringLiteral("Time stamp\t\r\n20\t21\t\r\n"));
}

TEST(EngListHeaderTest, TimesAndComment)
{
    FakeSession session;
    auto fmt = [](const TimeTag& t) { return t.format(QStringLiteral("%Y-%m-%d")); };
    session.deployment = TimeTag::fromParts(2024, 5, 1);
    session.comment = QStringLiteral("first\r\nsecond");
    EXPECT_EQ(EngListHeaderLines(&session, fmt),
        (QStringList { QStringLiteral("Deployment time: 2024-05-01"), QStringLiteral("Retrieval time: Not available"),
            QStringLiteral("first second") }));
    session.comment.clear();
    EXPECT_EQ(EngListHeaderLines(&session, fmt).size(), 2);
    EXPECT_EQ(EngListHeaderLines(nullptr, fmt),
        (QStringList { QStringLiteral("Deployment time: Not available"), QStringLiteral("Retrieval time: Not available") }));
}

// One pass over the cells gives what the printout lays out by: each row
// fills the columns up to its last channel with a text (a time stamp only
// its first channel, a record the store does not have none), shows a time
// where its time tag is valid; each column's widest text is measured.
TEST_F(EngListTest, PrintMeasuresFollowTheTexts)
{
    struct StampedRawdata : SessionRawdata {
        HRESULT IsTimeStampRecord(std::int32_t i, BOOL* stamp) override
        {
            *stamp = i == 1;
            return S_OK;
        }
    };
    ComPtr<StampedRawdata> raw(new StampedRawdata);
    doc.fill(4, 3, kStart, 1.0 / 1440, [](int r, int c) { return r * 10.0 + c; });
    doc.eng->raw = raw.get();
    doc.eng->records[0].values = { -1.0, 0.5, 1234567.0 };
    doc.eng->records[2].time = TimeTag();
    // Row 4 is past the records; a character is a pixel wide.
    const EngListTextExtents extents = MeasureEngListTexts(doc.eng.get(), 5, 5, false, {},
        [](const QString& text) { return int(text.size()); });
    EXPECT_EQ(extents.lengths, (std::vector<int> { 5, 3, 5, 5, 1 }));
    EXPECT_EQ(extents.timed, (std::vector<bool> { true, true, false, true, false }));
    // "4", "01.05.2024 09:00:00", "Time stamp", "0.5", "1.23457e+006".
    EXPECT_EQ(extents.widest, (std::vector<int> { 1, 19, 10, 3, 12 }));

    const EngListTextExtents none = MeasureEngListTexts(nullptr, 2, 3, false, {}, [](const QString&) { return 9; });
    EXPECT_EQ(none.lengths, (std::vector<int> { 1, 1 }));
    EXPECT_EQ(none.widest, (std::vector<int> { 0, 0, 0 }));
}

TEST_F(EngListTest, DroppedStationIsCopiedOntoTheDocumentsStation)
{
    ComPtr<HandedStation> dropped { new HandedStation };
    const QString text = dropped->transferText();
    EXPECT_TRUE(IsStationTransferText(text));
    EXPECT_FALSE(IsStationTransferText(QStringLiteral("Dump ISiteModelX\n1")));

    EXPECT_FALSE(ApplyDroppedStation(doc.eng.get(), QStringLiteral("some text")));
    EXPECT_FALSE(ApplyDroppedStation(doc.eng.get(), QStringLiteral("Dump ISiteModel\n999999")));
    doc.eng->station = nullptr;
    EXPECT_FALSE(ApplyDroppedStation(doc.eng.get(), text));
    EXPECT_TRUE(dropped->copiedOnto.isEmpty());
    EXPECT_EQ(doc.eng->recalculations, 0);

    doc.eng->station = doc.station.get();
    EXPECT_TRUE(ApplyDroppedStation(doc.eng.get(), text));
    EXPECT_EQ(dropped->copiedOnto, QList<ISiteModel*> { doc.station.get() });
    EXPECT_EQ(doc.eng->recalculations, 1);
}

} // namespace
