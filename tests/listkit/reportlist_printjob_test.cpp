// A report list printed to a PDF file: pages and what the owner is asked,
// the print commands as a user reaches them, on the program's printer, and
// the page read back.
#include "listkit/reportlist/reportlistctrl.h"
#include "listkit/reportlist/reportlistview.h"
#include "platform/ui/applicationprinter.h"
#include "platform/ui/messagebox.h"
#include "reportlist_testowner.h"
#include "tests/support/pdftext.h"
#include "tests/support/printdialog/printdialogsteps.h"
#include "tests/support/windowwait/windowwait.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include <set>

namespace {

// Chooses a command of the list's context menu, opened by a right click
// on its rows. The window the command opens is awaited by its kind
// (windowwait::WhenShown, armed before): a printout may show its progress
// window first.
bool ChooseFromContextMenu(CReportListView& list, const QString& command)
{
    bool chosen = false;
    windowwait::WhenShown<QMenu>([&](QMenu* menu) {
        QAction* action = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == command)
                action = a;
        menu->close();
        if (action) {
            chosen = true;
            action->trigger();
        }
    });
    const QPoint at(20, 10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(list.viewport(), &event);
    return chosen;
}

// A plain list of 120 rows in two columns, the program's printer writing
// `pdf`.
struct PlainList {
    RecordingOwner owner;
    CReportListView list { &owner };
    explicit PlainList(const QString& pdf)
    {
        list.InsertColumn(0, "Sensor", ColumnAlign::Left, 90, 0);
        list.InsertColumn(1, "Value", ColumnAlign::Right, 90, 1);
        owner.Attach(&list);
        list.SetItemCount(120);
        list.resize(300, 200);
        list.show();
        QPrinter& printer = marlog::ui::ApplicationPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    }
};

} // namespace

class ReportListPrintTest : public QObject {
    Q_OBJECT

private slots:
    void fullLastPageAddsAPageAndEveryCellIsAsked()
    {
        QTemporaryDir dir;
        RecordingOwner owner;
        CReportListView list(&owner);
        list.InsertColumn(0, "A", ColumnAlign::Left, 60, 0);
        list.InsertColumn(1, "B", ColumnAlign::Right, 60, 5);
        owner.Attach(&list);
        owner.answer = [](CellDataRequest& r) {
            r.answerFlags = CELL_BOLD | CELL_OWNCOLOR;
            r.textColor = 0xFF;
            return 1;
        };
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("list.pdf"));
        list.SetItemCount(3);
        QCOMPARE(list.PrintTo(printer), 1);
        QCOMPARE(list.GetPrintTitle(), QString("here's the data name"));
        QCOMPARE(list.GetPrintFlags(), 0x1F);
        const int lines = list.GetLinesPerPage();
        QVERIFY(lines > 3);

        list.SetItemCount(2 * lines);
        owner.Reset();
        printer.setOutputFileName(dir.filePath("full.pdf"));
        QCOMPARE(list.PrintTo(printer), 3);
        QVERIFY(QFileInfo(dir.filePath("full.pdf")).size() > 0);
        std::set<std::pair<int, int>> asked;
        for (const auto& r : owner.FormatRequests())
            asked.insert({ r.row, r.column });
        QCOMPARE(int(asked.size()), 2 * lines * 2);
        QVERIFY(asked.count({ 2 * lines - 1, 5 }));

        // The first cell's answer covers the row.
        list.ModifyReportStyle(0, RPTS_ROWREQUESTONLY);
        list.SetItemCount(2);
        owner.Reset();
        printer.setOutputFileName(dir.filePath("rows.pdf"));
        QCOMPARE(list.PrintTo(printer), 1);
        for (const auto& r : owner.FormatRequests())
            QCOMPARE(r.column, 0);
        QCOMPARE(int(owner.FormatRequests().size()), 2);
    }

    // The print preview command lays the list's pages out in the preview.
    void previewShowsTheListsPages()
    {
        RecordingOwner owner;
        CReportListView list(&owner);
        list.InsertColumn(0, "A", ColumnAlign::Left, 60, 0);
        owner.Attach(&list);
        list.SetItemCount(500);
        int pages = -1;
        // Once the preview is up (its pages drawn first, under a progress
        // window).
        windowwait::WhenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog* dialog) {
            if (auto* preview = dialog->findChild<QPrintPreviewWidget*>())
                pages = preview->pageCount();
            dialog->close();
        });
        list.OnFilePrintPreview();
        QVERIFY(pages > 1);
        QVERIFY(!owner.texts.empty());
    }

    // The context menu's "Quick Print" prints on the program's printer
    // without a dialog; read back, each page has the column titles, its
    // rows in order and the footer, at the list's 9 point type.
    void quickPrintFromTheContextMenuPrintsReadablePages()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("plain.pdf");
        PlainList p(pdf);
        marlog::ui::MessageBoxResponder boxes;
        QVERIFY(ChooseFromContextMenu(p.list, "&Quick Print"));
        QVERIFY(boxes.texts().isEmpty());

        QString error;
        const QList<PdfPage> pages = ReadPdfPages(pdf, &error);
        QVERIFY2(pages.size() > 1, qPrintable(error));
        const QString footerDate = QDate::currentDate().toString("dd/MM/yyyy");
        int next = 0;
        for (int page = 0; page < pages.size(); ++page) {
            const QStringList lines = pages[page].LineTexts();
            QVERIFY2(lines.size() >= 2, qPrintable(lines.join('|')));
            QCOMPARE(lines.first(), QString("Sensor Value"));
            QCOMPARE(lines.last(), QString("here's the data name %1 %2").arg(page + 1).arg(footerDate));
            for (const QString& row : lines.mid(1, lines.size() - 2)) {
                QCOMPARE(row, QString("r%1c0 r%1c1").arg(next));
                ++next;
            }
            for (const PdfWord& word : pages[page].words)
                QVERIFY2(word.box.height() > 6 && word.box.height() < 14, qPrintable(word.text));
        }
        QCOMPARE(next, 120);
    }

    // Print from the context menu with "Pages from 2 to 3" typed into the
    // print dialog prints those two pages alone, each as it stands in the
    // whole printout, its footer numbering it so; a range wholly past the
    // end prints nothing, says so and leaves no file.
    void printsThePagesChosenInThePrintDialog()
    {
        QTemporaryDir dir;
        const QString wholePdf = dir.filePath("whole.pdf");
        PlainList p(wholePdf);
        p.list.SetItemCount(400);
        marlog::ui::MessageBoxResponder boxes;
        QVERIFY(ChooseFromContextMenu(p.list, "&Quick Print"));
        QString error;
        const QList<PdfPage> whole = ReadPdfPages(wholePdf, &error);
        QVERIFY2(whole.size() > 4, qPrintable(error));

        const struct {
            const char* file;
            int from, to;
            QList<int> printed; // none: said so
        } cases[] = {
            { "pages.pdf", 2, 3, { 2, 3 } },
            { "none.pdf", int(whole.size()) + 1, int(whole.size()) + 2, {} },
        };
        for (const auto& c : cases) {
            const QString pdf = dir.filePath(c.file);
            boxes.clear();
            bool dialogShown = false;
            windowwait::WhenShown<QPrintDialog>([&](QPrintDialog* dialog) {
                dialogShown = true;
                printdialog::PrintPagesToFile(dialog, pdf, c.from, c.to);
            });
            QVERIFY(ChooseFromContextMenu(p.list, "&Print..."));
            QVERIFY2(dialogShown, c.file);
            if (c.printed.isEmpty()) {
                QCOMPARE(boxes.texts(),
                    QStringList { QString("The printout has %1 pages; the pages chosen are none of them.\n"
                                          "Nothing was printed.").arg(whole.size()) });
                QVERIFY(!QFileInfo::exists(pdf));
                continue;
            }
            QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join('|')));
            const QList<PdfPage> printed = ReadPdfPages(pdf, &error);
            QVERIFY2(printed.size() == c.printed.size(),
                qPrintable(QString("%1 pages printed %2").arg(printed.size()).arg(error)));
            for (int i = 0; i < printed.size(); ++i) {
                const int page = c.printed[i];
                QCOMPARE(printed[i].LineTexts(), whole[page - 1].LineTexts());
                QVERIFY2(printed[i].LineTexts().last().contains(QString(" %1 ").arg(page)),
                    qPrintable(printed[i].LineTexts().last()));
            }
        }
    }

    // Print (Ctrl+P on the list) and Print Preview open on the program's
    // printer, so that what Print Setup chose holds.
    void printAndPreviewUseTheProgramsPrinter()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("dialog.pdf");
        PlainList p(pdf);
        QPrinter* dialogPrinter = nullptr;
        windowwait::WhenShown<QPrintDialog>([&](QPrintDialog* dialog) {
            dialogPrinter = dialog->printer();
            dialog->accept();
        });
        p.list.setFocus();
        QTest::keyClick(&p.list, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(dialogPrinter, &marlog::ui::ApplicationPrinter());
        QTRY_VERIFY(QFileInfo(pdf).size() > 1000);
        QCOMPARE(ReadPdfPages(pdf).value(0).LineTexts().value(1), QString("r0c0 r0c1"));

        // The preview's pages are drawn under a progress window before the
        // preview itself shows.
        QPrinter* previewPrinter = nullptr;
        windowwait::WhenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog* preview) {
            previewPrinter = preview->printer();
            preview->close();
        });
        QVERIFY(ChooseFromContextMenu(p.list, "Print Pre&view"));
        QCOMPARE(previewPrinter, &marlog::ui::ApplicationPrinter());
    }

    // Quick Print where the program's printer cannot print says so.
    void quickPrintWithoutAPrinterSaysSo()
    {
        PlainList p { QString() };
        marlog::ui::MessageBoxResponder boxes;
        QVERIFY(ChooseFromContextMenu(p.list, "&Quick Print"));
        QCOMPARE(boxes.texts(),
            QStringList { "The list was not printed.\nChoose a printer or a file to print to in Print Setup." });
    }

    // The control form prints with the title, margins and flags its owner
    // set; the view form sets its own for every job.
    void controlFormKeepsItsPrintSettings()
    {
        QTemporaryDir dir;
        CReportListCtrl list;
        list.InsertColumn(0, "A", ColumnAlign::Left, 60, 0);
        list.SetItemCount(3);
        QCOMPARE(list.GetPrintFlags(), 0);
        QCOMPARE(list.GetPrintTitle(), QString("Report list Control"));
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("ctrl.pdf"));
        QCOMPARE(list.PrintTo(printer), 1);
        QCOMPARE(list.GetPrintFlags(), 0);
        QCOMPARE(list.GetPrintTitle(), QString("Report list Control"));
        const int withoutFooter = list.GetLinesPerPage();
        list.SetPrintFlags(0x8);
        list.PrintTo(printer);
        QVERIFY(list.GetLinesPerPage() < withoutFooter); // a footer line is kept free
    }
};

QTEST_MAIN(ReportListPrintTest)
#include "reportlist_printjob_test.moc"
