// Undo after a download, as a user meets it: a document of 300 records
// edited and saved, a download over it (the toolbar's "Download KVB from
// start" or the Control Center's wizard, the emulator on COM3), then the
// toolbar's Undo. Undo takes the download back and gives the document as it
// was before it, never a mixture with an older edit. Each state is saved
// and compared with the records sent or held, word for word.
#include "documentsteps.h"
#include "programfixture.h"

#include "download/downloaddriver.h"
#include "download/downloadwizard.h"
#include "download/progressdlg.h"
#include "mainframe/commandids.h"
#include "rawdataview/viewcommands.h"

#include "tests/support/recordcheck.h"

#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace e2e;
using Emu = KvbReaderEmulator;

namespace {

// Selects rows first to last with a click and a Shift+click, as the user
// does, and deletes them through the list's context menu.
bool DeleteRows(Program& program, int first, int last)
{
    CMarlogView* view = program.ActiveView();
    IKVBRawdata* store = program.ActiveDocument()->m_pRawdata.get();
    const std::int32_t before = RecordCount(store);
    view->EnsureVisible(last, false);
    view->EnsureVisible(first, false);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->GetRowRect(first).center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, view->GetRowRect(last).center());
    if (view->GetSelectedCount() != last - first + 1)
        return false;
    if (!ChooseInListMenu(view, view->GetRowRect(first).center(), QStringLiteral("Delete selected record(s)")))
        return false;
    // The record after the block gets a time stamp before it.
    return QTest::qWaitFor([&] { return RecordCount(store) == before - (last - first + 1) + 1; }, 5000);
}

// Saves the active document as `name` and reads the file back: empty when
// it holds `expected`, word for word.
QString SavedAndCompared(Program& program, const QTemporaryDir& folder, const QString& name, const StoreContent& expected)
{
    const ComPtr<IKVBRawdata> file = SaveAsAndRead(program, folder.path(), name);
    if (!file)
        return QStringLiteral("not saved");
    return ContentOf(file.get()) == expected ? QString() : QStringLiteral("the file differs");
}

} // namespace

class DownloadUndoTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        PseudoTerminal::clearMap();
        SetOpenNewDocumentAtStartup(false);
    }
    void cleanup() { PseudoTerminal::clearMap(); }

    // 300 records; rows 5-7 deleted (298), rows 20-29 deleted (289); saved;
    // 300 records downloaded again; Undo gives the 289 back, and then
    // nothing more (there is no redo).
    void undoTakesBackTheDownload_data()
    {
        QTest::addColumn<bool>("throughWizard");
        QTest::newRow("download from start") << false;
        QTest::newRow("download wizard") << true;
    }

    void undoTakesBackTheDownload()
    {
        QFETCH(bool, throughWizard);
        const std::vector<Emu::Record> sent = StampedRecords(149);
        QCOMPARE(int(sent.size()), 300);
        Reader reader;
        QVERIFY(reader.Start(3, sent, 20000));
        Program program;
        const SheetCloser sheets;
        QVERIFY(NewDocumentOnReader(program));
        CMarlogDoc* doc = program.ActiveDocument();
        IKVBRawdata* store = doc->m_pRawdata.get();
        QVERIFY(DownloadFromStart(program));
        QCOMPARE(recordcheck::CompareWithSent(store, sent, 300), QString());

        QVERIFY(DeleteRows(program, 5, 7));
        QCOMPARE(RecordCount(store), 298);
        QVERIFY(DeleteRows(program, 20, 29));
        QCOMPARE(RecordCount(store), 289);
        QTemporaryDir folder;
        const StoreContent edited = ContentOf(store);
        QCOMPARE(SavedAndCompared(program, folder, QStringLiteral("edited.kvb"), edited), QString());

        const int resets = reader.emulator->resets();
        program.Boxes().clear();
        if (throughWizard) {
            QListWidgetItem* item = ShownWizardItem(program, QString());
            QVERIFY(item);
            WhenShown<CDownloadWizard>(
                [](CDownloadWizard* wizard) { QTest::mouseClick(wizard->NextButton(), Qt::LeftButton); });
            QListWidget* wizards = item->listWidget();
            QTest::mouseClick(wizards->viewport(), Qt::LeftButton, {}, wizards->visualItemRect(item).center());
        } else {
            QVERIFY(ClickViewTool(program, RawViewCmd::DownloadFromStart));
        }
        QTRY_COMPARE_WITH_TIMEOUT(reader.emulator->resets(), resets + 1, 10000);
        QVERIFY(WaitForTheEnd(program));
        QCOMPARE(program.Boxes().texts().front(), QString::fromLatin1(wizardtext::Overwrite));
        QCOMPARE(recordcheck::CompareWithSent(store, sent, 300), QString());
        const ComPtr<IKVBRawdata> downloaded = SaveAsAndRead(program, folder.path(), QStringLiteral("downloaded.kvb"));
        QVERIFY(downloaded);
        QVERIFY(ContentOf(downloaded.get()) == ContentOf(store));
        QCOMPARE(recordcheck::CompareWithSent(downloaded.get(), sent, 300), QString());

        // Undo: the document as it was before the download.
        QVERIFY(ClickViewTool(program, RawViewCmd::Undo));
        QTRY_COMPARE(RecordCount(store), 289);
        QVERIFY(ContentOf(store) == edited);
        QCOMPARE(program.ActiveView()->GetItemCount(), 289);
        QVERIFY(doc->IsModified());
        QVERIFY(!ViewToolButton(program, RawViewCmd::Undo)->isEnabled());
        QVERIFY(!program.IsEnabled(ID_EDIT_UNDO));
        QCOMPARE(SavedAndCompared(program, folder, QStringLiteral("undone.kvb"), edited), QString());

        QVERIFY(CloseQuietly(program));
        QVERIFY(!program.ActiveDocument());
        program.Close();
    }

    // A download that had ended, taken up again with Resume after an edit:
    // Undo takes back the resumed records alone and keeps the edit.
    void undoTakesBackAResumedDownload()
    {
        const std::vector<Emu::Record> sent = StampedRecords(30);
        Emu::StreamFaults faults;
        faults.stopsInside = { { 40, Emu::kMidSecondGroup } };
        Reader reader;
        QVERIFY(reader.Start(3, sent, 20000, faults));
        Program program;
        const SheetCloser sheets;
        QVERIFY(NewDocumentOnReader(program));
        CMarlogDoc* doc = program.ActiveDocument();
        IKVBRawdata* store = doc->m_pRawdata.get();
        QVERIFY(DownloadFromStart(program));
        // Both time stamps came: the records have their times.
        const int first = RecordCount(store);
        QVERIFY2(first > 32 && first < int(sent.size()), qPrintable(QString::number(first)));
        QCOMPARE(recordcheck::CompareWithSent(store, sent, first), QString());

        QVERIFY(DeleteRows(program, 5, 7));
        const StoreContent edited = ContentOf(store);
        QCOMPARE(int(edited.words.size()), first - 2);

        QVERIFY(ClickViewTool(program, RawViewCmd::Resume));
        QTRY_VERIFY_WITH_TIMEOUT(RecordCount(store) == int(sent.size()) - 2, 10000);
        QVERIFY(WaitForTheEnd(program));
        QTemporaryDir folder;
        const StoreContent resumed = ContentOf(store);
        QCOMPARE(SavedAndCompared(program, folder, QStringLiteral("resumed.kvb"), resumed), QString());
        // The rest of the stream follows the edited records, word for word.
        for (size_t i = size_t(first); i < sent.size(); ++i)
            QCOMPARE(resumed.words[i - 2], WordArray(sent[i].begin(), sent[i].end()));

        QVERIFY(ClickViewTool(program, RawViewCmd::Undo));
        QTRY_COMPARE(RecordCount(store), first - 2);
        QVERIFY(ContentOf(store) == edited);
        QCOMPARE(SavedAndCompared(program, folder, QStringLiteral("undone.kvb"), edited), QString());
        QVERIFY(CloseQuietly(program));
        QVERIFY(!program.ActiveDocument());
        program.Close();
    }
};

QTEST_MAIN(DownloadUndoTest)
#include "downloadundo_test.moc"
