// The Channel Assignment dialog over the report list: rows per variable,
// the station's channels as drop-list choices, edits taken as assignments,
// and OK refused while a variable has no channel.
#include "library/ui/channelassigndlg.h"

#include "library/librarymessages.h"

#include "listkit/reportlist/reportheader.h"
#include "listkit/reportlist/reportlistctrl.h"
#include "station/stationclasses.h"

#include "platform/comruntime.h"
#include "platform/ui/messagebox.h"

#include <QDir>
#include <QPushButton>
#include <QtTest>

using namespace marlog::library;

class ChannelAssignTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        RegisterStationClasses();
        SetLibraryBoxPresenter([](const QString& text, const QString& caption, unsigned type) {
            return marlog::ui::ShowMessageBox(text, caption, type);
        });
    }

    void assigningEveryVariableRebuildsTheFormula()
    {
        ComPtr<ISiteModel> station;
        QVERIFY(CreateComObject(QString::fromLatin1(SiteModelProgId), station));
        ITLVSensor* sensor = nullptr;
        station->AddSensor(2, &sensor);
        sensor->SetSensorInfo(QStringLiteral("T"), QStringLiteral("Speed"), QString(), QString(), FALSE);

        CChannelAssignDlg dlg;
        dlg.Setup(QStringLiteral("Flow"), station.get(), QStringLiteral(":a = VAL(1,0);\r\n:b = VAL(2,0);\r\na*b"));
        CReportListCtrl* list = dlg.list();
        QCOMPARE(list->GetItemCount(), 2);
        QCOMPARE(list->GetCellText(1, 0), QStringLiteral("b "));
        QCOMPARE(list->GetCellText(1, 1), QStringLiteral("00 - Not assigned"));

        QStringList choices;
        CellDataRequest ask;
        ask.kind = CellRequestKind::Choices;
        ask.row = 0;
        ask.column = 1;
        ask.choices = &choices;
        list->RequestCellData(ask);
        QVERIFY(choices.contains(QStringLiteral("02 - Speed")));
        QCOMPARE(choices.first(), QStringLiteral("00 - Not assigned"));

        CellDataRequest edited;
        edited.kind = CellRequestKind::EditedText;
        edited.row = 0;
        edited.column = 1;
        edited.text = QStringLiteral("02 - Speed");
        list->RequestCellData(edited);

        marlog::ui::MessageBoxResponder responder;
        dlg.accept();
        QCOMPARE(responder.texts(), QStringList { QStringLiteral("Variable: \"b \" is not assigned!") });
        QCOMPARE(dlg.result(), int(QDialog::Rejected));

        edited.row = 1;
        edited.text = QStringLiteral("01 - X");
        list->RequestCellData(edited);
        dlg.accept();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.GetFormula(), QStringLiteral(":b  = VAL(1 ,0);\n:a  = VAL(2 ,0);\n\na*b"));
    }

    // The dialog's list is the control form: its empty text, its light-grey
    // selection, a click below the rows clearing the selection, and a bold
    // header.
    void listIsTheControlForm()
    {
        ComPtr<ISiteModel> station;
        QVERIFY(CreateComObject(QString::fromLatin1(SiteModelProgId), station));

        CChannelAssignDlg empty;
        empty.Setup(QStringLiteral("Flow"), station.get(), QStringLiteral("1+2"));
        QCOMPARE(empty.list()->GetItemCount(), 0);
        QCOMPARE(QString::fromLatin1(empty.list()->Form().emptyText), QStringLiteral("No items in the list!"));
        QVERIFY(empty.list()->GetHeader()->font().bold());
        // The bold titles fit their columns.
        const QFontMetrics bold(empty.list()->GetHeader()->font());
        for (int p = 0; p < 2; ++p)
            QVERIFY(bold.horizontalAdvance(empty.list()->GetColumnTitle(p)) < empty.list()->GetColumnWidth(p));
        QVERIFY(empty.list()->GetColumnWidth(0) >= 170);
        QVERIFY(empty.list()->GetColumnWidth(1) >= 187);

        CChannelAssignDlg dlg;
        dlg.Setup(QStringLiteral("Flow"), station.get(), QStringLiteral(":a = VAL(1,0);\r\n:b = VAL(2,0);\r\na*b"));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QApplication::setActiveWindow(&dlg);
        CReportListCtrl* list = dlg.list();
        list->setFocus();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->GetRowRect(0).center() - QPoint(100, 0));
        QCOMPARE(list->GetFocusedRow(), 0);
        QVERIFY(list->IsRowSelected(0));
        const QImage image = list->viewport()->grab().toImage();
        const QRect row = list->GetRowRect(0);
        // The right end of the channel column holds no text: the row's fill.
        const QPoint blank(row.left() + 170 + 180, row.center().y());
        QCOMPARE(image.pixelColor(blank).rgb(), QColor(192, 192, 192).rgb());
        // Still grey with the focus elsewhere in the dialog.
        QWidget* other = dlg.findChild<QPushButton*>();
        QVERIFY(other);
        other->setFocus();
        QVERIFY(!list->hasFocus());
        QCOMPARE(list->viewport()->grab().toImage().pixelColor(blank).rgb(), QColor(192, 192, 192).rgb());
        QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
        QVERIFY(dlg.grab().save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/channel-assignment.png")));

        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(40, list->viewport()->height() - 3));
        QCOMPARE(list->GetSelectedCount(), 0);
        QCOMPARE(list->GetFocusedRow(), -1);
    }
};

QTEST_MAIN(ChannelAssignTest)
#include "channelassign_test.moc"
