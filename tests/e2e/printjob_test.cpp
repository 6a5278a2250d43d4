// A print job as the user runs it in the started program: File > Print
// and File > Print Preview chosen from the menu bar, the print dialog
// worked through its own fields, and the printout read back from its PDF
// file. The pages chosen in the dialog print alone, numbered as in the
// whole printout; a long printout shows which page it prints, keeps the
// program answering (a download in another document goes on) and stops at
// Cancel without leaving a file behind.
#include "documentsteps.h"
#include "portsteps.h"
#include "printsteps.h"
#include "programfixture.h"

#include "childframe/childframe.h"
#include "devices/viewdevices.h"
#include "download/downloaddriver.h"
#include "mainframe/commandids.h"
#include "marlogapp.h"
#include "rawdataview/viewcommands.h"

#include "interfaces/ikvbrawdata.h"
#include "tests/support/pdftext.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>
#include <optional>

using namespace e2e;

namespace {

const TimeTag kDeployed = TimeTag::fromParts(2026, 5, 1, 8, 0, 30);

// The program started on a document as the tester's W301: 300 records of
// ten words with time tags and, last, one of 20,000 words; saved as
// "w301.kvb" in `folder` and opened.
bool StartOnW301(Program& program, const QTemporaryDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("w301.kvb"));
    if (!program.StartWithNewDocument() || !SaveSurvey(program, path, 301, kDeployed, 0, [](int record) {
            if (record < 300)
                return WordArray { 4490, 42000 + record * 137 % 1000, 7, 65535, 3, (record * 7919) % 65536, record,
                    99999, 100 + record, 1023 - record };
            WordArray wide(20000);
            for (std::size_t w = 0; w < wide.size(); ++w)
                wide[w] = w == 0 ? 4490 : std::int32_t((w * 7919) % 65536);
            return wide;
        }))
        return false;
    return program.App().OpenDocumentFile(path) && program.ActiveView()
        && QTest::qWaitFor([&] { return program.ActiveView()->GetItemCount() == 301; }, 10000);
}

// The whole printout of the active tab, printed with File > Print into
// "whole.pdf" in `folder` and read back; empty with `error` set when none.
QList<PdfPage> PrintWhole(Program& program, const QTemporaryDir& folder, QString* error)
{
    const QString pdf = folder.filePath(QStringLiteral("whole.pdf"));
    WhenShown<QPrintDialog>([&](QPrintDialog* dialog) { PrintToFile(dialog, pdf); });
    ChooseFromFileMenu(program, kPrint);
    return ReadPdfPages(pdf, error);
}

// The number after "of" on a page's "Page n of N" line, 0 when none.
int PagesNamedOn(const PdfPage& page)
{
    static const QRegularExpression pageLine(QStringLiteral("^Page \\d+ of (\\d+)$"));
    for (const QString& line : page.LineTexts())
        if (const auto match = pageLine.match(line); match.hasMatch())
            return match.captured(1).toInt();
    return 0;
}

// Empty when `printed` holds the pages of `whole` numbered `sequence`, in
// that order, each as it stands there; otherwise what differs.
QString WrongPages(const QList<PdfPage>& printed, const QList<PdfPage>& whole, const QList<int>& sequence)
{
    QStringList numbers;
    for (const PdfPage& page : printed) {
        const QStringList lines = page.LineTexts();
        numbers << (lines.size() < 5 ? QStringLiteral("?") : lines[4]);
    }
    const QString printedPages = numbers.join(QLatin1Char('|'));
    if (printed.size() != sequence.size())
        return QStringLiteral("%1 pages printed: %2").arg(printed.size()).arg(printedPages.left(400));
    for (int i = 0; i < sequence.size(); ++i) {
        const int p = sequence[i];
        const QStringList lines = printed[i].LineTexts();
        if (lines.size() < 5 || lines[4] != QStringLiteral("Page %1 of %2").arg(p).arg(whole.size()))
            return QStringLiteral("page %1 printed as %2: %3").arg(p).arg(i + 1).arg(printedPages.left(400));
        if (lines != whole[p - 1].LineTexts())
            return QStringLiteral("page %1 differs from the whole printout's: %2").arg(p)
                .arg(lines.join(QLatin1Char('|')).left(400));
    }
    return QString();
}

QStringList FilesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The Print button on a print preview's toolbar.
QToolButton* PreviewPrintButton(QPrintPreviewDialog* dialog)
{
    for (auto* button : dialog->findChildren<QToolButton*>())
        if (button->defaultAction() && button->defaultAction()->text() == QLatin1String("Print"))
            return button;
    return nullptr;
}

} // namespace

class PrintJobTest : public QObject {
    Q_OBJECT

private slots:
    void init() { SetOpenNewDocumentAtStartup(false); }

    // File > Print with "Pages from ... to" set in the dialog prints those
    // pages alone, as they stand in the whole printout and numbered so, in
    // the copies and the order set there; a range past the end is cut
    // there, and one wholly past it prints nothing, says so and leaves the
    // file of that name as it was. The next dialog begins with all pages
    // again.
    void printsThePagesChosenInThePrintDialog()
    {
        QTemporaryDir folder;
        Program program;
        QVERIFY(StartOnW301(program, folder));

        QString error;
        const QList<PdfPage> whole = PrintWhole(program, folder, &error);
        QVERIFY2(whole.size() > 10, qPrintable(error));
        const int pages = int(whole.size());
        QCOMPARE(PagesNamedOn(whole.back()), pages);

        const struct {
            const char* what;
            int from, to, copies; // set in the dialog
            bool lastFirst;
            QList<int> printed; // the pages as they come out; none said so
        } cases[] = {
            { "pages 2 to 3", 2, 3, 1, false, { 2, 3 } },
            { "a range past the end", pages - 1, pages + 5, 1, false, { pages - 1, pages } },
            { "two copies of each page, the last first", 2, 3, 2, true, { 3, 3, 2, 2 } },
            { "a range wholly past the end", pages + 1, pages + 3, 1, false, {} },
        };
        for (const auto& c : cases) {
            const QString where = QString::fromLatin1(c.what) + QStringLiteral(": ");
            // A file of that name from before: replaced by a whole
            // printout, kept by a print that prints nothing.
            const QString pdf = folder.filePath(QStringLiteral("pages.pdf"));
            const QByteArray earlier("an earlier file");
            QVERIFY(WriteBytes(pdf, earlier));
            const QStringList filesBefore = FilesIn(folder.path());
            bool allPagesOffered = false;
            WhenShown<QPrintDialog>([&](QPrintDialog* dialog) {
                auto* all = dialog->findChild<QRadioButton*>(QStringLiteral("printAll"));
                auto* copies = dialog->findChild<QSpinBox*>(QStringLiteral("copies"));
                auto* reverse = dialog->findChild<QCheckBox*>(QStringLiteral("reverse"));
                allPagesOffered = all && all->isChecked() && copies && copies->value() == 1 && reverse
                    && !reverse->isChecked();
                PrintPagesToFile(dialog, pdf, c.from, c.to, c.copies, c.lastFirst);
            });
            program.Boxes().clear();
            ChooseFromFileMenu(program, kPrint);
            QVERIFY2(allPagesOffered,
                qPrintable(where + QStringLiteral("the dialog did not begin with all pages, one copy, in order")));
            QCOMPARE(FilesIn(folder.path()), filesBefore);
            if (c.printed.isEmpty()) {
                QCOMPARE(program.Boxes().texts(),
                    QStringList { QStringLiteral("The printout has %1 pages; the pages chosen are none of them.\n"
                                                 "Nothing was printed.").arg(pages) });
                QCOMPARE(FileBytes(pdf), earlier);
                continue;
            }
            QVERIFY2(program.Boxes().texts().isEmpty(), qPrintable(where + program.Boxes().texts().join(QLatin1Char('|'))));
            const QList<PdfPage> printed = ReadPdfPages(pdf, &error);
            const QString wrong = printed.isEmpty() ? error : WrongPages(printed, whole, c.printed);
            QVERIFY2(wrong.isEmpty(), qPrintable(where + wrong));
        }
        program.ActiveDocument()->SetModifiedFlag(false);
    }

    // Print Preview shows the whole printout; its Print button, with pages
    // 2 to 3 chosen in the print dialog it opens, prints those two pages,
    // numbered as in the whole printout. The next preview shows every page
    // again.
    void previewsPrintPrintsThePagesChosen()
    {
        QTemporaryDir folder;
        Program program;
        QVERIFY(StartOnW301(program, folder));

        const QString pdf = folder.filePath(QStringLiteral("pages.pdf"));
        int previewPages = 0;
        bool printOffered = false;
        WhenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog* dialog) {
            if (auto* preview = dialog->findChild<QPrintPreviewWidget*>())
                previewPages = preview->pageCount();
            QToolButton* print = PreviewPrintButton(dialog);
            printOffered = print != nullptr;
            if (!print) {
                dialog->reject();
                return;
            }
            WhenShown<QPrintDialog>([&](QPrintDialog* printDialog) { PrintPagesToFile(printDialog, pdf, 2, 3); });
            QTest::mouseClick(print, Qt::LeftButton);
        });
        program.Boxes().clear();
        ChooseFromFileMenu(program, kPreview);
        QVERIFY(printOffered);
        QTRY_VERIFY(!FindVisible<QPrintPreviewDialog>());
        QVERIFY2(program.Boxes().texts().isEmpty(), qPrintable(program.Boxes().texts().join(QLatin1Char('|'))));
        QString error;
        const QList<PdfPage> printed = ReadPdfPages(pdf, &error);
        QVERIFY2(printed.size() == 2, qPrintable(error + QStringLiteral(" %1 pages").arg(printed.size())));
        QVERIFY(previewPages > 10);
        for (int i = 0; i < 2; ++i) {
            const QStringList lines = printed[i].LineTexts();
            QVERIFY(lines.size() > 5);
            QCOMPARE(lines[0], QStringLiteral("w301.kvb"));
            QCOMPARE(lines[4], QStringLiteral("Page %1 of %2").arg(i + 2).arg(previewPages));
        }

        int previewAgain = 0;
        WhenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog* dialog) {
            if (auto* preview = dialog->findChild<QPrintPreviewWidget*>())
                previewAgain = preview->pageCount();
            dialog->reject();
        });
        ChooseFromFileMenu(program, kPreview);
        QCOMPARE(previewAgain, previewPages);
        program.ActiveDocument()->SetModifiedFlag(false);
    }

    // On the engineering list's tab, File > Print with "Pages from 2 to 3"
    // set in the dialog prints those two pages of the list alone, each as
    // it stands in the list's whole printout and numbered so.
    void engineeringListPrintsThePagesChosen()
    {
        QTemporaryDir folder;
        Program program;
        QVERIFY(program.StartWithNewDocument());
        const QString path = folder.filePath(QStringLiteral("eng.kvb"));
        constexpr int kRecords = 3000;
        QVERIFY(SaveSurvey(program, path, kRecords, kDeployed, 2));
        QVERIFY(program.App().OpenDocumentFile(path));
        QTRY_COMPARE(program.ActiveView()->GetItemCount(), kRecords);
        QVERIFY(ShowEngineeringList(program, kRecords));

        QString error;
        const QList<PdfPage> whole = PrintWhole(program, folder, &error);
        QVERIFY2(whole.size() > 10, qPrintable(error));
        QVERIFY(whole[0].LineTexts().value(0).startsWith(QStringLiteral("Deployment time: ")));

        const QString pdf = folder.filePath(QStringLiteral("pages.pdf"));
        WhenShown<QPrintDialog>([&](QPrintDialog* dialog) { PrintPagesToFile(dialog, pdf, 2, 3); });
        program.Boxes().clear();
        ChooseFromFileMenu(program, kPrint);
        QVERIFY2(program.Boxes().texts().isEmpty(), qPrintable(program.Boxes().texts().join(QLatin1Char('|'))));
        const QList<PdfPage> printed = ReadPdfPages(pdf, &error);
        QVERIFY2(printed.size() == 2, qPrintable(error + QStringLiteral(" %1 pages").arg(printed.size())));
        for (int i = 0; i < 2; ++i) {
            const QStringList lines = printed[i].LineTexts();
            QVERIFY2(lines.contains(QStringLiteral("Page %1 of %2").arg(i + 2).arg(whole.size())),
                qPrintable(lines.join(QLatin1Char('|')).left(400)));
            QCOMPARE(lines, whole[i + 1].LineTexts());
        }
        program.ActiveDocument()->SetModifiedFlag(false);
    }

    // A printout of a few hundred pages into a file that exists: a modal
    // progress window names the page being printed; while it prints, the
    // download of another document goes on (its reader let go only once the
    // print is under way) and the main window takes no command. Cancel,
    // clicked, ends the print: the earlier file stays as it was, no other
    // file is left, nothing is said, the printed document is unchanged and
    // the download has every record. A preview whose drawing is cancelled
    // does not open.
    void longPrintShowsItsPageAnswersAndCancels()
    {
        QTemporaryDir folder;
        const std::vector<KvbReaderEmulator::Record> sent = StampedRecords(20);
        KvbReaderEmulator::StreamFaults faults;
        faults.holdsAt = { { 11, 0 } };
        Reader reader;
        QVERIFY(reader.Start(3, sent, 9600 / 10, faults));
        KvbReaderEmulator& emu = *reader.emulator;
        Program program;
        const SheetCloser sheets;
        QVERIFY(program.StartWithNewDocument());
        CMarlogDoc* downloading = program.ActiveDocument();
        QVERIFY(SetPortDevice(program, 3, kReaderDevice));
        CViewDevices::Of(program.ActiveView())->ReloadPorts();
        AnswerYes(program);
        CDownloadDriver* driver = Driver(program);
        // The download's watchdog waits for the test, however long it acts.
        std::optional<HeldTimers> heldUp(std::in_place, std::initializer_list<QObject*> { driver });
        QVERIFY(ClickViewTool(program, RawViewCmd::DownloadFromStart));
        QTRY_COMPARE_WITH_TIMEOUT(driver->RecordsRead(), 10, 10000);
        QTRY_VERIFY(emu.holding());

        // The long document, opened beside it.
        program.Trigger(ID_FILE_NEW);
        const QString path = folder.filePath(QStringLiteral("long.kvb"));
        constexpr int kRecords = 20000;
        QVERIFY(SaveSurvey(program, path, kRecords, kDeployed));
        QVERIFY(program.App().OpenDocumentFile(path));
        CMarlogDoc* printed = program.ActiveDocument();
        QVERIFY(printed && printed != downloading);
        QTRY_COMPARE(program.ActiveView()->GetItemCount(), kRecords);
        const StoreContent before = ContentOf(printed->m_pRawdata.get());

        const QString pdf = folder.filePath(QStringLiteral("long.pdf"));
        const QByteArray earlier("an earlier printout");
        QVERIFY(WriteBytes(pdf, earlier));
        const QStringList filesBefore = FilesIn(folder.path());

        QString label;
        bool modal = false;
        int readWhilePrinting = -1;
        bool printingAfterDownload = false;
        bool menuOpened = false;
        WhenShown<QPrintDialog>([&](QPrintDialog* dialog) { PrintToFile(dialog, pdf); });
        // Once it has printed a page or two.
        WhenShownImpl([]() -> QWidget* {
                auto* progress = FindVisible<QProgressDialog>();
                return progress && progress->value() >= 2 ? progress : nullptr;
            },
            [&](QWidget* shown) {
                auto* progress = static_cast<QProgressDialog*>(shown);
                label = progress->labelText();
                modal = progress->windowModality() == Qt::ApplicationModal;
                QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
                if (QScreen* screen = progress->screen())
                    screen->grabWindow(0).save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/e2e_print_progress.png"));
                // The reader let go: its records come in while the page
                // waits.
                emu.release();
                const bool came = QTest::qWaitFor([&] { return driver->RecordsRead() == int(sent.size()); }, 20000);
                Q_UNUSED(came); // told by the count below
                readWhilePrinting = driver->RecordsRead();
                printingAfterDownload = progress->isVisible();
                // A click on the main window's menu bar, as the window
                // system delivers it, opens nothing.
                QMenuBar* bar = program.Frame()->menuBar();
                QMenu* file = bar->actions().front()->menu();
                const QPoint at = bar->mapTo(program.Frame(), bar->actionGeometry(bar->actions().front()).center());
                QTest::mouseClick(program.Frame()->windowHandle(), Qt::LeftButton, {}, at);
                QCoreApplication::processEvents();
                menuOpened = file && file->isVisible();
                auto* cancel = progress->findChild<QPushButton*>();
                if (cancel)
                    QTest::mouseClick(cancel, Qt::LeftButton);
            },
            60000);
        program.Boxes().clear();
        ChooseFromFileMenu(program, kPrint);

        QVERIFY2(!label.isEmpty(), "no progress window while printing");
        static const QRegularExpression pageOf(QStringLiteral("^long\\.kvb\\nPage (\\d+) of (\\d+)$"));
        const auto match = pageOf.match(label);
        QVERIFY2(match.hasMatch(), qPrintable(label));
        const int page = match.captured(1).toInt();
        const int pages = match.captured(2).toInt();
        QVERIFY2(pages > 200 && page >= 3 && page < pages, qPrintable(label));
        QVERIFY(modal);
        QCOMPARE(readWhilePrinting, int(sent.size()));
        QVERIFY(printingAfterDownload);
        QVERIFY(!menuOpened);
        QTRY_VERIFY(!FindVisible<QProgressDialog>());
        QCOMPARE(FileBytes(pdf), earlier);
        QCOMPARE(FilesIn(folder.path()), filesBefore);
        QVERIFY2(program.Boxes().texts().isEmpty(), qPrintable(program.Boxes().texts().join(QLatin1Char('|'))));
        QCOMPARE(program.ActiveDocument(), printed);
        QVERIFY(!printed->IsModified());
        QVERIFY(ContentOf(printed->m_pRawdata.get()) == before);
        QCOMPARE(RecordCount(downloading->m_pRawdata.get()), std::int32_t(sent.size()));

        // Print Preview: its pages drawn under a progress window; Cancel
        // there, and no preview opens.
        bool previewProgress = false;
        WhenShownImpl([]() -> QWidget* {
                auto* progress = FindVisible<QProgressDialog>();
                return progress && progress->value() >= 1 ? progress : nullptr;
            },
            [&](QWidget* shown) {
                auto* progress = static_cast<QProgressDialog*>(shown);
                previewProgress = progress->windowTitle() == QLatin1String("Print Preview")
                    && progress->labelText().startsWith(QLatin1String("long.kvb\nPage "));
                if (QScreen* screen = progress->screen())
                    screen->grabWindow(0).save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/e2e_preview_progress.png"));
                if (auto* cancel = progress->findChild<QPushButton*>())
                    QTest::mouseClick(cancel, Qt::LeftButton);
            },
            60000);
        bool previewShown = false;
        IfShown<QPrintPreviewDialog>([&](QPrintPreviewDialog* dialog) {
            // On the screen, as the window system shows it.
            previewShown = dialog->windowHandle() && dialog->windowHandle()->isVisible();
            dialog->reject();
        }, 2000);
        ChooseFromFileMenu(program, kPreview);
        QTRY_VERIFY(!FindVisible<QPrintPreviewDialog>());
        QVERIFY(previewProgress);
        QVERIFY(!previewShown);
        QVERIFY(!printed->IsModified());

        // The download ends as it would have.
        heldUp->Deliver();
        QTRY_VERIFY_WITH_TIMEOUT(!driver->Running(), 10000);
        QCOMPARE(RecordCount(downloading->m_pRawdata.get()), std::int32_t(sent.size()));
        downloading->SetModifiedFlag(false);
    }
};

QTEST_MAIN(PrintJobTest)
#include "printjob_test.moc"
