#pragma once
// Reading records from ASCII files: every line that starts with a digit is
// one raw record; every run of digits in it is one field, and the fields
// from the start field on are the record's words. The export's form of a
// missing word, "-001", reads back as the missing word, also at the start
// of a line. A raw word holds 16 bits: a field above 65535 cannot be one
// and reads as the missing word too. The whole file is read
// and parsed before the store changes, so a file that cannot be read, or
// a replacing import of a file without record lines, leaves the document's
// records as they were.
#include "interfaces/types.h"

#include <QByteArrayView>
#include <QString>

#include <vector>

class QIODevice;
struct IKVBRawdata;

namespace marlog::legacyintake {

inline constexpr int kMaxStartField = 15;
// The largest value a raw word holds.
inline constexpr int kMaxRawWord = 65535;

// The words of one line from the start field on; false (and no words) for
// a line that is empty, does not start with a digit, or has no field at
// or after the start field. A CR at the end of the line is ignored.
bool ParseImportLine(QByteArrayView line, int startField, WordArray* words);

// Calls fn(line) for every line of a file's bytes: lines end at LF, and a
// CR before the LF is not part of the line.
template <class Fn>
void ForEachImportLine(QByteArrayView text, Fn&& fn)
{
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        QByteArrayView line = text.sliced(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        fn(line);
        start = end + 1;
    }
}

// Every record of a whole file's bytes.
std::vector<WordArray> ParseImportText(QByteArrayView text, int startField);

struct ImportOptions {
    int startField = 0;
    bool append = false;
};

struct ImportOutcome {
    enum Kind {
        Imported,     // records added; message M1 or M2 after a replacing import
        Appended,     // records added at the end; no message
        NothingFound, // no record line; the store is unchanged
        ReadFailed,   // the file could not be read to its end; the store is unchanged
    };
    Kind kind = NothingFound;
    int records = 0;
    enum Icon { NoIcon, Information, Stop };
    QString message; // empty when no message is shown
    Icon icon = NoIcon;
};

// Reads the whole device and adds its records to the store: after removing
// the old ones unless appending. After a replacing import the store
// detects the recording interval and recalculates the time tags.
ImportOutcome ImportAsciiRecords(IKVBRawdata* rawdata, QIODevice* file, const ImportOptions& options);

// The two messages after a replacing import.
QString IntervalDetectedMessage(const DateSpan& interval);
QString EnterIntervalMessage();
QString NoRecordsFoundMessage();
QString ReadFailedMessage();

} // namespace marlog::legacyintake
