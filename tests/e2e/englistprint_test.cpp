// The engineering list printed as a user prints it in the started program:
// a saved survey whose station turns every word into a value of its own
// channel, its "Engineering Data List" opened from the Control Center and
// its tab shown, File > Print answered with a PDF file in the print dialog,
// the file read back. Every channel's title and every value are on paper
// once, each value in its own column under its title and clear of the
// cells beside it; a list too wide for the page continues in bands of
// channels under their own titles, the record numbers leading each band,
// and every page holds values. A list of a few channels prints as it
// always has: at its screen size, all its columns on one band, as many
// rows on a page as fit and no page more.
#include "printsteps.h"
#include "programfixture.h"

#include "marlogapp.h"

#include "interfaces/itlvsensor.h"
#include "listkit/reportlist/reportheader.h"
#include "listkit/reportlist/reportlistview.h"
#include "tests/support/pdftext.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

using namespace e2e;

namespace {

constexpr int kRecords = 200;
const TimeTag kDeployed = TimeTag::fromParts(2026, 5, 1, 8, 0, 30);

// Channel c's parameter: ten names, then the same with a number.
QString ParameterOf(int channel)
{
    static const char* const names[] = { "Temperature", "Conductivity", "Pressure", "Salinity", "Dissolved oxygen",
        "Turbidity", "Chlorophyll", "Current speed", "Current direction", "Battery voltage" };
    const QString name = QString::fromLatin1(names[(channel - 1) % 10]);
    return channel > 10 ? name + QStringLiteral(" %1").arg((channel - 1) / 10 + 1) : name;
}

// Every channel named, and calibrated so that the values read as numbers
// of several kinds: decimals, whole numbers, tens of millions.
void SetUpChannel(ITLVSensor* sensor, int channel)
{
    sensor->SetSensorInfo(QStringLiteral("CTD"), ParameterOf(channel), QStringLiteral("4490-%1").arg(channel),
        QString(), FALSE);
    static const double gains[] = { 1000.0, 0.001, 1.0, 0.01 };
    sensor->SetCalibration(channel % 4 == 3 ? -20.0 : 0.0, gains[channel % 4], 0.0, 0.0, QStringLiteral("u"),
        QStringLiteral("unit"), TimeTag::fromParts(2026, 4, 1));
}

// A record's words, one a channel; now and then a missing one.
std::function<WordArray(int)> WordsOf(int channels)
{
    return [channels](int record) {
        WordArray words;
        for (int c = 1; c <= channels; ++c)
            words.push_back(record % 37 == 5 && c == 3 ? MissingWord : (record * 7919 + c * 4099) % 65536);
        return words;
    };
}

// A text as its words.
QStringList WordsIn(const QString& text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// A column title on the page, and where it stands.
struct PrintedTitle {
    int column = -1;
    double left = 0;
    double right = 0;
};

// What the pages of a printout of `list` show.
struct Printed {
    QString wrong;          // what is wrong with them, empty when nothing
    int bands = 0;          // the different sets of columns under titles
    int titleLines = 0;
    QList<int> rowsOnPage;
    double headerHeight = 0; // of the header's words
    double rowHeight = 0;    // of the rows' words, the smallest
};

// The titles of a line of column titles, each matched against the list's
// titles: the record column first, then columns one after another; none
// when the line reads otherwise (titles run together or out of order).
std::vector<PrintedTitle> ReadTitles(const PdfLine& line, const std::vector<QStringList>& titles)
{
    std::vector<PrintedTitle> read;
    const QList<PdfWord>& w = line.words;
    auto matches = [&](int i, int column) {
        const QStringList& words = titles[std::size_t(column)];
        if (words.isEmpty() || i + words.size() > w.size())
            return false;
        for (int k = 0; k < words.size(); ++k)
            if (w[i + k].text != words[k])
                return false;
        return true;
    };
    for (int i = 0; i < w.size();) {
        int column = -1;
        if (read.empty()) {
            column = matches(i, 0) ? 0 : -1;
        } else if (read.size() == 1) {
            // The band's first column: the longest title that reads here.
            for (int c = 1; c < int(titles.size()); ++c)
                if (matches(i, c) && (column < 0 || titles[std::size_t(c)].size() > titles[std::size_t(column)].size()))
                    column = c;
        } else {
            const int next = read.back().column + 1;
            column = next < int(titles.size()) && matches(i, next) ? next : -1;
        }
        if (column < 0)
            return {};
        const int words = int(titles[std::size_t(column)].size());
        read.push_back({ column, w[i].box.left(), w[i + words - 1].box.right() });
        i += words;
    }
    return read;
}

// Reads the printout of `list` on `pages`: on each page the header lines
// `header` and "Page n of N", then blocks of a line of column titles and
// rows. A row shows its cells' texts under the block's titles, in order,
// each word clear of the titles of the cells beside its own; every time
// and every value of the list is printed once; every page holds a value;
// every word is legible and on the paper.
Printed ReadPrintout(const QList<PdfPage>& pages, const QStringList& header, CReportListView* list)
{
    Printed printed;
    const int columns = list->GetColumnCount();
    const int rows = list->GetItemCount();
    std::vector<QStringList> titleWords;
    for (int c = 0; c < columns; ++c)
        titleWords.push_back(WordsIn(list->GetColumnTitle(c)));
    std::set<std::pair<int, int>> cells; // row, column printed
    std::set<std::vector<int>> bands;
    for (int p = 0; p < pages.size(); ++p) {
        const QList<PdfLine> lines = pages[p].Lines();
        const QString page = QStringLiteral("page %1 of %2").arg(p + 1).arg(pages.size());
        QStringList texts;
        for (const PdfLine& line : lines)
            texts << line.text;
        if (texts.size() <= header.size() || texts.mid(0, header.size()) != header
            || texts[header.size()] != QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages.size())) {
            printed.wrong = page + QStringLiteral(": no header: ") + texts.join(QLatin1Char('|')).left(300);
            return printed;
        }
        for (int l = 0; l <= header.size(); ++l)
            for (const PdfWord& word : lines[l].words)
                printed.headerHeight = std::max(printed.headerHeight, word.box.height());
        std::vector<PrintedTitle> titles;
        int rowsHere = 0;
        int lastRow = -1;
        bool value = false;
        for (int l = header.size() + 1; l < lines.size(); ++l) {
            const PdfLine& line = lines[l];
            const QString where = page + QStringLiteral(", line \"%1\"").arg(line.text.left(160));
            for (const PdfWord& word : line.words)
                if (word.box.height() < 5 || word.box.height() > 13
                    || !QRectF(QPointF(0, 0), pages[p].size).contains(word.box)) {
                    printed.wrong = where + QStringLiteral(": \"%1\" %2 high at %3,%4")
                                                .arg(word.text).arg(word.box.height()).arg(word.box.x()).arg(word.box.y());
                    return printed;
                }
            if (line.words.front().text == QLatin1String("Record")) {
                titles = ReadTitles(line, titleWords);
                if (titles.empty()) {
                    printed.wrong = where + QStringLiteral(": not the list's titles in order");
                    return printed;
                }
                for (std::size_t t = 1; t < titles.size(); ++t)
                    if (titles[t].left < titles[t - 1].right) {
                        printed.wrong = where + QStringLiteral(": title %1 over the one before").arg(t);
                        return printed;
                    }
                std::vector<int> band;
                for (const PrintedTitle& title : titles)
                    band.push_back(title.column);
                bands.insert(band);
                ++printed.titleLines;
                lastRow = -1;
                continue;
            }
            bool number = false;
            const int row = line.words.front().text.toInt(&number);
            if (titles.empty() || !number || row <= lastRow || row >= rows) {
                printed.wrong = where + QStringLiteral(": not a row in order");
                return printed;
            }
            lastRow = row;
            ++rowsHere;
            // The words the row shows under these titles, with their cell.
            QStringList expected;
            std::vector<std::size_t> cellOf;
            for (std::size_t t = 0; t < titles.size(); ++t) {
                const int column = titles[t].column;
                const QStringList words = WordsIn(list->GetCellText(row, column));
                for (const QString& word : words) {
                    expected << word;
                    cellOf.push_back(t);
                }
                if (column > 0 && !words.isEmpty() && !cells.insert({ row, column }).second) {
                    printed.wrong = where + QStringLiteral(": column %1 of row %2 printed twice").arg(column).arg(row);
                    return printed;
                }
                value = value || (column > 1 && !words.isEmpty());
            }
            if (expected.join(QLatin1Char(' ')) != line.text) {
                printed.wrong = where + QStringLiteral(": the list shows \"%1\"").arg(expected.join(QLatin1Char(' ')).left(160));
                return printed;
            }
            for (int w = 0; w < line.words.size(); ++w) {
                const QRectF& box = line.words[w].box;
                const std::size_t t = cellOf[std::size_t(w)];
                if ((t > 0 && box.left() < titles[t - 1].right) || (t + 1 < titles.size() && box.right() > titles[t + 1].left)) {
                    printed.wrong = where + QStringLiteral(": \"%1\" over the cell beside it").arg(line.words[w].text);
                    return printed;
                }
                printed.rowHeight = printed.rowHeight == 0 ? box.height() : std::min(printed.rowHeight, box.height());
            }
        }
        if (!value) {
            printed.wrong = page + QStringLiteral(": no value");
            return printed;
        }
        printed.rowsOnPage << rowsHere;
    }
    for (int row = 0; row < rows; ++row)
        for (int column = 1; column < columns; ++column)
            if (!list->GetCellText(row, column).isEmpty() && !cells.count({ row, column })) {
                printed.wrong = QStringLiteral("column %1 (%2) of row %3 not printed")
                                    .arg(column).arg(list->GetColumnTitle(column)).arg(row);
                return printed;
            }
    printed.bands = int(bands.size());
    return printed;
}

} // namespace

class EngListPrintTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;

private slots:
    void init()
    {
        SetOpenNewDocumentAtStartup(false);
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
    }

    void printsEveryChannelOfEveryRow_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<bool>("narrowed");
        QTest::newRow("three channels") << 3 << false;
        QTest::newRow("ten channels") << 10 << false;
        QTest::newRow("ten channels, columns narrowed") << 10 << true;
        QTest::newRow("forty channels") << 40 << false;
    }
    void printsEveryChannelOfEveryRow()
    {
        QFETCH(int, channels);
        QFETCH(bool, narrowed);
        const QString name = QStringLiteral("eng%1%2").arg(channels).arg(narrowed ? "narrowed" : "");
        const QString path = m_folder->filePath(name + QStringLiteral(".kvb"));
        const QString pdf = m_folder->filePath(name + QStringLiteral(".pdf"));

        Program program;
        QVERIFY(program.StartWithNewDocument());
        QVERIFY(SaveSurvey(program, path, kRecords, kDeployed, channels, WordsOf(channels), true, &SetUpChannel));
        QVERIFY(program.App().OpenDocumentFile(path));
        QTRY_COMPARE(program.ActiveView()->GetItemCount(), kRecords);
        program.Frame()->resize(1600, 900);
        program.Frame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(program.Frame()));

        CReportListView* list = ShowEngineeringList(program, kRecords);
        QVERIFY(list);
        QCOMPARE(list->GetColumnCount(), channels + 2);
        QCOMPARE(list->GetColumnTitle(channels + 1), QStringLiteral("%1. ").arg(channels) + ParameterOf(channels));
        QTRY_VERIFY(list->isVisible() && list->GetHeader()->width() > 1000);
        if (narrowed) {
            // The time, a channel's and the record number's column, dragged
            // as narrow as they go.
            for (const int position : { 1, 4, 0 }) {
                const int before = list->GetColumnWidth(position);
                NarrowColumn(list, position);
                QVERIFY2(list->GetColumnWidth(position) < before / 2,
                    qPrintable(QStringLiteral("column %1: %2 wide, %3 before").arg(position)
                                   .arg(list->GetColumnWidth(position)).arg(before)));
            }
        }

        WhenShown<QPrintDialog>([&](QPrintDialog* dialog) { PrintToFile(dialog, pdf); });
        program.Boxes().clear();
        ChooseFromFileMenu(program, kPrint);
        QTRY_VERIFY(QFileInfo::exists(pdf));
        QVERIFY2(program.Boxes().texts().isEmpty(), qPrintable(program.Boxes().texts().join(QLatin1Char('|'))));
        QString error;
        const QList<PdfPage> pages = ReadPdfPages(pdf, &error);
        QVERIFY2(!pages.isEmpty(), qPrintable(error));
        QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
        for (const int page : { 1, int(pages.size()) })
            QVERIFY(RenderPdfPage(pdf, page, 90,
                QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/e2e_englist_%1_page%2.png").arg(name).arg(page)));

        const QStringList header { Words(QStringLiteral("Deployment time: ") + kDeployed.localeText()),
            QStringLiteral("Retrieval time: Not available"), QStringLiteral("north mooring") };
        const Printed printed = ReadPrintout(pages, header, list);
        QVERIFY2(printed.wrong.isEmpty(), qPrintable(printed.wrong));
        QVERIFY(printed.headerHeight > 6);
        // Legible: the rows' type no smaller than three quarters of the
        // header's, which prints at true size.
        QVERIFY2(printed.rowHeight > 0.7 * printed.headerHeight,
            qPrintable(QStringLiteral("rows %1 high, the header %2").arg(printed.rowHeight).arg(printed.headerHeight)));
        if (channels == 3) {
            // As always: the list at its size, one line of titles a page,
            // full pages but the last, which is not empty.
            QCOMPARE(printed.bands, 1);
            QCOMPARE(printed.titleLines, int(pages.size()));
            QVERIFY2(std::abs(printed.rowHeight - printed.headerHeight) < 0.1 * printed.headerHeight,
                qPrintable(QStringLiteral("rows %1 high, the header %2").arg(printed.rowHeight).arg(printed.headerHeight)));
            const int perPage = printed.rowsOnPage.front();
            QCOMPARE(int(pages.size()), (kRecords + perPage - 1) / perPage);
            for (int p = 0; p + 1 < pages.size(); ++p)
                QCOMPARE(printed.rowsOnPage[p], perPage);
        }
        if (channels == 40)
            QVERIFY2(printed.bands >= 3, qPrintable(QString::number(printed.bands)));
        program.ActiveDocument()->SetModifiedFlag(false);
    }
};

QTEST_MAIN(EngListPrintTest)
#include "englistprint_test.moc"
