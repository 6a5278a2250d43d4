#pragma once
// The steps of the end-to-end tests on a calibrated survey's engineering
// values: a survey saved with three calibrated channels and a formula
// channel, the values the test computes from the words on its own, the
// records an ASCII import brings, and a document's records and the
// Engineering Data List compared with the records as they stand.
#include "programfixture.h"

#include "interfaces/types.h"
#include "platform/timetag.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

class CMarlogDoc;
class CReportListView;
struct IKVBRawdata;

namespace e2e {

// The time of the survey's first record, a time stamp of 1 May 2026, 09:00.
inline const QDateTime kStampTime(QDate(2026, 5, 1), QTime(9, 0));

// The words of record `record` of the survey: a time stamp of kStampTime
// first, then measurements of four words.
WordArray SavedWords(int record);
// The engineering values of a measurement record: the three calibrated
// channels and the virtual one, twice the first plus one.
std::vector<double> ValuesOf(const WordArray& words);
// A survey of `count` records (their words from `wordsOf`) a minute apart,
// its station's three calibrated channels and the formula channel set up,
// saved as `path` and opened again: its engineering values are current.
bool SaveAndOpenSurvey(Program& program, const QString& path, int count, WordArray (*wordsOf)(int record));
// True when the document's engineering values lag its records.
bool StoreIsDirty(CMarlogDoc* doc);

// A record of a document as the test expects it to stand: its words and
// its time tag (none when not valid).
struct ExpectedRecord {
    WordArray words;
    std::optional<QDateTime> time;
};
bool IsStamp(const WordArray& words);

// The survey of the commands: a time stamp of 09:00, six measurements, a
// time stamp of 09:30 and six measurements more, their time tags given a
// minute apart from 09:00 (so Autodetect finds five minutes where the tags
// say one).
inline constexpr int kSurveyRecords = 14;
WordArray SurveyWords(int record);
std::vector<ExpectedRecord> SurveyAsSaved();

// The time tags of `records` given again from their stamps with `seconds`
// between measurements: a stamp has its own time, which is that of the
// first measurement after it.
void RetimeFromStamps(std::vector<ExpectedRecord>& records, int seconds);
// The text an ASCII import reads `records` from: four-digit words, one
// record a line.
QByteArray ImportText(const std::vector<ExpectedRecord>& records);
// What a replacing import brings: a time stamp of 2 June 2026, 14:00, four
// measurements, a time stamp of 14:40 and four more, so the import finds
// ten minutes between them.
std::vector<ExpectedRecord> ReplacingRecords();
// What an appended import brings: five measurements without a time.
std::vector<ExpectedRecord> AppendedRecords();

// A time tag as "yyyy-MM-dd HH:mm:ss", or "no time".
QString TagText(const std::optional<QDateTime>& time);
QString TagText(const TimeTag& tag);
QString RecordWordsText(const WordArray& words);
// Empty when the store holds `expected`, record for record; otherwise the
// first difference.
QString CompareRecords(IKVBRawdata* store, const std::vector<ExpectedRecord>& expected);
// A value read back as the expected one, within the digits written.
bool SameValue(double read, double expected);
// Empty when the Engineering Data List shows `records` row for row, with
// the texts it gives its rows to paint: the record's number, its time day
// first, and the values of a measurement (as "%g") or "Time stamp";
// otherwise the first row that differs.
QString CompareList(CReportListView* list, const std::vector<ExpectedRecord>& records);

} // namespace e2e
