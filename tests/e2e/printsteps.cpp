/*
 * Helpers for the print tests that drive the running program through its active document, view and
 * widgets much as a user would. SaveSurvey fills the active document's raw data, session and
 * station, saves it and closes it. AppendWideRecord writes one WideRecord line to a text file,
 * imports it, and checks the list and the stored record against a fresh WideRecord.
 * ChooseFromFileMenu, ShowEngineeringList and NarrowColumn act only through mouse clicks and
 * drags. Words, RowWords and TitleWords reduce texts to blank-separated words so that printouts
 * can be compared.
 */
#include "printsteps.h"

#include "documentsteps.h"

#include "childframe/childtabwnd.h"
#include "document/marlogdoc.h"
#include "rawdataview/marlogview.h"

#include "interfaces/ikvbrawdata.h"
#include "interfaces/itlvsensor.h"
#include "interfaces/itlvworksession.h"
#include "listkit/reportlist/reportheader.h"
#include "listkit/reportlist/reportlistview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

namespace e2e {

QString Words(const QString& text)
{
    // Trims both ends and turns each run of whitespace, line breaks included, into one blank: "
    // a\r\n  b " becomes "a b".
    return text.simplified();
}

QString RowWords(CMarlogView* view, int row)
{
    QStringList cells;
    for (int c = 0; c < view->GetColumnCount(); ++c) {
        QString text;
        // Cells are fetched by column id, so each position c is first mapped to its id.
        view->CellTextCallback(row, view->GetColumnId(c), text);
        cells << Words(text);
    }
    // Empty cells are dropped so the join leaves no double blanks.
    cells.removeAll(QString());
    return cells.join(QLatin1Char(' '));
}

QString TitleWords(CReportListView* view)
{
    QStringList titles;
    for (int c = 0; c < view->GetColumnCount(); ++c)
        titles << Words(view->GetColumnTitle(c));
    titles.removeAll(QString());
    return titles.join(QLatin1Char(' '));
}

bool SaveSurvey(Program& program, const QString& path, int count, const TimeTag& deployed, int channels,
    const std::function<WordArray(int record)>& wordsOf, bool timed,
    const std::function<void(ITLVSensor* sensor, int channel)>& setUpChannel)
{
    CMarlogDoc* doc = program.ActiveDocument();
    if (!doc)
        return false;
    const TimeTag start = TimeTag::fromParts(2026, 5, 1, 9, 0, 0);
    for (int i = 0; i < count; ++i) {
        // The default record has four words; i = 3 gives {4490, 121, 1020, 6}, while i = 7 and i =
        // 57 end in MissingWord because i % 50 == 7.
        const WordArray words = wordsOf ? wordsOf(i) : WordArray { 4490, 100 + i * 7, 1023 - i, i % 50 == 7 ? MissingWord : 2 * i };
        // i / 1440.0 days is i minutes, so record 60 is stamped 10:00; untimed records get a
        // default TimeTag.
        const TimeTag time = timed ? start + DateSpan { i / 1440.0, true } : TimeTag {};
        if (doc->m_pRawdata->AddRecord(&words, &time) != S_OK)
            return false;
    }
    doc->m_pWorkSession->SetDeploymentTimes(deployed, TimeTag {}, FALSE);
    doc->m_pWorkSession->SetComment(QStringLiteral("north\r\nmooring"));
    for (int channel = 1; channel <= channels; ++channel) {
        doc->m_pStation->AddEmptyChannel(channel);
        ITLVSensor* sensor = nullptr;
        // setUpChannel runs only for channels whose sensor is actually returned.
        if (setUpChannel && doc->m_pStation->GetSensor(channel, &sensor) == S_OK && sensor)
            setUpChannel(sensor, channel);
    }
    // Engineering values are recalculated only when there are channels to compute them from.
    if (channels > 0)
        doc->RecalculateEngineeringValues();
    const bool saved = doc->DoSave(path);
    // The document is closed whether or not the save succeeded; only the save's result is
    // returned.
    doc->OnCloseDocument();
    return saved;
}

WordArray WideRecord(int words)
{
    WordArray record(std::size_t(words), 0);
    for (int i = 0; i < words; ++i)
        record[std::size_t(i)] = i == 0 ? 4490 : i % 3 == 0 ? 42000 + i % 1000 : (i * 7919) % 65536;
    // The middle word is overwritten with MissingWord; for words = 10 that is index 5.
    record[std::size_t(words / 2)] = MissingWord;
    return record;
}

bool AppendWideRecord(Program& program, const QString& textPath, int words)
{
    CMarlogView* view = program.ActiveView();
    if (!view)
        return false;
    // The new record will land at index rows, which is where it is read back below.
    const int rows = view->GetItemCount();
    {
        // The inner scope closes and flushes the file before the import wizard reads it.
        QFile file(textPath);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        QByteArray line;
        for (const std::int32_t word : WideRecord(words))
            line += (word == MissingWord ? QByteArray("-001") : QByteArray::number(word).rightJustified(4, '0')) + ' ';
        if (file.write(line + "\r\n") <= 0)
            return false;
    }
    if (!ImportAsciiFile(program, textPath, true))
        return false;
    if (!QTest::qWaitFor([&] { return view->GetItemCount() == rows + 1 && view->GetColumnCount() >= words + 2; }))
        return false;
    WordArray imported;
    // The record is compared with a freshly built WideRecord, so the import must round-trip every
    // word.
    return program.ActiveDocument()->m_pRawdata->GetRecord(rows, &imported, nullptr) == S_OK
        && imported == WideRecord(words);
}

void ChooseFromFileMenu(Program& program, const QString& entry)
{
    QMenuBar* bar = program.Frame()->menuBar();
    QMenu* file = nullptr;
    // Menu texts keep their mnemonic ampersand, so the match needs "&File"; if several match, the
    // last one wins.
    for (QAction* a : bar->actions())
        if (a->text() == QLatin1String("&File"))
            file = a->menu();
    QVERIFY(file);
    // Clicking the centre of the File title opens the menu, and QTRY_VERIFY waits until it is
    // shown.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
    QTRY_VERIFY(file->isVisible());
    QAction* chosen = nullptr;
    for (QAction* a : file->actions())
        if (a->text() == entry)
            chosen = a;
    QVERIFY2(chosen && chosen->isEnabled(), qPrintable(entry + QStringLiteral(" is not offered")));
    QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(chosen).center());
}

CReportListView* ShowEngineeringList(Program& program, int rows)
{
    CChildTabWnd* tabs = program.ActiveChild() ? program.ActiveChild()->TabWindow() : nullptr;
    if (!tabs) {
        qWarning("no document window");
        return nullptr;
    }
    // The new tab is detected as a rise in the tab count.
    const int before = tabs->count();
    ClickToolItem(program, QStringLiteral("Engineering Data List"));
    if (!QTest::qWaitFor([&] { return tabs->count() == before + 1; })) {
        qWarning("the engineering list did not open: %d tabs", tabs->count());
        return nullptr;
    }
    // (the list comes from the tool's module: found by its name)
    const int tab = tabs->count() - 1;
    auto* list = static_cast<CReportListView*>(
        tabs->widget(tab)->findChild<QWidget*>(QStringLiteral("Engineering Data View")));
    // Clicking the tab makes it current, and it must be current before the list can become
    // visible.
    ClickTab(tabs, tab);
    if (!list || tabs->currentIndex() != tab
        || !QTest::qWaitFor([&] { return list->GetItemCount() == rows && list->isVisible(); })) {
        qWarning("the engineering list %s, %d rows of %d, tab %d of %d shown", list ? "found" : "not found",
            list ? list->GetItemCount() : 0, rows, tabs->currentIndex(), tab);
        return nullptr;
    }
    return list;
}

void NarrowColumn(CReportListView* list, int position)
{
    CReportHeader* header = list->GetHeader();
    QWidget* hv = header->viewport();
    const int logical = header->logicalIndex(position);
    // The divider is the section's last pixel in viewport coordinates: a section at 100 that is 80
    // wide gives 179.
    const int divider = header->sectionViewportPosition(logical) + header->sectionSize(logical) - 1;
    const int y = header->height() / 2;
    QTest::mousePress(hv, Qt::LeftButton, {}, QPoint(divider, y));
    // A short move starts the resize, then the drag goes to x = 1 and the header keeps its own
    // minimum width.
    QTest::mouseMove(hv, QPoint(divider - 10, y));
    QTest::mouseMove(hv, QPoint(1, y));
    QTest::mouseRelease(hv, Qt::LeftButton, {}, QPoint(1, y));
}

} // namespace e2e
