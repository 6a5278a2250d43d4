// The Channel Assignment dialog over the report list: rows per variable,
// the station's channels as drop-list choices, edits taken as assignments,
// and OK refused while a variable has no channel.
#include "library/ui/channelassigndlg.h"

#include "library/librarymessages.h"

#include "listkit/reportlist/reportcelledit.h"
#include "listkit/reportlist/reportcolumndialogs.h"
#include "listkit/reportlist/reportheader.h"
#include "listkit/reportlist/reportlistctrl.h"
#include "listkit/widgets/controlid.h"
#include "listkit/widgets/styledstatic.h"
#include "station/stationclasses.h"

#include "platform/comruntime.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/pictures.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <functional>

using namespace marlog::library;

namespace {

// A station with one sensor per (channel, parameter) pair.
ComPtr<ISiteModel> StationWith(const QList<QPair<int, QString>>& sensors)
{
    ComPtr<ISiteModel> station;
    if (!CreateComObject(QString::fromLatin1(SiteModelProgId), station))
        return {};
    for (const auto& [channel, parameter] : sensors) {
        ITLVSensor* sensor = nullptr;
        station->AddSensor(channel, &sensor);
        sensor->SetSensorInfo(QStringLiteral("T"), parameter, QString(), QString(), FALSE);
    }
    return station;
}

// Right-clicks the list's header through its window, as the mouse does,
// chooses `command` in the menu that opens (with the keyboard) and runs
// `inDialog` on the modal dialog the command opens. False when the menu or
// the dialog never showed, or the command was not enabled.
bool ChooseInHeaderMenu(CReportListCtrl* list, const QString& command, const std::function<void(QDialog*)>& inDialog)
{
    bool menuSeen = false;
    bool chosen = false;
    bool handled = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()); menu && menu->isVisible()) {
            if (menuSeen)
                return;
            menuSeen = true;
            for (QAction* action : menu->actions()) {
                if (action->text() == command && action->isEnabled()) {
                    menu->setActiveAction(action);
                    chosen = true;
                }
            }
            // The command runs its dialog modally: the key goes from a timer
            // of its own, so that this poll goes on meanwhile.
            if (chosen) {
                QTimer::singleShot(0, menu, [menu] { QTest::keyClick(menu, Qt::Key_Return); });
            } else {
                menu->close();
                poll.stop();
            }
            return;
        }
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            chosen && dialog && dialog != list->window() && dialog->isVisible()) {
            handled = true;
            poll.stop();
            inDialog(dialog);
            // A check that failed in inDialog must not leave the dialog open.
            if (dialog->isVisible())
                dialog->reject();
        }
    });
    poll.start();
    QWindow* handle = list->window()->windowHandle();
    if (!handle)
        return false;
    const QPoint at = list->GetHeader()->mapTo(list->window(), QPoint(30, list->GetHeader()->height() / 2));
    QTest::mouseClick(handle, Qt::RightButton, {}, at);
    QTest::qWaitFor([&] { return !poll.isActive(); }, 5000);
    poll.stop();
    return chosen && handled;
}

} // namespace

class ChannelAssignTest : public QObject {
    Q_OBJECT

    // Shows the "Flow" formula's two variables in the dialog and makes it
    // the active window; false when it never showed.
    static bool ShowFlowDialog(CChannelAssignDlg& dlg, ISiteModel* station)
    {
        dlg.Setup(QStringLiteral("Flow"), station, QStringLiteral(":a = VAL(1,0);\r\n:b = VAL(2,0);\r\na*b"));
        dlg.show();
        if (!QTest::qWaitForWindowExposed(&dlg))
            return false;
        QApplication::setActiveWindow(&dlg);
        return true;
    }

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
        ComPtr<ISiteModel> station = StationWith({ { 2, QStringLiteral("Speed") } });
        QVERIFY(station);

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
        QVERIFY(ShowFlowDialog(dlg, station.get()));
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

    // The title is a styled static with the sensor's name, the icon the
    // dialog's own, and the columns a column set: a right click on the
    // header offers "Header format" (here renaming the variable column)
    // and "Customize header" (here taking the channel column away).
    void headerMenuFormatsAndCustomizesTheColumnSet()
    {
        ComPtr<ISiteModel> station = StationWith({ { 2, QStringLiteral("Speed") } });
        QVERIFY(station);
        CChannelAssignDlg dlg;
        QVERIFY(ShowFlowDialog(dlg, station.get()));
        CStyledStatic* title = dlg.title();
        QVERIFY(title);
        QCOMPARE(ControlId(title), 243);
        QCOMPARE(title->text(), QStringLiteral("Flow:"));
        QCOMPARE(title->TextColor(), QColor(128, 0, 0));
        QVERIFY(title->font().bold());
        QCOMPARE(title->font().pixelSize(), 16);
        QCOMPARE(title->font().family(), QStringLiteral("MS Sans Serif"));
        QVERIFY(!dlg.windowIcon().isNull());
        QVERIFY(marlog::ui::IsTablePicture(dlg.windowIcon().pixmap(16, 16).toImage()));

        CReportListCtrl* list = dlg.list();
        QVERIFY(list->GetColumnSet());
        QCOMPARE(list->GetColumnCount(), 2);
        QVERIFY(list->GetColumnFlags(1) & RPTC_DROPLIST);

        QVERIFY(ChooseInHeaderMenu(list, QStringLiteral("Header format"), [](QDialog* dialog) {
            auto* format = qobject_cast<CReportColumnFormatDlg*>(dialog);
            QVERIFY(format);
            auto* columns = format->findChild<QListWidget*>(QStringLiteral("columnList"));
            auto* label = format->findChild<QLineEdit*>(QStringLiteral("labelEdit"));
            QVERIFY(columns && label);
            columns->setCurrentRow(0);
            label->setText(QStringLiteral("Variable:"));
            emit label->editingFinished();
            dialog->accept();
        }));
        QCOMPARE(list->GetColumnTitle(0), QStringLiteral("Variable:"));
        QCOMPARE(list->GetCellText(0, 0), QStringLiteral("a "));

        QVERIFY(ChooseInHeaderMenu(list, QStringLiteral("Customize header"), [](QDialog* dialog) {
            QVERIFY(qobject_cast<CReportColumnsDlg*>(dialog));
            auto* shown = dialog->findChild<QListWidget*>(QStringLiteral("shownList"));
            QVERIFY(shown);
            QCOMPARE(shown->count(), 2);
            shown->setCurrentRow(1);
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("removeButton")), Qt::LeftButton);
            dialog->accept();
        }));
        QCOMPARE(list->GetColumnCount(), 1);
        QCOMPARE(list->GetColumnTitle(0), QStringLiteral("Variable:"));
        QVERIFY(list->GetHeader()->font().bold());
    }

    // "Left click mouse on channel column to activate pull-down selector":
    // one click on a channel cell selects its row and opens the drop list
    // with the station's channels; a click on a choice assigns it. A click
    // on the variable column only moves the selection.
    void oneClickOpensTheChannelsDropList()
    {
        ComPtr<ISiteModel> station = StationWith({ { 2, QStringLiteral("Speed") }, { 3, QStringLiteral("Dir") } });
        QVERIFY(station);

        CChannelAssignDlg dlg;
        QVERIFY(ShowFlowDialog(dlg, station.get()));
        CReportListCtrl* list = dlg.list();
        auto cellCentre = [list](int row, int position) {
            QRect cell;
            list->GetSubItemRect(row, position, cell);
            return cell.center();
        };
        auto openCombo = [list] { return list->viewport()->findChild<CReportCellCombo*>(); };

        // The variable column: the row is selected, nothing opens.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cellCentre(0, 0));
        QCOMPARE(list->GetSelectedRows(), std::vector<int>({ 0 }));
        QVERIFY(!openCombo());

        // One click on the other row's channel cell: selection moves there
        // and the choices show at once.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cellCentre(1, 1));
        QCOMPARE(list->GetSelectedRows(), std::vector<int>({ 1 }));
        QCOMPARE(list->GetFocusedRow(), 1);
        CReportCellCombo* combo = openCombo();
        QVERIFY(combo);
        QVERIFY(combo->IsListOpen());
        QListWidget* choices = combo->ListPart();
        QVERIFY(choices->isVisible());
        QCOMPARE(choices->count(), 3);
        QDir().mkpath(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR));
        QVERIFY(dlg.grab().save(QStringLiteral(MARLOG_TEST_ARTIFACT_DIR "/channel-assignment-drop-list.png")));

        const QList<QListWidgetItem*> dir = choices->findItems(QStringLiteral("03 - Dir"), Qt::MatchExactly);
        QCOMPARE(dir.size(), 1);
        QTest::mouseClick(choices->viewport(), Qt::LeftButton, {}, choices->visualItemRect(dir.first()).center());
        QTRY_VERIFY(!combo->IsListOpen());
        // The choice is taken when the editor ends (here by the focus going
        // to the dialog's buttons).
        dlg.findChild<QPushButton*>()->setFocus();
        QTRY_VERIFY(!openCombo());
        QCOMPARE(list->GetCellText(1, 1), QStringLiteral("03 - Dir"));
        QCOMPARE(list->GetCellText(0, 1), QStringLiteral("00 - Not assigned"));

        // Ctrl+click adds to the selection and opens nothing.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, cellCentre(0, 1));
        QCOMPARE(list->GetSelectedCount(), 2);
        QVERIFY(!openCombo());
    }
};

QTEST_MAIN(ChannelAssignTest)
#include "channelassign_test.moc"
