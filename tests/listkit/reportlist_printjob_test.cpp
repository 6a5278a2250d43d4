// A report list printed to a PDF file: pages and what the owner is asked.
#include "listkit/reportlist/reportlistview.h"
#include "reportlist_testowner.h"

#include <QPrinter>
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
};

QTEST_MAIN(ReportListPrintTest)
#include "reportlist_printjob_test.moc"
