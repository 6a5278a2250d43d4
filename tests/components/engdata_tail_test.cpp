// The engineering-values store keeps up with appended records at the cost
// of those records: after appends alone it computes only them, after
// anything else every record, with the same result as a whole calculation
// either way; through the station's block path and record by record. A
// failed recalculation, a tail's as a whole one's, keeps the values of
// before, and is told once.
#include "archivebuffer.h"
#include "components/engdata.h"
#include "components/stationdata.h"
#include "fakestation.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace marlog::components;

namespace {

struct Path {
    const char* name;
    bool blocks;
};

void PrintTo(const Path& p, std::ostream* os)
{
    *os << p.name;
}

struct Snapshot {
    std::vector<EngdataRecord> records;
    std::int32_t channels = -1;
};

Snapshot Take(ITLVEngdata* eng)
{
    Snapshot s;
    std::int32_t n = 0;
    eng->GetRecordCount(&n);
    eng->GetChannelCount(&s.channels);
    s.records.resize(std::size_t(n));
    for (std::int32_t i = 0; i < n; ++i)
        eng->GetRecord(i, &s.records[std::size_t(i)]);
    return s;
}

// Equal values and times, with the first difference in the message.
::testing::AssertionResult Same(const Snapshot& got, const Snapshot& expected)
{
    if (got.records.size() != expected.records.size())
        return ::testing::AssertionFailure()
            << got.records.size() << " records, expected " << expected.records.size();
    if (got.channels != expected.channels)
        return ::testing::AssertionFailure() << got.channels << " channels, expected " << expected.channels;
    for (std::size_t i = 0; i < got.records.size(); ++i) {
        const EngdataRecord& a = got.records[i];
        const EngdataRecord& b = expected.records[i];
        if (a.values != b.values || !(a.time == b.time)) {
            auto f = ::testing::AssertionFailure() << "record " << i << ": values";
            for (double v : a.values)
                f << ' ' << v;
            f << ", expected";
            for (double v : b.values)
                f << ' ' << v;
            return f << (a.time == b.time ? "" : " (times differ)");
        }
    }
    return ::testing::AssertionSuccess();
}

const TimeTag kNoon = TimeTag::fromDate(37000.5);

// Records of three documents' kinds: full, missing words, empty, long.
void AddBaseRecords(IKVBRawdata* raw)
{
    const WordArray a { 10, MissingWord, 4 }, b {}, c { 2, 3 }, d { 1, 2, 3, 4 };
    raw->AddRecord(&a, &kNoon);
    raw->AddRecord(&b, nullptr);
    raw->AddRecord(&c, &kNoon);
    raw->AddRecord(&d, nullptr);
}

std::int32_t RecordCount(IKVBRawdata* raw)
{
    std::int32_t n = 0;
    raw->GetRecordCount(&n);
    return n;
}

class EngdataTail : public ::testing::TestWithParam<Path> {
protected:
    ComPtr<IKVBRawdata> raw = MakeComObject<IKVBRawdata, CTLVStationData>();
    ComPtr<ITLVEngdata> eng;
    ComPtr<FakeStation> recordStation { new FakeStation };
    ComPtr<BlockStation> blockStation { new BlockStation };

    void SetUp() override
    {
        AddBaseRecords(raw.get());
        eng = NewStore();
        ASSERT_EQ(eng->Recalculate(), S_OK);
        ASSERT_EQ(computed(), RecordCount(raw.get()));
    }
    ISiteModel* station()
    {
        return GetParam().blocks ? static_cast<ISiteModel*>(blockStation.get()) : recordStation.get();
    }
    ComPtr<ITLVEngdata> NewStore()
    {
        ComPtr<ITLVEngdata> e = MakeComObject<ITLVEngdata, CTLVEngdata>();
        e->SetRawdata(raw.get());
        e->SetStation(station());
        return e;
    }
    // Records computed since the last call.
    int computed()
    {
        const int n = GetParam().blocks ? blockStation->blockRecords : recordStation->calculations;
        blockStation->blockRecords = 0;
        recordStation->calculations = 0;
        blockStation->calculations = 0;
        return n;
    }
    // A station changed in place, behind the store's back: the values of
    // the records computed before it show whether they were computed again.
    void changeStationInPlace()
    {
        recordStation->scale = 2.0;
        blockStation->scale = 2.0;
    }
    // Every record computed by a new store from the records as they stand.
    Snapshot Whole()
    {
        const ComPtr<ITLVEngdata> fresh = NewStore();
        EXPECT_EQ(fresh->Recalculate(), S_OK);
        computed();
        return Take(fresh.get());
    }
    BOOL dirty()
    {
        BOOL d = -1;
        eng->IsDirty(&d);
        return d;
    }
};

INSTANTIATE_TEST_SUITE_P(Paths, EngdataTail,
    ::testing::Values(Path { "RecordByRecord", false }, Path { "Blocks", true }),
    [](const ::testing::TestParamInfo<Path>& info) { return std::string(info.param.name); });

struct Route {
    const char* name;
    // Changes the records or the store; gives the records appended at the
    // end, or -1 when the change is another.
    std::function<int(IKVBRawdata*, ITLVEngdata*)> apply;
};

ComPtr<IRawRecordBatch> Batch(IKVBRawdata* raw)
{
    return ComPtr<IKVBRawdata>(raw).as<IRawRecordBatch>();
}

ComPtr<IRawRecordIntake> Intake(IKVBRawdata* raw)
{
    return ComPtr<IKVBRawdata>(raw).as<IRawRecordIntake>();
}

const WordArray kNew { 7, 9, 1 };
const WordArray kLong { 1, 2, 3, 4, 5, 6, 7, 8 };

} // namespace

// Records that only came at the end, by any route, are computed alone and
// give what a whole calculation gives (a longer record more channels).
TEST_P(EngdataTail, AppendsAloneAreComputedAlone)
{
    const std::vector<Route> routes {
        { "nothing", [](IKVBRawdata*, ITLVEngdata*) { return 0; } },
        { "AddRecord", [](IKVBRawdata* r, ITLVEngdata*) { return r->AddRecord(&kNew, &kNoon), 1; } },
        { "AddRecord without a time", [](IKVBRawdata* r, ITLVEngdata*) { return r->AddRecord(&kNew, nullptr), 1; } },
        { "an empty record", [](IKVBRawdata* r, ITLVEngdata*) {
             const WordArray none;
             return r->AddRecord(&none, &kNoon), 1;
         } },
        { "a longer record", [](IKVBRawdata* r, ITLVEngdata*) { return r->AddRecord(&kLong, &kNoon), 1; } },
        { "InsertRecord at the end",
            [](IKVBRawdata* r, ITLVEngdata*) { return r->InsertRecord(RecordCount(r), &kNew, kNoon), 1; } },
        { "EditRecords inserting after the last",
            [](IKVBRawdata* r, ITLVEngdata*) {
                const std::int32_t n = RecordCount(r);
                Batch(r)->EditRecords({}, { RecordInsertion { n, kNew, kNoon }, RecordInsertion { n, kLong, {} } });
                return 2;
            } },
        { "the intake, as a download",
            [](IKVBRawdata* r, ITLVEngdata*) {
                Intake(r)->ReserveRecords(3, 9);
                for (int k = 0; k < 3; ++k)
                    Intake(r)->AppendRecordWords(3, [k](std::int32_t* w, std::int32_t n) {
                        for (std::int32_t i = 0; i < n; ++i)
                            w[i] = k * 100 + i;
                    });
                return 3;
            } },
        { "appends by three routes, marks and reads between",
            [](IKVBRawdata* r, ITLVEngdata* e) {
                r->AddRecord(&kNew, &kNoon);
                r->MarkRecord(0, TRUE);
                Intake(r)->AppendRecordWords(2, [](std::int32_t* w, std::int32_t) { w[0] = w[1] = 5; });
                std::int32_t count = 0;
                e->GetRecordCount(&count);
                r->InsertRecord(RecordCount(r), &kLong, kNoon);
                return 3;
            } },
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        raw->RemoveAllRecords();
        AddBaseRecords(raw.get());
        eng = NewStore();
        ASSERT_EQ(eng->Recalculate(), S_OK);
        computed();
        const int appended = route.apply(raw.get(), eng.get());
        ASSERT_EQ(eng->Recalculate(), S_OK);
        EXPECT_EQ(computed(), appended);
        EXPECT_FALSE(dirty());
        EXPECT_TRUE(Same(Take(eng.get()), Whole()));
        // And once more on top of the tail.
        raw->AddRecord(&kLong, nullptr);
        ASSERT_EQ(eng->Recalculate(), S_OK);
        EXPECT_EQ(computed(), 1);
        EXPECT_TRUE(Same(Take(eng.get()), Whole()));
    }
}

// Any other change of the records, and every mark, rebinding or load of
// the store, has every record computed again. The station is changed in
// place first, so a store that computed only a tail would keep the old
// values of the earlier records; most cases also append, or leave the
// count as an append would, to tempt it.
TEST_P(EngdataTail, EverythingElseHasEveryRecordComputed)
{
    const std::vector<Route> routes {
        { "SetRecord of the last, same words and time",
            [](IKVBRawdata* r, ITLVEngdata*) {
                WordArray w;
                TimeTag t;
                r->GetRecord(RecordCount(r) - 1, &w, &t);
                r->SetRecord(&w, t, RecordCount(r) - 1);
                return r->AddRecord(&kNew, nullptr), -1;
            } },
        { "SetRecordTime", [](IKVBRawdata* r, ITLVEngdata*) {
             r->SetRecordTime(0, TimeTag::fromDate(36000.25));
             return r->AddRecord(&kNew, nullptr), -1;
         } },
        { "RecalculateTimeTags", [](IKVBRawdata* r, ITLVEngdata*) {
             return r->RecalculateTimeTags(DateSpan::fromSeconds(600)), -1;
         } },
        { "RemoveRecord of the last, two appended", [](IKVBRawdata* r, ITLVEngdata*) {
             r->RemoveRecord(RecordCount(r) - 1);
             r->AddRecord(&kLong, &kNoon);
             return r->AddRecord(&kNew, nullptr), -1;
         } },
        { "RemoveRecords", [](IKVBRawdata* r, ITLVEngdata*) { return r->RemoveRecords(0, 1), -1; } },
        { "RemoveAllRecords, the same and one more", [](IKVBRawdata* r, ITLVEngdata*) {
             r->RemoveAllRecords();
             AddBaseRecords(r);
             return r->AddRecord(&kNew, nullptr), -1;
         } },
        { "InsertRecord before the last",
            [](IKVBRawdata* r, ITLVEngdata*) { return r->InsertRecord(RecordCount(r) - 1, &kNew, kNoon), -1; } },
        { "SplitRecord of the last", [](IKVBRawdata* r, ITLVEngdata*) {
             return r->SplitRecord(RecordCount(r) - 1, 2), -1;
         } },
        { "CopyFrom the same records and one more",
            [](IKVBRawdata* r, ITLVEngdata*) {
                auto other = MakeComObject<IKVBRawdata, CTLVStationData>();
                other->CopyFrom(r);
                other->AddRecord(&kNew, nullptr);
                return r->CopyFrom(other.get()), -1;
            } },
        { "EditRecords removing one",
            [](IKVBRawdata* r, ITLVEngdata*) {
                return Batch(r)->EditRecords({ 2 }, { RecordInsertion { RecordCount(r), kNew, kNoon } }), -1;
            } },
        { "EditRecords inserting before the last",
            [](IKVBRawdata* r, ITLVEngdata*) {
                const std::int32_t n = RecordCount(r);
                Batch(r)->EditRecords({}, { RecordInsertion { n - 1, kNew, kNoon }, RecordInsertion { n, kNew, kNoon } });
                return -1;
            } },
        { "loaded: the same records and one more",
            [](IKVBRawdata* r, ITLVEngdata*) {
                auto other = MakeComObject<IKVBRawdata, CTLVStationData>();
                other->CopyFrom(r);
                other->AddRecord(&kNew, nullptr);
                const QByteArray bytes = StoreToBytes([&](Archive& ar) { other->Serialize(&ar); });
                LoadFromBytes(bytes, [&](Archive& ar) { return r->Serialize(&ar) == S_OK; });
                return -1;
            } },
        { "an append after a rewrite after an append",
            [](IKVBRawdata* r, ITLVEngdata*) {
                r->AddRecord(&kNew, nullptr);
                r->SetRecordTime(1, kNoon);
                return r->AddRecord(&kNew, nullptr), -1;
            } },
        { "SetDirty(TRUE)", [](IKVBRawdata* r, ITLVEngdata* e) {
             e->SetDirty(TRUE);
             return r->AddRecord(&kNew, nullptr), -1;
         } },
        { "SetDirty(FALSE)", [](IKVBRawdata* r, ITLVEngdata* e) {
             e->SetDirty(FALSE);
             return r->AddRecord(&kNew, nullptr), -1;
         } },
        { "SetStation, the same", [](IKVBRawdata* r, ITLVEngdata* e) {
             ISiteModel* s = nullptr;
             e->GetStation(&s);
             e->SetStation(s);
             return r->AddRecord(&kNew, nullptr), -1;
         } },
        { "SetRawdata, the same", [](IKVBRawdata* r, ITLVEngdata* e) {
             e->SetRawdata(r);
             return r->AddRecord(&kNew, nullptr), -1;
         } },
        { "RemoveAllRecords of the values", [](IKVBRawdata* r, ITLVEngdata* e) {
             e->RemoveAllRecords();
             return r->AddRecord(&kNew, nullptr), -1;
         } },
        { "the values loaded", [](IKVBRawdata* r, ITLVEngdata* e) {
             const QByteArray bytes = StoreToBytes([&](Archive& ar) { e->Serialize(&ar); });
             LoadFromBytes(bytes, [&](Archive& ar) { return e->Serialize(&ar) == S_OK; });
             return r->AddRecord(&kNew, nullptr), -1;
         } },
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        raw->RemoveAllRecords();
        AddBaseRecords(raw.get());
        recordStation->scale = blockStation->scale = 0.5;
        eng = NewStore();
        ASSERT_EQ(eng->Recalculate(), S_OK);
        computed();
        changeStationInPlace();
        route.apply(raw.get(), eng.get());
        ASSERT_EQ(eng->Recalculate(), S_OK);
        EXPECT_EQ(computed(), RecordCount(raw.get()));
        EXPECT_FALSE(dirty());
        EXPECT_TRUE(Same(Take(eng.get()), Whole()));
    }
}

// The store does not see a station changed in place: an append alone
// computes the new record only, with the changed station. Whoever changes
// the station marks the store, and then every record follows.
TEST_P(EngdataTail, AStationChangedInPlaceIsFollowedOnceMarked)
{
    changeStationInPlace();
    raw->AddRecord(&kNew, nullptr);
    ASSERT_EQ(eng->Recalculate(), S_OK);
    EXPECT_EQ(computed(), 1);
    std::vector<double> first, last;
    eng->GetRecordValues(0, &first, nullptr);
    eng->GetRecordValues(RecordCount(raw.get()) - 1, &last, nullptr);
    EXPECT_EQ(first[0], 5.0);  // 10 x 0.5, computed before
    EXPECT_EQ(last[0], 14.0); // 7 x 2.0
    EXPECT_FALSE(Same(Take(eng.get()), Whole()));

    eng->SetDirty(TRUE);
    ASSERT_EQ(eng->Recalculate(), S_OK);
    EXPECT_EQ(computed(), RecordCount(raw.get()));
    EXPECT_TRUE(Same(Take(eng.get()), Whole()));
}

namespace {

struct Failure {
    const char* name;
    // Makes the next recalculation of the store fail; `ends` mends that.
    std::function<void(IKVBRawdata*, ITLVEngdata*, BlockStation*)> make;
    std::function<void(BlockStation*)> ends;
};

} // namespace

// A recalculation that fails keeps the values of before to the byte (the
// file differs only in its flag that they lag), a tail's as a whole one's:
// past the limit of 2^32-1 values (three records of 2^31-1 values each
// pass it before anything is computed) or failed by the station. The next
// recalculation computes every record.
TEST(EngdataTailFailure, AFailedRecalculationKeepsTheValuesOfBefore)
{
    const std::vector<Failure> failures {
        { "a tail past the limit",
            [](IKVBRawdata* r, ITLVEngdata*, BlockStation* s) {
                for (int k = 0; k < 3; ++k)
                    r->AddRecord(&kNew, nullptr);
                s->perRecord = INT32_MAX;
            },
            [](BlockStation* s) { s->perRecord = 3; } },
        { "a whole calculation past the limit",
            [](IKVBRawdata* r, ITLVEngdata* e, BlockStation* s) {
                for (int k = 0; k < 3; ++k)
                    r->AddRecord(&kNew, nullptr);
                s->perRecord = INT32_MAX;
                e->SetDirty(TRUE);
            },
            [](BlockStation* s) { s->perRecord = 3; } },
        { "a tail the station fails",
            [](IKVBRawdata* r, ITLVEngdata*, BlockStation* s) {
                r->AddRecord(&kLong, nullptr);
                s->blockResult = E_FAIL;
            },
            [](BlockStation* s) { s->blockResult = S_OK; } },
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        const ComPtr<IKVBRawdata> raw = MakeComObject<IKVBRawdata, CTLVStationData>();
        const ComPtr<ITLVEngdata> eng = MakeComObject<ITLVEngdata, CTLVEngdata>();
        const ComPtr<BlockStation> station { new BlockStation };
        AddBaseRecords(raw.get());
        eng->SetRawdata(raw.get());
        eng->SetStation(station.get());
        ASSERT_EQ(eng->Recalculate(), S_OK);
        raw->AddRecord(&kNew, &kNoon);
        ASSERT_EQ(eng->Recalculate(), S_OK); // a tail: the store goes on from there
        const QByteArray before = StoreToBytes([&](Archive& ar) { eng->Serialize(&ar); });
        ASSERT_EQ(before.at(4), '\x00');

        failure.make(raw.get(), eng.get(), station.get());
        station->blockRecords = 0;
        EXPECT_TRUE(FAILED(eng->Recalculate()));
        BOOL dirty = FALSE;
        eng->IsDirty(&dirty);
        EXPECT_TRUE(dirty);
        QByteArray after = StoreToBytes([&](Archive& ar) { eng->Serialize(&ar); });
        ASSERT_EQ(after.size(), before.size());
        EXPECT_EQ(after.at(4), '\x01');
        after[4] = '\x00';
        EXPECT_EQ(after, before);

        failure.ends(station.get());
        station->blockRecords = 0;
        ASSERT_EQ(eng->Recalculate(), S_OK);
        std::int32_t n = 0;
        raw->GetRecordCount(&n);
        EXPECT_EQ(station->blockRecords, n);
        const ComPtr<ITLVEngdata> fresh = MakeComObject<ITLVEngdata, CTLVEngdata>();
        fresh->SetRawdata(raw.get());
        fresh->SetStation(station.get());
        fresh->Recalculate();
        EXPECT_TRUE(Same(Take(eng.get()), Take(fresh.get())));
    }
}

// The store keeps whether its failure was told: once per failure, to
// whoever asks first; a recalculation that works starts anew; another
// store keeps its own.
TEST(EngdataTailFailure, AFailureIsToldOnce)
{
    const ComPtr<IKVBRawdata> raw = MakeComObject<IKVBRawdata, CTLVStationData>();
    AddBaseRecords(raw.get());
    const ComPtr<FakeStation> good { new FakeStation };
    const ComPtr<OverfullStation> overfull { new OverfullStation };
    const auto newStore = [&] {
        ComPtr<ITLVEngdata> e = MakeComObject<ITLVEngdata, CTLVEngdata>();
        e->SetRawdata(raw.get());
        e->SetStation(overfull.get());
        return e;
    };
    const ComPtr<ITLVEngdata> a = newStore(), b = newStore();
    const ComPtr<IEngdataFailureNotice> toldA = a.as<IEngdataFailureNotice>();
    const ComPtr<IEngdataFailureNotice> toldB = b.as<IEngdataFailureNotice>();
    ASSERT_TRUE(toldA && toldB);
    EXPECT_FALSE(toldA->TakeFailureToTell()); // nothing failed yet

    EXPECT_TRUE(FAILED(a->Recalculate()));
    EXPECT_TRUE(FAILED(b->Recalculate()));
    EXPECT_TRUE(toldA->TakeFailureToTell());
    EXPECT_FALSE(toldA->TakeFailureToTell());
    EXPECT_TRUE(FAILED(a->Recalculate())); // the same failure still
    EXPECT_FALSE(toldA->TakeFailureToTell());
    EXPECT_TRUE(toldB->TakeFailureToTell());

    a->SetStation(good.get());
    ASSERT_EQ(a->Recalculate(), S_OK);
    EXPECT_FALSE(toldA->TakeFailureToTell());
    a->SetStation(overfull.get());
    EXPECT_TRUE(FAILED(a->Recalculate()));
    EXPECT_TRUE(toldA->TakeFailureToTell());
}
