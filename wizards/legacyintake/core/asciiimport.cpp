/*
 * Imports ASCII record lines into a raw data object in two phases: ReadRecords streams the device
 * in 64 KiB pieces through an ImportScanner into a CompactRecords buffer, then StoreRecords moves
 * the buffered words into the store. Progress runs in thousandths, reading up to kReadPermille and
 * storing from the next thousandth up to 1000, and ProgressTeller reports only changes. The store
 * is cleared only after reading succeeded and found records, so a failed read or an empty file
 * leaves it as it was, and append mode never clears it. The same scanner also parses one line or a
 * text held in memory.
 */
#include "asciiimport.h"

#include "wizards/legacyintake/core/compactrecords.h"

#include "interfaces/ikvbrawdata.h"
#include "interfaces/irawrecordintake.h"
#include "interfaces/itlvworksession.h"
#include "platform/comptr.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>

namespace marlog::legacyintake {

namespace {

// The words of one line, for a caller that wants them as an array.
struct WordsOfLine {
    // Not owned. Because EndRecord does nothing, every word fed lands in this one array even where
    // the scanner ends a record.
    WordArray* words;
    void Word(std::int32_t w) { words->push_back(w); }
    void EndRecord() { }
};

// Tells the progress when its thousandth changed.
class ProgressTeller {
public:
    explicit ProgressTeller(const std::function<void(int)>& fn)
        : m_fn(fn)
    {
    }
    void Tell(std::int64_t done, std::int64_t total, int from, int to)
    {
        if (!m_fn)
            return;
        // done is clamped to total, so the value never passes `to`; for from 0, to 400, done 25
        // and total 100 it gives 0 + 400 * 25 / 100 = 100. A total of 0 (size unknown) stays at
        // `from`.
        const int permille = total > 0 ? from + int((to - from) * std::min(done, total) / total) : from;
        // m_told starts at -1, so the first call always reports.
        if (permille == m_told)
            return;
        m_told = permille;
        m_fn(permille);
    }

private:
    // A reference: the function object must outlive the teller, and an empty one makes Tell do
    // nothing.
    const std::function<void(int)>& m_fn;
    int m_told = -1;
};

// Reads the device to its end into `records`; false when a read failed.
bool ReadRecords(QIODevice* file, int startField, CompactRecords* records, ProgressTeller* progress)
{
    ImportScanner<CompactRecords> scanner(startField, *records);
    // A sequential device has no known size; 0 keeps the reading progress at 0.
    const qint64 size = file->isSequential() ? 0 : file->size();
    qint64 done = 0;
    progress->Tell(0, size, 0, kReadPermille);
    static constexpr qint64 kPiece = 1 << 16;
    std::vector<char> piece(kPiece);
    for (;;) {
        const qint64 n = file->read(piece.data(), kPiece);
        // A read error returns before Finish; the caller then discards the partly filled buffer.
        if (n < 0)
            return false;
        if (n == 0)
            break;
        scanner.Feed(QByteArrayView(piece.data(), n));
        done += n;
        progress->Tell(done, size, 0, kReadPermille);
    }
    scanner.Finish();
    return true;
}

// Appends the buffer's records to the store with invalid time tags. The
// store makes room for all of them first where it can, so its arrays take
// no more than the records need and are never copied to grow, and each
// record's words go straight from the buffer into the store.
void StoreRecords(IKVBRawdata* rawdata, CompactRecords* records, ProgressTeller* progress)
{
    ComPtr<IRawRecordIntake> intake;
    if (SUCCEEDED(rawdata->QueryInterface(IRawRecordIntake::iid, intake.putVoid())) && intake)
        intake->ReserveRecords(records->Records(), records->TotalWords());
    const std::int64_t total = records->Records();
    std::int64_t done = 0;
    const TimeTag none;
    records->Drain([&](std::int32_t length, const RecordWordFiller& fill) {
        // Without IRawRecordIntake each record is filled into a temporary WordArray and added
        // through AddRecord with the invalid time tag.
        if (intake) {
            intake->AppendRecordWords(length, fill);
        } else {
            WordArray words(std::size_t(length), 0);
            fill(words.data(), length);
            rawdata->AddRecord(&words, &none);
        }
        // Reports only every 4096 records; starting at kReadPermille + 1 keeps the storing phase
        // after reading's last value.
        if (++done % 4096 == 0)
            progress->Tell(done, total, kReadPermille + 1, 1000);
        return true;
    });
    // Ensures 1000 is reported even when the count is not a multiple of 4096.
    progress->Tell(total, total, kReadPermille + 1, 1000);
}

} // namespace

bool ParseImportLine(QByteArrayView line, int startField, WordArray* words)
{
    words->clear();
    WordsOfLine sink { words };
    ImportScanner<WordsOfLine> scanner(startField, sink);
    scanner.Feed(line);
    scanner.Finish();
    // True when the line yielded at least one word.
    return !words->empty();
}

std::vector<WordArray> ParseImportText(QByteArrayView text, int startField)
{
    ImportRecordList sink;
    ImportScanner<ImportRecordList> scanner(startField, sink);
    scanner.Feed(text);
    scanner.Finish();
    return std::move(sink.records);
}

ImportOutcome ImportAsciiRecords(IKVBRawdata* rawdata, QIODevice* file, const ImportOptions& options,
                                 const ImportProgress& progress)
{
    ImportOutcome outcome;
    if (!rawdata || !file)
        return outcome;
    ProgressTeller teller(progress);
    CompactRecords records;
    if (!ReadRecords(file, options.startField, &records, &teller)) {
        outcome.kind = ImportOutcome::ReadFailed;
        outcome.message = ReadFailedMessage();
        outcome.icon = ImportOutcome::Stop;
        return outcome;
    }
    // Records() is 64-bit; the count is clamped to INT32_MAX.
    outcome.records = int(std::min<std::int64_t>(records.Records(), INT32_MAX));
    if (records.Records() == 0) {
        outcome.kind = ImportOutcome::NothingFound;
        // In append mode an empty file gives NothingFound with no message.
        if (!options.append) {
            outcome.message = NoRecordsFoundMessage();
            outcome.icon = ImportOutcome::Information;
        }
        return outcome;
    }
    if (!options.append)
        rawdata->RemoveAllRecords();
    StoreRecords(rawdata, &records, &teller);
    if (options.append) {
        outcome.kind = ImportOutcome::Appended;
        return outcome;
    }
    outcome.kind = ImportOutcome::Imported;
    outcome.icon = ImportOutcome::Information;
    outcome.message = EnterIntervalMessage();
    // Without a session the time tags stay invalid and the message asks the user for the interval.
    // With one, the interval is detected, read back and used for recalculation, and the message
    // changes only if that interval is valid.
    ITLVWorkSession* session = nullptr;
    rawdata->GetWorkSession(&session);
    if (session) {
        rawdata->DetectRecordInterval();
        DateSpan interval;
        session->GetRecordInterval(&interval);
        rawdata->RecalculateTimeTags(interval);
        if (interval.valid)
            outcome.message = IntervalDetectedMessage(interval);
    }
    return outcome;
}

QString IntervalDetectedMessage(const DateSpan& interval)
{
    // Negative spans count as positive; 0.5 days gives 43200 s, shown as "12 hours 00 minutes and
    // 00 seconds". Hours wrap at 24, so 1.5 days shows the same.
    const long long secs = std::llround(std::fabs(interval.days) * 86400.0);
    const QString span = QString::asprintf("%02lld hours %02lld minutes and %02lld seconds", (secs / 3600) % 24,
                                           (secs / 60) % 60, secs % 60);
    return QStringLiteral("The raw data records have been imported.\n"
                          "The recording interval has been detected to:\n\n")
        + span
        + QStringLiteral("\n\nYou may change the record interval by means of\n"
                         "\"Deployment information\" on the toolbar of the\n"
                         "Raw Data List, if required.");
}

QString EnterIntervalMessage()
{
    return QStringLiteral("The raw data records have been imported.\n"
                          "Please enter proper recording interval\n"
                          "and recalculate the time tags");
}

QString NoRecordsFoundMessage()
{
    return QStringLiteral("The file holds no record lines.\n"
                          "Nothing has been imported; the raw data records are unchanged.");
}

QString ReadFailedMessage()
{
    return QStringLiteral("The file could not be read to its end.\n"
                          "Nothing has been imported; the raw data records are unchanged.");
}

} // namespace marlog::legacyintake
