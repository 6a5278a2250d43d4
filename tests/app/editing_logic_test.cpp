// Time stamp words, edit-text numbers and lines, the mode of record
// lengths, and the comparison that tells whether records changed.
#include "editing/editlogic.h"

#include "document/recordcompare.h"

#include "platform/cnumbers.h"

#include <random>

#include <gtest/gtest.h>

TEST(TimeStampRecord, WordsForTimesAroundTheCentury)
{
    struct Case {
        TimeTag time;
        WordArray words;
    };
    const Case cases[] = {
        { TimeTag::fromParts(1999, 12, 31, 23, 45), { 7, 99, 12, 31, 23, 45 } },
        { TimeTag::fromParts(2003, 1, 5, 8, 0), { 7, 3, 1, 5, 8, 0 } },
        { TimeTag::fromParts(2000, 2, 29, 0, 59), { 7, 0, 2, 29, 0, 59 } },
    };
    for (const Case& c : cases) {
        WordArray words { 1, 2 };
        ASSERT_TRUE(BuildTimeStampRecord(words, c.time));
        EXPECT_EQ(words, c.words);
    }
}

TEST(TimeStampRecord, InvalidTimeLeavesWordsAlone)
{
    WordArray words { 4490, 12 };
    EXPECT_FALSE(BuildTimeStampRecord(words, TimeTag {}));
    EXPECT_EQ(words, (WordArray { 4490, 12 }));
}

namespace {

QString ShownText(std::vector<WordArray> records)
{
    RecordTextLines text;
    text.setRecords(std::move(records));
    return text.toString();
}

// The numbers of a text fed whole and fed one character at a time, which
// must agree.
WordArray Numbers(const QString& text)
{
    RecordNumberReader whole;
    whole.feed(text);
    RecordNumberReader byCharacter;
    for (const QChar c : text)
        byCharacter.feed(QStringView(&c, 1));
    WordArray numbers = whole.finish();
    EXPECT_EQ(byCharacter.finish(), numbers) << text.toStdString();
    return numbers;
}

} // namespace

TEST(RecordText, WordsZeroPaddedWithTrailingBlank)
{
    EXPECT_EQ(ShownText({ { 7, 4490, 12345, -1, -5, INT32_MIN } }), QStringLiteral("0007 4490 12345 -001 -005 -2147483648 "));
    EXPECT_EQ(ShownText({ {} }), QString());
    EXPECT_EQ(ShownText({ { 1 }, { 22, 3 } }), QStringLiteral("0001 \n0022 0003 "));
}

TEST(RecordText, NumbersAreDigitRuns)
{
    struct Case {
        const char* text;
        WordArray numbers;
    };
    const Case cases[] = {
        { "12 x34,56", { 12, 34, 56 } },
        { "0007 4490 \r\n", { 7, 4490 } },
        { "-1 +5", { -1, 5 } },
        { "-001 0012 -001 ", { -1, 12, -1 } },
        { "-01 -0001\r\n-1", { -1, -1, -1 } },
        { "-5 -10 -0 -11 -1x", { 5, 10, 0, 11, -1 } },
        { "12-1 2026-001", { 12, 1, 2026, 1 } },
        { "--1 -1-1", { -1, -1, 1 } },
        { "", {} },
        { "abc ,;", {} },
        { "99999999999", { 2147483647 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Numbers(QString::fromLatin1(c.text)), c.numbers) << c.text;
}

// Whatever the dialogs show reads back as the same words; a record the
// user did not touch comes back as it was, whatever its words.
TEST(RecordText, ShownWordsReadBackUnchanged)
{
    const WordArray records[] = {
        { 4490, MissingWord, 0, 7, MissingWord },
        { MissingWord },
        { 1, 65535, 123456, MissingWord, MissingWord, 10 },
    };
    for (const WordArray& words : records)
        EXPECT_EQ(Numbers(ShownText({ words })), words) << ShownText({ words }).toStdString();

    WordArray wide(1'000'000);
    for (std::size_t i = 0; i < wide.size(); ++i)
        wide[i] = std::int32_t(i % 70000) - (i % 97 == 0 ? 70001 : 0);
    RecordTextLines text;
    text.setRecords({ wide });
    WordArray read;
    EXPECT_EQ(&ReadEditedRecord(text, read), text.untouchedRecord(0)); // no copy
    EXPECT_EQ(ReadEditedRecord(text, read), wide);
    TextPosition illegal;
    EXPECT_FALSE(FindIllegalCharacter(text, &illegal));

    // A word typed before the first, the last typed over, a digit typed
    // onto the end of a word in the middle and one blank removed between
    // two words: only those words change.
    const qsizetype length = text.lineLength(0);
    const qsizetype lastStart = length - WordText::TextLength(wide.back());
    text.remove({ 0, lastStart }, { 0, length });
    text.insert({ 0, lastStart }, u"12345");
    text.insert({ 0, 0 }, u"7 ");
    // Words 140001 and 140002 (1 and 2) become one.
    constexpr std::size_t k = 140001;
    qsizetype at = 2;
    for (std::size_t i = 0; i < k; ++i)
        at += WordText::TextLength(wide[i]);
    const qsizetype first = WordText::TextLength(wide[k]);
    text.insert({ 0, at + first - 1 }, u"9");
    text.remove({ 0, at + first }, { 0, at + first + 1 }); // the blank after the 9
    WordArray expected { 7 };
    expected.insert(expected.end(), wide.begin(), wide.end());
    expected.back() = 12345;
    ASSERT_EQ(wide[k], 1);
    ASSERT_EQ(wide[k + 1], 2);
    expected[k + 1] = 190002;
    expected.erase(expected.begin() + k + 2);
    EXPECT_FALSE(FindIllegalCharacter(text, &illegal));
    const WordArray edited = ReadEditedRecord(text, read);
    ASSERT_EQ(edited.size(), expected.size());
    EXPECT_TRUE(edited == expected);
}

// The text of a wide record read in slices anywhere is the text made whole.
TEST(RecordText, SlicesOfAWideRecordMatchTheWholeText)
{
    WordArray words;
    QString whole;
    for (int i = 0; i < 5000; ++i) {
        const std::int32_t w = i == 4321 ? INT32_MIN : i % 13 == 0 ? MissingWord : i % 11 == 0 ? -7 * i : i % 7 == 0 ? 100000 + i : i;
        words.push_back(w);
        whole += marlog::CFormat("%04d ", int(w));
    }
    RecordTextLines text;
    text.setRecords({ words });
    ASSERT_EQ(text.lineLength(0), whole.size());
    std::mt19937 rng(7);
    for (int k = 0; k < 300; ++k) {
        const qsizetype from = qsizetype(rng() % std::uint32_t(whole.size() + 10));
        const qsizetype n = qsizetype(rng() % 400);
        EXPECT_EQ(text.text(0, from, n), whole.mid(from, n)) << from << " " << n;
    }
    // Word by word, and as text where the words are refused.
    QString pieces;
    std::size_t taken = 0;
    text.forEachWordOrText(
        0, [&](std::int32_t word, qsizetype length) {
            if (taken % 2 == 1) {
                pieces += marlog::CFormat("%04d ", int(word));
                EXPECT_EQ(length, WordText::TextLength(word));
            }
            return taken++ % 2 == 1;
        },
        [&pieces](QStringView piece) { pieces += piece; });
    EXPECT_EQ(taken, words.size());
    EXPECT_EQ(pieces, whole);
}

// Typing and removing anywhere, across lines and pieces, gives the text a
// plain string gets from the same edits; only untouched lines keep their
// record.
TEST(RecordText, EditsMatchAPlainString)
{
    std::mt19937 rng(4490);
    const QString typedTexts[] = { QStringLiteral("7"), QStringLiteral(" 12 "), QStringLiteral("\n"), QStringLiteral("3\r\n45\r6") };
    for (int round = 0; round < 40; ++round) {
        RecordTextLines text;
        text.setRecords({ { 4490, 1, 2 }, { MissingWord, 5 }, {}, { 65535, 0, 0, 0, 9 } });
        QString plain = text.toString();
        ASSERT_EQ(plain, QStringLiteral("4490 0001 0002 \n-001 0005 \n\n65535 0000 0000 0000 0009 "));
        for (int step = 0; step < 25; ++step) {
            const qsizetype a = qsizetype(rng() % std::uint32_t(plain.size() + 1));
            if (rng() % 2) {
                const QString& typed = typedTexts[rng() % std::size(typedTexts)];
                const TextPosition after = text.insert(text.positionOf(a), typed);
                QString normal = typed;
                normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
                plain.insert(a, normal);
                EXPECT_EQ(text.offsetOf(after), a + normal.size());
            } else {
                const qsizetype b = qsizetype(rng() % std::uint32_t(plain.size() + 1));
                text.remove(text.positionOf(a), text.positionOf(b));
                plain.remove(std::min(a, b), std::abs(b - a));
            }
            ASSERT_EQ(text.toString(), plain) << round << " " << step;
            ASSERT_EQ(text.lineCount(), plain.count(QLatin1Char('\n')) + 1);
            ASSERT_TRUE(text.changed());
        }
    }
    RecordTextLines text;
    text.setRecords({ { 1, 2 }, { 3 } });
    text.insert({ 1, 5 }, u"4");
    ASSERT_TRUE(text.untouchedRecord(0));
    EXPECT_EQ(*text.untouchedRecord(0), (WordArray { 1, 2 }));
    EXPECT_FALSE(text.untouchedRecord(1));
}

// The edited records of a multi-record text: one per line, the last line
// only with 4 or more characters; an illegal character is found in the
// lines the user changed, at its line and column.
TEST(RecordText, EditedLinesAndTheirIllegalCharacters)
{
    struct Case {
        const char* text;
        std::vector<WordArray> records;
        TextPosition illegal; // line -1: none
    };
    const Case cases[] = {
        { "1 2\r\n3 4\r\n12", { { 1, 2 }, { 3, 4 } }, { -1, 0 } },
        { "1 2\r\n3 4 5", { { 1, 2 }, { 3, 4, 5 } }, { -1, 0 } },
        { "\n\nabcd", { {}, {}, {} }, { 2, 0 } },
        { "123", {}, { -1, 0 } },
        { "1 2\n4490 -\n", { { 1, 2 }, { 4490 } }, { 1, 5 } },
        { "1 2\n4490 -1\n-001 7,", { { 1, 2 }, { 4490, -1 }, { -1, 7 } }, { 2, 6 } },
    };
    for (const Case& c : cases) {
        RecordTextLines text;
        text.setText(QString::fromLatin1(c.text));
        std::vector<WordArray> records;
        ForEachEditedRecord(text, [&records](const WordArray& words) { records.push_back(words); });
        EXPECT_EQ(records, c.records) << c.text;
        TextPosition at { -1, 0 };
        EXPECT_EQ(FindIllegalCharacter(text, &at), c.illegal.line >= 0) << c.text;
        if (c.illegal.line >= 0) {
            EXPECT_TRUE(at == c.illegal) << c.text << " " << at.line << ":" << at.column;
        }
    }
    // A record's own text is taken as it is, even where typing it would be refused.
    RecordTextLines own;
    own.setRecords({ { 4490, -5 }, { 1 } });
    own.insert({ 1, 1 }, u"-");
    TextPosition at;
    ASSERT_TRUE(FindIllegalCharacter(own, &at));
    EXPECT_TRUE(at == (TextPosition { 1, 1 }));
}

TEST(DoubtfulLengths, ModeByCountThenWalkOrder)
{
    struct Case {
        std::vector<int> lengths;
        int mode;
    };
    const Case cases[] = {
        // Same bucket, equal counts: the length met first in the records sits
        // last in the chain, so the later one wins.
        { { 8, 8, 8, 8, 8, 9, 9, 9, 9, 9 }, 9 },
        { { 9, 9, 9, 9, 9, 8, 8, 8, 8, 8 }, 8 },
        // A strictly greater count wins over walk order.
        { { 9, 8, 8 }, 8 },
        // Different buckets, equal counts: the lower bucket comes first.
        { { 40, 40, 8, 8 }, 8 },
        { { 8, 8, 40, 40 }, 8 },
        { {}, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModeRecordLength(c.lengths), c.mode);
}

// ------------------------------------------------- edits of many records

#include "components/stationdata.h"

#include <random>

namespace {

using marlog::components::CTLVStationData;

ComPtr<IKVBRawdata> NewStore()
{
    return MakeComObject<IKVBRawdata, CTLVStationData>();
}

// Measurements, time stamps, records without a valid time and empty
// records, mixed at random.
ComPtr<IKVBRawdata> RandomStore(std::mt19937& rng, int count)
{
    ComPtr<IKVBRawdata> store = NewStore();
    for (int i = 0; i < count; ++i) {
        const int kind = int(rng() % 8);
        WordArray words;
        TimeTag time = TimeTag::fromParts(2024, 5, 1, 0, 0);
        time.date += double(i) / 144.0;
        if (kind == 0)
            BuildTimeStampRecord(words, time);
        else if (kind != 1)
            for (int w = int(rng() % 6) + 1; w > 0; --w)
                words.push_back(std::int32_t(rng() % 1024));
        if (kind == 2)
            time = TimeTag {};
        store->AddRecord(&words, &time);
    }
    return store;
}

// The deletion as the raw data view used to do it: one record at a time
// from the end, a stamp before the next record where the gap needs one.
void RemoveOneAtATime(IKVBRawdata* store, const std::vector<int>& rows)
{
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const int s = *it;
        WordArray next;
        TimeTag nextTime;
        if (SUCCEEDED(store->GetRecord(s + 1, &next, &nextTime)) && !next.empty() && next[0] != TimeStampMarkerWord
            && nextTime.valid) {
            WordArray stamp;
            if (BuildTimeStampRecord(stamp, nextTime))
                store->InsertRecord(s + 1, &stamp, nextTime);
        }
        store->RemoveRecord(s);
    }
}

struct RecordCopy {
    WordArray words;
    TimeTag time;
    BOOL marked = FALSE;
    bool operator==(const RecordCopy& o) const
    {
        return words == o.words && time.valid == o.time.valid && time.date == o.time.date && marked == o.marked;
    }
};

std::vector<RecordCopy> Records(IKVBRawdata* store)
{
    std::int32_t n = 0;
    store->GetRecordCount(&n);
    std::vector<RecordCopy> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        store->GetRecord(i, &out[std::size_t(i)].words, &out[std::size_t(i)].time);
        store->IsRecordMarked(i, &out[std::size_t(i)].marked);
    }
    return out;
}

RecordReader ReaderOf(IKVBRawdata* store)
{
    return [store](int i, WordArray& w, TimeTag& t) { return SUCCEEDED(store->GetRecord(i, &w, &t)); };
}

} // namespace

TEST(ManyRecordEdits, SelectionRemovalGivesTheRecordsOfSingleRemovals)
{
    std::mt19937 rng(4490);
    for (int round = 0; round < 60; ++round) {
        const int count = int(rng() % 40) + 1;
        ComPtr<IKVBRawdata> expected = RandomStore(rng, count);
        ComPtr<IKVBRawdata> batch = NewStore();
        ComPtr<IKVBRawdata> single = NewStore();
        batch->CopyFrom(expected.get());
        single->CopyFrom(expected.get());
        for (int i = 0; i < count; i += 3)
            expected->MarkRecord(i, TRUE), batch->MarkRecord(i, TRUE), single->MarkRecord(i, TRUE);
        std::vector<int> rows;
        const unsigned density = rng() % 4;
        for (int i = 0; i < count; ++i)
            if (rng() % 4 <= density)
                rows.push_back(i);
        if (rows.empty())
            rows.push_back(count - 1);
        SCOPED_TRACE(round);

        RemoveOneAtATime(expected.get(), rows);
        const RecordEditPlan plan = PlanSelectionRemoval(rows, ReaderOf(batch.get()));
        ASSERT_EQ(ApplyRecordEdits(batch.get(), plan), S_OK);
        ASSERT_EQ(ApplyRecordEditsOneByOne(single.get(), plan), S_OK);
        EXPECT_TRUE(Records(batch.get()) == Records(expected.get()));
        EXPECT_TRUE(Records(single.get()) == Records(expected.get()));
    }
}

TEST(ManyRecordEdits, TimeStampRemovalKeepsEveryMeasurement)
{
    std::mt19937 rng(4495);
    ComPtr<IKVBRawdata> store = RandomStore(rng, 500);
    const std::vector<RecordCopy> before = Records(store.get());
    const RecordEditPlan plan = PlanTimeStampRemoval(int(before.size()), ReaderOf(store.get()));
    ASSERT_FALSE(plan.remove.empty());
    ASSERT_EQ(ApplyRecordEdits(store.get(), plan), S_OK);
    std::vector<RecordCopy> kept;
    for (const RecordCopy& r : before)
        if (r.words.empty() || r.words[0] != TimeStampMarkerWord)
            kept.push_back(r);
    EXPECT_TRUE(Records(store.get()) == kept);
}

TEST(ManyRecordEdits, BadPlansChangeNothing)
{
    std::mt19937 rng(1);
    ComPtr<IKVBRawdata> store = RandomStore(rng, 10);
    const std::vector<RecordCopy> before = Records(store.get());
    const RecordEditPlan plans[] = {
        {{3, 2}, {}},                       // not ascending
        {{4, 4}, {}},                       // twice
        {{10}, {}},                         // past the end
        {{}, {{11, {1}, TimeTag {}}}},      // insert past the end
        {{}, {{5, {1}, TimeTag {}}, {4, {2}, TimeTag {}}}}, // inserts out of order
    };
    for (const RecordEditPlan& plan : plans) {
        EXPECT_EQ(ApplyRecordEdits(store.get(), plan), E_INVALIDARG);
        EXPECT_TRUE(Records(store.get()) == before);
    }
}

// A step that may change the records is told from one that only read them
// by comparing them with a copy taken before: every kind of change shows,
// and an untouched copy compares equal.
TEST(UndoComparison, EveryChangeOfTheRecordsShows)
{
    // A stamp, measurements a minute apart, one marked with a missing
    // word, one without a valid time.
    const ComPtr<IKVBRawdata> before = NewStore();
    const TimeTag nine = TimeTag::fromParts(2024, 5, 1, 9, 0);
    const auto add = [&](WordArray words, TimeTag time) { before->AddRecord(&words, &time); };
    add({ 7, 24, 5, 1, 9, 0 }, nine);
    add({ 4490, 1000, 3000 }, nine);
    add({ 4490, 1001, MissingWord }, nine + DateSpan::fromSeconds(60));
    add({ 4490, 1002, 2998 }, TimeTag {});
    add({ 4490, 1003, 2997 }, nine + DateSpan::fromSeconds(180));
    before->MarkRecord(2, TRUE);

    const auto withWords = [](int index, const std::function<void(WordArray&)>& edit) {
        return [index, edit](IKVBRawdata* s) {
            WordArray words;
            TimeTag time;
            s->GetRecord(index, &words, &time);
            edit(words);
            s->SetRecord(&words, time, index);
        };
    };
    struct Case {
        const char* name;
        std::function<void(IKVBRawdata*)> change;
        bool same;
    };
    const Case cases[] = {
        { "untouched", [](IKVBRawdata*) {}, true },
        { "the same words set again", withWords(1, [](WordArray&) {}), true },
        { "a word", withWords(1, [](WordArray& w) { w[1] = 1001; }), false },
        { "a missing word filled in", withWords(2, [](WordArray& w) { w[2] = 2999; }), false },
        { "a word more", withWords(4, [](WordArray& w) { w.push_back(0); }), false },
        { "a record less", [](IKVBRawdata* s) { s->RemoveRecord(4); }, false },
        { "the last record again", [](IKVBRawdata* s) {
              WordArray words;
              TimeTag time;
              s->GetRecord(4, &words, &time);
              s->AddRecord(&words, &time);
          }, false },
        { "a time one second on", [&](IKVBRawdata* s) { s->SetRecordTime(1, nine + DateSpan::fromSeconds(1)); }, false },
        { "a time no longer valid", [](IKVBRawdata* s) { s->SetRecordTime(4, TimeTag {}); }, false },
        { "a time given", [&](IKVBRawdata* s) { s->SetRecordTime(3, nine + DateSpan::fromSeconds(120)); }, false },
        { "a mark set", [](IKVBRawdata* s) { s->MarkRecord(1, TRUE); }, false },
        { "a mark cleared", [](IKVBRawdata* s) { s->MarkRecord(2, FALSE); }, false },
        { "all records gone", [](IKVBRawdata* s) { s->RemoveAllRecords(); }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComPtr<IKVBRawdata> after = NewStore();
        ASSERT_EQ(after->CopyFrom(before.get()), S_OK);
        c.change(after.get());
        EXPECT_EQ(SameRecords(before.get(), after.get()), c.same);
        EXPECT_EQ(SameRecords(after.get(), before.get()), c.same);
    }
    EXPECT_TRUE(SameRecords(NewStore().get(), NewStore().get()));
}
