// The incoming-records window, on its own and opened by the control while
// an emulated logger prints.
#include "serial/incomingrecords.h"
#include "serial/rawrecord.h"
#include "serial/serialbridgectrl.h"
#include "tests/support/loggeremulator.h"
#include "tests/support/pseudoterminal.h"

#include "platform/ui/messagebox.h"
#include "platform/winmessages.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QImage>
#include <QScreen>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The fixed time keeps the date column predictable; rowsNewestOnTopWithTheirTexts checks that it
// shows the hour.
CRawRecord Record(const QStringList& values)
{
    CRawRecord r;
    for (const QString& v : values)
        r.AddValue(v);
    r.SetTime(36526.5); // 2000-01-01 12:00
    return r;
}

// Catches the window's closing message.
class ClosingReceiver : public QObject {
public:
    // The lParam of each WM_RECORDS_DIALOG_CLOSED notice; closingLeavesItToTheControl expects the
    // dialog's own address there.
    QList<qintptr> closed;
    // Only the closing message is consumed and recorded; every other event goes on to
    // QObject::event.
    bool event(QEvent* e) override
    {
        if (const auto* msg = WindowMessageEvent::from(e); msg && msg->message() == WM_RECORDS_DIALOG_CLOSED) {
            closed << msg->lParam();
            return true;
        }
        return QObject::event(e);
    }
};

} // namespace

// QTest runs each private slot as one test, in declaration order.
class LoggerRecordsTest : public QObject {
    Q_OBJECT
private slots:
    void rowsNewestOnTopWithTheirTexts();
    void pauseFreezesTheListAndEnablesPrint();
    void copiesAndSavedFile();
    void unwritableFileSaysSo();
    void closingLeavesItToTheControl();
    void printPagePaintsTheList();
    void controlFeedsTheWindowWithoutTouchingTheQueue();
};

void LoggerRecordsTest::rowsNewestOnTopWithTheirTexts()
{
    ClosingReceiver control;
    CIncomingRecordsDialog dlg(&control);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Incoming Raw Data Records"));
    QCOMPARE(dlg.List()->headerItem()->text(0), QStringLiteral("Date & Time"));
    QCOMPARE(dlg.List()->headerItem()->text(1), QStringLiteral("Raw Data Readings"));
    QCOMPARE(dlg.List()->columnWidth(0), 100);
    QCOMPARE(dlg.List()->columnWidth(1), 876);
    // The newest record goes on top, and Lines() joins a record's values with a blank, giving
    // "0123 ****".
    dlg.AddRecord(Record({ "0001" }));
    dlg.AddRecord(Record({ "0123", "****" }));
    QCOMPARE(dlg.Lines(), (QStringList { "0123 ****", "0001" }));
    const QString shownDate = dlg.List()->topLevelItem(0)->text(0);
    QVERIFY2(shownDate.contains("12") && !shownDate.isEmpty(), qPrintable(shownDate));
    dlg.OnClearList();
    QCOMPARE(dlg.Lines(), QStringList {});
}

void LoggerRecordsTest::pauseFreezesTheListAndEnablesPrint()
{
    ClosingReceiver control;
    CIncomingRecordsDialog dlg(&control);
    QVERIFY(!dlg.PrintButton()->isEnabled());
    // Printing is possible only while paused. Records that arrive during the pause are dropped,
    // not kept for later.
    dlg.PauseBox()->setChecked(true);
    QVERIFY(dlg.IsPaused());
    QVERIFY(dlg.PrintButton()->isEnabled());
    dlg.AddRecord(Record({ "0001" })); // never shown, not even later
    dlg.PauseBox()->setChecked(false);
    QVERIFY(!dlg.PrintButton()->isEnabled());
    dlg.AddRecord(Record({ "0002" }));
    QCOMPARE(dlg.Lines(), QStringList { "0002" });
}

void LoggerRecordsTest::copiesAndSavedFile()
{
    ClosingReceiver control;
    CIncomingRecordsDialog dlg(&control);
    QTemporaryDir dir;
    // Saving an empty list still writes a file, holding a single NUL byte.
    QVERIFY(dlg.SaveFifoTo(dir.filePath("empty.txt")));
    QFile empty(dir.filePath("empty.txt"));
    QVERIFY(empty.open(QIODevice::ReadOnly));
    QCOMPARE(empty.readAll(), QByteArray(1, '\0'));
    for (const char* v : { "A", "B", "C" })
        dlg.AddRecord(Record({ v }));
    QClipboard* clipboard = QGuiApplication::clipboard();
    dlg.CopyToClipboard();
    // The plain copy follows the list, newest first; the Fifo copy and the file go oldest first.
    // Every line ends with CR LF.
    QCOMPARE(clipboard->text(), QStringLiteral("C\r\nB\r\nA\r\n"));
    dlg.CopyToClipboardFifo();
    QCOMPARE(clipboard->text(), QStringLiteral("A\r\nB\r\nC\r\n"));
    QVERIFY(dlg.SaveFifoTo(dir.filePath("fifo.txt")));
    QFile saved(dir.filePath("fifo.txt"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // Nine bytes of text plus a trailing NUL make the 10 bytes, matching the lone NUL of the empty
    // file.
    QCOMPARE(saved.readAll(), QByteArray("A\r\nB\r\nC\r\n", 10));
}

void LoggerRecordsTest::unwritableFileSaysSo()
{
    ClosingReceiver control;
    CIncomingRecordsDialog dlg(&control);
    QTemporaryDir dir;
    const QString path = dir.filePath("no/such/folder.txt");
    // Catches the message box instead of showing it; its text names the path that failed.
    marlog::ui::MessageBoxResponder boxes;
    QVERIFY(!dlg.SaveFifoTo(path));
    QCOMPARE(boxes.texts(), QStringList { "Cannot open file:\n" + path });
    QCOMPARE(boxes.boxes().at(0).caption, QStringLiteral("Tolvane COM Port Server"));
    QCOMPARE(boxes.boxes().at(0).style, MB_OK | MB_ICONEXCLAMATION);
}

void LoggerRecordsTest::closingLeavesItToTheControl()
{
    ClosingReceiver control;
    CIncomingRecordsDialog dlg(&control);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // The Close button, Escape and close() each only post the closing notice, three in all.
    // QTRY_COMPARE runs the event loop until all three have arrived.
    for (QPushButton* b : dlg.findChildren<QPushButton*>())
        if (b->text() == "Close")
            QTest::mouseClick(b, Qt::LeftButton);
    QTest::keyClick(&dlg, Qt::Key_Escape);
    dlg.close();
    QTRY_COMPARE(control.closed.size(), 3);
    for (qintptr p : control.closed)
        QCOMPARE(p, qintptr(&dlg));
    QVERIFY(dlg.isVisible()); // the window never closes itself
}

void LoggerRecordsTest::printPagePaintsTheList()
{
    ClosingReceiver control;
    CIncomingRecordsDialog dlg(&control);
    dlg.AddRecord(Record({ "0001" }));
    dlg.show();
    int from = 0, to = 0;
    // One record fits on one page, so the range is page 1 to page 1.
    dlg.List()->PreparePrinting(&from, &to);
    QCOMPARE(from, 1);
    QCOMPARE(to, 1);
    // Printed at twice the screen's resolution, the list takes twice its room.
    const int dpiX = dlg.List()->screen()->logicalDotsPerInchX();
    const int dpiY = dlg.List()->screen()->logicalDotsPerInchY();
    const int w = dlg.List()->width();
    // The page is three list widths wide: at twice the resolution the list covers about two of
    // them, so there must be ink at 1.5 widths and none past 2 widths.
    QImage page(3 * w, 800, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    dlg.List()->PrintPage(&painter, 2 * dpiX, 2 * dpiY);
    painter.end();
    auto inkInColumn = [&page](int x) {
        for (int y = 0; y < page.height(); ++y)
            if (page.pixel(x, y) != qRgb(255, 255, 255))
                return true;
        return false;
    };
    QVERIFY(inkInColumn(10));
    QVERIFY(inkInColumn(w + w / 2));
    QVERIFY(!inkInColumn(2 * w + 20));
}

void LoggerRecordsTest::controlFeedsTheWindowWithoutTouchingTheQueue()
{
    // Emptied first and last so that port mappings from other tests neither affect this one nor
    // outlast it.
    PseudoTerminal::clearMap();
    PseudoTerminal pty;
    pty.mapTo(2);
    // The emulator writes on the master side of the terminal mapped to port 2, acting as a
    // scanning unit.
    LoggerEmulator emu(pty.takeMaster(), LoggerEmulator::Model::ScanningUnit);
    emu.start();
    CSerialBridgeCtrl ctrl;
    QVERIFY(ctrl.SetPortDevice(2, "Sensor Scanning Unit 4501"));
    ctrl.ShowRawDataReadings();
    CIncomingRecordsDialog* dlg = ctrl.RecordsWindow();
    QVERIFY(dlg && dlg->isVisible());
    ctrl.ShowRawDataReadings();
    QCOMPARE(ctrl.RecordsWindow(), dlg); // at most one
    emu.send("0100  ");
    // The first value starts a reading, which the window shows as its port and "Active" until the
    // line end clears it.
    QTRY_COMPARE(dlg->StatusText(), QStringLiteral("COM2 - Active"));
    emu.send("0200\r\n");
    QTRY_COMPARE(dlg->Lines(), QStringList { "0100 0200" });
    QTRY_COMPARE(dlg->StatusText(), QString());
    // Clearing the window and closing it leave the control's record count at 1; the window only
    // mirrors what is queued.
    dlg->OnClearList();
    QCOMPARE(ctrl.GetCurrentNumberOfRecords(), 1);
    dlg->reject();
    // After reject() the control drops its window, and the next ShowRawDataReadings builds a new,
    // empty one.
    QTRY_VERIFY(!ctrl.RecordsWindow());
    QCOMPARE(ctrl.GetCurrentNumberOfRecords(), 1);
    ctrl.ShowRawDataReadings();
    QVERIFY(ctrl.RecordsWindow());
    QCOMPARE(ctrl.RecordsWindow()->Lines(), QStringList {}); // a new window starts empty
    PseudoTerminal::clearMap();
}

QTEST_MAIN(LoggerRecordsTest)
#include "logger_records_test.moc"
