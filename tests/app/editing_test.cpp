// The record editing and time stamp commands of the raw data view on a
// record document in a main frame: the records they leave, the undo copy
// and the messages.
#include "mainframe_fixture.h"

#include "dialogs/recorddialogs.h"
#include "dialogs/recordtextedit.h"
#include "dialogs/wordlistview.h"
#include "listkit/widgets/controlid.h"
#include "support/recordeditkeys.h"
#include "editing/recordediting.h"
#include "mainframe/framewiring.h"
#include "rawdataview/marlogview.h"
#include "rawdataview/viewcommands.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QTimeEdit>
#include <QTimer>
#include <QScrollBar>

#include <functional>

namespace {

// Runs fn on the modal dialog of type T once it shows.
template <class T>
void WhenModal(std::function<void(T*)> fn)
{
    // The timer is set up before the command that opens the dialog is run; that command does not
    // return while the modal dialog shows, so fn can only run from the timer ticking inside the
    // dialog's event loop. It is allocated on the heap because it must outlive this function.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, fn] {
        // activeModalWidget is null, or of another type, until the wanted dialog shows, so the
        // timer keeps polling until a T appears and never stops otherwise.
        if (auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Stopping comes before fn so that fn runs once, even when fn's clicks and key presses
            // spin the event loop. deleteLater puts off deleting the timer until this slot has
            // returned.
            poll->stop();
            poll->deleteLater();
            fn(dlg);
        }
    });
    // The timer polls every 10 ms.
    poll->start(10);
}

// Keeps a picture of a dialog as it shows under the test's artifacts.
void KeepPicture(QWidget* dialog, const char* name)
{
    // The folder comes from a macro set when building; mkpath also creates missing parent folders
    // and succeeds when the folder is already there.
    const QString folder = QStringLiteral(MARLOG_TEST_ARTIFACT_DIR);
    QDir().mkpath(folder);
    // grab renders the dialog as it shows into a pixmap; save takes the image format from the
    // name's suffix, such as ".png".
    dialog->grab().save(folder + QLatin1Char('/') + QLatin1String(name));
}

// Minute(m) is 12:m:00 on 1 June 2024. Record i from Fill carries Minute(i), and the stamp words
// {7, 24, 6, 1, 12, m} used below name the same moment.
TimeTag Minute(int m)
{
    return TimeTag::fromParts(2024, 6, 1, 12, m, 0);
}

} // namespace

// One program and one document serve every test. Each test refills the store through Fill or
// RemoveAllRecords, and init clears the recorded boxes and the undo flag, so no test leans on the
// records or messages another one left.
class EditingTest : public QObject {
    Q_OBJECT
    mainframe_test::Program program;
    std::unique_ptr<CMarlogDoc> doc;
    CChildFrame* child = nullptr;

    // Every helper goes through child and doc, which initTestCase sets up; none of them can be
    // used before it.
    CMarlogView* View() const { return qobject_cast<CMarlogView*>(child->View()); }
    IKVBRawdata* Store() const { return doc->m_pRawdata.get(); }
    // Count reads the store, not the list; tests that compare it with GetItemCount also check that
    // the list was rebuilt.
    int Count() const
    {
        std::int32_t n = 0;
        Store()->GetRecordCount(&n);
        return n;
    }
    // The record's time is read and dropped.
    WordArray Words(int i) const
    {
        WordArray w;
        TimeTag t;
        Store()->GetRecord(i, &w, &t);
        return w;
    }
    // A record without a valid time reads back as a TimeTag whose valid is false, which is what
    // the !Time(i).valid checks test.
    TimeTag Time(int i) const
    {
        TimeTag t;
        Store()->GetRecordTime(i, &t);
        return t;
    }
    // Measurements {4490, i} at 12:00 + i minutes.
    void Fill(int n)
    {
        // Records are added through the document, then the list is rebuilt, so the row numbers
        // that Select and GetRowRect use match record indices.
        Store()->RemoveAllRecords();
        for (int i = 0; i < n; ++i)
            doc->AddRecord({ 4490, i }, Minute(i));
        View()->RebuildList(false);
    }
    void Select(std::initializer_list<int> rows)
    {
        // The selection is cleared first so rows left selected by an earlier test are not added to
        // the new one.
        View()->ClearSelection();
        for (int r : rows)
            View()->SetRowSelected(r, true);
    }

private slots:
    void initTestCase()
    {
        // The three Install calls run before the program starts and before the document and its
        // view are made.
        InstallFrameHooks();
        InstallRawDataView();
        InstallRecordEditing();
        QVERIFY(program.Start());
        child = program.NewDocument(doc);
        QVERIFY(child);
        // The view's initial update is called by hand once the document exists.
        View()->OnInitialUpdate();
    }

    void init()
    {
        // init runs before each test function and each data row: the box list then holds only this
        // test's messages, and the undo flag shows only whether this test's commands saved a copy.
        program.boxes.clear();
        doc->m_bUndoAvailable = FALSE;
    }

    void cleanupTestCase()
    {
        // The document is closed before its pointer is released and the frame is reset.
        doc->OnCloseDocument();
        doc.release();
        program.frame.reset();
    }

    // Deleting keeps the time reference of the following records through a
    // stamp, once per block, and never before a stamp or past the end.
    void deleteSelected_data()
    {
        // selected: rows to delete; stampAfter6: record 6 is first turned into a stamp at 12:30;
        // count: records left; stampAt: index where a new stamp is expected, -1 for none;
        // stampMinute: that stamp's minute.
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<bool>("stampAfter6");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("stampAt");
        QTest::addColumn<int>("stampMinute");
        // Middle: 10 − 1 + 1 stamp = 10, with the stamp at 5 carrying minute 6, the time of the
        // record that follows. Last: no next record, so 9 and no stamp. Block: 10 − 3 + 1 = 8,
        // with one stamp at 2 carrying minute 5. Before a stamp: record 6 is already one, so none
        // is added and 9 remain.
        QTest::newRow("middle") << QList<int> { 5 } << false << 10 << 5 << 6;
        QTest::newRow("last") << QList<int> { 9 } << false << 9 << -1 << 0;
        QTest::newRow("block") << QList<int> { 2, 3, 4 } << false << 8 << 2 << 5;
        QTest::newRow("before a stamp") << QList<int> { 5 } << true << 9 << 5 << 0;
    }
    void deleteSelected()
    {
        QFETCH(QList<int>, selected);
        QFETCH(bool, stampAfter6);
        QFETCH(int, count);
        QFETCH(int, stampAt);
        QFETCH(int, stampMinute);
        Fill(10);
        if (stampAfter6) {
            const WordArray stamp { 7, 24, 6, 1, 12, 30 };
            // SetRecord at index 6 replaces record 6 rather than inserting one.
            Store()->SetRecord(&stamp, Minute(30), 6);
            View()->RebuildList(false);
        }
        View()->ClearSelection();
        for (int r : selected)
            View()->SetRowSelected(r, true);
        // These are the words of the record just after the last selected row, taken before
        // deleting, so it can be checked that this record comes right after the new stamp.
        const WordArray before = Words(selected.last() + 1);
        QVERIFY(View()->RunCommand(RawViewCmd::DeleteSelected));
        QCOMPARE(Count(), count);
        QCOMPARE(View()->GetItemCount(), count);
        if (stampAt >= 0 && !stampAfter6) {
            QCOMPARE(Words(stampAt), (WordArray { 7, 24, 6, 1, 12, stampMinute }));
            QCOMPARE(Time(stampAt), Minute(stampMinute));
            QCOMPARE(Words(stampAt + 1), before);
        }
        // The old stamp at 6 slides down to 5 once record 5 is gone, with no second stamp in front
        // of it.
        if (stampAfter6)
            QCOMPARE(Words(5), (WordArray { 7, 24, 6, 1, 12, 30 }));
        // One undo brings the records back, a second one does nothing.
        QVERIFY(View()->IsCommandEnabled(RawViewCmd::Undo));
        QVERIFY(View()->RunCommand(RawViewCmd::Undo));
        // Undo brings back all 10 records; after it Undo is disabled, so only one step is kept.
        QCOMPARE(Count(), 10);
        QCOMPARE(Words(selected.first()), (WordArray { 4490, selected.first() }));
        QVERIFY(!View()->IsCommandEnabled(RawViewCmd::Undo));
        QVERIFY(!View()->RunCommand(RawViewCmd::Undo));
    }

    void collateJoinsWithNextKeepingFirstTime()
    {
        Fill(4);
        Select({ 1 });
        // Record 1 takes record 2's words on its end and keeps its own time, which leaves 3
        // records.
        QVERIFY(View()->RunCommand(RawViewCmd::CollateWithNext));
        QCOMPARE(Count(), 3);
        QCOMPARE(Words(1), (WordArray { 4490, 1, 4490, 2 }));
        QCOMPARE(Time(1), Minute(1));
        QVERIFY(doc->m_bUndoAvailable);

        // The last record has no next one: nothing changes, no undo saved.
        doc->m_bUndoAvailable = FALSE;
        Select({ 2 });
        View()->RunCommand(RawViewCmd::CollateWithNext);
        QCOMPARE(Count(), 3);
        QVERIFY(!doc->m_bUndoAvailable);
    }

    void editOneRecordKeepsItsTime()
    {
        Fill(3);
        Select({ 1 });
        QString label;
        QString shown;
        WhenModal<CEditRecordDlg>([&](CEditRecordDlg* dlg) {
            label = dlg->m_strLabel;
            shown = dlg->Field()->text();
            // Two blanks and a lone carriage return separate numbers like one blank, so the text
            // reads as {12, 34, 56}.
            dlg->Field()->setText(QStringLiteral("12  34\r56"));
            dlg->accept();
        });
        QVERIFY(View()->RunCommand(RawViewCmd::EditRecords));
        QCOMPARE(label, QStringLiteral("Record no: 1"));
        // Each word shows as at least four digits followed by a blank.
        QCOMPARE(shown, QStringLiteral("4490 0001 "));
        QCOMPARE(Words(1), (WordArray { 12, 34, 56 }));
        QCOMPARE(Time(1), Minute(1));
        QVERIFY(doc->m_bUndoAvailable);
    }

    // Records 3 and 7 selected: 3 to 7 replaced by the lines in their order,
    // a line without numbers gives no record and a short unterminated rest
    // is dropped.
    void editSeveralReplacesTheRange()
    {
        Fill(10);
        // Selecting rows 3 and 7 puts the five records 3 to 7 in the dialog.
        Select({ 3, 7 });
        QString shown;
        WhenModal<CEditRecordsDlg>([&](CEditRecordsDlg* dlg) {
            shown = dlg->Field()->text();
            // Of the four lines, "1 2" and "3 4" give records, the empty line gives none and "12"
            // is an unterminated rest under four characters, so 10 − 5 + 2 = 7 records remain and
            // old records 8 and 9 move to 5 and 6.
            dlg->Field()->setText(QStringLiteral("1 2\n\n3 4\n12"));
            dlg->accept();
        });
        QVERIFY(View()->RunCommand(RawViewCmd::EditRecords));
        QVERIFY(shown.startsWith(QStringLiteral("4490 0003 ")));
        QVERIFY(shown.endsWith(QStringLiteral("4490 0007 ")));
        QCOMPARE(Count(), 7);
        QCOMPARE(Words(3), (WordArray { 1, 2 }));
        QCOMPARE(Words(4), (WordArray { 3, 4 }));
        // Records made from the text get no valid time.
        QVERIFY(!Time(3).valid);
        QCOMPARE(Words(5), (WordArray { 4490, 8 }));
        QCOMPARE(Words(6), (WordArray { 4490, 9 }));
        QCOMPARE(program.boxes.texts(),
            QStringList { QStringLiteral("The time tag synchronization may be altered.\nPlease re-calculate time tags afterwards.") });
    }

    // A double click (the list sends it for Enter as well) edits the selection.
    void doubleClickOpensTheEditor()
    {
        Fill(3);
        Select({ 2 });
        bool shown = false;
        WhenModal<CEditRecordDlg>([&](CEditRecordDlg* dlg) {
            shown = dlg->m_strLabel == QStringLiteral("Record no: 2");
            dlg->reject();
        });
        // The signal is emitted directly, as the list would emit it, without a mouse event.
        emit View()->NotifyDblClk(2);
        QVERIFY(shown);
        // The editor was rejected, so no undo copy was saved.
        QVERIFY(!doc->m_bUndoAvailable);
    }

    // The edit dialogs, opened by a double click or by Enter on the list and
    // closed with their OK button: a missing word shown as "-001" comes
    // back missing, "-1" typed for a word gives the missing word, and only
    // the words the user typed over change.
    void editedTextKeepsMissingWords_data()
    {
        // rows: rows clicked, the first plainly and the rest with Control; byEnter: Return on the
        // view instead of a double click; words: the expected words of each row, where -1 is
        // compared with the stored missing word.
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<QStringList>("typed"); // one line per record; none: OK on the text as shown
        QTest::addColumn<QList<QList<int>>>("words");
        const QList<int> one { 4490, -1, 1, -1 };
        const QList<int> two { 4490, -1, 2, -1 };
        QTest::newRow("one record, double click, unchanged") << QList<int> { 1 } << false << QStringList() << QList<QList<int>> { one };
        QTest::newRow("one record, Enter, unchanged") << QList<int> { 1 } << true << QStringList() << QList<QList<int>> { one };
        QTest::newRow("one record, one word changed")
            << QList<int> { 1 } << false << QStringList { QStringLiteral("4490 -001 0777 -001 ") }
            << QList<QList<int>> { { 4490, -1, 777, -1 } };
        // "-1", "-001" and "-01" all give the missing word; "12" without a trailing blank is still
        // kept, since a single record has no dropped rest.
        QTest::newRow("one record, missing words typed")
            << QList<int> { 1 } << false << QStringList { QStringLiteral("-1 -001 0005 -01 12") }
            << QList<QList<int>> { { -1, -1, 5, -1, 12 } };
        QTest::newRow("two records, Enter, unchanged") << QList<int> { 1, 2 } << true << QStringList() << QList<QList<int>> { one, two };
        // In the second line "-1" stands where "-001" was shown and still gives the missing word;
        // only "0009" changes a word.
        QTest::newRow("two records, one word changed")
            << QList<int> { 1, 2 } << true
            << QStringList { QStringLiteral("4490 -001 0001 -001 "), QStringLiteral("4490 -1 0009 -001 ") }
            << QList<QList<int>> { one, { 4490, -1, 9, -1 } };
    }
    void editedTextKeepsMissingWords()
    {
        QFETCH(QList<int>, rows);
        QFETCH(bool, byEnter);
        QFETCH(QStringList, typed);
        QFETCH(QList<QList<int>>, words);
        Store()->RemoveAllRecords();
        // Words 1 and 3 of each record are missing, so every row shows "-001" twice.
        for (int i = 0; i < 4; ++i)
            doc->AddRecord({ 4490, MissingWord, i, MissingWord }, Minute(i));
        View()->RebuildList(false);
        QWidget* list = View()->viewport();
        // Real clicks select the rows, and the check after them confirms the clicks landed on the
        // intended rows.
        QTest::mouseClick(list, Qt::LeftButton, {}, View()->GetRowRect(rows.front()).center());
        for (int row : rows.mid(1))
            QTest::mouseClick(list, Qt::LeftButton, Qt::ControlModifier, View()->GetRowRect(row).center());
        QCOMPARE(View()->GetSelectedRows(), std::vector<int>(rows.begin(), rows.end()));

        QString shown;
        bool answered = false;
        // One selected row opens the single-record dialog and several open the multi-record one.
        if (rows.size() == 1) {
            WhenModal<CEditRecordDlg>([&](CEditRecordDlg* dlg) {
                shown = dlg->Field()->text();
                TypeOverAndConfirm(dlg, dlg->Field(), typed);
                answered = true;
            });
        } else {
            WhenModal<CEditRecordsDlg>([&](CEditRecordsDlg* dlg) {
                shown = dlg->Field()->text();
                TypeOverAndConfirm(dlg, dlg->Field(), typed);
                answered = true;
            });
        }
        if (byEnter)
            QTest::keyClick(View(), Qt::Key_Return);
        else
            QTest::mouseDClick(list, Qt::LeftButton, {}, View()->GetRowRect(rows.front()).center());
        QVERIFY(answered);
        // The %1 is the first row's index, so row 1 must show "4490 -001 0001 -001 ".
        QVERIFY2(shown.startsWith(QStringLiteral("4490 -001 000%1 -001 ").arg(rows.front())), qPrintable(shown));
        // No box but the multi-record note: nothing was refused.
        QCOMPARE(program.boxes.texts().size(), rows.size() == 1 ? 0 : 1);
        QCOMPARE(Count(), 4);
        for (qsizetype k = 0; k < rows.size(); ++k) {
            const WordArray stored = Words(rows[k]);
            QCOMPARE(QList<int>(stored.begin(), stored.end()), words[k]);
        }
        // Rows 0 and 3 were never selected, so they must keep their missing words.
        QCOMPARE(Words(0), (WordArray { 4490, MissingWord, 0, MissingWord }));
        QCOMPARE(Words(3), (WordArray { 4490, MissingWord, 3, MissingWord }));
    }

    // A minus sign anywhere but in front of the missing word is refused at
    // that sign, and the dialog stays open on it.
    void minusSignOfAnotherNumberIsRefused()
    {
        Fill(2);
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, View()->GetRowRect(1).center());
        int selectedAt = -1;
        bool stayed = false;
        WhenModal<CEditRecordDlg>([&](CEditRecordDlg* dlg) {
            // Control+A selects the whole text so the keys typed replace it.
            QTest::keyClick(dlg->Field(), Qt::Key_A, Qt::ControlModifier);
            // "-001" is the missing word, but the minus of "-5" sits at index 5 (after "-001" and
            // a blank), so the check expects the refusal to select from there.
            QTest::keyClicks(dlg->Field(), QStringLiteral("-001 -5 7"));
            // These tests press the button with control id 1 as OK.
            QTest::mouseClick(static_cast<QAbstractButton*>(FindControl(dlg, 1)), Qt::LeftButton);
            stayed = dlg->isVisible();
            selectedAt = dlg->Field()->selectionStart();
            dlg->reject();
        });
        QTest::mouseDClick(View()->viewport(), Qt::LeftButton, {}, View()->GetRowRect(1).center());
        QVERIFY(stayed);
        QCOMPARE(selectedAt, 5);
        QCOMPARE(program.boxes.texts(), QStringList { QStringLiteral("Illegal character: '-'") });
        // The rejected dialog left record 1 as it was.
        QCOMPARE(Words(1), (WordArray { 4490, 1 }));
    }

    void splitMakesTheRestANewRecord()
    {
        Fill(3);
        const WordArray longer { 4490, 1, 2, 3, 4 };
        Store()->SetRecord(&longer, Minute(1), 1);
        View()->RebuildList(false);
        Select({ 1 });
        WhenModal<CSplitRecordDlg>([&](CSplitRecordDlg* dlg) {
            // Clicking word row 3 splits before the word at index 3, so {4490, 1, 2, 3, 4} becomes
            // {4490, 1, 2} and {3, 4}.
            QTest::mouseClick(dlg->WordList()->viewport(), Qt::LeftButton, {}, dlg->WordList()->RowRect(3).center());
            QTest::mouseClick(static_cast<QAbstractButton*>(FindControl(dlg, 1)), Qt::LeftButton);
        });
        QVERIFY(View()->RunCommand(RawViewCmd::SplitRecord));
        QCOMPARE(Count(), 4);
        QCOMPARE(Words(1), (WordArray { 4490, 1, 2 }));
        QCOMPARE(Words(2), (WordArray { 3, 4 }));
        QCOMPARE(View()->GetSelectedRows(), (std::vector<int> { 1 }));
        QVERIFY(doc->m_bUndoAvailable);

        // Cancelled: nothing changes.
        doc->m_bUndoAvailable = FALSE;
        WhenModal<CSplitRecordDlg>([](CSplitRecordDlg* dlg) { dlg->reject(); });
        // The command still reports it ran even though the dialog was cancelled.
        QVERIFY(View()->RunCommand(RawViewCmd::SplitRecord));
        QCOMPARE(Count(), 4);
        QVERIFY(!doc->m_bUndoAvailable);
    }

    // A record far wider than a line edit holds: Edit record opened by a
    // double click and closed with Return as it shows leaves every word, also
    // those no typing gives (above 65535, other negatives); a word typed
    // over at the far end changes that word only. Edit records over a
    // selection holding it gives it back whole, and the split list reaches
    // its last word.
    void wideRecordThroughTheEditDialogs()
    {
        WordArray wide(1'000'000);
        // Every 4099th word from index 7 is missing, every 5003rd from index 11 is above 70000,
        // and every 7919th from index 3 is -5; the others are i modulo 12346, so the text begins
        // "0000 0001 0002 -005 ".
        for (std::size_t i = 0; i < wide.size(); ++i)
            wide[i] = i % 4099 == 7 ? MissingWord : i % 5003 == 11 ? std::int32_t(70000 + i) : i % 7919 == 3 ? -5 : std::int32_t(i % 12346);
        Fill(3);
        Store()->SetRecord(&wide, Minute(1), 1);
        View()->RebuildList(false);
        QWidget* list = View()->viewport();
        const QPoint row1 = View()->GetRowRect(1).center();
        QTest::mouseClick(list, Qt::LeftButton, {}, row1);

        QString start;
        WhenModal<CEditRecordDlg>([&](CEditRecordDlg* dlg) {
            start = dlg->Field()->Text().text(0, 0, 20);
            KeepPicture(dlg, "edit-record-wide.png");
            // Return in the field is the dialog's OK, as in a line edit.
            QTest::keyClick(dlg->Field(), Qt::Key_Return);
            // When Return did not close the dialog, rejecting it lets the test carry on instead of
            // waiting on the modal; the undo check below then fails.
            if (dlg->isVisible())
                dlg->reject();
        });
        QTest::mouseDClick(list, Qt::LeftButton, {}, row1);
        QCOMPARE(start, QStringLiteral("0000 0001 0002 -005 "));
        QVERIFY(program.boxes.texts().isEmpty());
        QVERIFY(doc->m_bUndoAvailable); // taken as OK
        QVERIFY(Words(1) == wide);
        QCOMPARE(Time(1), Minute(1));

        // The last word typed over: to the end, one word back, Delete it.
        WhenModal<CEditRecordDlg>([&](CEditRecordDlg* dlg) {
            CRecordTextEdit* field = dlg->Field();
            // Control+End reaches the end of the text, Backspace removes the trailing blank, and
            // Control+Shift+Left selects the last word so typing replaces it.
            QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(field, Qt::Key_Backspace);
            QTest::keyClick(field, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
            QTest::keyClicks(field, QStringLiteral("12345"));
            QTest::mouseClick(static_cast<QAbstractButton*>(FindControl(dlg, 1)), Qt::LeftButton);
        });
        // Return on the view opens the editor on the selected row, like a double click.
        QTest::keyClick(View(), Qt::Key_Return);
        // The command runs inside the key press, so the test waits until no modal widget is left
        // before reading the store.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        WordArray expected = wide;
        expected.back() = 12345;
        const WordArray edited = Words(1);
        // Sizes are compared first so that a length mismatch shows as two numbers.
        QCOMPARE(edited.size(), expected.size());
        QVERIFY(edited == expected);

        // Edit records over rows 0 to 2, OK as shown: every word of each.
        QTest::mouseClick(list, Qt::LeftButton, {}, View()->GetRowRect(0).center());
        // A Shift-click on row 2 extends the selection from row 0 to rows 0 to 2.
        QTest::mouseClick(list, Qt::LeftButton, Qt::ShiftModifier, View()->GetRowRect(2).center());
        WhenModal<CEditRecordsDlg>([&](CEditRecordsDlg* dlg) {
            // The keys move to the end of the wide line and select its last word only for the
            // picture; Home goes back before confirming.
            QTest::keyClick(dlg->Field(), Qt::Key_Down);
            QTest::keyClick(dlg->Field(), Qt::Key_End);
            QTest::keyClick(dlg->Field(), Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
            KeepPicture(dlg, "edit-records-wide.png");
            QTest::keyClick(dlg->Field(), Qt::Key_Home);
            // An empty list of typed lines confirms the text as shown.
            TypeOverAndConfirm(dlg, dlg->Field(), {});
        });
        QTest::keyClick(View(), Qt::Key_Return);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(Count(), 3);
        QCOMPARE(Words(0), (WordArray { 4490, 0 }));
        QVERIFY(Words(1) == expected);
        QCOMPARE(Words(2), (WordArray { 4490, 2 }));

        // Split before the last word: End in the list, a click on its row.
        QTest::mouseClick(list, Qt::LeftButton, {}, View()->GetRowRect(1).center());
        WhenModal<CSplitRecordDlg>([&](CSplitRecordDlg* dlg) {
            CWordListView* words = dlg->WordList();
            words->setFocus();
            QTest::keyClick(words, Qt::Key_End);
            // End scrolls the word list to its last row, so that row's rect is on screen when it
            // is clicked.
            QTest::mouseClick(words->viewport(), Qt::LeftButton, {}, words->RowRect(words->RowCount() - 1).center());
            KeepPicture(dlg, "split-record-wide.png");
            QTest::mouseClick(static_cast<QAbstractButton*>(FindControl(dlg, 1)), Qt::LeftButton);
        });
        QVERIFY(View()->RunCommand(RawViewCmd::SplitRecord));
        QCOMPARE(Count(), 4);
        QCOMPARE(Words(1).size(), expected.size() - 1);
        // The split before the last word leaves a new record holding only 12345.
        QCOMPARE(Words(2), (WordArray { 12345 }));
        program.boxes.clear();
    }

    void doubtfulLengthsSelectTheOthers()
    {
        Store()->RemoveAllRecords();
        // Five records of length 8 then five of length 9: the counts tie, and ModeRecordLength
        // picks 9 for this order, so rows 0 to 4 are the doubtful ones.
        for (int i = 0; i < 5; ++i)
            doc->AddRecord(WordArray(8, i), TimeTag {});
        for (int i = 0; i < 5; ++i)
            doc->AddRecord(WordArray(9, i), TimeTag {});
        View()->RebuildList(false);
        QVERIFY(View()->RunCommand(RawViewCmd::SearchDoubtful));
        QCOMPARE(View()->GetSelectedRows(), (std::vector<int> { 0, 1, 2, 3, 4 }));
        QCOMPARE(program.boxes.texts(), QStringList { QStringLiteral("Number of doubtful records found: 5") });

        // Three records of length 2 have no length apart from the mode.
        Fill(3);
        program.boxes.clear();
        QVERIFY(View()->RunCommand(RawViewCmd::SearchDoubtful));
        QCOMPARE(program.boxes.texts(), QStringList { QStringLiteral("No doubtful records found") });
    }

    void clearAllAsksAndCanBeUndone()
    {
        Fill(3);
        // Answering No keeps all three records.
        program.boxes.answer(IDNO);
        QVERIFY(View()->RunCommand(RawViewCmd::ClearAllRecords));
        QCOMPARE(Count(), 3);
        program.boxes.answer(IDYES);
        QVERIFY(View()->RunCommand(RawViewCmd::ClearAllRecords));
        QCOMPARE(Count(), 0);
        QCOMPARE(View()->GetItemCount(), 0);
        // Clearing an already empty list only shows a message, and the undo copy of the three
        // records stays in place for the Undo below.
        QVERIFY(View()->RunCommand(RawViewCmd::ClearAllRecords));
        QCOMPARE(program.boxes.texts().last(), QStringLiteral("The record list is already empty.!"));
        QVERIFY(View()->RunCommand(RawViewCmd::Undo));
        QCOMPARE(Count(), 3);
    }

    // The stamp is a step of its own: Undo takes it back alone, not the
    // collate before it; a cancelled dialog changes nothing and leaves
    // Undo on the collate.
    void insertTimeStampBeforeSelectionIsItsOwnUndoStep()
    {
        Fill(4);
        Select({ 2 });
        // Records 2 and 3 are collated, which leaves 3 records and an undo copy.
        QVERIFY(View()->RunCommand(RawViewCmd::CollateWithNext));
        QCOMPARE(Count(), 3);

        Select({ 1 });
        WhenModal<CTimeStampDlg>([](CTimeStampDlg* dlg) { dlg->reject(); });
        QVERIFY(View()->RunCommand(RawViewCmd::InsertTimeStamp));
        QCOMPARE(Count(), 3);
        // The cancelled stamp dialog left Undo on the collate.
        QVERIFY(View()->IsCommandEnabled(RawViewCmd::Undo));

        QDate initial;
        WhenModal<CTimeStampDlg>([&](CTimeStampDlg* dlg) {
            initial = dlg->DatePicker()->date();
            dlg->DatePicker()->setDate(QDate(1999, 12, 31));
            dlg->TimePicker()->setTime(QTime(23, 45));
            dlg->accept();
        });
        QVERIFY(View()->RunCommand(RawViewCmd::InsertTimeStamp));
        // The dialog opens on 1 June 2024, the date of the records' times.
        QCOMPARE(initial, QDate(2024, 6, 1));
        QCOMPARE(Count(), 4);
        // The stamp words are 7, the year's last two digits, month, day, hour and minute, inserted
        // before the selected record 1.
        QCOMPARE(Words(1), (WordArray { 7, 99, 12, 31, 23, 45 }));
        QCOMPARE(Time(1), TimeTag::fromParts(1999, 12, 31, 23, 45, 0));
        QCOMPARE(Words(2), (WordArray { 4490, 1 }));

        QVERIFY(View()->IsCommandEnabled(RawViewCmd::Undo));
        QVERIFY(View()->RunCommand(RawViewCmd::Undo));
        QCOMPARE(Count(), 3);
        QCOMPARE(View()->GetItemCount(), 3);
        QCOMPARE(Words(1), (WordArray { 4490, 1 }));
        // Undo removes only the stamp; the collated record stays, and Undo is then disabled.
        QCOMPARE(Words(2), (WordArray { 4490, 2, 4490, 3 }));
        QVERIFY(!View()->IsCommandEnabled(RawViewCmd::Undo));
    }

    void removeAllTimeStampsAsksFirst()
    {
        Fill(4);
        const WordArray stamp { 7, 24, 6, 1, 12, 0 };
        Store()->InsertRecord(0, &stamp, Minute(0));
        // The first insert shifts everything by one, so the second stamp lands before old record
        // 2, giving 6 records.
        Store()->InsertRecord(3, &stamp, Minute(0));
        View()->RebuildList(false);
        Select({ 0 });
        program.boxes.answer(IDNO);
        QVERIFY(View()->RunCommand(RawViewCmd::RemoveAllTimeStamps));
        QCOMPARE(Count(), 6);
        QVERIFY(program.boxes.texts().first().startsWith(QStringLiteral("Warning!\nBy removing all time stamps")));
        Select({ 0 });
        program.boxes.answer(IDYES);
        QVERIFY(View()->RunCommand(RawViewCmd::RemoveAllTimeStamps));
        // Both stamps are gone, the measurements stay in their order and keep their times.
        QCOMPARE(Count(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(Words(i), (WordArray { 4490, i }));
        QCOMPARE(Time(2), Minute(2));
        QVERIFY(doc->m_bUndoAvailable);
    }

    void recalculateUsesTheSessionInterval()
    {
        Store()->RemoveAllRecords();
        const WordArray stamp { 7, 24, 6, 1, 12, 0 };
        // The stamp stands for 12:00, and the measurements after it have no valid time.
        doc->AddRecord(stamp, TimeTag {});
        for (int i = 0; i < 3; ++i)
            doc->AddRecord({ 4490, i }, TimeTag {});
        View()->RebuildList(false);
        doc->m_pWorkSession->SetRecordInterval(DateSpan::fromSeconds(600));
        QVERIFY(View()->RunCommand(RawViewCmd::RecalculateTimeTags));
        // With a 600-second interval, the first measurement (index 1) gets the stamp's 12:00, so
        // index 3 is two intervals later, at 12:20.
        QCOMPARE(Time(3).format(QStringLiteral("%H:%M")), QStringLiteral("12:20"));
        QVERIFY(doc->m_bUndoAvailable);
    }
    // Copying needs records and a selection; each missing one has its message.
    void copyToNewDocumentRefusesWithoutRecordsOrSelection()
    {
        Store()->RemoveAllRecords();
        View()->RebuildList(false);
        // With no records the command still returns true and only shows "No data to copy!".
        QVERIFY(View()->RunCommand(RawViewCmd::CopyToNewDocument));
        Fill(2);
        View()->ClearSelection();
        // With records but no selection the second message is shown.
        QVERIFY(View()->RunCommand(RawViewCmd::CopyToNewDocument));
        QCOMPARE(program.boxes.texts(), (QStringList { QStringLiteral("No data to copy!"), QStringLiteral("No records selected!") }));
        // The last box must carry the error icon.
        QCOMPARE(program.boxes.boxes().last().style & MB_ICONMASK, MB_ICONERROR);
    }
};

// QTEST_MAIN builds the QApplication and runs the private slots; the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(EditingTest)
#include "editing_test.moc"
