// The printed columns of the raw data list follow what the user made of
// them on screen: columns narrowed to nothing by dragging their header
// dividers, the time column dragged behind the eighteenth channel. Printed
// through File > Print into a PDF file chosen in the print dialog and read
// back: every title and every text lies in its own cell, clear of its
// neighbours; every word once, in its column; every page holds words, none
// only record numbers and times.
#include "documentsteps.h"
#include "printsteps.h"
#include "programfixture.h"

#include "mainframe/commandids.h"
#include "marlogapp.h"
#include "printing/appprinter.h"
#include "rawdataview/rawlistcells.h"

#include "interfaces/ikvbrawdata.h"
#include "listkit/reportlist/reportheader.h"
#include "tests/support/pdftext.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <set>

using namespace e2e;

namespace {

constexpr int kRecords = 300;
constexpr int kWideWords = 20000;

const TimeTag kDeployed = TimeTag::fromParts(2026, 3, 1, 11, 0, 0);

// Ten words a record: the instrument number, values of every width up to
// five digits and now and then a missing word.
WordArray TenWords(int record)
{
    return { 4490, 42000 + record * 137 % 1000, 7, record % 40 == 3 ? MissingWord : 65535, 3,
        (record * 7919) % 65536, record, 99999, 100 + record, 1023 - record % 1000 };
}

// A column's title on the printed page, and where it stands.
struct PrintedTitle {
    int id = -1;
    double left = 0;
    double right = 0;
};

// The titles of a line of column titles ("Record", "Date & Time",
// "Ch. n"), or none when the line reads otherwise (texts run together).
std::vector<PrintedTitle> ReadTitles(const PdfLine& line)
{
    std::vector<PrintedTitle> titles;
    const QList<PdfWord>& w = line.words;
    for (int i = 0; i < w.size();) {
        auto take = [&](int id, int words) {
            titles.push_back({ id, w[i].box.left(), w[i + words - 1].box.right() });
            i += words;
        };
        bool number = false;
        if (w[i].text == QLatin1String("Record")) {
            take(rawlist::kRecordColumn, 1);
        } else if (i + 2 < w.size() && w[i].text == QLatin1String("Date") && w[i + 1].text == QLatin1String("&")
            && w[i + 2].text == QLatin1String("Time")) {
            take(rawlist::kTimeColumn, 3);
        } else if (i + 1 < w.size() && w[i].text == QLatin1String("Ch.") && w[i + 1].text.toInt(&number) > 0 && number) {
            take(rawlist::kFirstWordColumn + w[i + 1].text.toInt() - 1, 2);
        } else {
            return {};
        }
    }
    return titles;
}

// What is wrong with a printout of the raw data list, empty when nothing.
// Each page: the header lines and "Page n of N", then blocks of a line of
// column titles and rows. A title stands clear of the titles beside it; a
// row's texts are its cells' texts under the block's titles, each word
// clear of the titles of the cells beside its own, so that no text lies
// over another cell. Every word of every record and every time is printed
// once; a page holds a word of a record, not only record numbers and
// times.
QString WrongColumns(const QList<PdfPage>& pages, int headerLines, CMarlogView* view)
{
    IKVBRawdata* records = view->GetDocument()->m_pRawdata.get();
    const int rows = view->GetItemCount();
    std::set<std::pair<int, int>> printed; // row, column id
    for (int p = 0; p < pages.size(); ++p) {
        const QList<PdfLine> lines = pages[p].Lines();
        const QString page = QStringLiteral("page %1 of %2").arg(p + 1).arg(pages.size());
        if (lines.size() <= headerLines || lines[headerLines - 1].text != QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages.size()))
            return page + QStringLiteral(": no header");
        std::vector<PrintedTitle> titles;
        bool word = false;
        for (int l = headerLines; l < lines.size(); ++l) {
            const PdfLine& line = lines[l];
            const QString where = page + QStringLiteral(", line \"%1\"").arg(line.text.left(120));
            if (line.words.front().text.startsWith(QLatin1String("Rec"))) {
                titles = ReadTitles(line);
                if (titles.empty() || titles.front().id != rawlist::kRecordColumn)
                    return where + QStringLiteral(": titles run together");
                for (std::size_t t = 1; t < titles.size(); ++t)
                    if (titles[t].left < titles[t - 1].right)
                        return where + QStringLiteral(": title %1 over the one before").arg(t);
                continue;
            }
            bool number = false;
            const int row = line.words.front().text.toInt(&number);
            if (titles.empty() || !number || row < 0 || row >= rows)
                return where + QStringLiteral(": no row");
            // The words this row shows under these titles, with their cell.
            std::vector<std::pair<QString, std::size_t>> expected;
            for (std::size_t t = 0; t < titles.size(); ++t) {
                QString text;
                view->CellTextCallback(row, titles[t].id, text);
                for (const QString& w : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    expected.emplace_back(w, t);
                if (t > 0 && !text.isEmpty() && !printed.insert({ row, titles[t].id }).second)
                    return where + QStringLiteral(": column %1 of row %2 printed twice").arg(titles[t].id).arg(row);
                word = word || (titles[t].id >= rawlist::kFirstWordColumn && !text.isEmpty());
            }
            QStringList texts;
            for (const auto& [text, cell] : expected)
                texts << text;
            if (texts.join(QLatin1Char(' ')) != line.text)
                return where + QStringLiteral(": the row shows \"%1\"").arg(texts.join(QLatin1Char(' ')).left(120));
            for (int w = 0; w < line.words.size(); ++w) {
                const QRectF& box = line.words[w].box;
                const std::size_t cell = expected[std::size_t(w)].second;
                if ((cell > 0 && box.left() < titles[cell - 1].right)
                    || (cell + 1 < titles.size() && box.right() > titles[cell + 1].left))
                    return where + QStringLiteral(": \"%1\" over the cell beside it").arg(line.words[w].text);
            }
        }
        if (!word)
            return page + QStringLiteral(": no word of a record");
    }
    for (int row = 0; row < rows; ++row) {
        std::int32_t length = 0;
        records->GetRecordLength(row, &length);
        for (int id = rawlist::kTimeColumn; id < rawlist::kFirstWordColumn + length; ++id) {
            QString text;
            view->CellTextCallback(row, id, text);
            if (!text.isEmpty() && !printed.count({ row, id }))
                return QStringLiteral("column %1 of row %2 not printed").arg(id).arg(row);
        }
    }
    return QString();
}

// The header of the test's documents: title, deployment, retrieval,
// comment and the page number.
constexpr int kHeaderLines = 5;

class Printout {
public:
    // Printouts of `program` into the folder `folder`.
    Printout(Program& program, QString folder)
        : m_program(program)
        , m_folder(std::move(folder))
    {
    }

    // File > Print from the menu bar, the print dialog answered with the
    // PDF file `name` in the test's folder; its pages.
    QList<PdfPage> Print(const QString& name)
    {
        const QString pdf = m_folder + QLatin1Char('/') + name + QStringLiteral(".pdf");
        QFile::remove(pdf);
        bool asked = false;
        WhenShown<QPrintDialog>([&](QPrintDialog* dialog) {
            asked = true;
            PrintToFile(dialog, pdf);
        });
        QMenuBar* bar = m_program.Frame()->menuBar();
        QMenu* file = nullptr;
        for (QAction* action : bar->actions())
            if (action->menu() && action->text() == QLatin1String("&File"))
                file = action->menu();
        QAction* print = m_program.Frame()->CommandAction(ID_FILE_PRINT);
        if (!file || !print || !file->actions().contains(print))
            return {};
        m_program.Frame()->UpdateCommandUI();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
        if (!QTest::qWaitFor([file] { return file->isVisible(); }))
            return {};
        QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(print).center());
        if (!QTest::qWaitFor([&] { return asked && !file->isVisible(); }, 30000))
            return {};
        QString error;
        const QList<PdfPage> pages = ReadPdfPages(pdf, &error);
        if (pages.isEmpty())
            qWarning("%s: %s", qPrintable(pdf), qPrintable(error));
        return pages;
    }

    // Pages of the last printout as pictures, for a person to look at.
    void Keep(const QString& name, const QList<int>& pages)
    {
        QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
        for (const int page : pages)
            QVERIFY(RenderPdfPage(m_folder + QLatin1Char('/') + name + QStringLiteral(".pdf"), page, 90,
                QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/e2e_printcolumns_%1_page%2.png").arg(name).arg(page)));
    }

private:
    Program& m_program;
    QString m_folder;
};

// The header section of the column at `from` dragged with the mouse onto
// the column at `onto`, which it then stands before.
void MoveColumn(CMarlogView* view, int from, int onto)
{
    CReportHeader* header = view->GetHeader();
    QWidget* hv = header->viewport();
    const int y = header->height() / 2;
    auto middle = [header](int position) {
        const int logical = header->logicalIndex(position);
        return header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2;
    };
    const int to = middle(onto);
    QVERIFY2(to < hv->width(), qPrintable(QStringLiteral("column %1 at %2, the header %3 wide").arg(onto).arg(to).arg(hv->width())));
    QTest::mousePress(hv, Qt::LeftButton, {}, QPoint(middle(from), y));
    QTest::mouseMove(hv, QPoint(middle(from) + 10, y));
    QTest::mouseMove(hv, QPoint(to, y));
    QTest::mouseRelease(hv, Qt::LeftButton, {}, QPoint(to, y));
}

// The main window as the user sees it, kept for a person to look at.
bool Shoot(Program& program, const QString& name)
{
    QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
    return program.Frame()->grab().save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/e2e_printcolumns_%1.png").arg(name));
}

// A program with a large main window, the list's header in reach.
bool StartWide(Program& program)
{
    if (!program.StartWithNewDocument())
        return false;
    program.Frame()->resize(1600, 900);
    program.Frame()->activateWindow();
    return QTest::qWaitForWindowActive(program.Frame());
}

// Opens a saved document, its list shown maximized in its window; null,
// with the cause told, when it does not show.
CMarlogView* Open(Program& program, const QString& path, int rows)
{
    CMarlogView* view = program.App().OpenDocumentFile(path) ? program.ActiveView() : nullptr;
    if (!view) {
        qWarning("%s did not open", qPrintable(path));
        return nullptr;
    }
    if (!QTest::qWaitFor([&] { return view->GetItemCount() == rows && view->isVisible(); })) {
        qWarning("%s: %d rows of %d, the list %s", qPrintable(path), view->GetItemCount(), rows,
            view->isVisible() ? "shown" : "hidden");
        return nullptr;
    }
    if (QWidget* window = program.Windows().isEmpty() ? nullptr : program.Windows().last())
        window->showMaximized();
    if (!QTest::qWaitFor([view] { return view->GetHeader()->width() > 1000; })) {
        qWarning("the list's header only %d pixels wide", view->GetHeader()->width());
        return nullptr;
    }
    return view;
}

} // namespace

class PrintColumnsTest : public QObject {
    Q_OBJECT

    // The test's files, in a folder of its own.
    std::unique_ptr<QTemporaryDir> m_folder;
    QString Folder(const char* name) const { return m_folder->filePath(QLatin1String(name)); }

private slots:
    void init()
    {
        SetOpenNewDocumentAtStartup(false);
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
        QPrinter& printer = ApplicationPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
    }

    // The time and record columns (and a word's) dragged to their least
    // width, in a document of 300 records of ten words and then with a
    // record of twenty thousand words appended: every title and text
    // still prints in its own cell.
    void narrowedColumnsPrintEveryTextInItsCell()
    {
        Program program;
        QVERIFY(StartWide(program));
        const QString path = Folder("narrow.kvb");
        QVERIFY(SaveSurvey(program, path, kRecords, kDeployed, 0, TenWords));
        CMarlogView* view = Open(program, path, kRecords);
        QVERIFY(view);
        Printout printout(program, m_folder->path());

        const auto narrow = [&] {
            NarrowColumn(view, 3); // and "Ch. 2"
            QCOMPARE(view->GetColumnWidth(3), CReportHeader::kMinColumnWidth);
            NarrowColumn(view, 1);
            QCOMPARE(view->GetColumnWidth(1), CReportHeader::kMinColumnWidth);
            NarrowColumn(view, 0);
            QVERIFY2(view->GetColumnWidth(0) < 10, qPrintable(QString::number(view->GetColumnWidth(0))));
        };
        narrow();
        QVERIFY(Shoot(program, QStringLiteral("narrowed")));
        QList<PdfPage> pages = printout.Print(QStringLiteral("narrowed"));
        QVERIFY(!pages.isEmpty());
        QString wrong = WrongColumns(pages, kHeaderLines, view);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        // Still one band: the pages of its rows.
        const int rowsPerPage = int(pages.front().Lines().size()) - kHeaderLines - 1;
        QCOMPARE(pages.size(), kRecords / rowsPerPage + 1);
        printout.Keep(QStringLiteral("narrowed"), { 1 });

        QVERIFY(AppendWideRecord(program, Folder("wide.txt"), kWideWords));
        narrow();
        pages = printout.Print(QStringLiteral("narrowedwide"));
        QVERIFY(pages.size() > 1);
        wrong = WrongColumns(pages, kHeaderLines, view);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        printout.Keep(QStringLiteral("narrowedwide"), { 1, int(pages.size() / 2), int(pages.size()) });
        program.ActiveDocument()->SetModifiedFlag(false);
    }

    // The time column dragged behind "Ch. 18": a download's records
    // without their times print as many pages as before, and a document
    // with times and a record of twenty thousand words gives no page to
    // times alone; every page holds words.
    void movedTimeColumnPrintsNoPageWithoutWords()
    {
        Program program;
        QVERIFY(StartWide(program));
        Printout printout(program, m_folder->path());
        const auto moveTime = [](CMarlogView* view) {
            QCOMPARE(view->GetColumnId(1), rawlist::kTimeColumn);
            MoveColumn(view, 1, 20);
            QCOMPARE(view->GetColumnId(19), rawlist::kTimeColumn);
            QCOMPARE(view->GetColumnTitle(18), QStringLiteral("Ch. 18"));
        };

        // 300 records of ten words and one of sixty, without times.
        const QString untimed = Folder("untimed.kvb");
        QVERIFY(SaveSurvey(program, untimed, kRecords + 1, kDeployed, 0, [](int record) {
            WordArray words = TenWords(record);
            if (record == kRecords / 2)
                for (int k = 10; k < 60; ++k)
                    words.push_back(k * 11);
            return words;
        }, false));
        CMarlogView* view = Open(program, untimed, kRecords + 1);
        QVERIFY(view);
        const QList<PdfPage> before = printout.Print(QStringLiteral("untimed"));
        QVERIFY(!before.isEmpty());
        moveTime(view);
        QVERIFY(Shoot(program, QStringLiteral("moved")));
        QList<PdfPage> pages = printout.Print(QStringLiteral("untimedmoved"));
        QString wrong = WrongColumns(pages, kHeaderLines, view);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        QCOMPARE(pages.size(), before.size());
        printout.Keep(QStringLiteral("untimedmoved"), { 1, 2 });
        program.ActiveDocument()->SetModifiedFlag(false);
        program.Trigger(ID_FILE_CLOSE);

        // 300 records with times and one of twenty thousand words.
        program.Trigger(ID_FILE_NEW);
        const QString wide = Folder("wide.kvb");
        QVERIFY(SaveSurvey(program, wide, kRecords, kDeployed, 0, TenWords));
        view = Open(program, wide, kRecords);
        QVERIFY(view);
        QVERIFY(AppendWideRecord(program, Folder("wide.txt"), kWideWords));
        moveTime(view);
        pages = printout.Print(QStringLiteral("widemoved"));
        QVERIFY(pages.size() > 1);
        wrong = WrongColumns(pages, kHeaderLines, view);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        printout.Keep(QStringLiteral("widemoved"), { 1, 5, int(pages.size()) });

        // File > Print Preview shows as many pages.
        int previewPages = 0;
        WhenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog* dialog) {
            if (auto* preview = dialog->findChild<QPrintPreviewWidget*>())
                previewPages = preview->pageCount();
            QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
            dialog->grab().save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/e2e_printcolumns_widemoved_preview.png"));
            dialog->reject();
        }, 60000);
        QVERIFY(program.IsEnabled(ID_FILE_PRINT_PREVIEW));
        program.Trigger(ID_FILE_PRINT_PREVIEW);
        QCOMPARE(previewPages, pages.size());
        program.ActiveDocument()->SetModifiedFlag(false);
    }
};

QTEST_MAIN(PrintColumnsTest)
#include "printcolumns_test.moc"
