#pragma once
// Reading records from ASCII files: every line that starts with a digit is
// one raw record; every run of digits in it is one field, and the fields
// from the start field on are the record's words. The export's form of a
// missing word, "-001", reads back as the missing word, also at the start
// of a line. A raw word holds 16 bits: a field above 65535 cannot be one
// and reads as the missing word too. The file is read in pieces into a
// compact buffer and the store changes only when it has been read to its
// end, so a file that cannot be read, or a replacing import of a file
// without record lines, leaves the document's records as they were.
#include "wizards/legacyintake/core/importscanner.h"

#include "interfaces/types.h"

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <vector>

class QIODevice;
struct IKVBRawdata;

namespace marlog::legacyintake {

// The words of one line (without its LF) from the start field on; false
// (and no words) for a line that is no record line or has no field at or
// after the start field. A CR at the end of the line is ignored.
bool ParseImportLine(QByteArrayView line, int startField, WordArray* words);

// Every record of a whole file's bytes.
std::vector<WordArray> ParseImportText(QByteArrayView text, int startField);

struct ImportOptions {
    int startField = 0;
    bool append = false;
};

// Told how far the import has come, in thousandths, whenever that changes:
// reading the file takes it to kReadPermille at most, storing the records
// (the store is being changed) from above kReadPermille to 1000.
using ImportProgress = std::function<void(int permille)>;
inline constexpr int kReadPermille = 800;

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

// Reads the device to its end and adds its records to the store: after
// removing the old ones unless appending. After a replacing import the store
// detects the recording interval and recalculates the time tags.
ImportOutcome ImportAsciiRecords(IKVBRawdata* rawdata, QIODevice* file, const ImportOptions& options,
                                 const ImportProgress& progress = {});

// The two messages after a replacing import.
QString IntervalDetectedMessage(const DateSpan& interval);
QString EnterIntervalMessage();
QString NoRecordsFoundMessage();
QString ReadFailedMessage();

} // namespace marlog::legacyintake
