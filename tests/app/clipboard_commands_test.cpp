// The raw data view's copy and print commands: the set-up preset from the
// selection, what lands on the clipboard, and a printout to PDF.
#include "childframe/childframe.h"
#include "clipboard/clipboardprinting.h"
#include "clipboard/recordprinter.h"
#include "clipboard/stationcommands.h"
#include "clipboard/stationdrop.h"
#include "components/registerdatacomponents.h"
#include "document/appglobals.h"
#include "document/marlogdoc.h"
#include "listkit/widgets/coolbar.h"
#include "platform/comruntime.h"
#include "platform/stationtokens.h"
#include "platform/ui/mainwindow.h"
#include "platform/ui/messagebox.h"
#include "platform/winmessages.h"
#include "mainframe/commandids.h"
#include "rawdataview/marlogview.h"
#include "rawdataview/viewcommands.h"
#include "station/stationclasses.h"
#include "tests/support/pdftext.h"
#include "tests/support/printdialog/printdialogsteps.h"
#include "tests/support/windowwait/windowwait.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {
// Owns the document and the frame; the view is handed to the frame as its central widget, so the
// frame's destruction takes the view with it. The frame is declared after the document, so it is
// destroyed first and the view never outlives its document.
struct Fixture {
    std::unique_ptr<CMarlogDoc> doc;
    std::unique_ptr<QMainWindow> frame;
    CMarlogView* view = nullptr;

    // A new document first, then the view. The window is shown and must be exposed before
    // OnInitialUpdate runs. A window that never appears records a failure through qFail, but
    // construction still goes on.
    Fixture()
    {
        doc = std::make_unique<CMarlogDoc>();
        doc->OnNewDocument();
        frame = std::make_unique<QMainWindow>();
        view = new CMarlogView(doc.get(), frame.get());
        frame->setCentralWidget(view);
        frame->resize(700, 400);
        frame->show();
        if (!QTest::qWaitForWindowExposed(frame.get()))
            QTest::qFail("the view's window never came on the screen", __FILE__, __LINE__);
        view->OnInitialUpdate();
    }
    // Takes the words and time by value so that their addresses can be passed to AddRecord. The
    // default TimeTag serves for records whose time a test does not check.
    void Add(WordArray words, TimeTag time = TimeTag {})
    {
        doc->m_pRawdata->AddRecord(&words, &time);
    }
};

// The view's list printed as the user prints it: the Print button of its
// toolbar clicked and the print dialog answered with the PDF file `pdf`.
// The page count that the first printed page names ("Page 1 of N"), 0
// when no file was written, -1 when there is no Print button to click.
int PrintFromToolBar(CMarlogView* view, const QString& pdf)
{
    QAction* print = view->ToolBarAction(RawViewCmd::Print);
    auto* bar = qobject_cast<CCoolBar*>(view->ViewToolBar());
    // The button is looked up only when both the action and the toolbar exist; either missing
    // counts as no Print button.
    QAbstractButton* button = print && bar ? bar->ButtonFor(print) : nullptr;
    if (!button || !button->isEnabled()) {
        qWarning("no Print button to click");
        return -1;
    }
    bool asked = false;
    // The handler is registered before the click because the click runs the print dialog modally
    // and does not return until it closes. The handler answers the dialog with the file name and
    // sets `asked`, which tells the two failures apart.
    windowwait::WhenShown<QPrintDialog>([&](QPrintDialog* dialog) {
        asked = true;
        printdialog::PrintToFile(dialog, pdf);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    if (!asked) {
        qWarning("no print dialog");
        return -1;
    }
    // The dialog was answered but nothing was printed, as for an empty list.
    if (!QFileInfo::exists(pdf))
        return 0;
    QString error;
    // Reads only page 1, since only its page line is wanted.
    const QList<PdfPage> first = ReadPdfPages(pdf, &error, 1, 1);
    static const QRegularExpression pageLine(QStringLiteral("^Page 1 of (\\d+)$"));
    // An unreadable file gives an empty page list, so the loop runs over nothing and the warning
    // below reports the reader's error. The first line that reads exactly "Page 1 of N" gives N.
    for (const QString& line : first.isEmpty() ? QStringList() : first.front().LineTexts())
        if (const QRegularExpressionMatch match = pageLine.match(line); match.hasMatch())
            return match.captured(1).toInt();
    qWarning("%s: no page number on its first page %s", qPrintable(pdf), qPrintable(error));
    return 0;
}

// What the set-up was preset with, and the answer it gives.
struct SetupScript {
    // Set by the hook when it runs, so a test can tell whether the set-up was asked at all.
    bool shown = false;
    // Starts true and -1 so that a preset of false and 0 can only come from the hook having
    // written them.
    bool presetWithNumber = true;
    int presetRange = -1;
    // The answers the hook gives: whether the set-up is accepted, whether the number and time go
    // with each record, and the range (0 all rows, 1 the selected rows, as the copy test's rows
    // show).
    bool accept = true;
    bool withNumber = false;
    int range = 0;
};
} // namespace

class ClipboardCommandsTest : public QObject {
    Q_OBJECT

    SetupScript m_script;

private slots:
    void initTestCase()
    {
        RegisterDataComponentClasses();
        RegisterStationClasses();
        InstallClipboardAndPrinting();
        // Stands in for the set-up dialog for every test in this class. It records what the
        // command preset in the in/out arguments, overwrites them with the scripted answer and
        // returns the acceptance, which decides whether anything is copied.
        clipboardPrintingHooks().runSetup = [this](CMarlogView*, bool& withNumber, int& range) {
            m_script.shown = true;
            m_script.presetWithNumber = withNumber;
            m_script.presetRange = range;
            withNumber = m_script.withNumber;
            range = m_script.range;
            return m_script.accept;
        };
    }

    void init()
    {
        // Each test starts from the default script. "before" on the clipboard is the mark that
        // shows nothing was copied.
        m_script = SetupScript {};
        QApplication::clipboard()->setText(QStringLiteral("before"));
    }

    void emptyDocumentHasNothingToCopy()
    {
        // A document with no records: an error box is answered with OK, the set-up is never asked
        // and the clipboard keeps its mark.
        Fixture f;
        marlog::ui::MessageBoxResponder responder;
        responder.answer(IDOK);
        CopyRecordsToClipboard(f.view);
        QCOMPARE(responder.texts(), QStringList { QStringLiteral("No data to copy!") });
        QVERIFY(responder.boxes().first().style & MB_ICONERROR);
        QVERIFY(!m_script.shown);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
    }

    void rangeIsPresetFromTheSelection_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("chosenRange");
        QTest::addColumn<int>("presetRange");
        QTest::addColumn<QString>("clipboard");
        // Each record is copied as four-digit words, each followed by a tab, with CRLF after the
        // record; a MissingWord comes out as -001. The preset range is 1 whenever a row is
        // selected and 0 otherwise. In the last row "selected" is chosen with nothing selected, so
        // nothing is copied.
        QTest::newRow("no selection, all") << QList<int> {} << 0 << 0
                                           << QStringLiteral("0001\t0002\t\r\n0003\t-001\t\r\n0005\t0006\t\r\n");
        QTest::newRow("selection, selected") << QList<int> { 0, 2 } << 1 << 1
                                             << QStringLiteral("0001\t0002\t\r\n0005\t0006\t\r\n");
        QTest::newRow("selection, all chosen") << QList<int> { 1 } << 0 << 1
                                               << QStringLiteral("0001\t0002\t\r\n0003\t-001\t\r\n0005\t0006\t\r\n");
        QTest::newRow("selected chosen without selection") << QList<int> {} << 1 << 0 << QStringLiteral("before");
    }
    void rangeIsPresetFromTheSelection()
    {
        QFETCH(QList<int>, selected);
        QFETCH(int, chosenRange);
        QFETCH(int, presetRange);
        QFETCH(QString, clipboard);
        Fixture f;
        f.Add({ 1, 2 });
        f.Add({ 3, MissingWord });
        f.Add({ 5, 6 });
        // The list is rebuilt after the records are added, so that rows 0 to 2 exist before they
        // are selected.
        f.view->RebuildList(false);
        for (int row : selected)
            f.view->SetRowSelected(row, true);
        // Only the range is scripted; withNumber stays false, so the words come without a number
        // or time.
        m_script.range = chosenRange;
        // Runs through the view's command rather than the copy function, so the preset comes from
        // the view's own selection.
        QVERIFY(f.view->RunCommand(RawViewCmd::CopyToClipboard));
        QVERIFY(m_script.shown);
        QCOMPARE(m_script.presetWithNumber, false);
        QCOMPARE(m_script.presetRange, presetRange);
        QCOMPARE(QApplication::clipboard()->text(), clipboard);
    }

    void cancelledSetupLeavesTheClipboard()
    {
        Fixture f;
        f.Add({ 1 });
        f.view->RebuildList(false);
        // The set-up is shown and then refused, so the clipboard must keep its mark.
        m_script.accept = false;
        CopyRecordsToClipboard(f.view);
        QVERIFY(m_script.shown);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
    }

    void numberAndTimeInTheUsOrder()
    {
        Fixture f;
        // February 3rd, chosen so that the day and month differ and their order can be seen.
        f.Add({ 7 }, TimeTag::fromParts(2025, 2, 3, 4, 5, 6));
        f.view->RebuildList(false);
        // With the US order the month comes first: 2025-02-03 is written "02.03.2025". The record
        // number 0 and the time come before the words.
        g_bUSDateFormat = TRUE;
        m_script.withNumber = true;
        CopyRecordsToClipboard(f.view);
        // The global is restored before the comparison, because a failing QCOMPARE returns from
        // the test and would leave it set for the tests after it.
        g_bUSDateFormat = FALSE;
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("0\t02.03.2025 04:05:06\t0007\t\r\n"));
    }

    void printsTheListToPdf()
    {
        Fixture f;
        // 120 records of three words each; the minutes run 0 to 59 twice.
        for (int i = 0; i < 120; ++i)
            f.Add({ i, i * 2, i * 3 }, TimeTag::fromParts(2025, 1, 1, 0, i % 60, 0));
        f.view->RebuildList(false);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("records.pdf"));
        // The printer choice is replaced so that the print goes to a PDF file in the temporary
        // directory without a dialog.
        clipboardPrintingHooks().choosePrinter = [&](CMarlogView*, QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            return true;
        };
        QVERIFY(f.view->RunCommand(RawViewCmd::Print));
        // The hook is cleared at once so that no later test prints into this test's path.
        clipboardPrintingHooks().choosePrinter = nullptr;
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // A PDF file starts with the bytes "%PDF-". The size check rules out a file that holds a
        // header but no pages.
        QVERIFY(pdf.read(5) == "%PDF-");
        QVERIFY(pdf.size() > 1000);
    }

    // A record of a million words printed to a PDF file: every page starts
    // with the header and "Page n of N"; the first page begins the record,
    // a page in the middle continues it where the page before stopped, the
    // last page ends it.
    void millionWordRecordPrintsEveryWord()
    {
        Fixture f;
        constexpr int kWords = 1000000;
        WordArray words(kWords);
        for (int i = 0; i < kWords; ++i)
            words[std::size_t(i)] = i % 3 == 0 ? 42000 + i % 1000 : (i * 7919) % 65536;
        f.Add(words);
        f.doc->SetTitle(QStringLiteral("Wide"));
        f.view->RebuildList(false);
        // One record of a million words gives kWords + 2 columns in the view.
        QCOMPARE(f.view->GetColumnCount(), kWords + 2);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("wide.pdf"));
        const int pages = PrintFromToolBar(f.view, pdf);
        // The million columns have to spread over more than a thousand pages.
        QVERIFY2(pages > 1000, qPrintable(QString::number(pages)));

        // Blocks of a title line and the record's line ("Record Ch. a
        // Ch. a+1 ..." over "0 w(a) w(a+1) ..."); each block goes on from
        // the channel the one before it ended with.
        static const QRegularExpression channelTitle(QStringLiteral("Ch\\. (\\d+)"));
        // Holds the last channel number read. It is set to -1 whenever the page checked next does
        // not follow the one before, so the continuation check is skipped across that gap.
        int lastChannel = 0; // of the page before; -1 when it was not read
        int before = 0;
        // The first two pages, two neighbouring pages in the middle and the last page. Because
        // pages is above 1000, all five are distinct and pages 1 to 2 and pages/2 to pages/2+1 are
        // neighbours.
        for (int page : { 1, 2, pages / 2, pages / 2 + 1, pages }) {
            if (page != before + 1)
                lastChannel = -1;
            before = page;
            QString error;
            const QList<PdfPage> read = ReadPdfPages(pdf, &error, page, page);
            QVERIFY2(read.size() == 1, qPrintable(error));
            const QStringList lines = read.front().LineTexts();
            QVERIFY(lines.size() >= 6);
            QCOMPARE(lines[0], QStringLiteral("Wide"));
            QCOMPARE(lines[3], QStringLiteral("Page %1 of %2").arg(page).arg(pages));
            QVERIFY(lines.size() % 2 == 0);
            for (int l = 4; l < lines.size(); l += 2) {
                QVERIFY2(lines[l].startsWith(QLatin1String("Record ")), qPrintable(lines[l]));
                QList<int> channels;
                for (auto match = channelTitle.globalMatch(lines[l]); match.hasNext();)
                    channels << match.next().captured(1).toInt();
                const QStringList row = lines[l + 1].split(QLatin1Char(' '));
                QCOMPARE(row.front(), QStringLiteral("0"));
                QCOMPARE(row.size() - 1, channels.size());
                // A block continues at the channel after the last one read: if page 1 ended with
                // Ch. 250, page 2 must begin with Ch. 251.
                if (lastChannel >= 0)
                    QCOMPARE(channels.front(), lastChannel + 1);
                for (int i = 0; i < channels.size(); ++i)
                    QCOMPARE(row[i + 1], f.view->GetCellText(0, channels[i] + 1));
                lastChannel = channels.back();
            }
        }
        // After the last page, the final channel printed is channel kWords.
        QCOMPARE(lastChannel, kWords);
    }

    void printHeaderFromTheWorkSession()
    {
        Fixture f;
        f.doc->SetTitle(QStringLiteral("Buoy 7"));
        // Without deployment data, both times read "Not available", and without a comment there is
        // no fourth line.
        QCOMPARE(RecordPrintHeaderOf(f.view),
            (QStringList { QStringLiteral("Buoy 7"), QStringLiteral("Deployment time: Not available"),
                QStringLiteral("Retrieval time: Not available") }));
        const TimeTag deployed = TimeTag::fromParts(2025, 5, 1, 8, 0, 0);
        // Sets only the deployment time; the empty retrieval tag keeps "Not available".
        f.doc->m_pWorkSession->SetDeploymentTimes(deployed, TimeTag {}, FALSE);
        f.doc->m_pWorkSession->SetComment(QStringLiteral("north\r\nmooring"));
        const QStringList lines = RecordPrintHeaderOf(f.view);
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[1],
            QStringLiteral("Deployment time: ") + deployed.localeText());
        QCOMPARE(lines[2], QStringLiteral("Retrieval time: Not available"));
        // The comment's CRLF becomes a single space on one line.
        QCOMPARE(lines[3], QStringLiteral("north mooring"));
    }

    // An empty list prints nothing (no file is written); a short one one
    // page; a long one a page for every rows-per-page rows, rounded down,
    // and one more.
    void pagesFollowTheRowCount()
    {
        Fixture f;
        QTemporaryDir dir;
        const QString empty = dir.filePath(QStringLiteral("empty.pdf"));
        // An empty list: either no Print button or no file, never a page count, and no file is
        // written.
        const int nothing = PrintFromToolBar(f.view, empty);
        QVERIFY2(nothing <= 0 && !QFileInfo::exists(empty), qPrintable(QString::number(nothing)));
        for (int i = 0; i < 3; ++i)
            f.Add({ i });
        f.view->RebuildList(false);
        // Three rows fit on one page.
        QCOMPARE(PrintFromToolBar(f.view, dir.filePath(QStringLiteral("short.pdf"))), 1);
        // 1000 more records make 1003 rows in all.
        for (int i = 0; i < 1000; ++i)
            f.Add({ i });
        f.view->RebuildList(false);
        const QString longPdf = dir.filePath(QStringLiteral("long.pdf"));
        const int pages = PrintFromToolBar(f.view, longPdf);
        QVERIFY2(pages > 5, qPrintable(QString::number(pages)));
        QString error;
        const QList<PdfPage> first = ReadPdfPages(longPdf, &error, 1, 1);
        QVERIFY2(!first.isEmpty(), qPrintable(error));
        // The page's rows follow the page number and the column titles.
        const QStringList lines = first.front().LineTexts();
        // Counts the lines from the page line to the end and takes off the page line and the
        // column titles. Example: a page line at index 3 of 50 lines gives 47 - 2 = 45 rows per
        // page.
        const int perPage = int(lines.size() - lines.indexOf(QStringLiteral("Page 1 of %1").arg(pages))) - 2;
        QVERIFY2(perPage > 0 && perPage < 1003, qPrintable(lines.join(QLatin1Char('|')).left(300)));
        // With 45 rows per page, 1003 / 45 = 22 full pages, so 23 pages are expected.
        QCOMPARE(pages, 1003 / perPage + 1);
    }

    void stationDragNeedsTheExactFirstLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        // Only a first line of exactly "Dump ISiteModel" followed by a line feed is taken. A
        // missing line feed or more text on that line is refused, and so is a null MIME object.
        QTest::newRow("station") << QStringLiteral("Dump ISiteModel\n12") << true;
        QTest::newRow("no line feed") << QStringLiteral("Dump ISiteModel") << false;
        QTest::newRow("more on the first line") << QStringLiteral("Dump ISiteModelX\n12") << false;
        QTest::newRow("other text") << QStringLiteral("hello\nworld") << false;
    }
    void stationDragNeedsTheExactFirstLine()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QMimeData data;
        data.setText(text);
        QCOMPARE(IsStationDrag(&data), accepted);
        QVERIFY(!IsStationDrag(nullptr));
    }

    void droppedStationIsCopiedIntoTheDocument()
    {
        Fixture f;
        f.Add({ 1, 2 });
        f.view->RebuildList(false);
        ComPtr<ISiteModel> source;
        // A separate station object, filled in so that a successful drop can be seen in the
        // document's station.
        QVERIFY(CreateComObject(QString::fromLatin1(SiteModelProgId), source));
        source->SetStationInfo(QStringLiteral("RCM 9"), QStringLiteral("1234"), QStringLiteral("Current"), 0,
            QStringLiteral("Ocean lab"), QString());
        QMimeData data;
        // A station number that names no live station is accepted and ignored.
        data.setText(QStringLiteral("Dump ISiteModel\n999999"));
        QVERIFY(DropStationOnView(f.view, &data));
        QString type;
        f.doc->m_pStation->GetInstrumentType(&type);
        QVERIFY(type != QStringLiteral("RCM 9"));

        // Text made from a token of the source station. After the drop, the document's station has
        // the source's instrument type and compares equal to it.
        data.setText(marlog::StationTransferText(marlog::StationToken(source.get())));
        QVERIFY(DropStationOnView(f.view, &data));
        f.doc->m_pStation->GetInstrumentType(&type);
        QCOMPARE(type, QStringLiteral("RCM 9"));
        BOOL equal = FALSE;
        f.doc->m_pStation->IsEqual(source.get(), &equal);
        QVERIFY(equal);
    }

    void stationConfigurationRetitlesOnlyWhenChanged_data()
    {
        QTest::addColumn<bool>("change");
        QTest::newRow("unchanged") << false;
        QTest::newRow("changed") << true;
    }
    void stationConfigurationRetitlesOnlyWhenChanged()
    {
        QFETCH(bool, change);
        Fixture f;
        f.Add({ 1, 2 });
        f.view->RebuildList(false);
        // The modified flag is cleared first, so that afterwards it reflects only what the
        // configuration did.
        f.doc->SetModifiedFlag(false);
        int configured = 0;
        // Replaces the configuration UI. It counts its calls and changes the station only in the
        // "changed" row, so the document must be marked modified only then.
        stationConfigurationHook() = [&](ISiteModel* station) {
            ++configured;
            if (change)
                station->SetStationInfo(QStringLiteral("CTD"), QStringLiteral("9"), QString(), 0, QString(), QString());
        };
        QVERIFY(f.view->RunCommand(ID_STATION_INFO));
        stationConfigurationHook() = nullptr;
        QCOMPARE(configured, 1);
        QCOMPARE(f.doc->IsModified(), change);
    }

    void stationGoesToTheMainWindowForTheLibrary()
    {
        Fixture f;
        // Takes the WM_ADD_STATION_TO_LIBRARY message and keeps its wParam.
        struct Receiver : QWidget {
            quintptr station = 0;
            void customEvent(QEvent* event) override
            {
                if (auto* msg = WindowMessageEvent::from(event); msg && msg->message() == WM_ADD_STATION_TO_LIBRARY)
                    station = msg->wParam();
            }
        } main;
        marlog::ui::SetMainWindow(&main);
        QVERIFY(f.view->RunCommand(ID_ADD_STATION_TO_LIBRARY));
        // Nothing has arrived before the posted events are sent, so the command posts the message
        // instead of sending it.
        QCOMPARE(main.station, quintptr(0)); // posted, not sent
        QCoreApplication::sendPostedEvents(&main);
        // The main window is reset before `main` leaves scope.
        marlog::ui::SetMainWindow(nullptr);
        // A token of the station table, never the station's address.
        QVERIFY(main.station != reinterpret_cast<quintptr>(static_cast<IUnknown*>(f.doc->m_pStation.get())));
        // The wParam is looked up as a station token and must give back the same IUnknown as the
        // document's station, compared by pointer after QueryInterface.
        const ComPtr<IUnknown> handed = marlog::LookupStation(std::int32_t(main.station));
        ComPtr<IUnknown> own;
        f.doc->m_pStation->QueryInterface(IUnknown::iid, own.putVoid());
        QVERIFY(handed && handed.get() == own.get());
    }

    void previewEndsWithTheToolsDeactivated()
    {
        Fixture f;
        f.Add({ 4 });
        f.view->RebuildList(false);
        // The view sits in its document window's inner frame, as in the
        // program; the message goes to the document window.
        struct Counter : QObject {
            int deactivated = 0;
            // Counts WM_DEACTIVATE_TOOLS messages reaching the document window and never consumes
            // an event.
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (auto* msg = WindowMessageEvent::from(event); msg && msg->message() == WM_DEACTIVATE_TOOLS)
                    ++deactivated;
                return false;
            }
        } parent;
        // `parent` is declared before the window, so it outlives it while the filter is still
        // installed.
        CChildFrame window(nullptr);
        window.installEventFilter(&parent);
        f.view->setParent(window.InnerFrame());
        bool previewShown = false;
        QTimer poll;
        // The preview runs modally, so a 10 ms timer watches for it as the active modal widget,
        // closes it once and stops.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
                poll.stop();
                previewShown = true;
                preview->close();
            }
        });
        poll.start(10);
        QVERIFY(f.view->RunCommand(RawViewCmd::PrintPreview));
        QVERIFY(previewShown);
        // Closing the preview sends the message to the document window exactly once.
        QCOMPARE(parent.deactivated, 1);
        // The view is taken out of the window and deleted here, so that the window's destruction
        // does not delete it and the Fixture's document is still alive while the view goes.
        f.view->setParent(nullptr);
        delete f.view;
    }

    void viewsTakeDropsOnceInstalled()
    {
        Fixture f;
        // Both the view and its viewport accept drops, since drops land on the viewport.
        QVERIFY(f.view->acceptDrops());
        QVERIFY(f.view->viewport()->acceptDrops());
    }
};

QTEST_MAIN(ClipboardCommandsTest)
#include "clipboard_commands_test.moc"
