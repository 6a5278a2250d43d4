#pragma once
// Record editing rules that need no window: time stamp records, the word
// text of the edit dialogs and the most common record length.
#include "interfaces/ikvbrawdata.h"
#include "interfaces/irawrecordbatch.h"
#include "interfaces/types.h"
#include "platform/timetag.h"

#include "dialogs/recordtextlines.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <vector>

// First word of a time stamp record; a measurement never begins with it.
inline constexpr std::int32_t TimeStampMarkerWord = 7;

// The six words of a time stamp for `time` (marker, year - 2000 or - 1900
// before 2000, month, day, hour, minute). False and `words` unchanged when
// the time is not valid.
bool BuildTimeStampRecord(WordArray& words, const TimeTag& time);

// Reads the numbers of an edit text handed over in pieces, however long:
// every run of the digits 0 to 9 is one number; anything else ends a run.
// The missing word's text ("-001", "-1", see dialogs/recordtext.h) reads
// as MissingWord; no other sign is read. Runs past the largest word are
// held there rather than wrapping.
class RecordNumberReader {
public:
    void feed(QStringView piece);
    // True between numbers, after a character that ends none: a word's
    // whole text may be taken as the word there.
    bool atWordStart() const { return !m_inRun && !m_minus && !m_afterDigit; }
    // A word whose text ("%04d ") comes next, taken as it is.
    void addWord(std::int32_t word) { m_numbers.push_back(word); }
    // The numbers of all that was fed.
    WordArray finish();

private:
    void endRun();

    WordArray m_numbers;
    std::int64_t m_value = 0;
    bool m_inRun = false;
    bool m_afterDigit = false;
    // A minus sign that follows no digit starts the run: 0 while only zeros
    // followed it, 1 after the 1 of the missing word, 2 when it is none.
    bool m_minus = false;
    int m_missing = 0;
};

// The words of one edited record: the numbers of its text, where every
// word whose text the user left whole and apart from what was typed stays
// the word it was (so a record's own words come back as they were, also
// those no typing gives). While the text is untouched that is the record's
// own array; else the numbers are read into `read`.
const WordArray& ReadEditedRecord(const RecordTextLines& text, WordArray& read);

// The records of an edited multi-record text in order, one per line (a
// line without numbers gives an empty array); the last line, which no line
// feed ends, counts only with 4 or more characters. Words left whole stay
// as they were, as in ReadEditedRecord.
void ForEachEditedRecord(const RecordTextLines& text, const std::function<void(const WordArray&)>& record);

// The most common length: lengths are kept in a 17-bucket hash map keyed by
// (length >> 4) % 17, each new length at the head of its chain, and walked
// bucket by bucket, chain from head; a length wins only with a strictly
// greater count. 0 for no lengths.
int ModeRecordLength(const std::vector<int>& lengths);

// Record removals and insertions to make in one go, every index counted
// before the edit (see IRawRecordBatch).
struct RecordEditPlan {
    std::vector<std::int32_t> remove;
    std::vector<RecordInsertion> inserts;
};

// Reads record `index`; false when there is none.
using RecordReader = std::function<bool(int index, WordArray& words, TimeTag& time)>;

// Deleting the selected rows: every row goes, and where a run of
// consecutive rows is followed by a measurement with a valid time, a time
// stamp of that time takes the run's place, so that the records after the
// gap keep their time reference.
RecordEditPlan PlanSelectionRemoval(std::vector<int> rows, const RecordReader& read);

// Removing every time stamp record of `count` records.
RecordEditPlan PlanTimeStampRemoval(int count, const RecordReader& read);

// Carries a plan out on a store: in one pass where the store offers it,
// else record by record from the end, with the same result.
HRESULT ApplyRecordEdits(IKVBRawdata* store, const RecordEditPlan& plan);
// The record-by-record way, for stores without the one-pass edit.
HRESULT ApplyRecordEditsOneByOne(IKVBRawdata* store, const RecordEditPlan& plan);
