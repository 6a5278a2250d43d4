// Editing records of a saved document in the program as the user does it:
// the edit dialogs opened from the raw data list by a double click or
// Enter, closed with their OK button, the document saved with File > Save.
#include "programfixture.h"
#include "documentsteps.h"

#include "dialogs/recorddialogs.h"
#include "dialogs/recordtextedit.h"
#include "dialogs/wordlistview.h"
#include "mainframe/commandids.h"
#include "marlogapp.h"

#include "interfaces/ikvbrawdata.h"
#include "support/recordeditkeys.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace e2e;

namespace {

WordArray Words(CMarlogDoc* doc, int index)
{
    WordArray words;
    TimeTag time;
    doc->m_pRawdata->GetRecord(index, &words, &time);
    return words;
}

// Record i: the reference word, a missing word, i, a missing word.
WordArray Written(int i)
{
    return { 4490, MissingWord, i, MissingWord };
}

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QPoint RowPoint(CMarlogView* view, int row)
{
    return view->GetRowRect(row).center();
}

} // namespace

class RecordEditsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { SetOpenNewDocumentAtStartup(false); }

    // A document whose records hold missing words, opened from its file:
    // Edit record by a double click and OK without a change leaves the
    // file word for word as it was; Edit records by Enter and OK leaves
    // every word; typing over one word changes that word only, and "-1"
    // or "-001" typed for a word gives the missing word.
    void editDialogsKeepMissingWords()
    {
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString folder = scratch.path();
        const QString path = folder + QStringLiteral("/missing words.kvb");
        {
            Program program;
            QVERIFY(program.StartWithNewDocument());
            CMarlogDoc* doc = program.ActiveDocument();
            const TimeTag start = TimeTag::fromParts(2025, 3, 14, 9, 0, 0);
            for (int i = 0; i < 6; ++i) {
                const WordArray words = Written(i);
                const TimeTag time = start + DateSpan { i / 1440.0, true };
                QCOMPARE(doc->m_pRawdata->AddRecord(&words, &time), S_OK);
            }
            QVERIFY(doc->DoSave(path));
        }
        const QByteArray saved = Bytes(path);
        QVERIFY(!saved.isEmpty());

        {
            Program program;
            QVERIFY(program.Start());
            QVERIFY(program.App().OpenDocumentFile(path));
            CMarlogDoc* doc = program.ActiveDocument();
            CMarlogView* view = program.ActiveView();
            QVERIFY(doc && view);
            QTRY_COMPARE(view->GetItemCount(), 6);
            program.Boxes().clear();
            QWidget* list = view->viewport();

            // One record, double click, OK: the file is saved as it was.
            QString shown;
            WhenShown<CEditRecordDlg>([&](CEditRecordDlg* dlg) {
                shown = dlg->Field()->text();
                TypeOverAndConfirm(dlg, dlg->Field(), {});
            });
            QTest::mouseClick(list, Qt::LeftButton, {}, RowPoint(view, 2));
            QTest::mouseDClick(list, Qt::LeftButton, {}, RowPoint(view, 2));
            QTRY_VERIFY(!shown.isEmpty());
            QTRY_VERIFY(!QApplication::activeModalWidget());
            QCOMPARE(shown, QStringLiteral("4490 -001 0002 -001 "));
            QVERIFY2(program.Boxes().texts().isEmpty(), qPrintable(program.Boxes().texts().join(QLatin1Char('|'))));
            program.Trigger(ID_FILE_SAVE);
            QVERIFY(!doc->IsModified());
            QCOMPARE(Bytes(path), saved);

            // Three records, Enter, OK: every word as it was.
            bool confirmed = false;
            WhenShown<CEditRecordsDlg>([&](CEditRecordsDlg* dlg) {
                TypeOverAndConfirm(dlg, dlg->Field(), {});
                confirmed = true;
            });
            QTest::mouseClick(list, Qt::LeftButton, {}, RowPoint(view, 1));
            QTest::mouseClick(list, Qt::LeftButton, Qt::ShiftModifier, RowPoint(view, 3));
            QTest::keyClick(view, Qt::Key_Return);
            QTRY_VERIFY(confirmed);
            QTRY_VERIFY(!QApplication::activeModalWidget());
            QCOMPARE(program.Boxes().texts(),
                QStringList { QStringLiteral("The time tag synchronization may be altered.\nPlease re-calculate time tags afterwards.") });
            for (int i = 0; i < 6; ++i)
                QCOMPARE(Words(doc, i), Written(i));

            // One word typed over, and missing words typed as "-1" and "-001".
            bool typed = false;
            WhenShown<CEditRecordDlg>([&](CEditRecordDlg* dlg) {
                TypeOverAndConfirm(dlg, dlg->Field(), { QStringLiteral("4490 -1 0777 -001 -1") });
                typed = true;
            });
            QTest::mouseClick(list, Qt::LeftButton, {}, RowPoint(view, 4));
            QTest::mouseDClick(list, Qt::LeftButton, {}, RowPoint(view, 4));
            QTRY_VERIFY(typed);
            QTRY_VERIFY(!QApplication::activeModalWidget());
            program.Trigger(ID_FILE_SAVE);
            QVERIFY(!doc->IsModified());
        }

        Program reopened;
        QVERIFY(reopened.Start());
        QVERIFY(reopened.App().OpenDocumentFile(path));
        CMarlogDoc* again = reopened.ActiveDocument();
        QVERIFY(again);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(Words(again, i), i == 4 ? (WordArray { 4490, MissingWord, 777, MissingWord, MissingWord }) : Written(i));
    }

    // A saved document whose middle record holds a million words, as an
    // import of a text with CR-only line ends makes: Edit record by a
    // double click and OK without a change saves the file byte for byte
    // as it was; Edit records by Enter over all three rows gives every
    // word back; "Split record at..." reaches the last word with End and a
    // click, and splits there.
    void wideRecordThroughTheEditDialogs()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("wide.kvb"));
        WordArray wide(1'000'000);
        for (std::size_t i = 0; i < wide.size(); ++i)
            wide[i] = i % 4099 == 7 ? MissingWord : std::int32_t(i % 70001);
        {
            Program program;
            QVERIFY(program.StartWithNewDocument());
            CMarlogDoc* doc = program.ActiveDocument();
            const TimeTag start = TimeTag::fromParts(2025, 3, 14, 9, 0, 0);
            for (int i = 0; i < 3; ++i) {
                const WordArray& words = i == 1 ? wide : Written(i);
                const TimeTag time = start + DateSpan { i / 1440.0, true };
                QCOMPARE(doc->m_pRawdata->AddRecord(&words, &time), S_OK);
            }
            QVERIFY(doc->DoSave(path));
        }
        const QByteArray saved = Bytes(path);
        QVERIFY(saved.size() > 4'000'000);

        Program program;
        QVERIFY(program.Start());
        QVERIFY(program.App().OpenDocumentFile(path));
        CMarlogDoc* doc = program.ActiveDocument();
        CMarlogView* view = program.ActiveView();
        QVERIFY(doc && view);
        QTRY_COMPARE(view->GetItemCount(), 3);
        program.Boxes().clear();
        QWidget* list = view->viewport();

        QString shown;
        WhenShown<CEditRecordDlg>([&](CEditRecordDlg* dlg) {
            shown = dlg->Field()->Text().text(0, 0, 25);
            TypeOverAndConfirm(dlg, dlg->Field(), {});
        });
        QTest::mouseClick(list, Qt::LeftButton, {}, RowPoint(view, 1));
        QTest::mouseDClick(list, Qt::LeftButton, {}, RowPoint(view, 1));
        QTRY_VERIFY(!shown.isEmpty());
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(shown, QStringLiteral("0000 0001 0002 0003 0004 "));
        QVERIFY2(program.Boxes().texts().isEmpty(), qPrintable(program.Boxes().texts().join(QLatin1Char('|'))));
        program.Trigger(ID_FILE_SAVE);
        QVERIFY(!doc->IsModified());
        QVERIFY(Bytes(path) == saved);

        bool confirmed = false;
        WhenShown<CEditRecordsDlg>([&](CEditRecordsDlg* dlg) {
            TypeOverAndConfirm(dlg, dlg->Field(), {});
            confirmed = true;
        });
        QTest::mouseClick(list, Qt::LeftButton, {}, RowPoint(view, 0));
        QTest::mouseClick(list, Qt::LeftButton, Qt::ShiftModifier, RowPoint(view, 2));
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(confirmed);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(Words(doc, 0), Written(0));
        QVERIFY(Words(doc, 1) == wide);
        QCOMPARE(Words(doc, 2), Written(2));

        bool split = false;
        WhenShown<CSplitRecordDlg>([&](CSplitRecordDlg* dlg) {
            CWordListView* words = dlg->WordList();
            QTest::mouseClick(words->viewport(), Qt::LeftButton, {}, words->RowRect(0).center());
            QTest::keyClick(words, Qt::Key_End);
            QTest::mouseClick(words->viewport(), Qt::LeftButton, {}, words->RowRect(words->RowCount() - 1).center());
            split = dlg->ResultField()->text() == QStringLiteral("Channel 1000000 - %1").arg(wide.back(), 4, 10, QLatin1Char('0'));
            QTest::mouseClick(static_cast<QAbstractButton*>(FindControl(dlg, 1)), Qt::LeftButton);
        });
        QTest::mouseClick(list, Qt::LeftButton, {}, RowPoint(view, 1));
        QVERIFY(ChooseInListMenu(view, RowPoint(view, 1), QStringLiteral("Split record at ...")));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(split);
        QTRY_COMPARE(view->GetItemCount(), 4);
        QCOMPARE(Words(doc, 1).size(), wide.size() - 1);
        QCOMPARE(Words(doc, 2), (WordArray { wide.back() }));
        doc->SetModifiedFlag(false);
    }
};

QTEST_MAIN(RecordEditsTest)
#include "recordedits_test.moc"
