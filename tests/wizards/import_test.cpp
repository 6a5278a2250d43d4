// The ASCII import: the line parser, the import into the raw-record store
// with its messages, and export files read back.
#include "tests/wizards/wizardstores.h"
#include "wizards/columnwriter/core/asciiexport.h"
#include "wizards/legacyintake/core/asciiimport.h"
#include "wizards/legacyintake/core/compactrecords.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace marlog::legacyintake;

namespace {

ImportOutcome Import(WizardStores& st, const QByteArray& text, int startField, bool append)
{
    QByteArray bytes = text;
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    return ImportAsciiRecords(st.raw.get(), &file, ImportOptions { startField, append });
}

TEST(ImportLines, FieldsAreDigitRunsFromTheStartField)
{
    const struct {
        const char* line;
        int start;
        WordArray words; // empty: no record
    } cases[] = {
        { "12 -5 0034", 0, { 12, 5, 34 } },
        { "1.5e+003 7", 0, { 1, 5, 3, 7 } },
        { "1.5e+003 7", 2, { 3, 7 } },
        { "1,2;3\t4_5|6", 0, { 1, 2, 3, 4, 5, 6 } },
        { "1 2 3", 3, {} },   // every run lies before the start field
        { " 1 2", 0, {} },    // starts with a blank
        { "Ch 1\tCh 2", 0, {} },
        { "#", 0, {} },
        { "", 0, {} },
        // A raw word holds 16 bits: a field above 65535 is no word the
        // store could keep and reads as the missing word, however long.
        { "0 65535 65536 70000", 0, { 0, 65535, -1, -1 } },
        { "2147483647 2147483648 99999999999999999999 00000000000000065535", 0, { -1, -1, -1, 65535 } },
        { "65536 1", 0, { -1, 1 } },
        { "1 99999 2", 1, { -1, 2 } },
        { "5\r", 0, { 5 } },
        { "7abc8", 0, { 7, 8 } },
        // The export's missing word reads back as the missing word ...
        { "0012\t-001\t0034", 0, { 12, -1, 34 } },
        { "-001\t0034\t-001", 0, { -1, 34, -1 } },
        { "-001", 0, { -1 } },
        { "3 12.01.2003 10:00:00 -001 -001", 7, { -1, -1 } },
        { "0012--001", 0, { 12, -1 } }, // a typed separator "-"
        // ... and nothing else with a minus sign does.
        { "12 -1 -01 -0001 -0010", 0, { 12, 1, 1, 1, 10 } },
        { "2026-001 5", 0, { 2026, 1, 5 } }, // a date with its day of the year
        { "-1 2", 0, {} },
        { "-0012 3", 0, {} },
    };
    for (const auto& c : cases) {
        WordArray words { 99 };
        const bool record = ParseImportLine(QByteArrayView(c.line), c.start, &words);
        EXPECT_EQ(record, !c.words.empty()) << c.line;
        EXPECT_EQ(words, c.words) << c.line;
    }
}

TEST(ImportLines, TextSplitsAtLineFeedsAndDropsTheCarriageReturn)
{
    const auto records = ParseImportText("Header\r\n1 2\r\n\r\n 3\n4\r5\n6", 0);
    EXPECT_EQ(records, (std::vector<WordArray> { { 1, 2 }, { 4, 5 }, { 6 } }));
}

// The file arrives in pieces that end anywhere: inside a number, a "-001",
// a CR LF, a skipped line. Every piece size gives the records of the whole.
TEST(ImportLines, PiecesEndingAnywhereGiveTheRecordsOfTheWholeText)
{
    const QByteArray text = "Ch 1\tCh 2\r\n-001\t0034\r\n-0012 5\r\n65535 65536 123456789\r\n"
                            "-\r\n2026-001 7\n0012--001\r\n\r\n-001\r\n 8 9\n-1 2\n-00\n45";
    const std::vector<WordArray> expected { { -1, 34 }, { 65535, -1, -1 }, { 2026, 1, 7 }, { 12, -1 }, { -1 }, { 45 } };
    ASSERT_EQ(ParseImportText(text, 0), expected);
    for (qsizetype piece = 1; piece <= text.size(); ++piece) {
        ImportRecordList sink;
        ImportScanner<ImportRecordList> scanner(0, sink);
        for (qsizetype at = 0; at < text.size(); at += piece)
            scanner.Feed(QByteArrayView(text).sliced(at, std::min(piece, text.size() - at)));
        scanner.Finish();
        EXPECT_EQ(sink.records, expected) << "pieces of " << piece;
    }
}

// Two bytes a word in the buffer: 65535 and the missing word stand apart
// from each other and from their neighbours after the round trip, also in
// long runs of both, and whatever pieces the words are taken in.
TEST(ImportBuffer, EveryWordComesBackInItsRecord)
{
    std::vector<WordArray> records {
        { 0, 65535, MissingWord, 65534, 1 }, { MissingWord }, { 65535 }, {},
    };
    WordArray longRecord;
    for (int i = 0; i < 5000; ++i)
        longRecord.push_back(i % 7 == 0 ? MissingWord : i * 13 % 65536);
    records.push_back(longRecord);
    WordArray tops;
    for (int i = 0; i < 29; ++i)
        tops.push_back(i % 3 == 1 ? 65535 : MissingWord);
    records.push_back(tops);
    records.push_back({ 65535 });
    CompactRecords buffer;
    for (const WordArray& r : records) {
        for (std::int32_t w : r)
            buffer.Word(w);
        buffer.EndRecord();
    }
    records.erase(records.begin() + 3); // a record without words is none
    EXPECT_EQ(buffer.Records(), 6);
    EXPECT_EQ(buffer.TotalWords(), 5 + 1 + 1 + 5000 + 29 + 1);
    std::vector<WordArray> out;
    buffer.Drain([&](std::int32_t length, const RecordWordFiller& fill) {
        // The words come in pieces of any size.
        WordArray w(std::size_t(length), 0);
        for (std::int32_t at = 0; at < length; at += 3)
            fill(w.data() + at, std::min(3, length - at));
        out.push_back(w);
        return true;
    });
    EXPECT_EQ(out, records);
    EXPECT_EQ(buffer.Records(), 0);
}

// A store that offers no intake still gets every record whole, in order,
// through AddRecord.
struct PlainRecordStore : fakes::FakeRawdata {
    std::vector<WordArray> added;
    HRESULT AddRecord(const WordArray* words, const TimeTag* time) override
    {
        EXPECT_FALSE(time && time->valid);
        added.push_back(*words);
        return S_OK;
    }
    HRESULT RemoveAllRecords() override
    {
        added.clear();
        return S_OK;
    }
};

TEST(ImportStore, AStoreWithoutTheIntakeGetsWholeRecords)
{
    auto store = MakeComObject<IKVBRawdata, PlainRecordStore>();
    QByteArray text = "5 -001 65535\r\n";
    for (int i = 0; i < 3000; ++i)
        text += QByteArray::number(i % 70000) + (i % 100 == 99 ? "\r" : " ");
    text += "\n7\n";
    QBuffer file(&text);
    file.open(QIODevice::ReadOnly);
    const ImportOutcome out = ImportAsciiRecords(store.get(), &file, ImportOptions {});
    EXPECT_EQ(out.kind, ImportOutcome::Imported);
    EXPECT_EQ(out.records, 3);
    const auto& added = static_cast<PlainRecordStore*>(store.get())->added;
    ASSERT_EQ(added.size(), 3u);
    EXPECT_EQ(added[0], (WordArray { 5, MissingWord, 65535 }));
    ASSERT_EQ(added[1].size(), 3000u);
    EXPECT_EQ(added[1][1234], 1234);
    EXPECT_EQ(added[1][2999], 2999);
    EXPECT_EQ(added[2], WordArray { 7 });
}

TEST(ImportStore, ReplacingDetectsTheIntervalAndDatesTheRecords)
{
    WizardStores st;
    st.addRaw({ 42 });
    const ImportOutcome out = Import(st,
                                     "7 1 12 31 23 0\r\n10 11\r\n10 12\r\n"
                                     "7 1 12 31 23 30\r\n10 13\r\n10 14\r\n"
                                     "7 1 12 31 24 0\r\n",
                                     0, false);
    EXPECT_EQ(out.kind, ImportOutcome::Imported);
    EXPECT_EQ(out.records, 7);
    EXPECT_EQ(out.icon, ImportOutcome::Information);
    EXPECT_EQ(out.message.toStdString(), "The raw data records have been imported.\n"
                                         "The recording interval has been detected to:\n\n"
                                         "00 hours 15 minutes and 00 seconds"
                                         "\n\nYou may change the record interval by means of\n"
                                         "\"Deployment information\" on the toolbar of the\n"
                                         "Raw Data List, if required.");
    EXPECT_EQ(st.rawWords().front(), (WordArray { 7, 1, 12, 31, 23, 0 }));
    TimeTag t;
    st.raw->GetRecordTime(2, &t);
    EXPECT_TRUE(t.valid);
}

TEST(ImportStore, WithoutIntervalOrSessionTheUserIsAskedForIt)
{
    WizardStores st;
    ImportOutcome out = Import(st, "1 2\n3 4\n", 0, false);
    EXPECT_EQ(out.kind, ImportOutcome::Imported);
    EXPECT_EQ(out.message, EnterIntervalMessage());
    EXPECT_EQ(out.message.toStdString(), "The raw data records have been imported.\n"
                                         "Please enter proper recording interval\n"
                                         "and recalculate the time tags");
    st.raw->SetWorkSession(nullptr);
    out = Import(st, "5\n", 0, false);
    EXPECT_EQ(out.message, EnterIntervalMessage());
    EXPECT_EQ(st.rawWords(), (std::vector<WordArray> { { 5 } }));
}

TEST(ImportStore, AppendingKeepsOldRecordsAndTheirTimes)
{
    WizardStores st;
    const TimeTag old = TimeTag::fromParts(2000, 1, 1);
    st.addRaw({ 1 }, old);
    const ImportOutcome out = Import(st, "7 1 1 1 0 0\n2 3\n", 0, true);
    EXPECT_EQ(out.kind, ImportOutcome::Appended);
    EXPECT_TRUE(out.message.isEmpty());
    EXPECT_EQ(st.rawWords(), (std::vector<WordArray> { { 1 }, { 7, 1, 1, 1, 0, 0 }, { 2, 3 } }));
    TimeTag t;
    st.raw->GetRecordTime(0, &t);
    EXPECT_EQ(t, old);
    st.raw->GetRecordTime(2, &t);
    EXPECT_FALSE(t.valid);
}

TEST(ImportStore, FilesWithoutRecordsChangeNothing)
{
    for (bool append : { false, true }) {
        WizardStores st;
        st.addRaw({ 1, 2 });
        const ImportOutcome out = Import(st, "Header\r\nCh 1\r\n#\r\n", 0, append);
        EXPECT_EQ(out.kind, ImportOutcome::NothingFound);
        EXPECT_EQ(out.message.isEmpty(), append);
        EXPECT_EQ(st.rawWords(), (std::vector<WordArray> { { 1, 2 } }));
    }
}

// A device that hands out its bytes a few at a time and can fail after
// some of them, as a file on a failing disk does.
struct TrickleFile : QIODevice {
    TrickleFile(QByteArray bytes, qint64 piece, qint64 failAt = -1)
        : m_bytes(std::move(bytes))
        , m_piece(piece)
        , m_failAt(failAt)
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    qint64 readData(char* data, qint64 max) override
    {
        if (m_failAt >= 0 && m_at >= m_failAt)
            return -1;
        const qint64 n = std::min({ max, m_piece, qint64(m_bytes.size()) - m_at });
        std::memcpy(data, m_bytes.constData() + m_at, size_t(n));
        m_at += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
    QByteArray m_bytes;
    qint64 m_piece;
    qint64 m_failAt;
    qint64 m_at = 0;
};

// The file is read to its end before the store changes: a read that fails
// at the first byte or after many records leaves the records as they were.
TEST(ImportStore, UnreadableFileChangesNothing)
{
    QByteArray text;
    for (int i = 0; i < 1000; ++i)
        text += QByteArray::number(i) + " 1 2\r\n";
    for (qint64 failAt : { 0, 7, 4000 }) {
        for (bool append : { false, true }) {
            WizardStores st;
            st.addRaw({ 1 });
            TrickleFile broken(text, 5, failAt);
            const ImportOutcome out = ImportAsciiRecords(st.raw.get(), &broken, ImportOptions { 0, append });
            EXPECT_EQ(out.kind, ImportOutcome::ReadFailed) << failAt;
            EXPECT_EQ(out.icon, ImportOutcome::Stop);
            EXPECT_EQ(out.message, ReadFailedMessage());
            EXPECT_EQ(st.rawWords(), (std::vector<WordArray> { { 1 } })) << failAt << append;
        }
    }
}

// A file read in pieces of a few bytes gives its records, and the store's
// arrays take just the room those records need.
TEST(ImportStore, FileInSmallPiecesFillsTheStoreExactly)
{
    QByteArray text = "Ch 1 Ch 2\r\n";
    std::vector<WordArray> expected;
    for (int i = 0; i < 3000; ++i) {
        text += QByteArray::number(i) + "\t-001\t" + QByteArray::number(65535 - i) + "\r\n";
        expected.push_back({ i, MissingWord, 65535 - i });
    }
    WizardStores st;
    st.addRaw({ 5, 6, 7, 8, 9 });
    TrickleFile file(text, 7);
    const ImportOutcome out = ImportAsciiRecords(st.raw.get(), &file, ImportOptions { 0, false });
    EXPECT_EQ(out.kind, ImportOutcome::Imported);
    EXPECT_EQ(out.records, 3000);
    EXPECT_EQ(st.rawWords(), expected);
    const auto& table = static_cast<marlog::components::CTLVStationData*>(st.raw.get())->table();
    EXPECT_EQ(table.memoryBytes(), 3000u * 3 * 4 + 3001u * 4 + 3000u * 8 + 3000u);
}

// The progress rises from 0 to 1000, each step told once. Up to
// kReadPermille the file is being read and the store is as it was (the
// wizard lets the windows draw then); above it the records are going in.
TEST(ImportStore, ProgressTellsReadingApartFromStoring)
{
    QByteArray text;
    for (int i = 0; i < 20000; ++i)
        text += QByteArray::number(i) + " 17 4\r\n";
    for (bool append : { false, true }) {
        WizardStores st;
        st.addRaw({ 5 });
        std::vector<std::pair<int, std::int32_t>> told; // permille, records then
        QBuffer file(&text);
        file.open(QIODevice::ReadOnly);
        ImportAsciiRecords(st.raw.get(), &file, ImportOptions { 0, append }, [&](int permille) {
            std::int32_t n = 0;
            st.raw->GetRecordCount(&n);
            told.emplace_back(permille, n);
        });
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(told.front().first, 0);
        EXPECT_EQ(told.back().first, 1000);
        int reading = 0, storing = 0;
        for (size_t i = 0; i < told.size(); ++i) {
            if (i > 0)
                EXPECT_LT(told[i - 1].first, told[i].first);
            if (told[i].first <= kReadPermille) {
                ++reading;
                EXPECT_EQ(told[i].second, 1) << told[i].first;
            } else {
                ++storing;
            }
        }
        EXPECT_GE(reading, 3);
        EXPECT_GE(storing, 3);
        EXPECT_EQ(st.rawWords().size(), append ? 20001u : 20000u);
    }
}

TEST(ImportRoundTrip, MissingWordsComeBackMissingInEveryLayout)
{
    using namespace marlog::columnwriter;
    // Missing words first, last and alone; 0 and 65535 beside them; a
    // time-stamp record of its own length.
    const std::vector<WordArray> words {
        { MissingWord, 0, 65535 },
        { 0, MissingWord, 65535, MissingWord },
        { 7, 3, 6, 15, 10, 0 },
        { MissingWord },
        { 65535, 0, 0, 1 },
    };
    const struct {
        bool recordNumbers;
        bool timeTags;
        int startField;
        const char* separator;
    } layouts[] = {
        { false, false, 0, "\t" },
        { false, false, 0, " " },
        { false, true, 6, "," },
        { true, true, 7, ";" },
        { true, false, 1, " | " },
    };
    for (const auto& l : layouts) {
        WizardStores source;
        for (size_t i = 0; i < words.size(); ++i)
            source.addRaw(words[i], TimeTag::fromParts(2003, 4, 5, 6, 7, 8) + DateSpan::fromSeconds(600.0 * double(i)));
        ExportSettings s;
        s.recordNumbers = l.recordNumbers;
        s.timeTags = l.timeTags;
        s.channelSeparator = SepFree;
        s.separatorText = QString::fromLatin1(l.separator);
        QByteArray bytes;
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        ASSERT_EQ(WriteAsciiExport(source.raw.get(), source.eng.get(), s, &out), ExportResult::Written);
        WizardStores target;
        Import(target, bytes, l.startField, false);
        EXPECT_EQ(target.rawWords(), words) << bytes.toStdString();
    }
}

TEST(ImportRoundTrip, ExportWithNumbersAndTimesReadsBackFromFieldSeven)
{
    using namespace marlog::columnwriter;
    WizardStores source;
    std::vector<WordArray> words;
    for (int i = 0; i < 25; ++i)
        words.push_back(WordArray { 1 + i, i * 37 % 10000, 65535, 0 });
    for (size_t i = 0; i < words.size(); ++i)
        source.addRaw(words[i], TimeTag::fromParts(2003, 4, 5, 6, 7, 8) + DateSpan::fromSeconds(600.0 * double(i)));
    ExportSettings s;
    s.recordNumbers = true;
    s.header = true;
    s.headerText = QStringLiteral("2003 cruise\r\n0 1 2 3 4 5 6 8 moorings");
    s.labelLine = true;
    s.endOfFileMark = EofBrace;
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    ASSERT_EQ(WriteAsciiExport(source.raw.get(), source.eng.get(), s, &out), ExportResult::Written);

    WizardStores target;
    Import(target, bytes, 7, false);
    // Header lines that start with a digit are records when they reach field 7.
    std::vector<WordArray> expected { { 8 } };
    expected.insert(expected.end(), words.begin(), words.end());
    EXPECT_EQ(target.rawWords(), expected);
}

} // namespace
