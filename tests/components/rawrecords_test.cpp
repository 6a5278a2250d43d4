// The raw-record store: editing operations on the flat storage, its archive
// record, and loads that must fail without touching the store.
#include "archivebuffer.h"
#include "components/stationdata.h"
#include "interfaces/irawrecordbatch.h"
#include "interfaces/irawrecordintake.h"

#include <gtest/gtest.h>

using marlog::components::CTLVStationData;

namespace {

ComPtr<IKVBRawdata> NewStore()
{
    return MakeComObject<IKVBRawdata, CTLVStationData>();
}

// A snapshot of one record: its words, time tag and mark.
struct Rec {
    WordArray words;
    TimeTag time;
    bool marked = false;
};

// Reads every record through GetRecord and IsRecordMarked. If the count cannot be read, n stays -1
// and the result is empty.
std::vector<Rec> Dump(IKVBRawdata* store)
{
    std::int32_t n = -1;
    EXPECT_EQ(store->GetRecordCount(&n), S_OK);
    std::vector<Rec> out;
    for (std::int32_t i = 0; i < n; ++i) {
        Rec r;
        BOOL marked = FALSE;
        EXPECT_EQ(store->GetRecord(i, &r.words, &r.time), S_OK);
        EXPECT_EQ(store->IsRecordMarked(i, &marked), S_OK);
        r.marked = marked != FALSE;
        out.push_back(r);
    }
    return out;
}

// Appends each record by inserting it at the current count, then marks it at that same index,
// which is the new record.
void Fill(IKVBRawdata* store, const std::vector<Rec>& recs)
{
    for (const Rec& r : recs) {
        std::int32_t n = 0;
        store->GetRecordCount(&n);
        ASSERT_EQ(store->InsertRecord(n, &r.words, r.time), S_OK);
        if (r.marked)
            store->MarkRecord(n, TRUE);
    }
}

std::vector<WordArray> Words(IKVBRawdata* store)
{
    std::vector<WordArray> out;
    for (const Rec& r : Dump(store))
        out.push_back(r.words);
    return out;
}

// Dates are compared only when the tag is valid, so two invalid tags are equal whatever their
// dates hold.
bool operator==(const Rec& a, const Rec& b)
{
    return a.words == b.words && a.time.valid == b.time.valid && (!a.time.valid || a.time.date == b.time.date)
        && a.marked == b.marked;
}

// Covers two records with the same time, marked records, an empty record without a time, both
// int32 extremes, MissingWord and a fractional date.
const std::vector<Rec> kSample = {
    { { 7, 3, 1, 5, 8, 0 }, TimeTag::fromParts(2003, 1, 5, 8, 0), false },
    { { 1200, MissingWord, 35, -40000 }, TimeTag::fromParts(2003, 1, 5, 8, 0), true },
    { {}, TimeTag {}, false },
    { { 1201, 17 }, TimeTag {}, false },
    { { 0x7FFFFFFF, INT32_MIN, MissingWord }, TimeTag::fromDate(37626.123456789), true },
};

} // namespace

TEST(RawRecordStore, EditsKeepTheOtherRecordsInPlace)
{
    struct Case {
        const char* name;
        std::function<HRESULT(IKVBRawdata*)> edit;
        std::vector<WordArray> expected;
    };
    // The removal takes a first and a last index, both included: (1, 2) removes records 1 and 2.
    // SplitRecord(2, 1) gives the first part one word: {4} and {5, 6}.
    const std::vector<Case> cases = {
        { "insert in the middle",
          [](IKVBRawdata* s) { WordArray w { 9, 9, 9 }; return s->InsertRecord(1, &w, TimeTag {}); },
          { { 1, 2 }, { 9, 9, 9 }, { 3 }, { 4, 5, 6 } } },
        { "insert at the end", [](IKVBRawdata* s) { WordArray w { 8 }; return s->InsertRecord(3, &w, TimeTag {}); },
          { { 1, 2 }, { 3 }, { 4, 5, 6 }, { 8 } } },
        { "replace with a longer record",
          [](IKVBRawdata* s) { WordArray w { 0, 0, 0, 0 }; return s->SetRecord(&w, TimeTag {}, 1); },
          { { 1, 2 }, { 0, 0, 0, 0 }, { 4, 5, 6 } } },
        { "replace with an empty record",
          [](IKVBRawdata* s) { WordArray w; return s->SetRecord(&w, TimeTag {}, 0); }, { {}, { 3 }, { 4, 5, 6 } } },
        { "remove one", [](IKVBRawdata* s) { return s->RemoveRecord(0); }, { { 3 }, { 4, 5, 6 } } },
        { "remove a range", [](IKVBRawdata* s) { return s->RemoveRecords(1, 2); }, { { 1, 2 } } },
        { "split", [](IKVBRawdata* s) { return s->SplitRecord(2, 1); }, { { 1, 2 }, { 3 }, { 4 }, { 5, 6 } } },
        { "remove all", [](IKVBRawdata* s) { return s->RemoveAllRecords(); }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = NewStore();
        // Every case starts from {1, 2}, {3}, {4, 5, 6}. Inserting at index 3, the count, appends.
        Fill(store.get(), { { { 1, 2 }, {} }, { { 3 }, {} }, { { 4, 5, 6 }, {} } });
        EXPECT_EQ(c.edit(store.get()), S_OK);
        EXPECT_EQ(Words(store.get()), c.expected);
    }
}

TEST(RawRecordStore, BadIndexesAreRefusedAndChangeNothing)
{
    auto store = NewStore();
    // The store holds two records: {1, 2} and {3}.
    Fill(store.get(), { { { 1, 2 }, {} }, { { 3 }, {} } });
    WordArray w { 5 };
    std::int32_t value = 0;
    EXPECT_NE(store->InsertRecord(3, &w, TimeTag {}), S_OK);
    EXPECT_NE(store->InsertRecord(-1, &w, TimeTag {}), S_OK);
    EXPECT_NE(store->SetRecord(&w, TimeTag {}, 2), S_OK);
    EXPECT_NE(store->RemoveRecord(2), S_OK);
    // The second argument is the last index removed, so (1, 0) is reversed and (0, 2) reaches past
    // record 1.
    EXPECT_NE(store->RemoveRecords(1, 0), S_OK);
    EXPECT_NE(store->RemoveRecords(0, 2), S_OK);
    // A split point must lie strictly inside the record: 0 and the full length 2 are both refused.
    EXPECT_NE(store->SplitRecord(0, 0), S_OK);
    EXPECT_NE(store->SplitRecord(0, 2), S_OK);
    EXPECT_NE(store->GetRecord(2, &w, nullptr), S_OK);
    EXPECT_NE(store->GetRecordWord(1, 1, &value), S_OK); // past a shorter record
    EXPECT_NE(store->GetRecordWord(0, -1, &value), S_OK);
    // None of the refused calls changed a record.
    EXPECT_EQ(Words(store.get()), (std::vector<WordArray> { { 1, 2 }, { 3 } }));
}

// A large import makes room first: the records it then appends fill the
// arrays exactly, with none of the slack that growing them would leave.
TEST(RawRecordStore, ReservedRoomFitsTheAppendedRecordsExactly)
{
    auto store = MakeComObject<IKVBRawdata, CTLVStationData>();
    Fill(store.get(), { { { 1, 2 }, {} }, { { 3 }, {} } });
    const ComPtr<IRawRecordIntake> intake = store.as<IRawRecordIntake>();
    ASSERT_TRUE(intake);
    const auto& table = static_cast<CTLVStationData*>(store.get())->table();

    // Refuses a negative record count. It also refuses words that, with the 3 already held, pass
    // kMaxTotalWords, and a record count that, with the 2 already held, passes INT32_MAX.
    EXPECT_EQ(intake->ReserveRecords(-1, 0), E_INVALIDARG);
    EXPECT_EQ(intake->ReserveRecords(1, marlog::components::RawRecordTable::kMaxTotalWords - 2), E_INVALIDARG);
    EXPECT_EQ(intake->ReserveRecords(INT32_MAX - 1, 0), E_INVALIDARG);
    EXPECT_EQ(Words(store.get()), (std::vector<WordArray> { { 1, 2 }, { 3 } }));

    // Makes room for 300 more records and 3000 more words. Filled exactly, that gives 302 records
    // and 3003 words.
    ASSERT_EQ(intake->ReserveRecords(300, 3000), S_OK);
    const WordArray ten { 0, 1, 2, 3, 4, 5, 6, 7, 8, MissingWord };
    for (int i = 0; i < 150; ++i)
        ASSERT_EQ(store->AddRecord(&ten, nullptr), S_OK);
    // The other half written in place, in pieces, as the import writes them.
    for (int i = 0; i < 150; ++i) {
        // The callback gets the record's word buffer and its length. It writes in chunks of 4, 4
        // and 2 words.
        ASSERT_EQ(intake->AppendRecordWords(10, [&](std::int32_t* words, std::int32_t n) {
            for (std::int32_t k = 0; k < n; k += 4)
                std::copy_n(ten.begin() + k, std::min(4, n - k), words + k);
        }), S_OK);
    }
    const std::size_t records = 302, words = 3003;
    // Each word takes 4 bytes, and there are records + 1 four-byte entries plus 8 and 1 bytes per
    // record. That is 12012 + 1212 + 2416 + 302 = 15942 bytes, with no slack.
    EXPECT_EQ(table.memoryBytes(), words * 4 + (records + 1) * 4 + records * 8 + records);
    const auto all = Words(store.get());
    // Index 151 is the last record added through AddRecord, and the last index is the last record
    // appended in place.
    EXPECT_EQ(all[151], ten);
    EXPECT_EQ(all.back(), ten);
    // Starts valid so the check shows the read overwrote it. A record appended in place has no
    // valid time.
    TimeTag time { 5.0, true };
    ASSERT_EQ(store->GetRecordTime(301, &time), S_OK);
    EXPECT_FALSE(time.valid);

    // A negative word count is refused. A count of zero appends a record with no words, even with
    // an empty callback.
    EXPECT_EQ(intake->AppendRecordWords(-1, {}), E_INVALIDARG);
    EXPECT_EQ(intake->AppendRecordWords(0, {}), S_OK); // a record without words
    std::int32_t count = 0;
    store->GetRecordCount(&count);
    EXPECT_EQ(count, 303);
}

// The batch edits keep their interface id and their one method; the room
// and in-place records of a large intake are an interface of their own,
// which the store answers beside it.
template <class I>
concept HasReserveRecords = requires(I* i) { i->ReserveRecords(0, 0); };
// Compile-time checks: ReserveRecords belongs to the intake interface and not to the batch
// interface.
static_assert(!HasReserveRecords<IRawRecordBatch>);
static_assert(HasReserveRecords<IRawRecordIntake>);

TEST(RawRecordStore, AnswersTheBatchAndTheIntakeInterfacesApart)
{
    // The batch interface's id must stay this fixed value. The intake interface needs an id of its
    // own.
    EXPECT_EQ(IRawRecordBatch::iid, MakeGuid("{5D89E071-2236-455F-9EFC-B6BEFD2E025C}"));
    EXPECT_NE(IRawRecordIntake::iid, IRawRecordBatch::iid);
    auto store = MakeComObject<IKVBRawdata, CTLVStationData>();
    Fill(store.get(), { { { 1 }, {} }, { { 2 }, {} }, { { 3 }, {} } });
    ComPtr<IRawRecordBatch> batch;
    ASSERT_EQ(store->QueryInterface(IRawRecordBatch::iid, batch.putVoid()), S_OK);
    ComPtr<IRawRecordIntake> intake;
    ASSERT_EQ(store->QueryInterface(IRawRecordIntake::iid, intake.putVoid()), S_OK);
    // Both reach the same object: back to the records from either.
    ComPtr<IKVBRawdata> fromBatch, fromIntake;
    // Going back to IKVBRawdata from either interface must yield the store's own pointer.
    ASSERT_EQ(batch->QueryInterface(IKVBRawdata::iid, fromBatch.putVoid()), S_OK);
    ASSERT_EQ(intake->QueryInterface(IKVBRawdata::iid, fromIntake.putVoid()), S_OK);
    EXPECT_EQ(fromBatch.get(), store.get());
    EXPECT_EQ(fromIntake.get(), store.get());
    // The old id's contract: its first method is still the batch edit.
    ASSERT_EQ(batch->EditRecords({ 1 }, { RecordInsertion { 0, { 9 }, {} } }), S_OK);
    EXPECT_EQ(Words(store.get()), (std::vector<WordArray> { { 9 }, { 1 }, { 3 } }));
}

TEST(RawRecordStore, LengthsWordsAndTimes)
{
    auto store = NewStore();
    std::int32_t v = -5;
    // An empty store reports a minimum length of 0.
    EXPECT_EQ(store->GetMinRecordLength(&v), S_OK);
    EXPECT_EQ(v, 0);
    Fill(store.get(), kSample);
    EXPECT_EQ(store->GetMinRecordLength(&v), S_OK);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(store->GetMaxRecordLength(&v), S_OK);
    EXPECT_EQ(v, 6);
    // MissingWord is stored and read back as an ordinary word.
    EXPECT_EQ(store->GetRecordWord(1, 1, &v), S_OK);
    EXPECT_EQ(v, MissingWord);
    TimeTag t = TimeTag::fromDate(1.0);
    EXPECT_EQ(store->GetRecordTime(3, &t), S_OK);
    EXPECT_FALSE(t.valid);
    BOOL stamp = FALSE;
    // Record 0, with a valid time, counts as a time-stamp record. Record 2, with no time and no
    // words, does not.
    EXPECT_EQ(store->IsTimeStampRecord(0, &stamp), S_OK);
    EXPECT_TRUE(stamp);
    EXPECT_EQ(store->IsTimeStampRecord(2, &stamp), S_OK);
    EXPECT_FALSE(stamp);
    // A null time appends a record without a valid time.
    WordArray w { 1 };
    EXPECT_EQ(store->AddRecord(&w, nullptr), S_OK);
    EXPECT_EQ(store->GetRecordTime(5, &t), S_OK);
    EXPECT_FALSE(t.valid);
}

TEST(RawRecordStore, CopyFromTakesRecordsAndMarksButKeepsTheSession)
{
    auto source = NewStore();
    Fill(source.get(), kSample);
    auto target = NewStore();
    Fill(target.get(), { { { 5 }, {} } });
    // The sample replaces the target's one record, and the marks come across with it.
    EXPECT_EQ(target->CopyFrom(source.get()), S_OK);
    EXPECT_EQ(Dump(target.get()), kSample);
    // The copy is independent of its source.
    source->RemoveAllRecords();
    EXPECT_EQ(Dump(target.get()).size(), kSample.size());
    // Copying a store onto itself leaves its records as they were.
    EXPECT_EQ(target->CopyFrom(target.get()), S_OK);
    EXPECT_EQ(Dump(target.get()), kSample);
}

TEST(RawRecordStore, ArchiveRoundTripKeepsWordsTimesFlagsAndMissingWords)
{
    auto store = NewStore();
    Fill(store.get(), kSample);
    const QByteArray bytes = StoreToBytes([&](Archive& ar) { EXPECT_EQ(store->Serialize(&ar), S_OK); });
    // The record starts with its own version number.
    ASSERT_GE(bytes.size(), 4);
    EXPECT_EQ(bytes.left(4), QByteArray("\x01\x00\x00\x00", 4));

    auto loaded = NewStore();
    // The loaded store's prior record {42} must be replaced, not kept alongside the sample.
    Fill(loaded.get(), { { { 42 }, {} } });
    EXPECT_TRUE(LoadFromBytes(bytes, [&](Archive& ar) { return loaded->Serialize(&ar) == S_OK; }));
    EXPECT_EQ(Dump(loaded.get()), kSample);
}

TEST(RawRecordStore, EveryTruncationFailsAndLeavesTheStoreAsItWas)
{
    auto store = NewStore();
    Fill(store.get(), kSample);
    const QByteArray bytes = StoreToBytes([&](Archive& ar) { store->Serialize(&ar); });
    const std::vector<Rec> before = { { { 42, MissingWord }, TimeTag::fromDate(3.5), true } };
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        auto target = NewStore();
        // Each target holds a marked record with a MissingWord and a time, so any partial write
        // from a failed load would show in the dump.
        Fill(target.get(), before);
        EXPECT_FALSE(LoadFromBytes(bytes.left(cut), [&](Archive& ar) { return target->Serialize(&ar) == S_OK; }))
            << "cut at " << cut;
        EXPECT_EQ(Dump(target.get()), before) << "cut at " << cut;
    }
}

TEST(RawRecordStore, CorruptedHeadersAreRefused)
{
    auto store = NewStore();
    Fill(store.get(), { { { 1, 2 }, TimeTag::fromDate(10.0) }, { { 3 }, {} } });
    const QByteArray good = StoreToBytes([&](Archive& ar) { store->Serialize(&ar); });
    // Layout: version(4) count(4) total(8) lengths(4*2) times(8*2) flags(1*2) words(4*3).
    struct Case {
        const char* name;
        qsizetype offset;
        QByteArray bytes;
    };
    // The version field is at 0 and the count at 4. The 8-byte total is at 8, the two lengths at
    // 16, the two times at 24 and the flags at 40. Read little-endian, the patched count is
    // 0x10000000, and a total of 4 does not match lengths summing to 3.
    const std::vector<Case> cases = {
        { "unknown version", 0, QByteArray("\x02\x00\x00\x00", 4) },
        { "negative count", 4, QByteArray("\xFF\xFF\xFF\xFF", 4) },
        { "count larger than the file", 4, QByteArray("\x00\x00\x00\x10", 4) },
        { "total not matching the lengths", 8, QByteArray("\x04\x00\x00\x00\x00\x00\x00\x00", 8) },
        { "negative length", 16, QByteArray("\xFF\xFF\xFF\xFF", 4) },
        { "unknown flag bit", 40, QByteArray("\x05", 1) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bad = good;
        // Overwrites in place, so the archive keeps its size and only the patched field differs.
        bad.replace(c.offset, c.bytes.size(), c.bytes);
        auto target = NewStore();
        EXPECT_FALSE(LoadFromBytes(bad, [&](Archive& ar) { return target->Serialize(&ar) == S_OK; }));
        std::int32_t n = -1;
        target->GetRecordCount(&n);
        EXPECT_EQ(n, 0);
    }
    // The unchanged bytes load.
    auto target = NewStore();
    // The unpatched bytes still load, so each failure above comes from its patched field alone.
    EXPECT_TRUE(LoadFromBytes(good, [&](Archive& ar) { return target->Serialize(&ar) == S_OK; }));
}
