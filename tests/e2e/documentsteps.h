#pragma once
// The steps of the end-to-end tests on a record document: its records
// compared, its files saved and read back, its list's context menu, the
// message boxes answered as a user answers them, and the download's end
// waited for.
#include "programfixture.h"

#include "interfaces/ikvbrawdata.h"
#include "platform/comptr.h"

#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <vector>

class CDownloadDriver;
namespace marlog::components {
struct KvbContent;
}

namespace e2e {

// A time stamp, `perStamp` records a minute apart, a second time stamp
// where the next record falls due, `perStamp` records more: the interval
// is found at the end of a download, and every record differs from its
// neighbours.
std::vector<KvbReaderEmulator::Record> StampedRecords(int perStamp);
// The time of each record of StampedRecords(perStamp) once the download
// has given the time tags, "yyyy-MM-dd HH:mm:ss": a stamp its own, a
// measurement one minute after the one before it; with the tags
// recalculated by another interval, `minutes` after it, each stamp
// starting the count again.
QStringList StampedTimes(int perStamp, int minutes = 1);
// Empty when the first `count` records of the store carry these times as
// valid time tags; otherwise the first difference.
QString CompareTimes(IKVBRawdata* store, const QStringList& times, int count);

std::int32_t RecordCount(IKVBRawdata* store);

// Every record of a store: its words, its time tag and its mark.
struct StoreContent {
    std::vector<WordArray> words;
    std::vector<TimeTag> tags;
    std::vector<BOOL> marks;
    bool operator==(const StoreContent&) const = default;
};
StoreContent ContentOf(IKVBRawdata* store);

// The program's message boxes answered as a user does: the question to
// overwrite the document's records with `overwrite`, any other question
// with Yes (the erase, the detected interval), every other box with OK.
void AnswerBoxes(Program& program, int overwrite);
// Answers the question of Close with `answer`; every other box as
// AnswerBoxes does.
void AnswerClose(Program& program, int answer);

// The commands of a menu and of its submenus.
QList<QAction*> CommandsOf(QMenu* menu);
// Opens the raw data list's context menu at a point, hands its commands
// to `use` and closes it.
void OpenListMenu(CMarlogView* view, const QPoint& at, const std::function<void(const QList<QAction*>&)>& use);
// Opens the raw data list's context menu at a point and chooses a command
// in it or in one of its submenus.
bool ChooseInListMenu(CMarlogView* view, const QPoint& at, const QString& command);

// The download of the active document, and the wait for its end.
CDownloadDriver* Driver(Program& program);
bool WaitForTheEnd(Program& program, int timeoutMs = 30000);

// File > Save As into `path`, through the save dialog.
bool SaveAs(Program& program, const QString& path);
QByteArray FileBytes(const QString& path);
// A document file as the program reads it; false when it cannot be read.
bool ReadDocumentFile(const QString& path, marlog::components::KvbContent* content);
// The records of a document file as the program reads them; null when
// the file cannot be read.
ComPtr<IKVBRawdata> FileRecords(const QString& path);

// The main toolbar's button of a command, shown (the window made large
// enough for the toolbar's buttons); null when there is none.
QToolButton* FrameToolButton(Program& program, int command);

// A key with Ctrl on the main window, as the user presses it.
void PressCtrl(Program& program, Qt::Key key);
// Deletes a row through the list's context menu: the document can then
// undo it.
bool DeleteRow(Program& program, int row);
// A user's saved document: a new document on the reader's port filled
// with 300 records (a minute apart) and saved through File > Save As, then
// a record deleted, which the user may undo, and saved again with Ctrl+S.
bool MakeSavedDocument(Program& program, const QString& path);
// The same from its filling on, for the active document (a new one).
bool SaveFilledDocument(Program& program, const QString& path);
// The same in a folder of its own, with the bytes of its file and its
// records as saved.
struct SavedDocument {
    QTemporaryDir folder;
    QString path;
    CMarlogDoc* doc = nullptr;
    QByteArray saved;
    StoreContent records;
};
bool MakeSavedDocument(Program& program, SavedDocument& document);
bool SaveFilledDocument(Program& program, SavedDocument& document, const QString& name = QStringLiteral("mooring.kvb"));
// File > Save As of the active document under its name into a new folder
// beside its file: true when the new file holds the bytes it was saved
// with.
bool SaveAsWritesItAsSaved(Program& program, const SavedDocument& document);
// File > Close of the active document: true when it closed without a
// question or a message.
bool ClosesWithoutAQuestion(Program& program);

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
// Save As of the active document as `name`, into a folder of its own under
// `folder` (where the dialog offers no other file), read back: the records
// of the file as the program reads them, null when it was not saved.
ComPtr<IKVBRawdata> SaveAsAndRead(Program& program, const QString& folder, const QString& name);

// "Import ASCII File" from the Control Center, worked as a user works it:
// the text file `path` given in its file dialog, "Append to end of
// existing data" chosen when `append`, Next to its last page and Finish;
// true once the wizard has closed.
bool ImportAsciiFile(Program& program, const QString& path, bool append);

// While it lives, the deployment information sheet that the end of a
// download may open is closed as it shows, as by a user in a hurry.
class SheetCloser {
public:
    SheetCloser();

private:
    QTimer m_timer;
};

} // namespace e2e
