// Printing in the started program, read back from the page: the program's
// printer is set to write a PDF file, a print command is given as a user
// gives it, and the file's text (with each word's box on the page) must
// show every page's header block, the column titles and the page's rows in
// order, at the list's type size and upright.
#include "programfixture.h"

#include "mainframe/commandids.h"
#include "marlogapp.h"
#include "printing/appprinter.h"

#include "interfaces/ikvbrawdata.h"
#include "interfaces/itlvworksession.h"
#include "tests/support/pdftext.h"

#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QtTest>

using namespace e2e;

namespace {

QString Words(const QString& text)
{
    return text.simplified();
}

// A cell row of the list as its words, one blank apart.
QString RowWords(CMarlogView* view, int row)
{
    QStringList cells;
    for (int c = 0; c < view->GetColumnCount(); ++c) {
        QString text;
        view->CellTextCallback(row, view->GetColumnId(c), text);
        cells << Words(text);
    }
    cells.removeAll(QString());
    return cells.join(QLatin1Char(' '));
}

QString TitleWords(CMarlogView* view)
{
    QStringList titles;
    for (int c = 0; c < view->GetColumnCount(); ++c)
        titles << Words(view->GetColumnTitle(c));
    titles.removeAll(QString());
    return titles.join(QLatin1Char(' '));
}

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

} // namespace

class PrintingTest : public QObject {
    Q_OBJECT

private slots:
    void init() { SetOpenNewDocumentAtStartup(false); }

    // An opened document of a few hundred records, printed with File >
    // Print through the print dialog.
    void rawDataListPrintsReadablePages()
    {
        const QString folder = QDir::tempPath() + QStringLiteral("/marlog-e2e-printing");
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/survey.kvb");
        const QString pdf = folder + QStringLiteral("/survey.pdf");
        constexpr int kRecords = 300;
        const TimeTag deployed = TimeTag::fromParts(2026, 5, 1, 8, 0, 30);

        Program program;
        QVERIFY(program.StartWithNewDocument());
        {
            CMarlogDoc* doc = program.ActiveDocument();
            const TimeTag start = TimeTag::fromParts(2026, 5, 1, 9, 0, 0);
            for (int i = 0; i < kRecords; ++i) {
                const WordArray words { 4490, 100 + i * 7, 1023 - i, i % 50 == 7 ? MissingWord : 2 * i };
                const TimeTag time = start + DateSpan { i / 1440.0, true };
                QCOMPARE(doc->m_pRawdata->AddRecord(&words, &time), S_OK);
            }
            doc->m_pWorkSession->SetDeploymentTimes(deployed, TimeTag {}, FALSE);
            doc->m_pWorkSession->SetComment(QStringLiteral("north\r\nmooring"));
            QVERIFY(doc->DoSave(path));
            doc->OnCloseDocument();
        }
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
};

QTEST_MAIN(PrintingTest)
#include "printing_test.moc"
