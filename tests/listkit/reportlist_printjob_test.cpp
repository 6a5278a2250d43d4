// A report list printed to a PDF file: pages and what the owner is asked.
#include "listkit/reportlist/reportlistctrl.h"
#include "listkit/reportlist/reportlistview.h"
#include "reportlist_testowner.h"

#include <QApplication>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <set>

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
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            auto* preview = modal->findChild<QPrintPreviewWidget*>();
            if (preview && modal->objectName() == "ReportPrintPreview") {
                preview->updatePreview();
                pages = preview->pageCount();
            }
            modal->close();
        });
        list.OnFilePrintPreview();
        QVERIFY(pages > 1);
        QVERIFY(!owner.texts.empty());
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
