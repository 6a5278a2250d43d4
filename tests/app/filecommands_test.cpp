// The File menu's document commands and the program's printer: Save As
// writes a second file that reopens with the same records, Close asks
// before it closes, "Send document as mail..." hands the document (or a
// copy of its unsaved state) to the desktop's mail program, and Print
// Setup, Print, Print Preview and the shell's "/p" all use one printer.
#include "mainframe_fixture.h"

#include "clipboard/clipboardprinting.h"
#include "filecommands/documentcommands.h"
#include "fakemailprogram.h"
#include "mainframe/commandids.h"
#include "mainframe/datafolder.h"
#include "mainframe/framewiring.h"
#include "marlogapp.h"
#include "printing/appprinter.h"
#include "rawdataview/marlogview.h"
#include "rawdataview/viewcommands.h"

#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>

using namespace mainframe_test;

namespace {
// Gives an empty array when the file cannot be opened, so a missing file makes the later byte
// comparisons and the PDF header checks fail rather than the test stop.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The records of a document as text, one line per record.
QStringList RecordsOf(CMarlogDoc* doc)
{
    // Reads the record count first, then fetches each record by index; only the words go into the
    // text, so two documents with the same words but different times compare equal.
    QStringList lines;
    std::int32_t count = 0;
    doc->m_pRawdata->GetRecordCount(&count);
    for (std::int32_t i = 0; i < count; ++i) {
        WordArray words;
        TimeTag time;
        doc->m_pRawdata->GetRecord(i, &words, &time);
        QStringList text;
        for (std::int32_t w : words)
            text << QString::number(w);
        lines << text.join(QLatin1Char(' '));
    }
    return lines;
}

// Record i holds 7+i, 100*i and MissingWord, so i=2 gives 9, 200, MissingWord; the minute is i%60,
// so times repeat only after 60 records.
void AddRecords(CMarlogDoc* doc, int count)
{
    for (int i = 0; i < count; ++i)
        doc->AddRecord(WordArray { 7 + i, 100 * i, MissingWord }, TimeTag::fromParts(2026, 3, 1, 12, i % 60, 0));
}

} // namespace

class FileCommandsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    // Documents and PDFs written by the tests go here, and are removed with the test object;
    // m_home takes the settings and cache.
    QTemporaryDir m_files;

    QString File(const QString& name) const { return m_files.filePath(name); }

private slots:
    void initTestCase()
    {
        // Set before any Program starts, so settings and cached files the program writes land
        // under m_home instead of the user's own folders.
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("XDG_CACHE_HOME", m_home.filePath(QStringLiteral("cache")).toLocal8Bit());
        QCoreApplication::setOrganizationName(QStringLiteral("Tolvane Instruments"));
        QCoreApplication::setApplicationName(QStringLiteral("Marlog"));
        // Both are installed once, before the first test starts a Program, and stay for all tests.
        InstallRawDataView();
        InstallClipboardAndPrinting();
    }

    void documentCommandsNeedADocument()
    {
        Program program;
        QVERIFY(program.Start());
        // Action states are refreshed only by UpdateCommandUI, so each isEnabled check is preceded
        // by a call to it.
        program.frame->UpdateCommandUI();
        for (int id : { ID_FILE_SAVE_AS, ID_FILE_CLOSE, ID_FILE_SEND_MAIL })
            QVERIFY(!program.frame->CommandAction(id)->isEnabled());
        // Print Setup belongs to the program, not to a document.
        QVERIFY(program.frame->CommandAction(ID_FILE_PRINT_SETUP)->isEnabled());
        std::unique_ptr<CMarlogDoc> doc;
        QVERIFY(program.NewDocument(doc));
        program.frame->UpdateCommandUI();
        for (int id : { ID_FILE_SAVE_AS, ID_FILE_CLOSE, ID_FILE_SEND_MAIL })
            QVERIFY(program.frame->CommandAction(id)->isEnabled());
        // Closing is expected to delete the document, so the unique_ptr gives it up first; the
        // QPointer then clears itself instead of dangling.
        QPointer<CMarlogDoc> closing(doc.release());
        closing->OnCloseDocument();
    }

    void saveAsWritesASecondFileThatReopensIdentically()
    {
        Program program;
        QVERIFY(program.Start());
        std::unique_ptr<CMarlogDoc> doc;
        QVERIFY(program.NewDocument(doc));
        AddRecords(doc.get(), 25);
        const QString first = File(QStringLiteral("mooring.kvb"));
        QVERIFY(doc->DoSave(first));

        // Cancelled: nothing written, the document keeps its file.
        QString asked;
        // The hook answers Save As in place of a dialog; while asked is empty no name comes back,
        // and the document must keep the first file as its path.
        CDocument::SetSaveAsFunction([&](CDocument*) { return asked; });
        program.frame->CommandAction(ID_FILE_SAVE_AS)->trigger();
        // GetPathName holds an absolute path, so the test file name is made absolute before
        // comparing.
        QCOMPARE(doc->GetPathName(), QFileInfo(first).absoluteFilePath());

        const QString second = File(QStringLiteral("mooring copy.kvb"));
        asked = second;
        // One more record and the modified flag, so the second file must differ from the first; 25
        // + 1 gives the 26 records checked below.
        doc->AddRecord(WordArray { 1, 2, 3 }, TimeTag {});
        doc->SetModifiedFlag(true);
        program.frame->CommandAction(ID_FILE_SAVE_AS)->trigger();
        // Reset so later tests do not reuse this lambda, which refers to a local variable.
        CDocument::SetSaveAsFunction(nullptr);
        QVERIFY(QFileInfo(second).isFile());
        QCOMPARE(QFileInfo(doc->GetPathName()).fileName(), QStringLiteral("mooring copy.kvb"));
        // A successful Save As leaves the document unmodified.
        QVERIFY(!doc->IsModified());
        // The first file is as it was saved; the second holds the new record.
        QVERIFY(FileBytes(first) != FileBytes(second));

        CMarlogDoc reopened;
        QVERIFY(reopened.OnOpenDocument(second));
        QCOMPARE(RecordsOf(&reopened), RecordsOf(doc.get()));
        QCOMPARE(RecordsOf(&reopened).size(), 26);
        // Saved again under its name, the reopened document writes the same bytes.
        const QString third = File(QStringLiteral("third.kvb"));
        // The third file has another name yet the same bytes as the second, so the file name is
        // not part of what is written.
        QVERIFY(reopened.DoSave(third));
        QCOMPARE(FileBytes(third), FileBytes(second));
        reopened.OnCloseDocument();
        QPointer<CMarlogDoc> closing(doc.release());
        closing->OnCloseDocument();
    }

    // Rows: whether the document is modified, the scripted answer (0 scripts none), whether it
    // must close, and how many message boxes Close may show.
    void closeAsksBeforeItClosesTheDocument_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("questions");
        QTest::newRow("unmodified closes at once") << false << 0 << true << 0;
        QTest::newRow("cancel keeps it") << true << IDCANCEL << false << 1;
        QTest::newRow("no closes it unsaved") << true << IDNO << true << 1;
    }
    void closeAsksBeforeItClosesTheDocument()
    {
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(int, questions);
        Program program;
        QVERIFY(program.Start());
        std::unique_ptr<CMarlogDoc> owned;
        QVERIFY(program.NewDocument(owned));
        // Close deletes the document itself, so it is held only by a QPointer, which becomes null
        // once that happens.
        QPointer<CMarlogDoc> doc(owned.release());
        if (modified) {
            AddRecords(doc, 1);
            doc->SetModifiedFlag(true);
        }
        // Drops any boxes from starting the program, so the count below sees only those from
        // Close.
        program.boxes.clear();
        if (answer)
            program.boxes.answer(answer);
        program.frame->CommandAction(ID_FILE_CLOSE)->trigger();
        QCOMPARE(program.boxes.boxes().size(), qsizetype(questions));
        if (questions)
            QVERIFY(program.boxes.texts().front().startsWith(QStringLiteral("Save changes to ")));
        if (closed) {
            // The deletion may come later through the event loop, so the check is retried until
            // the pointer is null.
            QTRY_VERIFY(!doc);
            QVERIFY(program.frame->Workbook()->subWindowList().isEmpty());
        } else {
            // Lets any deferred deletion run before checking that Cancel left the document alive.
            QCoreApplication::processEvents();
            QVERIFY(doc);
            QCOMPARE(program.frame->Workbook()->subWindowList().size(), 1);
            doc->SetModifiedFlag(false);
            doc->OnCloseDocument();
        }
    }

    void sendAsMailAttachesTheDocument()
    {
        Program program;
        QVERIFY(program.Start());
        std::unique_ptr<CMarlogDoc> doc;
        QVERIFY(program.NewDocument(doc));
        AddRecords(doc.get(), 5);
        // The title names the document in the message and gives the attached copy its name, "Buoy
        // 7.kvb".
        doc->SetTitle(QStringLiteral("Buoy 7"));
        doc->SetModifiedFlag(true);
        QAction* send = program.frame->CommandAction(ID_FILE_SEND_MAIL);

        // No mail program: the user is told, naming the document, whether
        // xdg-email is missing or ends with a failure.
        for (const bool present : { false, true }) {
            // With present false the PATH holds no xdg-email and Started is empty; with true it
            // runs and ends with 3; both must give the same message.
            FakeMailProgram mail(present, 3);
            program.boxes.clear();
            send->trigger();
            QCOMPARE(mail.Started().isEmpty(), !present);
            // Retried, since the message may come only after the program's end is seen.
            QTRY_COMPARE(program.boxes.texts(),
                QStringList({ "Email support not found.\nUse other means to send \"Buoy 7\"." }));
            // The mask keeps only the icon bits, so button flags in the style do not affect the
            // comparison.
            QCOMPARE(program.boxes.boxes().front().style & MB_ICONMASK, MB_ICONINFORMATION);
        }
        {
            // Never saved: a copy under the document's title is attached;
            // the document keeps no path and stays modified.
            FakeMailProgram mail(true);
            program.boxes.clear();
            send->trigger();
            // The first argument is the fake's own path, showing the program found on the PATH was
            // the one started.
            QCOMPARE(mail.Started().value(0), mail.Program());
            QVERIFY(program.boxes.texts().isEmpty());
            const QString copy = mail.Attachment();
            // The copy of the unsaved state is written into MailCopyFolder, not next to any
            // document file.
            QCOMPARE(QFileInfo(copy).absolutePath(), QFileInfo(MailCopyFolder()).absoluteFilePath());
            QCOMPARE(QFileInfo(copy).fileName(), QStringLiteral("Buoy 7.kvb"));
            QVERIFY(doc->GetPathName().isEmpty());
            QVERIFY(doc->IsModified());
            CMarlogDoc attached;
            QVERIFY(attached.OnOpenDocument(copy));
            QCOMPARE(RecordsOf(&attached), RecordsOf(doc.get()));
            attached.OnCloseDocument();
        }
        {
            // Saved and unchanged: the file itself.
            const QString path = File(QStringLiteral("sent.kvb"));
            // Saving gives the document a path and clears its modified flag, so the next send
            // attaches that file unchanged.
            QVERIFY(doc->DoSave(path));
            FakeMailProgram mail(true);
            send->trigger();
            QCOMPARE(mail.Attachment(), doc->GetPathName());
            // Changed after saving: the changes go with the mail, the file
            // on disk stays as saved.
            const QByteArray saved = FileBytes(path);
            doc->AddRecord(WordArray { 9 }, TimeTag {});
            doc->SetModifiedFlag(true);
            // Removes the first send's arguments file, so Started waits for and reads only what
            // the second send writes.
            mail.Forget();
            send->trigger();
            // With unsaved changes a copy is attached instead; it holds the 5 records, the 9 added
            // earlier being the sixth.
            QVERIFY(mail.Attachment() != doc->GetPathName());
            QCOMPARE(FileBytes(path), saved);
            CMarlogDoc attached;
            QVERIFY(attached.OnOpenDocument(mail.Attachment()));
            QCOMPARE(RecordsOf(&attached).size(), 6);
            attached.OnCloseDocument();
            QVERIFY(doc->IsModified());
        }
        QPointer<CMarlogDoc> closing(doc.release());
        // Cleared so closing does not ask about the unsaved record.
        closing->SetModifiedFlag(false);
        closing->OnCloseDocument();
    }

    void printSetupPrintAndPreviewShareOnePrinter()
    {
        Program program;
        QVERIFY(program.Start());
        const QString pdf = File(QStringLiteral("list.pdf"));
        int setups = 0;
        // The hook stands in for the setup dialog and sets PDF output to a file and landscape, so
        // later checks can tell whether Print and Preview used the printer it changed.
        appPrinterHooks().runSetupDialog = [&](QPrinter& printer, QWidget*) {
            ++setups;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            printer.setPageOrientation(QPageLayout::Landscape);
            return true;
        };
        // Print Setup works before any document is open.
        program.frame->CommandAction(ID_FILE_PRINT_SETUP)->trigger();
        // Counted with no document open, showing the command is handled by the frame.
        QCOMPARE(setups, 1);

        std::unique_ptr<CMarlogDoc> doc;
        CChildFrame* child = program.NewDocument(doc);
        QVERIFY(child);
        auto* view = qobject_cast<CMarlogView*>(child->View());
        QVERIFY(view);
        AddRecords(doc.get(), 40);
        view->RebuildList(false);
        // The view's own Print Setup button is the same command.
        QVERIFY(view->RunCommand(RawViewCmd::PrintSetup));
        QCOMPARE(setups, 2);

        QPrinter* printedOn = nullptr;
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        // Records the printer's address and orientation at print time; matching
        // ApplicationPrinter's address shows Print used that object, and landscape shows the setup
        // reached it.
        clipboardPrintingHooks().choosePrinter = [&](CMarlogView*, QPrinter& printer) {
            printedOn = &printer;
            orientation = printer.pageLayout().orientation();
            return true;
        };
        program.frame->UpdateCommandUI();
        program.frame->CommandAction(ID_FILE_PRINT)->trigger();
        clipboardPrintingHooks().choosePrinter = nullptr;
        QCOMPARE(printedOn, &ApplicationPrinter());
        QCOMPARE(orientation, QPageLayout::Landscape);
        // The print went to the PDF file chosen in setup.
        QVERIFY(FileBytes(pdf).startsWith("%PDF-"));

        // The preview, once it runs (its pages are drawn under a progress
        // window first).
        QPrinter* previewedOn = nullptr;
        // The preview blocks trigger until it closes, so this timer fires inside its modal loop,
        // waits past the progress window until the preview is the active modal widget, takes its
        // printer and rejects it so trigger returns.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
                poll.stop();
                previewedOn = preview->printer();
                preview->reject();
            }
        });
        poll.start(10);
        program.frame->CommandAction(ID_FILE_PRINT_PREVIEW)->trigger();
        QCOMPARE(previewedOn, &ApplicationPrinter());
        QCOMPARE(ApplicationPrinter().pageLayout().orientation(), QPageLayout::Landscape);
        appPrinterHooks().runSetupDialog = nullptr;
        QPointer<CMarlogDoc> closing(doc.release());
        closing->OnCloseDocument();
    }

    // Last: it starts the whole program and releases its registry of
    // documents at the end.
    void shellPrintCommandPrintsTheFile()
    {
        // A document to print.
        const QString path = File(QStringLiteral("to print.kvb"));
        {
            // With no Program here, the classes and interfaces a document needs are registered by
            // hand before one is made.
            RegisterDataComponentClasses();
            RegisterStationClasses();
            CreateDataInterfaces();
            CMarlogDoc doc;
            QVERIFY(doc.OnNewDocument());
            AddRecords(&doc, 30);
            QVERIFY(doc.DoSave(path));
            doc.OnCloseDocument();
        }
        // Turns the tip off so no tip window appears during the start.
        CMarlogApp::WriteProfileInt(QStringLiteral("TipOfDay"), QStringLiteral("Show"), 0);
        InstallFrameHooks();
        marlog::ui::MessageBoxResponder boxes;

        // No printer: a message and the start ends.
        ApplicationPrinter().setOutputFormat(QPrinter::PdfFormat);
        // PDF output with no file name leaves the printer nowhere to print, which the start
        // reports as no printer.
        ApplicationPrinter().setOutputFileName(QString());
        {
            CMarlogApp app;
            app.SetCommandLine({ QStringLiteral("/nologo"), QStringLiteral("/p"), path });
            // The start fails when the /p file cannot be printed, after the message is shown.
            QVERIFY(!app.InitInstance());
            // (The plug-in lists are not registered here; the Control
            // Center says so too.)
            QCOMPARE(boxes.texts().filter(QStringLiteral("printer")),
                QStringList { QStringLiteral("No printer is available, so %1 was not printed.\nChoose a printer or a file to "
                                             "print to in Print Setup.").arg(QFileInfo(path).absoluteFilePath()) });
            app.ExitInstance();
            // The frame made by InitInstance is deleted before the second application is built.
            delete app.MainFrame();
        }

        const QString pdf = File(QStringLiteral("shell.pdf"));
        // With a file name set, the same start now prints without the message.
        ApplicationPrinter().setOutputFileName(pdf);
        boxes.clear();
        CMarlogApp app;
        app.SetCommandLine({ QStringLiteral("/nologo"), QStringLiteral("/p"), path });
        QVERIFY(app.InitInstance());
        QVERIFY(boxes.texts().filter(QStringLiteral("printer")).isEmpty());
        QVERIFY(FileBytes(pdf).startsWith("%PDF-"));
        // Over 1000 bytes, so more than a bare header was written.
        QVERIFY(FileBytes(pdf).size() > 1000);
        app.ExitInstance();
        delete app.MainFrame();
    }
};

// Creates the application object the widgets need and runs the slots in the order they are
// declared, which keeps the full start last.
QTEST_MAIN(FileCommandsTest)
#include "filecommands_test.moc"
