#pragma once
// Record editing rules that need no window: time stamp records, the word
// text of the edit dialogs and the most common record length.
#include "interfaces/ikvbrawdata.h"
#include "interfaces/irawrecordbatch.h"
#include "interfaces/types.h"
#include "platform/timetag.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// First word of a time stamp record; a measurement never begins with it.
inline constexpr std::int32_t TimeStampMarkerWord = 7;

// The six words of a time stamp for `time` (marker, year - 2000 or - 1900
// before 2000, month, day, hour, minute). False and `words` unchanged when
// the time is not valid.
bool BuildTimeStampRecord(WordArray& words, const TimeTag& time);

// A record's words as the edit dialogs show them: "%04d " per word.
QString RecordWordText(const WordArray& words);

// Every run of the digits 0 to 9 is one number; anything else ends a run.
// The missing word's text ("-001", "-1", see MissingWordTextAt) reads as
// MissingWord; no other sign is read.
WordArray ReadRecordNumbers(const QString& text);

// The lines of an edited multi-record text: each line ends with and keeps
// its line feed; a rest without one counts only with 4 or more characters.
QStringList SplitEditedLines(const QString& text);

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
