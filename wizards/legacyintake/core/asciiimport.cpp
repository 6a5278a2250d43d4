#include "asciiimport.h"

#include "wizards/common/digitruns.h"

#include "interfaces/ikvbrawdata.h"
#include "interfaces/itlvworksession.h"

#include <QIODevice>

#include <cmath>

namespace marlog::legacyintake {

namespace {

using marlog::wizards::IsDecimalDigit;
using marlog::wizards::kMissingWordText;

constexpr qsizetype kMissingWordLength = sizeof kMissingWordText - 1;

// The run [begin, end) is the digits of the export's missing word: "001"
// right after a minus sign that follows no digit (so a date written as
// 2026-001 keeps its number).
bool IsMissingWordRun(QByteArrayView line, qsizetype begin, qsizetype end)
{
    if (end - begin != kMissingWordLength - 1 || begin < 1 || line[begin - 1] != '-')
        return false;
    if (line.sliced(begin, end - begin) != QByteArrayView(kMissingWordText + 1))
        return false;
    return begin < 2 || !IsDecimalDigit(line[begin - 2]);
}

// Record lines start with a digit, or with a missing word: an export row
// without record number and time tag whose first word is missing.
bool IsRecordLine(QByteArrayView line)
{
    if (line.isEmpty())
        return false;
    if (IsDecimalDigit(line.front()))
        return true;
    return line.startsWith(QByteArrayView(kMissingWordText))
        && (line.size() == kMissingWordLength || !IsDecimalDigit(line[kMissingWordLength]));
}

} // namespace

bool ParseImportLine(QByteArrayView line, int startField, WordArray* words)
{
    words->clear();
    if (!IsRecordLine(line))
        return false;
    int field = 0;
    marlog::wizards::ForEachDigitRunAt(line, [&](int value, qsizetype begin, qsizetype end) {
        if (field >= startField)
            words->push_back(value > kMaxRawWord || IsMissingWordRun(line, begin, end) ? MissingWord : value);
        ++field;
    });
    return !words->empty();
}

std::vector<WordArray> ParseImportText(QByteArrayView text, int startField)
{
    std::vector<WordArray> records;
    WordArray words;
    ForEachImportLine(text, [&](QByteArrayView line) {
        if (ParseImportLine(line, startField, &words))
            records.push_back(words);
    });
    return records;
}

ImportOutcome ImportAsciiRecords(IKVBRawdata* rawdata, QIODevice* file, const ImportOptions& options)
{
    ImportOutcome outcome;
    if (!rawdata || !file)
        return outcome;
    QByteArray bytes;
    bool readFailed = false;
    for (;;) {
        char chunk[1 << 16];
        const qint64 n = file->read(chunk, sizeof chunk);
        if (n < 0)
            readFailed = true;
        if (n <= 0)
            break;
        bytes.append(chunk, n);
    }
    if (readFailed) {
        outcome.kind = ImportOutcome::ReadFailed;
        outcome.message = ReadFailedMessage();
        outcome.icon = ImportOutcome::Stop;
        return outcome;
    }
    const std::vector<WordArray> records = ParseImportText(QByteArrayView(bytes), options.startField);
    outcome.records = int(records.size());
    if (records.empty()) {
        outcome.kind = ImportOutcome::NothingFound;
        if (!options.append) {
            outcome.message = NoRecordsFoundMessage();
            outcome.icon = ImportOutcome::Information;
        }
        return outcome;
    }
    if (!options.append)
        rawdata->RemoveAllRecords();
    const TimeTag none;
    for (const WordArray& words : records)
        rawdata->AddRecord(&words, &none);
    if (options.append) {
        outcome.kind = ImportOutcome::Appended;
        return outcome;
    }
    outcome.kind = ImportOutcome::Imported;
    outcome.icon = ImportOutcome::Information;
    outcome.message = EnterIntervalMessage();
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
