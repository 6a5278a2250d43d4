// The engineering-values store: recalculation through the station, the
// dirty flag, reads past the values, and its archive record.
#include "archivebuffer.h"
#include "components/engdata.h"
#include "components/stationdata.h"
#include "fakestation.h"

#include <gtest/gtest.h>

using namespace marlog::components;

namespace {

struct Fixture : ::testing::Test {
    ComPtr<IKVBRawdata> raw = MakeComObject<IKVBRawdata, CTLVStationData>();
    ComPtr<ITLVEngdata> eng = MakeComObject<ITLVEngdata, CTLVEngdata>();
    ComPtr<FakeStation> station { new FakeStation };

    void SetUp() override
    {
        const WordArray a { 10, MissingWord, 4 }, b {}, c { 2 };
        raw->AddRecord(&a, nullptr);
        const TimeTag t = TimeTag::fromDate(37000.5);
        raw->AddRecord(&b, &t);
        raw->AddRecord(&c, &t);
        eng->SetRawdata(raw.get());
    }
    BOOL dirty()
    {
        BOOL d = -1;
        eng->IsDirty(&d);
        return d;
    }
};

using EngdataStore = Fixture;

} // namespace

TEST_F(EngdataStore, WithoutAStationEveryRecordHasNoValues)
{
    EXPECT_TRUE(dirty());
    EXPECT_EQ(eng->Recalculate(), S_OK);
    EXPECT_FALSE(dirty());
    std::int32_t n = -1, channels = -1;
    eng->GetRecordCount(&n);
    eng->GetChannelCount(&channels);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(channels, 0);
    double v = 0;
    EXPECT_EQ(eng->GetRecordValue(0, 0, &v), S_OK);
    EXPECT_EQ(v, -1.0);
    TimeTag t;
    EXPECT_EQ(eng->GetRecordTime(1, &t), S_OK);
    EXPECT_EQ(t, TimeTag::fromDate(37000.5));
}

TEST_F(EngdataStore, ValuesComeFromTheStationPerRecord)
{
    eng->SetStation(station.get());
    ISiteModel* got = nullptr;
    eng->GetStation(&got);
    EXPECT_EQ(got, station.get());
    ASSERT_EQ(eng->Recalculate(), S_OK);

    std::vector<double> values;
    TimeTag t = TimeTag::fromDate(1);
    EXPECT_EQ(eng->GetRecordValues(0, &values, &t), S_OK);
    EXPECT_EQ(values, (std::vector<double> { 5.0, -1.0, 2.0 }));
    EXPECT_FALSE(t.valid);
    // An empty raw record: the station gives nothing, the entry has no values.
    EXPECT_EQ(eng->GetRecordValues(1, &values, nullptr), S_OK);
    EXPECT_TRUE(values.empty());
    std::int32_t channels = 0;
    eng->GetChannelCount(&channels);
    EXPECT_EQ(channels, 3);

    struct Read {
        std::int32_t record, channel;
        HRESULT hr;
        double value;
    };
    for (const Read& r : std::vector<Read> { { 0, 2, S_OK, 2.0 }, { 2, 0, S_OK, 1.0 }, { 2, 1, S_OK, -1.0 },
                                             { 3, 0, E_INVALIDARG, 0 }, { -1, 0, E_INVALIDARG, 0 },
                                             { 0, -1, E_INVALIDARG, 0 } }) {
        double v = 0;
        EXPECT_EQ(eng->GetRecordValue(r.record, r.channel, &v), r.hr) << r.record << "/" << r.channel;
        if (r.hr == S_OK)
            EXPECT_EQ(v, r.value);
    }
    EngdataRecord rec;
    EXPECT_EQ(eng->GetRecord(2, &rec), S_OK);
    EXPECT_EQ(rec.values, std::vector<double> { 1.0 });
}

TEST_F(EngdataStore, DirtyUntilRecalculatedAfterEveryRebinding)
{
    eng->Recalculate();
    EXPECT_FALSE(dirty());
    eng->SetStation(station.get());
    EXPECT_TRUE(dirty());
    eng->Recalculate();
    eng->SetDirty(TRUE);
    EXPECT_TRUE(dirty());
    eng->SetDirty(FALSE);
    EXPECT_FALSE(dirty());
    eng->SetRawdata(raw.get());
    EXPECT_TRUE(dirty());
    // Values read while dirty are those of the last recalculation.
    const WordArray d { 8 };
    raw->AddRecord(&d, nullptr);
    std::int32_t n = 0;
    eng->GetRecordCount(&n);
    EXPECT_EQ(n, 3);
    eng->Recalculate();
    eng->GetRecordCount(&n);
    EXPECT_EQ(n, 4);
    eng->RemoveAllRecords();
    eng->GetRecordCount(&n);
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(dirty());
}

TEST_F(EngdataStore, ArchiveRoundTripAndFailedLoads)
{
    eng->SetStation(station.get());
    eng->Recalculate();
    const QByteArray bytes = StoreToBytes([&](Archive& ar) { EXPECT_EQ(eng->Serialize(&ar), S_OK); });
    EXPECT_EQ(bytes.left(4), QByteArray("\x01\x00\x00\x00", 4));

    auto loaded = MakeComObject<ITLVEngdata, CTLVEngdata>();
    EXPECT_TRUE(LoadFromBytes(bytes, [&](Archive& ar) { return loaded->Serialize(&ar) == S_OK; }));
    BOOL d = TRUE;
    loaded->IsDirty(&d);
    EXPECT_FALSE(d);
    for (std::int32_t i = 0; i < 3; ++i) {
        EngdataRecord a, b;
        eng->GetRecord(i, &a);
        loaded->GetRecord(i, &b);
        EXPECT_EQ(a.values, b.values);
        EXPECT_EQ(a.time, b.time);
    }
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        auto target = MakeComObject<ITLVEngdata, CTLVEngdata>();
        EXPECT_FALSE(LoadFromBytes(bytes.left(cut), [&](Archive& ar) { return target->Serialize(&ar) == S_OK; }));
        std::int32_t n = -1;
        target->GetRecordCount(&n);
        EXPECT_EQ(n, 0);
        target->IsDirty(&d);
        EXPECT_TRUE(d);
    }
}
