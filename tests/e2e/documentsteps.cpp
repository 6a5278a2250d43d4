/*
 * Document-level steps for the end-to-end tests. They build reader records and the times expected
 * for them, read record stores and saved files back, and answer message boxes through the
 * program's box handler. Menus, file dialogs and the import wizard are driven by handlers
 * registered before the action that shows them, or by timers that run while a modal loop waits.
 * Saving helpers return true only after checking the file on disk and the document's state.
 */
#include "documentsteps.h"

#include "controlcenter/addinctrl.h"
#include "controlcenter/ccbar.h"
#include "deployment/sessionsheet.h"
#include "devices/viewdevices.h"
#include "download/downloaddriver.h"
#include "download/downloadwizard.h"
#include "mainframe/commandids.h"
#include "rawdataview/viewcommands.h"

#include "components/kvbfile.h"
#include "listkit/widgets/coolbar.h"
#include "platform/archive.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

namespace e2e {

std::vector<KvbReaderEmulator::Record> StampedRecords(int perStamp)
{
    // The first record is a time stamp for 2024-05-01 09:00, written with the year minus 2000.
    std::vector<KvbReaderEmulator::Record> records { { TimeStampMarker, 24, 5, 1, 9, 0 } };
    for (int i = 0; i < 2 * perStamp; ++i) {
        if (i == perStamp)
            records.push_back({ TimeStampMarker, 24, 5, 1, 9 + perStamp / 60, perStamp % 60 });
        // Every record with i % 11 == 5 has its third word missing.
        records.push_back({ 4490, 1000 + i, i % 11 == 5 ? KvbReaderEmulator::kMissing : 3000 - i, 1240 });
    }
    return records;
}

// These are the times expected for StampedRecords, with 2 * perStamp + 2 entries.
QStringList StampedTimes(int perStamp, int minutes)
{
    const QDateTime first(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC);
    const auto at = [&](int after) { return first.addSecs(60 * after).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); };
    QStringList times { at(0) };
    for (int i = 0; i < 2 * perStamp; ++i) {
        if (i == perStamp)
            times << at(perStamp);
        // Times after the second stamp restart from it. For example, perStamp 3 and minutes 2 give
        // 09:00, then 09:00, 09:02 and 09:04, then 09:03, then 09:03, 09:05 and 09:07.
        times << at(i < perStamp ? minutes * i : perStamp + minutes * (i - perStamp));
    }
    return times;
}

// An empty string means the first `count` records match. Otherwise the result describes the first
// record that differs.
QString CompareTimes(IKVBRawdata* store, const QStringList& times, int count)
{
    if (RecordCount(store) < count || times.size() < count)
        return QStringLiteral("fewer than %1 records").arg(count);
    for (int i = 0; i < count; ++i) {
        TimeTag tag;
        store->GetRecord(i, nullptr, &tag);
        // A record without a valid tag compares as "no time".
        const QString shown = tag.valid ? tag.format(QStringLiteral("%Y-%m-%d %H:%M:%S")) : QStringLiteral("no time");
        if (shown != times[i])
            return QStringLiteral("record %1 has %2, not %3").arg(i).arg(shown, times[i]);
    }
    return {};
}

std::int32_t RecordCount(IKVBRawdata* store)
{
    // The count starts at 0, so a null store gives 0.
    std::int32_t count = 0;
    if (store)
        store->GetRecordCount(&count);
    return count;
}

StoreContent ContentOf(IKVBRawdata* store)
{
    // The three lists are parallel, with one entry per record at the same index.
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

void AnswerBoxes(Program& program, int overwrite)
{
    program.Boxes().setHandler([overwrite](const marlog::ui::MessageBoxRecord& box) {
        if (box.text == QLatin1String(wizardtext::Overwrite))
            return overwrite;
        // All other boxes get Yes if they are yes/no boxes, and OK otherwise.
        return (box.style & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
    });
}

// The menu tree is walked breadth-first. The result holds only leaf commands, with no submenu
// entries and no separators.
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

void OpenListMenu(CMarlogView* view, const QPoint& at, const std::function<void(const QList<QAction*>&)>& use)
{
    // The handler is registered before the context menu event is sent. The menu is closed before
    // `use` runs, so any action triggered there runs with no menu open.
    WhenShown<QMenu>([use](QMenu* menu) {
        const QList<QAction*> commands = CommandsOf(menu);
        menu->close();
        use(commands);
    });
    // The menu is asked for at `at` in viewport coordinates, and the global position is mapped
    // from the viewport.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(view->viewport(), &event);
}

bool ChooseInListMenu(CMarlogView* view, const QPoint& at, const QString& command)
{
    bool chosen = false;
    OpenListMenu(view, at, [&](const QList<QAction*>& commands) {
        // Only the first command with exactly this text is triggered. The result is false when no
        // command has that text.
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

CDownloadDriver* Driver(Program& program)
{
    return CViewDevices::Of(program.ActiveView())->Download();
}

bool WaitForTheEnd(Program& program, int timeoutMs)
{
    // The driver of the view that is active now is kept. A watchdog timer of zero is taken as the
    // end of the download.
    CDownloadDriver* driver = Driver(program);
    return QTest::qWaitFor([&] { return driver->WatchdogTimer() == 0; }, timeoutMs);
}

bool SaveAs(Program& program, const QString& path)
{
    WhenShown<QFileDialog>([path](QFileDialog* dialog) {
        TypeIntoSaveDialog(dialog, QFileInfo(path).absolutePath(), QFileInfo(path).fileName());
    });
    program.Trigger(ID_FILE_SAVE_AS);
    // The exact stored path must match, not just any file at that location.
    return QFileInfo::exists(path) && program.ActiveDocument()->GetPathName() == path;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    // The result is an empty array when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool ReadDocumentFile(const QString& path, marlog::components::KvbContent* content)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The file is read through the same archive format the document uses when loading.
    Archive archive(&file, Archive::Load);
    return marlog::components::ReadKvbContent(archive, content);
}

ComPtr<IKVBRawdata> FileRecords(const QString& path)
{
    marlog::components::KvbContent content;
    if (!ReadDocumentFile(path, &content))
        return {};
    // The result is a null pointer when the file cannot be read.
    return content.rawdata;
}

QToolButton* FrameToolButton(Program& program, int command)
{
    CCoolBar* bar = program.Frame()->MainToolBar();
    QAction* action = nullptr;
    // The loop does not stop at a match, so the last action carrying this command id wins.
    for (QAction* each : bar ? bar->actions() : QList<QAction*>())
        if (each->data().toInt() == command)
            action = each;
    QToolButton* button = action ? bar->ButtonFor(action) : nullptr;
    if (button && !button->isVisible())
        program.Frame()->resize(1024, 768); // the vertical bar shows all its buttons
    // The result is null if the button stays hidden for 5 s.
    return button && QTest::qWaitFor([&] { return button->isVisible(); }, 5000) ? button : nullptr;
}

void PressCtrl(Program& program, Qt::Key key)
{
    CMainFrame* frame = program.Frame();
    // The frame must be the active window for the shortcut to reach it.
    frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame));
    QTest::keyClick(frame, key, Qt::ControlModifier);
}

bool DeleteRow(Program& program, int row)
{
    CMarlogView* view = program.ActiveView();
    const QPoint at = view->GetRowRect(row).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    // The click must leave exactly one row selected before Delete is chosen. Undo becoming
    // available is taken as the sign that the deletion has happened.
    return view->GetSelectedCount() == 1 && ChooseInListMenu(view, at, QStringLiteral("Delete selected record(s)"))
        && QTest::qWaitFor([&] { return program.ActiveDocument()->m_bUndoAvailable != FALSE; }, 5000);
}

bool MakeSavedDocument(Program& program, const QString& path)
{
    return program.StartWithNewDocument() && AttachReader(program) && SaveFilledDocument(program, path);
}

bool SaveFilledDocument(Program& program, const QString& path)
{
    CMarlogDoc* doc = program.ActiveDocument();
    if (!doc)
        return false;
    const std::vector<KvbReaderEmulator::Record> records = SampleRecords(299);
    for (size_t i = 0; i < records.size(); ++i)
        doc->AddRecord(WordArray(records[i].begin(), records[i].end()),
            TimeTag::fromParts(2024, 5, 1, int(i) / 60 % 24, int(i) % 60));
    program.ActiveView()->RebuildList(false);
    // The first save sets the path, and the deletion then marks the document modified, so that
    // Ctrl+S has something to save.
    if (!SaveAs(program, path) || !DeleteRow(program, 7))
        return false;
    PressCtrl(program, Qt::Key_S);
    return QTest::qWaitFor([doc] { return !doc->IsModified(); }, 5000) && RecordCount(doc->m_pRawdata.get()) == 300;
}

bool MakeSavedDocument(Program& program, SavedDocument& document)
{
    return program.StartWithNewDocument() && AttachReader(program) && SaveFilledDocument(program, document);
}

bool SaveFilledDocument(Program& program, SavedDocument& document, const QString& name)
{
    // The folder must be valid before anything is saved into it.
    document.path = document.folder.filePath(name);
    if (!document.folder.isValid() || !SaveFilledDocument(program, document.path))
        return false;
    document.doc = program.ActiveDocument();
    // The bytes and the records are captured right after saving, so that later steps can compare
    // against them.
    document.saved = FileBytes(document.path);
    document.records = ContentOf(document.doc->m_pRawdata.get());
    return true;
}

bool SaveAsWritesItAsSaved(Program& program, const SavedDocument& document)
{
    // The dialog offers the document's own name where the document lies.
    const QDir folder(document.folder.path());
    if (!folder.mkpath(QStringLiteral("again")))
        return false;
    // The copy keeps the same file name in a subfolder, so a byte-for-byte comparison with the
    // first save is meaningful.
    const QString again = folder.filePath(QStringLiteral("again/") + QFileInfo(document.path).fileName());
    return SaveAs(program, again) && FileBytes(again) == document.saved;
}

bool ClosesWithoutAQuestion(Program& program)
{
    // Boxes recorded earlier are cleared, so only boxes raised by this close are counted.
    program.Boxes().clear();
    program.Trigger(ID_FILE_CLOSE);
    return QTest::qWaitFor([&] { return !program.ActiveDocument(); }, 5000) && program.Boxes().texts().isEmpty();
}

void AnswerClose(Program& program, int answer)
{
    program.Boxes().setHandler([answer](const marlog::ui::MessageBoxRecord& box) {
        // Only the save-changes question gets `answer`.
        if (box.text.startsWith(QLatin1String("Save changes to ")))
            return answer;
        return (box.style & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
    });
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
    // The result is false with no active document. It waits for a different active document, which
    // may be null or another open document.
    return doc && QTest::qWaitFor([&] { return program.ActiveDocument() != doc; }, 5000)
        && program.Boxes().texts().isEmpty();
}

ComPtr<IKVBRawdata> SaveAsAndRead(Program& program, const QString& folder, const QString& name)
{
    // Each file gets its own folder named after its base name. For example, "run.kvb" is saved as
    // folder/run/run.kvb.
    const QDir own(QDir(folder).filePath(QFileInfo(name).completeBaseName()));
    if (!own.mkpath(QStringLiteral(".")) || !SaveAs(program, own.filePath(name)))
        return {};
    return FileRecords(own.filePath(name));
}

SheetCloser::SheetCloser()
{
    // For as long as this object lives, any visible session sheet is rejected every 50 ms.
    QObject::connect(&m_timer, &QTimer::timeout, [] {
        if (auto* sheet = FindVisible<CSessionSheet>())
            sheet->reject();
    });
    m_timer.start(50);
}

namespace {
// The shown push button of a window whose text is `text`; null when none.
QPushButton* ShownButton(QWidget* window, const QString& text)
{
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->text() == text && b->isVisible())
            return b;
    return nullptr;
}

// The import wizard's dialog on screen, or null.
QDialog* ShownImportWizard()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->windowTitle() == QLatin1String("KVB Import Wizard"))
            return d;
    return nullptr;
}
} // namespace

bool ImportAsciiFile(Program& program, const QString& path, bool append)
{
    // The file dialog is given the text's name, as the user types it.
    WhenShown<QFileDialog>([path](QFileDialog* dialog) {
        dialog->setDirectory(QFileInfo(path).absolutePath());
        // The name is also typed into the dialog's name field, the way a user enters it.
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            edit->setText(QFileInfo(path).fileName());
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
    });
    // The result is false when the wizard item with this id is not shown.
    QListWidgetItem* import = ShownWizardItem(program, QStringLiteral("LegacyIntake.CLSID_CCOMLegacyIntake.1.0"));
    if (!import)
        return false;
    QListWidget* group = import->listWidget();
    // The wizard is modal: it is worked from a timer while its click waits
    // for it.
    bool finished = false;
    QTimer driver;
    driver.setInterval(50);
    // Each tick does one step on the wizard. Choosing append takes a tick of its own, and Next and
    // Finish follow on later ticks.
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QDialog* wizard = ShownImportWizard();
        if (!wizard)
            return;
        for (QRadioButton* method : wizard->findChildren<QRadioButton*>())
            if (append && method->isVisible() && !method->isChecked()
                && method->text() == QLatin1String("Append to end of existing data")) {
                // The click lands 4 pixels in, on the radio indicator at the left edge.
                QTest::mouseClick(method, Qt::LeftButton, {}, QPoint(4, method->height() / 2));
                return;
            }
        if (QPushButton* next = ShownButton(wizard, QStringLiteral("&Next >>"))) {
            QTest::mouseClick(next, Qt::LeftButton);
        } else if (QPushButton* finish = ShownButton(wizard, QStringLiteral("&Finish"))) {
            // `finished` is set before the click, because the click ends the wizard.
            finished = true;
            QTest::mouseClick(finish, Qt::LeftButton);
        }
    });
    driver.start();
    QTest::mouseClick(group->viewport(), Qt::LeftButton, {}, group->visualItemRect(import).center());
    // Success needs Finish clicked and the wizard gone, within 20 s.
    return QTest::qWaitFor([&] { return finished && !ShownImportWizard(); }, 20000);
}

} // namespace e2e
