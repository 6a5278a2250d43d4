// The record and device dialogs: their headings, what they exchange with
// their members, the record text check and the split choice.
#include "deployment/sessionsheet.h"
#include "dialogs/devicedialogs.h"
#include "dialogs/dialogheading.h"
#include "dialogs/recorddialogs.h"
#include "dialogs/recordtextedit.h"
#include "dialogs/wordlistview.h"
#include "editing/editlogic.h"

#include "components/registerdatacomponents.h"
#include "interfaces/ikvbrawdata.h"
#include "listkit/widgets/controlid.h"
#include "listkit/widgets/styledstatic.h"
#include "platform/comruntime.h"
#include "platform/ui/messagebox.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QAbstractButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace {
// Runs fn on the dialog once its modal loop runs.
template <class D>
int RunWith(D& dlg, std::function<void(D&)> fn)
{
    // The zero-delay timer fires only once exec has started its event loop, so fn runs against the
    // open dialog. fn is captured by value and the dialog by reference. The exec result is
    // returned.
    QTimer::singleShot(0, &dlg, [&dlg, fn] { fn(dlg); });
    return dlg.exec();
}
} // namespace

class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    void headings_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<int>("size");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("caption");
        // The heading text, its pixel size and colour, and the window caption of each dialog.
        QTest::newRow("clipboard") << "Copy raw data to clipboard" << 14 << QColor(128, 0, 0) << "Copy to Clipboard Setup";
        QTest::newRow("time stamp") << "Time Stamp Value" << 14 << QColor(128, 0, 0) << "Select Date & Time";
        QTest::newRow("clock") << "Update KVB time, or set KVB time to CPU time:" << 12 << QColor(0, 0, 128)
                               << "KVB Clock Setting";
        QTest::newRow("edit one") << "Edit Single Record" << 14 << QColor(128, 0, 0) << "Edit record";
        QTest::newRow("edit several") << "Edit Multiple Records" << 14 << QColor(128, 0, 0) << "Edit multiple records";
        QTest::newRow("appearance") << "Raw Data List Appearance" << 18 << QColor(128, 0, 0) << "Raw data list appearance";
    }
    void headings()
    {
        QFETCH(QString, heading);
        QFETCH(int, size);
        QFETCH(QColor, colour);
        QFETCH(QString, caption);
        std::unique_ptr<QDialog> dlg;
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        // The data tag picks the dialog class; an unknown tag falls through to the appearance
        // dialog.
        if (tag == QLatin1String("clipboard"))
            dlg = std::make_unique<CClipboardSetupDlg>();
        else if (tag == QLatin1String("time stamp"))
            dlg = std::make_unique<CTimeStampDlg>();
        else if (tag == QLatin1String("clock"))
            dlg = std::make_unique<CClockDlg>();
        else if (tag == QLatin1String("edit one"))
            dlg = std::make_unique<CEditRecordDlg>();
        else if (tag == QLatin1String("edit several"))
            dlg = std::make_unique<CEditRecordsDlg>();
        else
            dlg = std::make_unique<CListAppearanceDlg>();
        QCOMPARE(dlg->windowTitle(), caption);
        // The heading is found through its control ID and must be a CStyledStatic in bold italic
        // Arial.
        auto* styled = qobject_cast<CStyledStatic*>(FindControl(dlg.get(), DialogHeadingId));
        QVERIFY(styled);
        QCOMPARE(styled->text(), heading);
        QCOMPARE(styled->TextColor(), colour);
        QCOMPARE(styled->font().family(), QStringLiteral("Arial"));
        QCOMPARE(styled->font().pixelSize(), size);
        QVERIFY(styled->font().bold());
        QVERIFY(styled->font().italic());
    }

    void portAndSplitDialogsHaveNoHeading()
    {
        // Neither dialog has a control with the heading ID.
        CSelectPortDlg port;
        CSplitRecordDlg split;
        QVERIFY(!FindControl(&port, DialogHeadingId));
        QVERIFY(!FindControl(&split, DialogHeadingId));
        QCOMPARE(port.windowTitle(), QStringLiteral("Select COM Port"));
        QCOMPARE(split.windowTitle(), QStringLiteral("Split Record At . . ."));
    }

    // Digits, blanks and line breaks pass; anything else is refused at
    // that character, which is selected, and the dialog stays open.
    void editRecordRefusesAtTheFirstIllegalCharacter()
    {
        marlog::ui::MessageBoxResponder boxes;
        CEditRecordDlg dlg;
        dlg.m_record = { 4490, 12 };
        QString shown;
        QString selected;
        bool stillOpen = false;
        const int result = RunWith<CEditRecordDlg>(dlg, [&](CEditRecordDlg& d) {
            // The record is shown with four-digit words and a trailing blank.
            shown = d.Field()->text();
            auto* ok = static_cast<QAbstractButton*>(FindControl(&d, 1));
            QTest::keyClick(d.Field(), Qt::Key_A, Qt::ControlModifier);
            // Ctrl+A selects the whole text, so the typing replaces it. The '-' is at index 7 of
            // "4490 12-3 4".
            QTest::keyClicks(d.Field(), QStringLiteral("4490 12-3 4"));
            QTest::mouseClick(ok, Qt::LeftButton);
            // Read right after the refused OK: the dialog is still visible and the minus sign is
            // selected.
            stillOpen = d.isVisible();
            selected = d.Field()->selectedText() + QLatin1Char('@') + QString::number(d.Field()->selectionStart());
            // The selected minus sign typed over.
            QTest::keyClick(d.Field(), Qt::Key_Space);
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(shown, QStringLiteral("4490 0012 "));
        QVERIFY(stillOpen);
        QCOMPARE(selected, QStringLiteral("-@7"));
        QCOMPARE(boxes.texts(), QStringList { QStringLiteral("Illegal character: '-'") });
        QCOMPARE(boxes.boxes().front().style & MB_ICONMASK, MB_ICONERROR);
        QCOMPARE(dlg.Field()->text(), QStringLiteral("4490 12 3 4"));
        WordArray read;
        // The accepted text is read back as the four words.
        QCOMPARE(ReadEditedRecord(dlg.Field()->Text(), read), (WordArray { 4490, 12, 3, 4 }));
    }

    void editRecordsAcceptsLinesAndRefusesAComma()
    {
        marlog::ui::MessageBoxResponder boxes;
        CEditRecordsDlg dlg;
        dlg.m_records = { { 4490, 1 }, { 4490, 2 } };
        int selectionStart = -1;
        QString selected;
        RunWith<CEditRecordsDlg>(dlg, [&](CEditRecordsDlg& d) {
            auto* ok = static_cast<QAbstractButton*>(FindControl(&d, 1));
            QTest::keyClick(d.Field(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(d.Field(), QStringLiteral("4490 1"));
            QTest::keyClick(d.Field(), Qt::Key_Return);
            // "4490 1\n" is 7 characters and "4490 2" takes indices 7 to 12, so the comma is at
            // 13.
            QTest::keyClicks(d.Field(), QStringLiteral("4490 2,5"));
            QTest::keyClick(d.Field(), Qt::Key_Return);
            QTest::mouseClick(ok, Qt::LeftButton);
            selectionStart = int(d.Field()->selectionStart());
            selected = d.Field()->selectedText();
            // Delete removes the selected comma and leaves "4490 25". End moves to the end of that
            // line, and Backspace removes the 5.
            QTest::keyClick(d.Field(), Qt::Key_Delete);
            QTest::keyClick(d.Field(), Qt::Key_End);
            QTest::keyClick(d.Field(), Qt::Key_Backspace);
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        QCOMPARE(selectionStart, 13);
        QCOMPARE(selected, QStringLiteral(","));
        QCOMPARE(boxes.texts(), QStringList { QStringLiteral("Illegal character: ','") });
        QCOMPARE(dlg.Field()->text(), QStringLiteral("4490 1\n4490 2\n"));
        std::vector<WordArray> records;
        // Each line becomes one record.
        ForEachEditedRecord(dlg.Field()->Text(), [&records](const WordArray& words) { records.push_back(words); });
        QCOMPARE(records, (std::vector<WordArray> { { 4490, 1 }, { 4490, 2 } }));
    }

    // The edit field stretches, the buttons and the grip strip follow the
    // edges, and the dialog cannot shrink below its first size.
    void editRecordsResizes()
    {
        CEditRecordsDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const QSize start = dlg.size();
        // 1066 is the edit field, 1 the OK button and 1067 the grip strip.
        QWidget* field = FindControl(&dlg, 1066);
        QWidget* ok = FindControl(&dlg, 1);
        QWidget* strip = FindControl(&dlg, 1067);
        const QRect f0 = field->geometry();
        const QRect ok0 = ok->geometry();
        const QRect s0 = strip->geometry();
        QCOMPARE(s0.height(), 20);
        dlg.resize(start + QSize(100, 60));
        // QTRY_COMPARE waits until the resize has been laid out. The field grows by the whole
        // change, OK moves by it, and the strip moves down and widens.
        QTRY_COMPARE(field->geometry().size(), f0.size() + QSize(100, 60));
        QCOMPARE(ok->geometry().topLeft(), ok0.topLeft() + QPoint(100, 60));
        QCOMPARE(strip->geometry().top(), s0.top() + 60);
        QCOMPARE(strip->geometry().width(), s0.width() + 100);
        QCOMPARE(dlg.minimumSize(), start);
    }

    // A click on a row chooses the word before which the record splits.
    void splitDialogChoosesTheWord()
    {
        RegisterDataComponentClasses();
        ComPtr<IKVBRawdata> raw;
        QVERIFY(CreateComObject(QString::fromLatin1(TLVStationDataProgId), raw));
        // -1 is shown as "-001" in the word list.
        const WordArray words { 4490, 12, 345, -1 };
        raw->AddRecord(&words, nullptr);
        CSplitRecordDlg dlg;
        dlg.m_pRawdata = raw.get();
        dlg.m_nRecord = 0;
        QStringList rows;
        QString before;
        QString after;
        RunWith<CSplitRecordDlg>(dlg, [&](CSplitRecordDlg& d) {
            before = d.ResultField()->text();
            CWordListView* list = d.WordList();
            for (int i = 0; i < list->RowCount(); ++i)
                rows << list->CellText(i, 0) + QLatin1Char(' ') + list->CellText(i, 1);
            // Rows count from 0: row 2 is the third word, channel 3, so m_nWord becomes 2.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->RowRect(2).center());
            after = d.ResultField()->text();
            QTest::mouseClick(static_cast<QAbstractButton*>(FindControl(&d, 1)), Qt::LeftButton);
        });
        // "None" until a word is chosen.
        QCOMPARE(before, QStringLiteral("None"));
        QCOMPARE(rows, (QStringList { "1 4490", "2 0012", "3 0345", "4 -001" }));
        QCOMPARE(after, QStringLiteral("Channel 3 - 0345"));
        QCOMPARE(dlg.m_nWord, 2);
        QCOMPARE(dlg.m_strResult, QStringLiteral("Channel 3 - 0345"));

        // Without a store or with a negative index: an empty list, -1.
        CSplitRecordDlg empty;
        empty.m_pRawdata = raw.get();
        int count = -1;
        RunWith<CSplitRecordDlg>(empty, [&](CSplitRecordDlg& d) {
            count = d.WordList()->RowCount();
            QTest::mouseClick(d.WordList()->viewport(), Qt::LeftButton, {}, QPoint(20, 8));
            d.accept();
        });
        QCOMPARE(count, 0);
        QCOMPARE(empty.m_nWord, -1);
    }

    void timeStampDialogStartsFromAValue()
    {
        CTimeStampDlg dlg;
        dlg.m_start = TimeTag::fromParts(2024, 2, 29, 17, 45, 31);
        QString shown;
        RunWith<CTimeStampDlg>(dlg, [&](CTimeStampDlg& d) {
            shown = d.DatePicker()->date().toString(Qt::ISODate) + QLatin1Char(' ')
                + d.TimePicker()->time().toString(QStringLiteral("HH:mm:ss"));
            d.TimePicker()->setTime(QTime(8, 5));
            d.accept();
        });
        // The seconds are dropped when the pickers are filled: 17:45:31 shows as 17:45:00.
        QCOMPARE(shown, QStringLiteral("2024-02-29 17:45:00"));
        // On accept, the date and time are read back from the pickers, so only the changed time
        // differs.
        QCOMPARE(dlg.m_date, QDate(2024, 2, 29));
        QCOMPARE(dlg.m_time, QTime(8, 5));
    }

    void clipboardAndAppearanceExchangeTheirBoxes()
    {
        CClipboardSetupDlg clip;
        bool noChoice = false;
        RunWith<CClipboardSetupDlg>(clip, [&](CClipboardSetupDlg& d) {
            // Neither range button starts checked.
            noChoice = !qobject_cast<QRadioButton*>(FindControl(&d, 1057))->isChecked()
                && !qobject_cast<QRadioButton*>(FindControl(&d, 1058))->isChecked();
            // Checking 1056 sets m_bIncludeTimeTag, and checking 1058 sets m_nRange to 1.
            qobject_cast<QCheckBox*>(FindControl(&d, 1056))->setChecked(true);
            qobject_cast<QRadioButton*>(FindControl(&d, 1058))->setChecked(true);
            d.accept();
        });
        QVERIFY(noChoice);
        QCOMPARE(clip.m_bIncludeTimeTag, 1);
        QCOMPARE(clip.m_nRange, 1);

        CListAppearanceDlg look;
        look.m_bVertGridLines = 1;
        RunWith<CListAppearanceDlg>(look, [](CListAppearanceDlg& d) {
            // 1089 shows m_bVertGridLines.
            QVERIFY(qobject_cast<QCheckBox*>(FindControl(&d, 1089))->isChecked());
            qobject_cast<QCheckBox*>(FindControl(&d, 1087))->setChecked(true);
            // A refused dialog writes nothing back, so m_bColorCoded stays 0.
            d.reject();
        });
        QCOMPARE(look.m_bColorCoded, 0);
        RunWith<CListAppearanceDlg>(look, [](CListAppearanceDlg& d) {
            qobject_cast<QCheckBox*>(FindControl(&d, 1087))->setChecked(true);
            qobject_cast<QCheckBox*>(FindControl(&d, 1089))->setChecked(false);
            d.accept();
        });
        // On accept, every box is written back: 1087 sets m_bColorCoded and the cleared 1089
        // resets m_bVertGridLines.
        QCOMPARE(look.m_bColorCoded, 1);
        QCOMPARE(look.m_bHorzGridLines, 0);
        QCOMPARE(look.m_bVertGridLines, 0);
    }

    // Without a port the clock dialog still shows the computer's time, no
    // KVB time stands where the unit pickers are ("not read", "Update KVB"
    // greyed) and both clock buttons do nothing.
    void clockWithoutAPort()
    {
        CClockDlg dlg;
        QDate unitBefore;
        QDate cpu;
        RunWith<CClockDlg>(dlg, [&](CClockDlg& d) {
            unitBefore = d.UnitDate()->date();
            cpu = d.CpuDate()->date();
            QVERIFY(!d.UnitTimeShown());
            QCOMPARE(d.NoUnitTimeLabel()->text(), QStringLiteral("not read"));
            QVERIFY(!d.UpdateButton()->isEnabled());
            // Both clock buttons are called directly, since the update button is disabled, and
            // neither changes the unit date.
            d.OnUseCPUTime();
            d.OnUpdateKVB();
            QVERIFY(!d.UnitTimeShown());
            QCOMPARE(d.UnitDate()->date(), unitBefore);
            // A timer is running even without a port.
            QVERIFY(d.m_nTimer > 0);
            d.accept();
        });
        QCOMPARE(cpu, QDate::currentDate());
    }

    // Without a record store or without a work session the pages say so,
    // the sheet still runs and nothing is written back, the check flag
    // included.
    void sessionSheetWithoutItsObjects()
    {
        RegisterDataComponentClasses();
        ComPtr<IKVBRawdata> raw;
        QVERIFY(CreateComObject(QString::fromLatin1(TLVStationDataProgId), raw));
        // A case without a store and a case with a store that has no work session, each with the
        // message it must show.
        struct Case {
            IKVBRawdata* rawdata;
            const char* message;
        };
        for (const Case& c : { Case { nullptr, "Dialog initiated with IKVBRawdata == NULL" },
                 Case { raw.get(), "No work session object within the raw data" } }) {
            marlog::ui::MessageBoxResponder boxes;
            CSessionSheet sheet(QStringLiteral("Work Session Information"));
            BOOL flag = TRUE;
            // Queued before the call, because AddSessionPages runs the sheet modally and returns
            // its result, IDOK after this accept.
            QTimer::singleShot(0, &sheet, [&sheet] { sheet.accept(); });
            QCOMPARE(AddSessionPages(&sheet, c.rawdata, &flag), IDOK);
            QCOMPARE(boxes.texts(), QStringList { QString::fromLatin1(c.message) });
            // The check flag stays TRUE in both cases.
            QCOMPARE(flag, TRUE);
            // "&&" is how a tab shows a literal ampersand.
            QCOMPARE(sheet.Tabs()->tabText(0), QStringLiteral("Date && Time"));
            QCOMPARE(sheet.Tabs()->tabText(1), QStringLiteral("Location"));
        }
    }

    // The port dialog names the chosen port; without offered ports or a
    // control its list stays empty.
    void portDialogWithoutControl()
    {
        CSelectPortDlg dlg;
        // Two ports are offered, yet the list stays empty. The chosen port is the first one
        // offered.
        dlg.m_astrPorts = { QStringLiteral("COM2"), QStringLiteral("COM5") };
        int rows = -1;
        RunWith<CSelectPortDlg>(dlg, [&](CSelectPortDlg& d) {
            rows = d.PortList()->topLevelItemCount();
            d.accept();
        });
        QCOMPARE(rows, 0);
        QCOMPARE(dlg.m_strPort, QStringLiteral("COM2"));
    }
};

QTEST_MAIN(DialogsTest)
#include "devices_dialogs_test.moc"
