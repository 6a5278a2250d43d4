// Printing in the started program, read back from the page: the program's
// printer is set to write a PDF file, a print command is given as a user
// gives it, and the file's text (with each word's box on the page) must
// show every page's header block, the column titles and the page's rows in
// order, at the list's type size and upright. With a tool's tab active the
// same commands print the tool's list or chart instead.
#include "documentsteps.h"
#include "printsteps.h"
#include "programfixture.h"
#include "toolcharts.h"

#include "childframe/childtabwnd.h"
#include "childframe/toolcontainer.h"
#include "controlcenter/addinctrl.h"
#include "controlcenter/ccbar.h"
#include "mainframe/commandids.h"
#include "marlogapp.h"
#include "printing/appprinter.h"

#include "interfaces/ikvbrawdata.h"
#include "interfaces/itlvworksession.h"
#include "listkit/reportlist/reportlistview.h"
#include "tests/support/pdftext.h"
#include "tests/support/previewpages.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

using namespace e2e;

namespace {

// Every word is set in the list's 8 point type: about 8 points high, not
// stretched across, and on the paper.
void CheckTypeSize(const PdfPage& page, int pageNumber)
{
    static const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
    for (const PdfWord& word : page.words) {
        const QString where = QStringLiteral("page %1, \"%2\"").arg(pageNumber).arg(word.text);
        QVERIFY2(word.box.height() > 5 && word.box.height() < 13, qPrintable(where));
        QVERIFY2(QRectF(QPointF(0, 0), page.size).contains(word.box), qPrintable(where));
        if (fourDigits.match(word.text).hasMatch()) {
            const double aspect = word.box.width() / word.box.height();
            QVERIFY2(aspect > 1.2 && aspect < 3.5, qPrintable(where + QStringLiteral(" aspect ") + QString::number(aspect)));
        }
    }
}

// The first widget under `root` of the named class.
QWidget* FindByClass(QWidget* root, const char* className)
{
    for (QWidget* w : root->findChildren<QWidget*>())
        if (w->inherits(className))
            return w;
    return nullptr;
}

QString ListRowWords(CReportListView* list, int row)
{
    QStringList cells;
    for (int c = 0; c < list->GetColumnCount(); ++c)
        cells << Words(list->GetCellText(row, c));
    cells.removeAll(QString());
    return cells.join(QLatin1Char(' '));
}


// Words of a line without the first (the row number, or "Record" of a
// line of column titles).
QStringList AfterFirst(const QString& line)
{
    return line.split(QLatin1Char(' ')).mid(1);
}

// The title words of the list's columns 1 to `end` - 1 (after "Record").
QStringList TitleWordsUpTo(CMarlogView* view, int end)
{
    QStringList words;
    for (int c = 1; c < std::min(end, view->GetColumnCount()); ++c)
        words << Words(view->GetColumnTitle(c)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return words;
}

// A printout of the raw list on `pages`: every page shows the header and
// "Page n of N" at the size of the header of `reference` (a page of a
// narrow list), then blocks of column titles and rows, a row on every
// page. Each row's words, read in page order, are its words in the list,
// each in its one place; the titles of the blocks a row is in are the
// list's titles up to the band its last word is in, no further. Every word
// is legible and clear of the next on its line. The page count is what
// the blocks need: at most one page more than their lines (titles, rows
// and a blank line between blocks) fill at 95% of a page's lines, a page
// holding its titles and as many rows as the fullest page. Empty when so.
QString WrongWidePrintout(const QList<PdfPage>& pages, const QStringList& header, CMarlogView* view,
    double referenceHeight)
{
    const int rows = view->GetItemCount();
    std::vector<QStringList> rowWords(static_cast<std::size_t>(rows));
    std::vector<QStringList> rowTitles(static_cast<std::size_t>(rows));
    std::vector<int> lastTitles(static_cast<std::size_t>(rows), 0); // words of its last block's titles
    int neededLines = 0;
    int rowsPerPage = 0;
    for (int p = 0; p < pages.size(); ++p) {
        const QList<PdfLine> lines = pages[p].Lines();
        QStringList texts;
        for (const PdfLine& line : lines)
            texts << line.text;
        const QString where = QStringLiteral("page %1 of %2: ").arg(p + 1).arg(pages.size())
            + texts.join(QLatin1Char('|')).left(300);
        if (texts.size() < header.size() + 2 || texts.mid(0, header.size()) != header
            || texts[header.size()] != QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages.size()))
            return where;
        // The header keeps its size on every page (a printer of another
        // resolution rounds the type to its own dots).
        for (int l = 0; l <= header.size(); ++l)
            for (const PdfWord& word : lines[l].words)
                if (std::abs(word.box.height() - referenceHeight) > 0.1 * referenceHeight)
                    return where + QStringLiteral(" (header word \"%1\" %2 high, %3 on a narrow list)")
                                       .arg(word.text).arg(word.box.height()).arg(referenceHeight);
        int row = -1;
        int rowsHere = 0;
        QStringList titles;
        for (int l = header.size() + 1; l < lines.size(); ++l) {
            const QString& text = lines[l].text;
            if (text.startsWith(QLatin1String("Record "))) {
                titles = AfterFirst(text);
                neededLines += 2; // and the blank line after its block
                row = -1;
                continue;
            }
            // The rows of a block in order, each with a word past its number.
            bool number = false;
            const int next = text.section(QLatin1Char(' '), 0, 0).toInt(&number);
            if (!number || next < 0 || next >= rows || next <= row || titles.isEmpty() || AfterFirst(text).isEmpty())
                return where + QStringLiteral(" (line \"%1\")").arg(text.left(80));
            row = next;
            ++rowsHere;
            ++neededLines;
            rowWords[std::size_t(row)] << AfterFirst(text);
            rowTitles[std::size_t(row)] << titles;
            lastTitles[std::size_t(row)] = int(titles.size());
        }
        if (rowsHere == 0)
            return where + QStringLiteral(" (no row)");
        rowsPerPage = std::max(rowsPerPage, rowsHere);
        // Every word at a legible size, inside the page, and clear of its
        // neighbour (no long value runs into the next).
        for (const PdfLine& line : lines)
            for (int w = 0; w < line.words.size(); ++w) {
                const PdfWord& word = line.words[w];
                if (word.box.height() < 6 || word.box.height() > 13
                    || !QRectF(QPointF(0, 0), pages[p].size).contains(word.box))
                    return where + QStringLiteral(" (word \"%1\" at %2,%3 %4 high)").arg(word.text)
                                       .arg(word.box.x()).arg(word.box.y()).arg(word.box.height());
                if (w > 0 && word.box.left() < line.words[w - 1].box.right() - 0.1)
                    return where + QStringLiteral(" (\"%1\" runs into \"%2\")").arg(line.words[w - 1].text, word.text);
            }
    }
    const QStringList allTitles = AfterFirst(TitleWords(view));
    for (int row = 0; row < rows; ++row) {
        const std::size_t r = std::size_t(row);
        if (rowWords[r] != AfterFirst(RowWords(view, row)))
            return QStringLiteral("row %1: %2 words printed, %3 in the list")
                .arg(row).arg(rowWords[r].size()).arg(AfterFirst(RowWords(view, row)).size());
        std::int32_t length = 0;
        view->GetDocument()->m_pRawdata->GetRecordLength(row, &length);
        const int reach = int(TitleWordsUpTo(view, 2 + length).size());
        const QStringList& titles = rowTitles[r];
        if (titles != allTitles.mid(0, titles.size()) || titles.size() < reach || titles.size() - lastTitles[r] >= reach)
            return QStringLiteral("row %1 of %2 words printed under %3 title words, its last block %4")
                .arg(row).arg(length).arg(titles.size()).arg(lastTitles[r]);
    }
    const int pageLines = rowsPerPage + 1;
    const int bound = int(std::ceil((neededLines - 1) / (0.95 * pageLines))) + 1;
    if (pages.size() > bound)
        return QStringLiteral("%1 pages for %2 lines, %3 a page: more than %4").arg(pages.size()).arg(neededLines)
            .arg(pageLines).arg(bound);
    return QString();
}

// The height of the first word of a printed page, in points.
double FirstWordHeight(const QString& pdf)
{
    const QList<PdfPage> pages = ReadPdfPages(pdf);
    return pages.isEmpty() || pages.front().words.isEmpty() ? 0 : pages.front().words.front().box.height();
}
} // namespace

class PrintingTest : public QObject {
    Q_OBJECT

private slots:
    void init() { SetOpenNewDocumentAtStartup(false); }

    // An opened document of a few hundred records, printed with File >
    // Print through the print dialog.
    void rawDataListPrintsReadablePages()
    {
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString folder = scratch.path();
        const QString path = folder + QStringLiteral("/survey.kvb");
        const QString pdf = folder + QStringLiteral("/survey.pdf");
        constexpr int kRecords = 300;
        const TimeTag deployed = TimeTag::fromParts(2026, 5, 1, 8, 0, 30);

        Program program;
        QVERIFY(program.StartWithNewDocument());
        QVERIFY(SaveSurvey(program, path, kRecords, deployed));
        QVERIFY(program.App().OpenDocumentFile(path));
        CMarlogView* view = program.ActiveView();
        QVERIFY(view);
        QTRY_COMPARE(view->GetItemCount(), kRecords);

        QPrinter& printer = ApplicationPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        bool dialogShown = false;
        WhenShown<QPrintDialog>([&](QPrintDialog* dialog) {
            dialogShown = true;
            dialog->accept();
        });
        QVERIFY(program.IsEnabled(ID_FILE_PRINT));
        program.Boxes().clear();
        program.Trigger(ID_FILE_PRINT);
        QVERIFY(dialogShown);
        QVERIFY2(program.Boxes().texts().isEmpty(), qPrintable(program.Boxes().texts().join(QLatin1Char('|'))));

        QString error;
        const QList<PdfPage> pages = ReadPdfPages(pdf, &error);
        QVERIFY2(pages.size() > 1, qPrintable(error));
        const QStringList header { QStringLiteral("survey.kvb"),
            Words(QStringLiteral("Deployment time: ") + deployed.localeText()),
            QStringLiteral("Retrieval time: Not available"), QStringLiteral("north mooring") };
        int next = 0; // the first row not yet found
        for (int p = 0; p < pages.size(); ++p) {
            const QStringList lines = pages[p].LineTexts();
            const QString where = QStringLiteral("page %1: ").arg(p + 1) + lines.join(QLatin1Char('|')).left(600);
            QVERIFY2(lines.size() >= header.size() + 2, qPrintable(where));
            QCOMPARE(lines.mid(0, header.size()), header);
            QCOMPARE(lines[header.size()], QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages.size()));
            QCOMPARE(lines[header.size() + 1], TitleWords(view));
            // The page's rows follow, in order, from where the last page
            // stopped; only the last page may be short.
            const QStringList rows = lines.mid(header.size() + 2);
            QVERIFY2(!rows.isEmpty() || p == pages.size() - 1, qPrintable(where));
            for (const QString& row : rows) {
                QVERIFY2(next < kRecords, qPrintable(where));
                QCOMPARE(row, RowWords(view, next));
                ++next;
            }
            CheckTypeSize(pages[p], p + 1);
        }
        QCOMPARE(next, kRecords);

        QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
        QVERIFY(RenderPdfPage(pdf, 1, 80, QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/e2e_raw_list_print_page1.png")));
        program.ActiveDocument()->SetModifiedFlag(false);
    }

    // A record of twenty thousand words among 300 records of ten, added as
    // a user adds it (Import ASCII File, "Append to end of existing
    // data"), printed with File > Print to a PDF file chosen in the print
    // dialog and shown by File > Print Preview: every page carries the
    // title, the deployment lines and "Page n of N" as large as over a
    // narrow list, and a row. The short records print on their first band
    // alone; the record's words, legible, continue in bands of columns, each
    // band under its own column titles, holding the record alone. Values
    // too long for a word's column on screen (123456, -12345, ten digits)
    // print whole, clear of the next. On screen the list shows its
    // five-digit values whole, also under the narrow titles of the first
    // channels.
    void wideRecordPrintsLegiblyOnEveryPage()
    {
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString folder = scratch.path();
        constexpr int kWords = 20000;
        constexpr int kRecords = 300;
        const TimeTag deployed = TimeTag::fromParts(2026, 5, 1, 8, 0, 30);
        const QStringList header { QStringLiteral("wide.kvb"),
            Words(QStringLiteral("Deployment time: ") + deployed.localeText()),
            QStringLiteral("Retrieval time: Not available"), QStringLiteral("north mooring") };

        Program program;
        QVERIFY(program.StartWithNewDocument());
        QVERIFY(SaveSurvey(program, folder + QStringLiteral("/narrow.kvb"), 3, deployed));
        QVERIFY(program.App().OpenDocumentFile(folder + QStringLiteral("/narrow.kvb")));
        QTRY_COMPARE(program.ActiveView()->GetItemCount(), 3);
        const auto printToFile = [&](const QString& pdf) {
            WhenShown<QPrintDialog>([pdf](QPrintDialog* dialog) { PrintToFile(dialog, pdf); });
            QVERIFY(program.IsEnabled(ID_FILE_PRINT));
            program.Trigger(ID_FILE_PRINT);
            QVERIFY(QFileInfo::exists(pdf));
        };
        printToFile(folder + QStringLiteral("/narrow.pdf"));
        const double headerHeight = FirstWordHeight(folder + QStringLiteral("/narrow.pdf"));
        QVERIFY(headerHeight > 7);
        program.ActiveDocument()->SetModifiedFlag(false);
        program.Trigger(ID_FILE_CLOSE);

        // The ordinary records; record 4 holds values longer than a word's
        // column is made for.
        program.Trigger(ID_FILE_NEW);
        QVERIFY(program.ActiveDocument());
        const QString path = folder + QStringLiteral("/wide.kvb");
        QVERIFY(SaveSurvey(program, path, kRecords, deployed, 0, [](int record) {
            WordArray words { 4490, 42000 + record * 137 % 1000, 7, 65535, 3, (record * 7919) % 65536, record,
                99999, 100 + record, record % 50 == 7 ? MissingWord : 1023 - record };
            if (record == 4) {
                words[6] = 123456;
                words[7] = -12345;
                words[8] = 2147483647;
                words[9] = -2147483647;
            }
            return words;
        }));
        QVERIFY(program.App().OpenDocumentFile(path));
        CMarlogView* view = program.ActiveView();
        QVERIFY(view);
        QTRY_COMPARE(view->GetItemCount(), kRecords);

        // The wide record appended from a text file.
        QVERIFY(AppendWideRecord(program, folder + QStringLiteral("/wide.txt"), kWords));
        QCOMPARE(view->GetItemCount(), kRecords + 1);
        QCOMPARE(view->GetColumnCount(), kWords + 2);

        // The list as it shows on screen, drawn into a PDF file and read
        // back: the first channels' five-digit values whole, none cut short.
        {
            const QString shown = folder + QStringLiteral("/list.pdf");
            QPdfWriter writer(shown);
            writer.setResolution(view->logicalDpiX());
            QPainter painter(&writer);
            view->viewport()->render(&painter);
            painter.end();
            QString error;
            const QList<PdfPage> pages = ReadPdfPages(shown, &error);
            QVERIFY2(pages.size() == 1, qPrintable(error));
            const QStringList lines = pages.front().LineTexts();
            QVERIFY(lines.size() >= 2);
            for (int row = 0; row < 2; ++row) {
                const QStringList words = lines[row].split(QLatin1Char(' '));
                const QStringList all = RowWords(view, row).split(QLatin1Char(' '));
                QVERIFY2(words.size() > 6, qPrintable(lines[row]));
                // The last cell on screen may be cut by the window's edge.
                QCOMPARE(words.mid(0, words.size() - 1), all.mid(0, words.size() - 1));
            }
            QVERIFY2(lines[1].contains(QStringLiteral(" 4490 42137 0007 65535 0003")), qPrintable(lines[1]));
        }

        // File > Print, "Print to File (PDF)" chosen in the print dialog.
        const QString printed = folder + QStringLiteral("/wide.pdf");
        printToFile(printed);
        QString error;
        const QList<PdfPage> pages = ReadPdfPages(printed, &error);
        QVERIFY2(pages.size() > 1, qPrintable(error));
        const QString wrong = WrongWidePrintout(pages, header, view, headerHeight);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
        QVERIFY(RenderPdfPage(printed, 1, 80, QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/e2e_wide_record_print_page1.png")));
        QVERIFY(RenderPdfPage(printed, pages.size(), 80,
            QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/e2e_wide_record_print_last.png")));

        // File > Print Preview shows as many pages, drawn as printed.
        int previewPages = 0;
        const QString previewed = folder + QStringLiteral("/preview.pdf");
        WhenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog* dialog) {
            if (auto* preview = dialog->findChild<QPrintPreviewWidget*>()) {
                previewPages = preview->pageCount();
                previewpages::PreviewPage(preview, 0, 600)
                    .save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/e2e_wide_record_preview_page1.png"));
            }
            QPrinter file;
            file.setOutputFormat(QPrinter::PdfFormat);
            file.setOutputFileName(previewed);
            emit dialog->paintRequested(&file);
            dialog->reject();
        });
        QVERIFY(program.IsEnabled(ID_FILE_PRINT_PREVIEW));
        program.Trigger(ID_FILE_PRINT_PREVIEW);
        QCOMPARE(previewPages, pages.size());
        const QList<PdfPage> preview = ReadPdfPages(previewed, &error);
        QCOMPARE(preview.size(), pages.size());
        const QString wrongPreview = WrongWidePrintout(preview, header, view, headerHeight);
        QVERIFY2(wrongPreview.isEmpty(), qPrintable(wrongPreview));
        program.ActiveDocument()->SetModifiedFlag(false);
    }

    // With a tool's tab active, File > Print, Ctrl+P and Print Preview
    // print the tool's list or chart, as its own Print button does; with
    // the raw data tab active they print the raw list. A tool without a
    // print of its own has them greyed. Only the active tab's toolbar
    // shows, after every tab switch and every printout.
    void printCommandsPrintTheActiveTab()
    {
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString folder = scratch.path();
        const QString path = folder + QStringLiteral("/tabs.kvb");
        constexpr int kRecords = 40;

        Program program;
        QVERIFY(program.StartWithNewDocument());
        QVERIFY(SaveSurvey(program, path, kRecords, TimeTag::fromParts(2026, 5, 1, 8, 0, 30), 3));
        QVERIFY(program.App().OpenDocumentFile(path));
        CMarlogView* view = program.ActiveView();
        QVERIFY(view);
        QTRY_COMPARE(view->GetItemCount(), kRecords);
        program.Frame()->resize(1024, 700);
        program.Frame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(program.Frame()));

        CChildTabWnd* tabs = program.ActiveChild()->TabWindow();
        ClickToolItem(program, QStringLiteral("Engineering Data List"));
        QTRY_COMPARE(tabs->count(), 2);
        ClickToolItem(program, QStringLiteral("Statistics Graph"));
        QTRY_COMPARE(tabs->count(), 3);
        auto* list = static_cast<CReportListView*>(FindByClass(tabs->widget(1), "CEngdataListView"));
        QWidget* chart = FindByClass(tabs->widget(2), "CChartView");
        QVERIFY(list && chart);
        QTRY_COMPARE(list->GetItemCount(), kRecords);
        const QStringList chartTexts = ChartTexts(chart);
        QVERIFY(!chartTexts.isEmpty());

        // The tabs whose toolbar shows.
        const auto visibleToolBars = [&] {
            QList<int> visible;
            if (view->ViewToolBar()->isVisible())
                visible << 0;
            for (int t = 0; t < tabs->ToolCount(); ++t)
                if (QToolBar* bar = tabs->ToolContainer(t)->ToolBar(); bar && bar->isVisible())
                    visible << tabs->indexOf(tabs->ToolContainer(t));
            return visible;
        };
        // What the printout of each tab begins with: the raw list with the
        // document's title, the engineering list with its deployment time;
        // each list's column titles and first row follow. The chart's
        // printout is the chart with its texts and no list header.
        const auto checkPrintout = [&](int tab, const QList<PdfPage>& pages) -> QString {
            if (pages.isEmpty())
                return QStringLiteral("nothing printed");
            const QStringList lines = pages.front().LineTexts();
            const QString text = lines.join(QLatin1Char(' '));
            const auto has = [&lines](const QString& line) { return lines.contains(line); };
            bool right = false;
            switch (tab) {
            case 0:
                right = lines.front() == QStringLiteral("tabs.kvb") && has(TitleWords(view)) && has(RowWords(view, 0));
                break;
            case 1:
                right = lines.front().startsWith(QStringLiteral("Deployment time: ")) && has(TitleWords(list))
                    && has(ListRowWords(list, 0)) && !has(TitleWords(view));
                break;
            default:
                right = !text.contains(QStringLiteral("Page 1 of")) && !has(TitleWords(view));
                for (const QString& chartText : chartTexts)
                    for (const QString& line : chartText.split(QLatin1Char('\n')))
                        right = right && text.contains(Words(line));
                break;
            }
            return right ? QString() : lines.join(QLatin1Char('|')).left(600);
        };

        for (int tab : { 1, 2, 0 }) {
            ClickTab(tabs, tab);
            QCOMPARE(tabs->currentIndex(), tab);
            QCOMPARE(visibleToolBars(), QList<int>({ tab }));
            for (const char* how : { "menu", "keys", "preview" }) {
                const QString pdf = folder + QStringLiteral("/tab%1-%2.pdf").arg(tab).arg(QLatin1String(how));
                const QString where = QStringLiteral("tab %1 by %2: ").arg(tab).arg(QLatin1String(how));
                if (qstrcmp(how, "preview") == 0) {
                    int previewPages = 0;
                    QImage firstPage;
                    WhenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog* dialog) {
                        if (auto* preview = dialog->findChild<QPrintPreviewWidget*>()) {
                            previewPages = preview->pageCount();
                            firstPage = previewpages::PreviewPage(preview, 0, 600);
                            if (tab == 2) {
                                QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
                                dialog->grab().save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/e2e_chart_preview.png"));
                            }
                        }
                        // What feeds the preview, drawn once more into a file.
                        QPrinter file;
                        file.setOutputFormat(QPrinter::PdfFormat);
                        file.setOutputFileName(pdf);
                        emit dialog->paintRequested(&file);
                        dialog->reject();
                    });
                    QVERIFY2(program.IsEnabled(ID_FILE_PRINT_PREVIEW), qPrintable(where));
                    program.Trigger(ID_FILE_PRINT_PREVIEW);
                    QVERIFY2(previewPages > 0, qPrintable(where));
                    // The chart's preview shows the page as the menu
                    // printed it: what is drawn lies where the printout has it.
                    const QString printedPng = folder + QStringLiteral("/tab%1-menu.png").arg(tab);
                    QVERIFY(RenderPdfPage(folder + QStringLiteral("/tab%1-menu.pdf").arg(tab), 1, 72, printedPng));
                    const QRectF printed = previewpages::InkBox(QImage(printedPng));
                    const QRectF shown = previewpages::InkBox(firstPage);
                    QVERIFY2(tab != 2 || previewpages::EdgeDistance(shown, printed) < 0.02,
                        qPrintable(where + QStringLiteral("preview %1,%2 %3x%4, printed %5,%6 %7x%8")
                                               .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())
                                               .arg(printed.x()).arg(printed.y()).arg(printed.width()).arg(printed.height())));
                } else {
                    WhenShown<QPrintDialog>([&](QPrintDialog* dialog) { PrintToFile(dialog, pdf); });
                    QVERIFY2(program.IsEnabled(ID_FILE_PRINT), qPrintable(where));
                    if (qstrcmp(how, "keys") == 0) {
                        // The keys go to the main window (the platform
                        // without a window manager gives it back no focus
                        // after a dialog).
                        program.Frame()->activateWindow();
                        QVERIFY(QTest::qWaitForWindowActive(program.Frame()));
                        QTest::keyClick(tabs->currentWidget(), Qt::Key_P, Qt::ControlModifier);
                    } else {
                        program.Trigger(ID_FILE_PRINT);
                    }
                }
                QString error;
                const QList<PdfPage> pages = ReadPdfPages(pdf, &error);
                const QString wrong = pages.isEmpty() ? error : checkPrintout(tab, pages);
                QVERIFY2(wrong.isEmpty(), qPrintable(where + wrong));
                QCOMPARE(visibleToolBars(), QList<int>({ tab }));
            }
            if (tab == 2) {
                QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
                // The screen as the user sees it after the printouts: the
                // chart with its own toolbar alone beside it.
                QScreen* screen = program.Frame()->screen();
                QVERIFY(screen && screen->grabWindow(0).save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/e2e_printed_chart_tab.png")));
                QVERIFY(RenderPdfPage(folder + QStringLiteral("/tab2-menu.pdf"), 1, 60,
                    QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/e2e_chart_print_page1.png")));
            }
        }

        // A tool without a print of its own: both commands greyed, Ctrl+P
        // prints nothing.
        ClickToolItem(program, QStringLiteral("Plain Tool"));
        QTRY_COMPARE(tabs->count(), 4);
        QCOMPARE(tabs->currentIndex(), 3);
        QVERIFY(!program.IsEnabled(ID_FILE_PRINT));
        QVERIFY(!program.IsEnabled(ID_FILE_PRINT_PREVIEW));
        const auto dialogShown = std::make_shared<bool>(false);
        WhenShown<QDialog>([dialogShown](QDialog* dialog) {
            *dialogShown = true;
            dialog->reject();
        }, 1000);
        // With the main window active, as for the keys above: otherwise the
        // shortcut would reach nothing and prove nothing.
        program.Frame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(program.Frame()));
        QTest::keyClick(tabs->currentWidget(), Qt::Key_P, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QVERIFY(!*dialogShown);
        QCOMPARE(visibleToolBars(), QList<int>());
    }
};

QTEST_MAIN(PrintingTest)
#include "printing_test.moc"
