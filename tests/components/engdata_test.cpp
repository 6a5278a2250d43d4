// The engineering-values store: recalculation through the station, the
// dirty flag, reads past the values, and its archive record.
#include "archivebuffer.h"
#include "components/engdata.h"
#include "components/stationdata.h"
#include "fakestation.h"

#include <gtest/gtest.h>

#include <functional>

using namespace marlog::components;

namespace {

// Each test starts from three raw records bound to an engineering store that has no station yet:
// record 0 is {10, MissingWord, 4} with no time, record 1 has no words, and record 2 is {2}.
// Records 1 and 2 carry the same time. The FakeStation multiplies each word by its default scale
// of 0.5 and gives -1.0 for a missing word.
struct Fixture : ::testing::Test {
    ComPtr<IKVBRawdata> raw = MakeComObject<IKVBRawdata, CTLVStationData>();
    ComPtr<ITLVEngdata> eng = MakeComObject<ITLVEngdata, CTLVEngdata>();
    ComPtr<FakeStation> station { new FakeStation };

    void SetUp() override
    {
        // The three records cover a missing word, a record with no words, and a record shorter
        // than the others.
        const WordArray a { 10, MissingWord, 4 }, b {}, c { 2 };
        raw->AddRecord(&a, nullptr);
        const TimeTag t = TimeTag::fromDate(37000.5);
        raw->AddRecord(&b, &t);
        raw->AddRecord(&c, &t);
        eng->SetRawdata(raw.get());
    }
    BOOL dirty()
    {
        // Starts at -1 so that an IsDirty which never writes the flag cannot pass as FALSE.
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
    // The store is dirty from binding the raw data until the first recalculation, even with no
    // station to compute with.
    EXPECT_EQ(eng->Recalculate(), S_OK);
    EXPECT_FALSE(dirty());
    std::int32_t n = -1, channels = -1;
    eng->GetRecordCount(&n);
    eng->GetChannelCount(&channels);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(channels, 0);
    double v = 0;
    // Record 0 has no values here, yet the read succeeds and yields -1.0.
    EXPECT_EQ(eng->GetRecordValue(0, 0, &v), S_OK);
    EXPECT_EQ(v, -1.0);
    TimeTag t;
    // Times come from the raw records without a station: record 1 was added with t.
    EXPECT_EQ(eng->GetRecordTime(1, &t), S_OK);
    EXPECT_EQ(t, TimeTag::fromDate(37000.5));
}

TEST_F(EngdataStore, ValuesComeFromTheStationPerRecord)
{
    eng->SetStation(station.get());
    ISiteModel* got = nullptr;
    eng->GetStation(&got);
    EXPECT_EQ(got, station.get());
    // With scale 0.5, record 0 {10, MissingWord, 4} becomes {5.0, -1.0, 2.0} and record 2 {2}
    // becomes {1.0}.
    ASSERT_EQ(eng->Recalculate(), S_OK);

    std::vector<double> values;
    TimeTag t = TimeTag::fromDate(1);
    EXPECT_EQ(eng->GetRecordValues(0, &values, &t), S_OK);
    EXPECT_EQ(values, (std::vector<double> { 5.0, -1.0, 2.0 }));
    // Record 0 was added with a null time, so the tag is overwritten with an invalid one rather
    // than left at date 1.
    EXPECT_FALSE(t.valid);
    // An empty raw record: the station gives nothing, the entry has no values.
    EXPECT_EQ(eng->GetRecordValues(1, &values, nullptr), S_OK);
    EXPECT_TRUE(values.empty());
    std::int32_t channels = 0;
    eng->GetChannelCount(&channels);
    // The channel count is the length of the longest value list (3, from record 0), not that of
    // each record.
    EXPECT_EQ(channels, 3);

    struct Read {
        std::int32_t record, channel;
        HRESULT hr;
        double value;
    };
    // Record 2 holds one value, so channel 1 lies past it but below the channel count and reads as
    // S_OK with -1.0. Indexes outside the records or below zero give E_INVALIDARG.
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
    // With no station, a recalculation still clears the flag.
    eng->Recalculate();
    EXPECT_FALSE(dirty());
    eng->SetStation(station.get());
    EXPECT_TRUE(dirty());
    eng->Recalculate();
    eng->SetDirty(TRUE);
    EXPECT_TRUE(dirty());
    eng->SetDirty(FALSE);
    EXPECT_FALSE(dirty());
    // Binding the same raw store again still marks the store dirty.
    eng->SetRawdata(raw.get());
    EXPECT_TRUE(dirty());
    // Values read while dirty are those of the last recalculation.
    const WordArray d { 8 };
    raw->AddRecord(&d, nullptr);
    std::int32_t n = 0;
    // The new raw record is not counted until the next recalculation: 3 before, 4 after.
    eng->GetRecordCount(&n);
    EXPECT_EQ(n, 3);
    eng->Recalculate();
    eng->GetRecordCount(&n);
    EXPECT_EQ(n, 4);
    // Emptying the engineering store leaves it dirty, because it no longer follows its records.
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
    // The record opens with a 32-bit 1 in little-endian order. The raw-record archive opens the
    // same way.
    EXPECT_EQ(bytes.left(4), QByteArray("\x01\x00\x00\x00", 4));

    auto loaded = MakeComObject<ITLVEngdata, CTLVEngdata>();
    // The copy has no raw data or station bound, yet it loads. It is current because the saved
    // store was current.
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
    // Every proper prefix of the archive must fail. The failed target ends up with no records and
    // still dirty, as after construction.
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

namespace {

// A named way of changing the raw records. The name feeds SCOPED_TRACE so that a failure shows
// which change it was.
struct RecordChange {
    const char* name;
    std::function<void(IKVBRawdata*)> apply;
};

} // namespace

// Whatever route changes the records (an import appending through the
// intake, Autodetect recalculating the tags, an edit, Undo copying the
// records back, a file loaded), the values computed before lag them. Marks
// change no value and leave them current.
TEST_F(EngdataStore, EveryChangeOfTheRecordsLeavesTheValuesLagging)
{
    const WordArray words { 7, 9, 1, 2, 12, 0 };
    const TimeTag noon = TimeTag::fromDate(37001.5);
    // Each entry changes the records through a different method. SetRecord index 2 and
    // SplitRecord(0, 1) rely on the three records built at the top of each loop pass.
    const std::vector<RecordChange> changes {
        { "AddRecord", [&](IKVBRawdata* r) { r->AddRecord(&words, nullptr); } },
        { "InsertRecord", [&](IKVBRawdata* r) { r->InsertRecord(0, &words, noon); } },
        { "SetRecord", [&](IKVBRawdata* r) { r->SetRecord(&words, noon, 2); } },
        { "SetRecordTime", [&](IKVBRawdata* r) { r->SetRecordTime(0, noon); } },
        { "RecalculateTimeTags", [](IKVBRawdata* r) { r->RecalculateTimeTags(DateSpan::fromSeconds(600)); } },
        { "RemoveRecord", [](IKVBRawdata* r) { r->RemoveRecord(1); } },
        { "RemoveRecords", [](IKVBRawdata* r) { r->RemoveRecords(0, 1); } },
        { "RemoveAllRecords", [](IKVBRawdata* r) { r->RemoveAllRecords(); } },
        { "SplitRecord", [](IKVBRawdata* r) { r->SplitRecord(0, 1); } },
        { "CopyFrom",
            [&](IKVBRawdata* r) {
                auto other = MakeComObject<IKVBRawdata, CTLVStationData>();
                other->AddRecord(&words, &noon);
                r->CopyFrom(other.get());
            } },
        { "EditRecords",
            [](IKVBRawdata* r) { ComPtr<IKVBRawdata>(r).as<IRawRecordBatch>()->EditRecords({ 0 }, {}); } },
        { "AppendRecordWords",
            [](IKVBRawdata* r) {
                // Appends a two-word record whose words the callback writes in place, here 3 and
                // 4.
                ComPtr<IKVBRawdata>(r).as<IRawRecordIntake>()->AppendRecordWords(2, [](std::int32_t* w, std::int32_t) {
                    w[0] = 3;
                    w[1] = 4;
                });
            } },
        { "Serialize (load)",
            [](IKVBRawdata* r) {
                // Loading the archive of an empty store replaces all of r's records.
                auto other = MakeComObject<IKVBRawdata, CTLVStationData>();
                const QByteArray bytes = StoreToBytes([&](Archive& ar) { other->Serialize(&ar); });
                LoadFromBytes(bytes, [&](Archive& ar) { return r->Serialize(&ar) == S_OK; });
            } },
    };
    eng->SetStation(station.get());
    for (const RecordChange& change : changes) {
        SCOPED_TRACE(change.name);
        // Rebuilds the same three records each pass so that every change starts from a current
        // store.
        raw->RemoveAllRecords();
        const WordArray a { 10, MissingWord, 4 }, c { 2, 3 };
        const TimeTag t = TimeTag::fromDate(37000.5);
        raw->AddRecord(&a, &t);
        raw->AddRecord(&c, &t);
        raw->AddRecord(&a, nullptr);
        ASSERT_EQ(eng->Recalculate(), S_OK);
        ASSERT_FALSE(dirty());
        // Reading and marking change nothing the values come from.
        WordArray read;
        // Reading a record and marking one must not dirty the store. Only changes to the words,
        // times or record count may.
        raw->GetRecord(0, &read, nullptr);
        raw->MarkRecord(1, TRUE);
        EXPECT_FALSE(dirty());
        change.apply(raw.get());
        EXPECT_TRUE(dirty());
        // The store says so in its file too.
        const QByteArray bytes = StoreToBytes([&](Archive& ar) { eng->Serialize(&ar); });
        ASSERT_GT(bytes.size(), 4);
        EXPECT_EQ(bytes.at(4), '\x01');
        ASSERT_EQ(eng->Recalculate(), S_OK);
        EXPECT_FALSE(dirty());
    }
}

// A recalculation that fails keeps the values of the last one and leaves
// the store lagging, also when it was taken as current before (a station
// changed in place, then recalculated at once).
TEST_F(EngdataStore, AFailedRecalculationLeavesTheValuesLagging)
{
    const WordArray d { 8, 8 };
    // A fourth record, so that the OverfullStation's INT32_MAX values per record exceed the
    // store's 2^32-1 limit.
    raw->AddRecord(&d, nullptr);
    eng->SetStation(station.get());
    ASSERT_EQ(eng->Recalculate(), S_OK);
    std::vector<double> before;
    eng->GetRecordValues(0, &before, nullptr);

    ComPtr<OverfullStation> overfull { new OverfullStation };
    eng->SetStation(overfull.get());
    // Pretends the store is current after rebinding, so the test shows that the failure alone sets
    // it dirty again.
    eng->SetDirty(FALSE);
    EXPECT_FALSE(dirty());
    EXPECT_TRUE(FAILED(eng->Recalculate()));
    EXPECT_TRUE(dirty());
    std::vector<double> after;
    eng->GetRecordValues(0, &after, nullptr);
    // The failed attempt keeps the values of the last successful recalculation, and the record
    // count stays 4.
    EXPECT_EQ(after, before);
    std::int32_t n = 0;
    eng->GetRecordCount(&n);
    EXPECT_EQ(n, 4);
    const QByteArray bytes = StoreToBytes([&](Archive& ar) { eng->Serialize(&ar); });
    EXPECT_EQ(bytes.at(4), '\x01');
    // Once it can be computed again, it is current again.
    eng->SetStation(station.get());
    EXPECT_EQ(eng->Recalculate(), S_OK);
    EXPECT_FALSE(dirty());
}

// Values read from a file are current for the records read with them; a
// file whose values do not follow its records (saved by a program that left
// them unmarked after an import or new time tags) is recalculated.
TEST_F(EngdataStore, LoadedValuesAreCurrentOnlyForTheRecordsTheyFollow)
{
    eng->SetStation(station.get());
    ASSERT_EQ(eng->Recalculate(), S_OK);
    // Both archives are taken while the store is current, so engBytes carries a dirty byte of 0.
    const QByteArray rawBytes = StoreToBytes([&](Archive& ar) { raw->Serialize(&ar); });
    const QByteArray engBytes = StoreToBytes([&](Archive& ar) { eng->Serialize(&ar); });
    ASSERT_EQ(engBytes.at(4), '\x00');

    struct Case {
        const char* name;
        std::function<void(IKVBRawdata*)> changeRecords;
        bool dirty;
    };
    const WordArray extra { 1 };
    const std::vector<Case> cases {
        { "the records saved with them", [](IKVBRawdata*) {}, false },
        { "a record more", [&](IKVBRawdata* r) { r->AddRecord(&extra, nullptr); }, true },
        { "other time tags", [](IKVBRawdata* r) { r->SetRecordTime(0, TimeTag::fromDate(36000.25)); }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto fileRaw = MakeComObject<IKVBRawdata, CTLVStationData>();
        auto fileEng = MakeComObject<ITLVEngdata, CTLVEngdata>();
        // The raw store is bound before either load, so loading the values can compare them with
        // the records they follow.
        fileEng->SetRawdata(fileRaw.get());
        ASSERT_TRUE(LoadFromBytes(rawBytes, [&](Archive& ar) { return fileRaw->Serialize(&ar) == S_OK; }));
        // The change falls between the two loads. The values then no longer match the records
        // loaded before them.
        c.changeRecords(fileRaw.get());
        ASSERT_TRUE(LoadFromBytes(engBytes, [&](Archive& ar) { return fileEng->Serialize(&ar) == S_OK; }));
        BOOL d = -1;
        fileEng->IsDirty(&d);
        EXPECT_EQ(d, c.dirty ? TRUE : FALSE);
        // Current or not, a later change of the records makes them lag.
        fileRaw->RemoveRecord(0);
        fileEng->IsDirty(&d);
        EXPECT_TRUE(d);
    }
}
