#include "downloadsteps.h"

#include "controlcenter/addinctrl.h"
#include "controlcenter/ccbar.h"
#include "deployment/sessionsheet.h"
#include "devices/viewdevices.h"
#include "download/downloaddriver.h"
#include "mainframe/commandids.h"
#include "rawdataview/viewcommands.h"

#include "components/kvbfile.h"
#include "platform/archive.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QMenu>
#include <QtTest>

namespace e2e {

// A time stamp, `perStamp` records a minute apart, a second time stamp
// where the next record falls due, `perStamp` records more: the interval
// is found at the end of a download, and every record differs from its
// neighbours.
std::vector<KvbReaderEmulator::Record> StampedRecords(int perStamp)
{
    std::vector<KvbReaderEmulator::Record> records { { TimeStampMarker, 24, 5, 1, 9, 0 } };
    for (int i = 0; i < 2 * perStamp; ++i) {
        if (i == perStamp)
            records.push_back({ TimeStampMarker, 24, 5, 1, 9 + perStamp / 60, perStamp % 60 });
        records.push_back({ 4490, 1000 + i, i % 11 == 5 ? KvbReaderEmulator::kMissing : 3000 - i, 1240 });
    }
    return records;
}

std::int32_t RecordCount(IKVBRawdata* store)
{
    std::int32_t count = 0;
    if (store)
        store->GetRecordCount(&count);
    return count;
}



StoreContent ContentOf(IKVBRawdata* store)
{
    StoreContent content;
    for (std::int32_t i = 0; i < RecordCount(store); ++i) {
        WordArray words;
        TimeTag tag;
        BOOL marked = FALSE;
        store->GetRecord(i, &words, &tag);
        store->IsRecordMarked(i, &marked);
        content.words.push_back(words);
        content.tags.push_back(tag);
        content.marks.push_back(marked);
    }
    return content;
}


// The commands of a menu and of its submenus.
namespace {
QList<QAction*> CommandsOf(QMenu* menu)
{
    QList<QAction*> commands;
    QList<QMenu*> menus { menu };
    while (!menus.isEmpty()) {
        for (QAction* action : menus.takeFirst()->actions()) {
            if (action->menu())
                menus << action->menu();
            else if (!action->isSeparator())
                commands << action;
        }
    }
    return commands;
}
} // namespace

// Opens the raw data list's context menu at a point, hands its commands
// to `use` and closes it.
void OpenListMenu(CMarlogView* view, const QPoint& at, const std::function<void(const QList<QAction*>&)>& use)
{
    WhenShown<QMenu>([use](QMenu* menu) {
        const QList<QAction*> commands = CommandsOf(menu);
        menu->close();
        use(commands);
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(view->viewport(), &event);
}

// Opens the raw data list's context menu at a point and chooses a command
// in it or in one of its submenus.
bool ChooseInListMenu(CMarlogView* view, const QPoint& at, const QString& command)
{
    bool chosen = false;
    OpenListMenu(view, at, [&](const QList<QAction*>& commands) {
        for (QAction* action : commands) {
            if (action->text() == command) {
                chosen = true;
                action->trigger();
                return;
            }
        }
    });
    return chosen;
}


void AnswerYes(Program& program)
{
    program.Boxes().setHandler([](const marlog::ui::MessageBoxRecord& box) {
        return (box.style & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
    });
}

bool NewDocumentOnReader(Program& program)
{
    if (!program.StartWithNewDocument() || !AttachReader(program))
        return false;
    AnswerYes(program);
    return true;
}

bool DownloadFromStart(Program& program)
{
    return ClickViewTool(program, RawViewCmd::DownloadFromStart) && WaitForTheEnd(program);
}

bool CloseQuietly(Program& program)
{
    CMarlogDoc* doc = program.ActiveDocument();
    program.Boxes().clear();
    program.Trigger(ID_FILE_CLOSE);
    return doc && QTest::qWaitFor([&] { return program.ActiveDocument() != doc; }, 5000)
        && program.Boxes().texts().isEmpty();
}

CDownloadDriver* Driver(Program& program)
{
    return CViewDevices::Of(program.ActiveView())->Download();
}

bool WaitForTheEnd(Program& program, int timeoutMs)
{
    CDownloadDriver* driver = Driver(program);
    return QTest::qWaitFor([&] { return driver->WatchdogTimer() == 0; }, timeoutMs);
}


// File > Save As into `path`, through the save dialog.
bool SaveAs(Program& program, const QString& path)
{
    WhenShown<QFileDialog>([path](QFileDialog* dialog) {
        TypeIntoSaveDialog(dialog, QFileInfo(path).absolutePath(), QFileInfo(path).fileName());
    });
    program.Trigger(ID_FILE_SAVE_AS);
    return QFileInfo::exists(path) && program.ActiveDocument()->GetPathName() == path;
}


// The records of a document file as the program reads them; null when
// the file cannot be read.
ComPtr<IKVBRawdata> FileRecords(const QString& path)
{
    QFile file(path);
    marlog::components::KvbContent content;
    if (!file.open(QIODevice::ReadOnly))
        return {};
    Archive archive(&file, Archive::Load);
    if (!marlog::components::ReadKvbContent(archive, &content))
        return {};
    return content.rawdata;
}


ComPtr<IKVBRawdata> SaveAsAndRead(Program& program, const QString& folder, const QString& name)
{
    const QDir own(QDir(folder).filePath(QFileInfo(name).completeBaseName()));
    if (!own.mkpath(QStringLiteral(".")) || !SaveAs(program, own.filePath(name)))
        return {};
    return FileRecords(own.filePath(name));
}

SheetCloser::SheetCloser()
{
    QObject::connect(&m_timer, &QTimer::timeout, [] {
        if (auto* sheet = FindVisible<CSessionSheet>())
            sheet->reject();
    });
    m_timer.start(50);
}

} // namespace e2e
