#pragma once
// Steps of the end-to-end tests around downloads: records a unit holds,
// the records of a store or of a saved file, waiting for a download's end,
// Save As through its dialog, the Control Center's wizard items and the
// raw data list's context menu.
#include "programfixture.h"

#include "interfaces/ikvbrawdata.h"
#include "platform/comptr.h"

#include <QPoint>
#include <QTimer>

#include <functional>
#include <vector>

class CDownloadDriver;
class QAction;
class QListWidgetItem;

namespace e2e {

// A time stamp, `perStamp` records a minute apart, a second time stamp
// where the next record falls due, `perStamp` records more: the interval
// is found at the end of a download, and every record differs from its
// neighbours.
std::vector<KvbReaderEmulator::Record> StampedRecords(int perStamp);

std::int32_t RecordCount(IKVBRawdata* store);

// Every record of a store: its words, its time tag and its mark.
struct StoreContent {
    std::vector<WordArray> words;
    std::vector<TimeTag> tags;
    std::vector<BOOL> marks;
    bool operator==(const StoreContent&) const = default;
};
StoreContent ContentOf(IKVBRawdata* store);

// Every question of the program answered Yes, every other box OK.
void AnswerYes(Program& program);
// Starts the program with a new document attached to the reader on COM3,
// every box answered as AnswerYes does.
bool NewDocumentOnReader(Program& program);
// "Download KVB from start" on the active view's toolbar, to its end.
bool DownloadFromStart(Program& program);

// File > Close on the active document: true when it closed without a
// box (nothing left to save).
bool CloseQuietly(Program& program);

// The download driver of the active document's raw data view.
CDownloadDriver* Driver(Program& program);
// Waits until the active document's download has ended.
bool WaitForTheEnd(Program& program, int timeoutMs = 30000);

// File > Save As into `path`, through the save dialog.
bool SaveAs(Program& program, const QString& path);
// The records of a document file as the program reads them; null when
// the file cannot be read.
ComPtr<IKVBRawdata> FileRecords(const QString& path);

// Save As of the active document as `name`, into a folder of its own under
// `folder` (where the dialog offers no other file), read back: the records
// of the file as the program reads them, null when it was not saved.
ComPtr<IKVBRawdata> SaveAsAndRead(Program& program, const QString& folder, const QString& name);

// Opens the raw data list's context menu at a point and chooses a command
// in it or in one of its submenus.
bool ChooseInListMenu(CMarlogView* view, const QPoint& at, const QString& command);
// Opens the raw data list's context menu at a point, hands its commands
// to `use` and closes it.
void OpenListMenu(CMarlogView* view, const QPoint& at, const std::function<void(const QList<QAction*>&)>& use);

// While it lives, the deployment information sheet that the end of a
// download may open is closed as it shows, as by a user in a hurry.
class SheetCloser {
public:
    SheetCloser();

private:
    QTimer m_timer;
};

} // namespace e2e
