// The raw data view: texts and colours straight from the raw-record store,
// columns and rebuilding, the context menu's rules, the toolbar, and a
// screenshot of a few hundred records kept as a test artifact.
#include "listkit/widgets/coolbar.h"
#include "components/registerdatacomponents.h"
#include "document/appglobals.h"
#include "document/marlogdoc.h"
#include "listkit/reportlist/reportheader.h"
#include "platform/comruntime.h"
#include "platform/ui/messagebox.h"
#include "platform/winmessages.h"
#include "rawdataview/marlogview.h"
#include "rawdataview/viewcommands.h"
#include "station/stationclasses.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QScrollBar>
#include <QToolBar>
#include <QtTest>

#include <memory>

namespace {
// Colours that the screenshot test requires to appear among the list's pixels.
const QColor kBlue(0, 0, 255);
const QColor kGrey(128, 128, 128);
const QColor kTeal(0, 128, 128);

// Members are destroyed in reverse order, so the frame, and the view it owns as its central
// widget, go before the document they read from.
struct Fixture {
    std::unique_ptr<CMarlogDoc> doc;
    std::unique_ptr<QMainWindow> frame;
    CMarlogView* view = nullptr;

    Fixture()
    {
        doc = std::make_unique<CMarlogDoc>();
        doc->OnNewDocument();
        frame = std::make_unique<QMainWindow>();
        view = new CMarlogView(doc.get(), frame.get());
        // setCentralWidget hands ownership of the view to the frame, so the fixture never deletes
        // view itself.
        frame->setCentralWidget(view);
        frame->resize(700, 400);
        frame->show();
        // qFail records the failure, but the constructor goes on; OnInitialUpdate runs only after
        // the window has been shown.
        if (!QTest::qWaitForWindowExposed(frame.get()))
            QTest::qFail("the view's window never came on the screen", __FILE__, __LINE__);
        view->OnInitialUpdate();
    }
    // The store belongs to the document, so the pointer stays valid as long as doc does.
    IKVBRawdata* records() const { return doc->m_pRawdata.get(); }
    void Add(WordArray words, TimeTag time = TimeTag {})
    {
        // AddRecord takes pointers to the local copies of words and time.
        records()->AddRecord(&words, &time);
    }
    QStringList Titles() const
    {
        QStringList t;
        for (int p = 0; p < view->GetColumnCount(); ++p)
            t << view->GetColumnTitle(p);
        return t;
    }
    // Asks for a cell's format the way the list does, through WM_REQUEST_CELL_DATA, and hands back
    // the colour the view filled in together with its answer.
    int Ask(int row, int column, ColorRef* color)
    {
        CellDataRequest r;
        r.kind = CellRequestKind::Format;
        r.row = row;
        r.column = column;
        const int answer = int(SendCellDataRequest(view, WM_REQUEST_CELL_DATA, r));
        *color = r.textColor;
        if (answer)
            [&] { QCOMPARE(r.answerFlags & CELL_OWNCOLOR, CELL_OWNCOLOR); }();
        return answer;
    }
};
} // namespace

class RawDataViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        RegisterDataComponentClasses();
        RegisterStationClasses();
    }

    void cleanup()
    {
        // Command handlers are static on CMarlogView and g_bUSDateFormat is global, so both are
        // reset after every slot to keep the slots apart.
        for (int id : { RawViewCmd::SplitRecord, RawViewCmd::DeleteSelected, RawViewCmd::AutodetectInterval,
                 RawViewCmd::Undo, RawViewCmd::SearchDoubtful, RawViewCmd::InsertTimeStamp, RawViewCmd::Print })
            CMarlogView::SetCommandHandler(id, nullptr);
        g_bUSDateFormat = FALSE;
    }

    void emptyDocumentShowsTwoColumnsAndNoMenu()
    {
        Fixture f;
        // An empty store gives only the record and measurements columns, and the first title ends
        // with a blank.
        QCOMPARE(f.Titles(), QStringList({ "Record ", "Measurements" }));
        QCOMPARE(f.view->GetItemCount(), 0);
        // An empty list has no context menu, and a right click opens no popup.
        QVERIFY(!f.view->CreateContextMenu());
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), f.view->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(f.view->viewport(), &event);
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY(!f.doc->IsModified()); // nothing to rebuild: not modified
        // The view switches sorting and the grid lines off; rows are 14 high.
        QCOMPARE(f.view->GetReportStyle() & (RPTS_SORTONCLICK | RPTS_HGRID | RPTS_VGRID), 0u);
        QCOMPARE(f.view->GetRowHeight(), 14);
    }

    void wordsAndTimesAsTexts()
    {
        Fixture f;
        // -1 is shown as "****" and 0 as "0000": values are padded to four digits, while 12345
        // keeps all five.
        f.Add({ 5, 12345, -1, 0 }, TimeTag::fromParts(2001, 2, 3, 4, 5, 6));
        f.Add({ 7 });
        f.view->RebuildList(false);
        // The columns are the record number, the date and time, and then one per word of the
        // longest record.
        QCOMPARE(f.Titles(), QStringList({ "Record ", "Date & Time", "Ch. 1", "Ch. 2", "Ch. 3", "Ch. 4" }));
        struct Case {
            int row;
            int position;
            const char* text;
        };
        // The second record has no time, so its date cell is empty.
        const Case cases[] = {
            { 0, 0, "0" }, { 1, 0, "1" }, { 0, 1, "03.02.2001 04:05:06" }, { 1, 1, "" },
            { 0, 2, "0005" }, { 0, 3, "12345" }, { 0, 4, "****" }, { 0, 5, "0000" },
            { 1, 2, "0007" }, { 1, 3, "" }, // shorter record: empty cells
        };
        for (const auto& c : cases)
            QCOMPARE(f.view->GetCellText(c.row, c.position), QString::fromLatin1(c.text));
        // The US format swaps day and month but keeps the dots.
        g_bUSDateFormat = TRUE;
        QCOMPARE(f.view->GetCellText(0, 1), QStringLiteral("02.03.2001 04:05:06"));
    }

    void coloursOfMarkedAndPlainRecords()
    {
        Fixture f;
        // Record 1 is marked, while records 0 and 2 stay plain.
        for (int i = 0; i < 3; ++i)
            f.Add({ 1, 2, 3 });
        f.records()->MarkRecord(1, TRUE);
        f.view->RebuildList(false);
        ColorRef color = 0;
        // A marked record answers with 0xFF0000 in every column.
        for (int column = 0; column < 5; ++column) {
            QCOMPARE(f.Ask(1, column, &color), 1);
            QCOMPARE(color, 0xFF0000u);
        }
        struct Case {
            int column;
            int answer;
            ColorRef color;
        };
        // A plain record colours its record, date and first-word columns; later words answer 0 and
        // keep the list's own colour.
        const Case cases[] = { { 0, 1, 0x808080 }, { 1, 1, 0x808000 }, { 2, 1, 0x808080 }, { 3, 0, 0 }, { 4, 0, 0 } };
        for (const auto& c : cases) {
            color = 0;
            QCOMPARE(f.Ask(0, c.column, &color), c.answer);
            if (c.answer)
                QCOMPARE(color, c.color);
        }
        // Choices requests get no answer from this view.
        CellDataRequest choices;
        choices.kind = CellRequestKind::Choices;
        choices.row = 1;
        QCOMPARE(f.view->OnRequestCellData(choices), 0);
    }

    void rebuildWithRecordsMarksModifiedRetitleDoesNot()
    {
        Fixture f;
        // The flag is cleared first, so the empty rebuild can be seen not to set it.
        f.doc->SetModifiedFlag(false);
        f.view->RebuildList(false);
        QVERIFY(!f.doc->IsModified());
        f.Add({ 1, 2 });
        f.Add({ 1, 2, 3, 4, 5 });
        f.view->RebuildList(false);
        QVERIFY(f.doc->IsModified());
        QCOMPARE(f.view->GetItemCount(), 2);
        // Seven columns: record, date and the five words of the longest record.
        QCOMPARE(f.view->GetColumnCount(), 7);
        // The message rebuilds and retitles the existing columns.
        f.records()->RemoveAllRecords();
        f.view->SetColumnTitle(3, QStringLiteral("x"));
        f.Add({ 9, 9, 9, 9, 9 });
        f.doc->SetModifiedFlag(false);
        // wParam 1 retitles the columns: the overwritten title "x" goes back to "Ch. 2", and the
        // message returns 0.
        QCOMPARE(SendWindowMessage(f.view, WM_REBUILD_RECORD_LIST, 1, 0), qintptr(0));
        QCOMPARE(f.view->GetColumnTitle(3), QStringLiteral("Ch. 2"));
        QCOMPARE(f.view->GetItemCount(), 1);
        // New titles alone (values computed again) change nothing of the
        // document.
        QVERIFY(!f.doc->IsModified());
        // After the store was emptied the list keeps its columns, no rows.
        f.records()->RemoveAllRecords();
        // An update with the store empty clears the rows but leaves the columns in place.
        f.view->OnUpdate(nullptr, 0, nullptr);
        QCOMPARE(f.view->GetItemCount(), 0);
        QCOMPARE(f.view->GetColumnCount(), 7);
    }

    void movedColumnShowsItsOwnChannel()
    {
        Fixture f;
        f.Add({ 11, 22, 33 });
        f.view->RebuildList(false);
        // MoveColumn(2, 5) puts "Ch. 1" after the last column, at position 4.
        QVERIFY(f.view->MoveColumn(2, 5)); // "Ch. 1" to the end
        QCOMPARE(f.view->GetColumnTitle(4), QStringLiteral("Ch. 1"));
        // Cells follow the column's channel, not its position: position 4 shows word 1, and
        // position 2, now "Ch. 2", shows word 2.
        QCOMPARE(f.view->GetCellText(0, 4), QStringLiteral("0011"));
        QCOMPARE(f.view->GetCellText(0, 2), QStringLiteral("0022"));
    }

    // A record of a million words (a text whose lines end in CR alone reads
    // as one): one column per word, each as wide as its title or its widest
    // value, built and retitled in one pass; the far end of the list is
    // reached with the scroll bar and its cells answer a click.
    void recordOfAMillionWordsShowsAndAnswers()
    {
        Fixture f;
        constexpr int kWords = 1000000;
        WordArray words(kWords);
        for (int i = 0; i < kWords; ++i)
            words[std::size_t(i)] = i % 9973;
        words.back() = MissingWord;
        f.Add(words);
        f.Add({ 1, 2, 3 });
        f.view->RebuildList(false);
        // The columns are the record, the date and one per word.
        QCOMPARE(f.view->GetColumnCount(), kWords + 2);
        QCOMPARE(f.view->GetItemCount(), 2);
        // Titles and widths as the list measures them, digit counts alike:
        // a column as wide as its title or as the widest word it can show
        // (five digits), whichever is wider, and a margin.
        const QFontMetrics metrics(f.view->font());
        // The widest word is "****" or five of any one digit, measured in the view's font, because
        // digit widths may differ.
        int widestWord = metrics.horizontalAdvance(QStringLiteral("****"));
        for (char digit = '0'; digit <= '9'; ++digit)
            widestWord = std::max(widestWord, metrics.horizontalAdvance(QString(5, QLatin1Char(digit))));
        // Position p is titled "Ch. p-1"; the positions around 10, 100, 1000 and so on cover
        // titles that gain a digit.
        for (int position : { 2, 10, 11, 12, 101, 1001, 99999, 100001, 543210, kWords + 1 }) {
            const QString title = f.view->GetColumnTitle(position);
            QCOMPARE(title, QStringLiteral("Ch. %1").arg(position - 1));
            QCOMPARE(f.view->GetColumnWidth(position), std::max(metrics.horizontalAdvance(title), widestWord) + 15);
        }
        // Column 2's width comes from the five-digit words, which are wider than its title.
        QVERIFY(f.view->GetColumnWidth(2) > metrics.horizontalAdvance(QStringLiteral("Ch. 1")) + 15);

        // The user takes the scroll bar to its end (End on the bar) and
        // clicks the last cell of the first row.
        QScrollBar* bar = f.view->horizontalScrollBar();
        QTest::keyClick(bar, Qt::Key_End);
        QCOMPARE(bar->value(), bar->maximum());
        // 1000 · kWords / 100 is 10,000,000, more than ten pixels per column on average; the
        // product 1,000,000,000 still fits in an int.
        QVERIFY(bar->maximum() > 1000 * kWords / 100);
        // Row 0's right edge minus the last column's width is that column's left edge, so the
        // click lands 5 px inside it.
        const int lastLeft = f.view->GetRowRect(0).right() - f.view->GetColumnWidth(kWords + 1);
        QTest::mouseClick(f.view->viewport(), Qt::LeftButton, {}, QPoint(lastLeft + 5, f.view->GetRowRect(0).center().y()));
        // QTRY_COMPARE polls until the focused column matches or the timeout runs out.
        QTRY_COMPARE(f.view->GetFocusedColumn(), kWords + 1);
        QVERIFY(f.view->IsRowSelected(0));
        QCOMPARE(f.view->GetCellText(0, kWords + 1), QStringLiteral("****"));
        // Record 1 is three words long, so its last column is empty.
        QCOMPARE(f.view->GetCellText(1, kWords + 1), QString());
        // Left arrow walks back a column, in view.
        QTest::keyClick(f.view, Qt::Key_Left);
        QCOMPARE(f.view->GetFocusedColumn(), kWords);
        QRect cell;
        // After Left, the focused cell is scrolled into view and hit-tests to row 0.
        QVERIFY(f.view->GetSubItemRect(0, kWords, cell));
        QVERIFY(f.view->viewport()->rect().contains(cell.center()));
        QCOMPARE(f.view->SubItemHitTest(cell.center()), 0);
        QVERIFY(f.view->window()->grab().save(QDir(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR)).filePath(
            QStringLiteral("rawdataview-million-words.png"))));

        // The station's names change: the columns are retitled, not rebuilt.
        f.doc->SetModifiedFlag(false);
        // Retitling a million columns keeps the column count and leaves the document unmodified.
        QCOMPARE(SendWindowMessage(f.view, WM_REBUILD_RECORD_LIST, 1, 0), qintptr(0));
        QCOMPARE(f.view->GetColumnCount(), kWords + 2);
        QCOMPARE(f.view->GetColumnTitle(kWords + 1), QStringLiteral("Ch. %1").arg(kWords));
        QVERIFY(!f.doc->IsModified());
    }

    void dataloggerModeScrollsToTheNewestRecord()
    {
        Fixture f;
        // 500 one-word records, far more than the 400-px-high window can show at once.
        for (int i = 0; i < 500; ++i)
            f.Add({ i });
        f.doc->m_bDataloggerMode = TRUE;
        f.view->RebuildList(false);
        // Datalogger mode scrolls to the newest record; without it, the list starts at the top.
        QVERIFY(f.view->GetTopIndex() > 400);
        f.doc->m_bDataloggerMode = FALSE;
        f.view->RebuildList(false);
        QCOMPARE(f.view->GetTopIndex(), 0);
    }

    void contextMenuFollowsItsRules()
    {
        Fixture f;
        int ran = 0;
        // Each handler only counts its runs. ClearAllRecords gets no handler, and it stays
        // disabled.
        for (int id : { RawViewCmd::SplitRecord, RawViewCmd::DeleteSelected, RawViewCmd::AutodetectInterval,
                 RawViewCmd::Undo, RawViewCmd::SearchDoubtful, RawViewCmd::InsertTimeStamp })
            CMarlogView::SetCommandHandler(id, [&ran](CMarlogView*) { ++ran; });
        // Record 0 starts with 3 and record 1 with 7.
        f.Add({ 3, 1 });
        f.Add({ 7, 0, 1, 1, 0, 0 });
        f.view->RebuildList(false);
        // Builds a fresh menu on every call, so it reflects the current selection and store.
        // Submenu actions are appended to the list being walked, so nested menus are searched too.
        auto enabled = [&](int command) {
            std::unique_ptr<QMenu> menu = f.view->CreateContextMenu();
            QList<QAction*> actions = menu->actions();
            for (int i = 0; i < actions.size(); ++i)
                if (QMenu* sub = actions[i]->menu())
                    actions += sub->actions();
            for (QAction* a : actions)
                if (a->data().toInt() == command)
                    return a->isEnabled();
            return false;
        };
        // With no selection only the search is enabled; split, delete and time stamp need a
        // selected row.
        QVERIFY(enabled(RawViewCmd::SearchDoubtful));
        QVERIFY(!enabled(RawViewCmd::SplitRecord));
        QVERIFY(!enabled(RawViewCmd::DeleteSelected));
        QVERIFY(!enabled(RawViewCmd::InsertTimeStamp));
        QVERIFY(!enabled(RawViewCmd::AutodetectInterval)); // record 0 is no time stamp
        QVERIFY(!enabled(RawViewCmd::Undo));
        QVERIFY(!enabled(RawViewCmd::ClearAllRecords)); // no handler yet
        f.view->SetRowSelected(1, true);
        // Undo follows the document's m_bUndoAvailable flag.
        f.doc->m_bUndoAvailable = TRUE;
        QVERIFY(enabled(RawViewCmd::SplitRecord));
        QVERIFY(enabled(RawViewCmd::DeleteSelected));
        QVERIFY(enabled(RawViewCmd::Undo));
        // Removing record 0 moves the record that starts with 7 to the front, and interval
        // detection turns on.
        f.records()->RemoveRecord(0);
        QVERIFY(enabled(RawViewCmd::AutodetectInterval));
        // RunCommand runs the handler when one is set and returns false when none is.
        QVERIFY(f.view->RunCommand(RawViewCmd::SplitRecord));
        QCOMPARE(ran, 1);
        QVERIFY(!f.view->RunCommand(RawViewCmd::ClearAllRecords));
    }

    void toolBarDocksRightWithLaterCommandsDisabled()
    {
        Fixture f;
        // The view makes its own toolbar, a CCoolBar docked on the right of the frame.
        QToolBar* bar = f.view->ViewToolBar();
        QVERIFY(bar);
        QCOMPARE(f.frame->toolBarArea(bar), Qt::RightToolBarArea);
        QVERIFY(qobject_cast<CCoolBar*>(bar));
        QList<int> commands;
        for (QAction* a : ToolBarCommands(bar))
            if (!a->isSeparator())
                commands << a->data().toInt();
        // The IDs are compared as numbers, in toolbar order, with separators skipped.
        QCOMPARE(commands, QList<int>({ 57643, 32794, 32809, 32818, 57606, 57609, 57607, 32774, 32773, 32785,
                               32786, 32787, 32789 }));
        QVERIFY(f.view->ToolBarAction(RawViewCmd::RebuildList)->isEnabled());
        // Print stays disabled until a handler is set and UpdateCommandUI refreshes the actions.
        QVERIFY(!f.view->ToolBarAction(RawViewCmd::Print)->isEnabled());
        CMarlogView::SetCommandHandler(RawViewCmd::Print, [](CMarlogView*) { });
        f.view->UpdateCommandUI();
        QVERIFY(f.view->ToolBarAction(RawViewCmd::Print)->isEnabled());
        f.Add({ 1 });
        // Triggering the toolbar's rebuild action fills the list with the record just added.
        f.view->ToolBarAction(RawViewCmd::RebuildList)->trigger();
        QCOMPARE(f.view->GetItemCount(), 1);
        // The toolbar follows the view in and out of sight.
        f.view->hide();
        QVERIFY(bar->isHidden());
        f.view->show();
        QVERIFY(!bar->isHidden());
    }

    void listAppearanceSwitchesRequestsAndGrid()
    {
        Fixture f;
        // The view starts colour-coded.
        QVERIFY(f.view->IsColorCoded());
        // The three flags map to cell requests, horizontal grid lines and vertical grid lines, in
        // that order.
        f.view->ApplyListAppearance(false, true, false);
        QCOMPARE(f.view->GetReportStyle() & (RPTS_CELLREQUESTS | RPTS_HGRID | RPTS_VGRID), RPTS_HGRID);
        f.view->ApplyListAppearance(true, false, true);
        QCOMPARE(f.view->GetReportStyle() & (RPTS_CELLREQUESTS | RPTS_HGRID | RPTS_VGRID),
            RPTS_CELLREQUESTS | RPTS_VGRID);
        QVERIFY(!f.view->HasHorzGridLines());
        QVERIFY(f.view->HasVertGridLines());
    }

    void screenshotShowsColumnsColoursAndHeader()
    {
        Fixture f;
        f.frame->resize(900, 500);
        const TimeTag start = TimeTag::fromParts(2024, 5, 17, 8, 0, 0);
        // Every tenth record starts with 7 and the rest with 1000 + i, followed by seven more
        // words below 4096. Every seventeenth record from record 5 on has word 3 missing, and the
        // times step by 600 s.
        for (int i = 0; i < 300; ++i) {
            WordArray words { i % 10 == 0 ? 7 : 1000 + i };
            for (int c = 1; c < 8; ++c)
                words.push_back((i * 37 + c * 101) % 4096);
            if (i % 17 == 5)
                words[3] = MissingWord;
            f.Add(words, start + DateSpan::fromSeconds(600.0 * i));
        }
        // Records 3 and 4 are marked.
        f.records()->MarkRecord(3, TRUE);
        f.records()->MarkRecord(4, TRUE);
        f.view->RebuildList(false);
        f.view->ApplyListAppearance(true, true, true);
        // Keeping the selection visible lets row 7's highlight show in the shot even without
        // focus.
        f.view->SetShowSelectionAlways(true);
        f.view->SetRowSelected(7, true);
        QApplication::processEvents();
        const QImage shot = f.frame->grab().toImage();
        // mkpath makes the artifact folder, if it is missing, before the save.
        QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
        const QString path = QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/rawdataview.png");
        QVERIFY(shot.save(path));
        qInfo("screenshot: %s", qPrintable(path));
        // Only the viewport is grabbed for the colour checks, which leaves out the header and the
        // toolbar.
        const QImage list = f.view->viewport()->grab().toImage();
        auto has = [&](const QColor& c) {
            for (int y = 0; y < list.height(); ++y)
                for (int x = 0; x < list.width(); ++x)
                    if (list.pixelColor(x, y).rgb() == c.rgb())
                        return true;
            return false;
        };
        QVERIFY(has(kBlue));
        QVERIFY(has(kGrey));
        QVERIFY(has(kTeal));
        // Ten header sections: record, date and the eight words of each record.
        QCOMPARE(f.view->GetHeader()->count(), 10);
    }
};

QTEST_MAIN(RawDataViewTest)
#include "rawdataview_test.moc"
