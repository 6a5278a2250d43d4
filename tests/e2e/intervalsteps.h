#pragma once
// The steps of the end-to-end tests on the recording interval: the
// deployment information sheet worked as a user works it, the questions
// about the interval answered, a download read to its end, the interval and
// the time tags read back from the document and from its file, and two
// documents' records compared record by record.
#include "documentsteps.h"

#include <memory>
#include <optional>
#include <vector>

class CDownloadDriver;
class CSessionSheet;

namespace e2e {

// The document's recording interval in seconds; -1 when it is not valid.
int IntervalSeconds(CMarlogDoc* doc);
// The recording interval a document file holds, in seconds; -1 when it is
// not valid, -2 when the file cannot be read.
int FileIntervalSeconds(const QString& path);
// The time of day of a record's time tag, "HH:MM"; "no time" when it has
// none.
QString TimeOf(IKVBRawdata* store, int index);
// Empty when two contents are the same; otherwise the first difference.
QString FirstDifference(const StoreContent& got, const StoreContent& expected);
// Works the deployment information sheet once it shows, as the user does:
// the interval typed over what its field shows, then OK; with no interval
// given, Cancel. The flag returned is set once the sheet was worked.
std::shared_ptr<bool> WorkSheetWhenShown(const QString& interval);
// The interval typed over what the sheet's field shows, then OK, as the
// user does.
void TypeIntervalAndConfirm(CSessionSheet* sheet, const QString& interval);
// The OK button of the sheet clicked, its fields as they stand.
void ConfirmSheet(CSessionSheet* sheet);
// What the sheet's interval field shows.
QString ShownInterval(CSessionSheet* sheet);

// The program's boxes answered as a user answers them: the question to
// recalculate the time tags after the sheet with `recalculate`, the
// reader's one minute detected with `takeDetected`, every other question
// Yes, every other box OK.
void AnswerIntervalQuestions(Program& program, bool recalculate, bool takeDetected);
// Waits for a download that starts after the reader's `resets` resets to
// read `count` records, the reader's stream let go on wherever it holds,
// and for the download's end.
bool ReadToTheEnd(Program& program, KvbReaderEmulator& emu, int resets, int count);
// The active document, on a reader of StampedRecords (`count` of them),
// filled as a user fills it: "Download KVB from start" with the one minute
// it detects taken, then 15 minutes entered in the deployment information
// sheet and the time tags recalculated by them. Leaves the boxes answered
// as AnswerIntervalQuestions(program, true, true) does.
bool FillAtFifteenMinutes(Program& program, KvbReaderEmulator& emu, int count);

// The reader for a download that ends while the user works in a sheet: on
// COM3, the records of StampedRecords(kPerStamp) (two time stamps with 149
// records a minute apart after each, 300 in all), its stream holding after
// record 60 until let go on.
struct HeldReader {
    static constexpr int kPerStamp = 149;
    static constexpr int kRecords = 2 * kPerStamp + 2;
    static constexpr int kHeldAfter = 60;
    const std::vector<KvbReaderEmulator::Record> sent = StampedRecords(kPerStamp);
    Reader reader;

    bool Start();
    KvbReaderEmulator& Emulator() { return *reader.emulator; }
    // "Download KVB from start" on the active view's toolbar, read up to
    // the hold; the download's watchdog held meanwhile (`heldUp`), so that
    // the user's steps take as long as the machine needs.
    bool DownloadToTheHold(Program& program, std::optional<HeldTimers>& heldUp);
    // The stream let go on: true once a record past the hold came; the
    // watchdog's hold then ends.
    bool GoOn(CDownloadDriver* driver, std::optional<HeldTimers>& heldUp);
};

} // namespace e2e
