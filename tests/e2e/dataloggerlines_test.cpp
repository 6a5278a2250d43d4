// A datalogger's printout in datalogger mode, as a user meets it: the
// logger (the emulator on a pseudo-terminal) set up on COM4 with Connect,
// datalogger mode and logging turned on, and its lines arriving while the
// program is busy (held by the test, or starting a download from the KVB
// reader on COM3 in another document), all of them together. Every good
// line becomes a record of the document; a bad line costs only itself.
// A sensor scanning unit's line that carried noise while the unit was idle
// reads the next record as printed.
#include "documentsteps.h"
#include "portsteps.h"
#include "programfixture.h"

#include "devices/serialbridge.h"
#include "devices/viewdevices.h"
#include "document/marlogdoc.h"
#include "mainframe/commandids.h"
#include "rawdataview/viewcommands.h"

#include "tests/support/loggeremulator.h"

#include <QComboBox>
#include <QDialog>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace e2e;

Q_DECLARE_METATYPE(std::vector<WordArray>)

namespace {

// The state the port set-up sheet's list gives for a port, or why not.
QString ListedState(QDialog* sheet, const QString& port)
{
    auto* list = sheet->findChild<QTreeWidget*>(QStringLiteral("PortList"));
    if (!list)
        return QStringLiteral("no port list");
    const auto rows = list->findItems(port, Qt::MatchExactly, 0);
    return rows.isEmpty() ? QStringLiteral("not listed") : rows.front()->text(2);
}

QByteArray Line(const QStringList& values)
{
    return LoggerEmulator::Encode(LoggerEmulator::Model::SimplePrintout, values);
}

// The datalogger (or another printing instrument) on COM4: the emulator
// on a pseudo-terminal.
struct Logger {
    PseudoTerminal line;
    std::unique_ptr<LoggerEmulator> emulator;
    explicit Logger(LoggerEmulator::Model model = LoggerEmulator::Model::SimplePrintout)
    {
        line.mapTo(4);
        emulator = std::make_unique<LoggerEmulator>(line.takeMaster(), model);
        emulator->start();
    }
};

// Datalogger mode and logging for the active document, turned on or off
// through the main window's commands.
bool SwitchLogging(Program& program, CMarlogDoc* doc, bool on)
{
    program.Trigger(on ? ID_DATALOGGER_MODE : ID_DATA_LOGGING);
    program.Trigger(on ? ID_DATA_LOGGING : ID_DATALOGGER_MODE);
    return doc->m_bDataloggerMode == on && doc->m_bDataLogging == on;
}

} // namespace

class DataloggerLinesTest : public QObject {
    Q_OBJECT
private slots:
    void linesThatArriveTogether_data();
    void linesThatArriveTogether();
    void linesWhileAnotherDocumentStartsADownload();
    void scanningUnitRecordAfterNoiseOnAQuietLine();
};

void DataloggerLinesTest::linesThatArriveTogether_data()
{
    QTest::addColumn<QByteArray>("printout");
    QTest::addColumn<std::vector<WordArray>>("records");
    const QByteArray first = Line({ "101", "1", "2" });
    const QByteArray second = Line({ "102", "3", "4" });
    const QByteArray third = Line({ "103", "5", "6" });
    const QByteArray fourth = Line({ "104", "7", "8" });
    QTest::newRow("four good lines") << first + second + third + fourth
                                     << std::vector<WordArray> { { 101, 1, 2 }, { 102, 3, 4 }, { 103, 5, 6 },
                                            { 104, 7, 8 } };
    QTest::newRow("a line ended by CR LF") << first + QByteArray("  102    3    4\r\n") + third + fourth
                                           << std::vector<WordArray> { { 101, 1, 2 }, { 103, 5, 6 }, { 104, 7, 8 } };
    QTest::newRow("a line with a star") << first + second + QByteArray("  103   *5    6\n\r") + fourth
                                        << std::vector<WordArray> { { 101, 1, 2 }, { 102, 3, 4 }, { 104, 7, 8 } };
}

void DataloggerLinesTest::linesThatArriveTogether()
{
    QFETCH(QByteArray, printout);
    QFETCH(std::vector<WordArray>, records);
    Logger logger;

    Program program;
    QVERIFY(program.StartWithNewDocument());
    CMarlogDoc* doc = program.ActiveDocument();
    // The logger set up on the sheet: its list says at once that COM4 is
    // open here for it.
    QString listed;
    QVERIFY(Connect(program, [&](QDialog* sheet) {
        QComboBox* device = PortBox(sheet, QStringLiteral("COM4"), kDeviceBox);
        if (Pick(device, kLoggerDevice))
            listed = ListedState(sheet, QStringLiteral("COM4"));
    }));
    QCOMPARE(listed, QStringLiteral("open here: ") + kLoggerDevice);
    QCOMPARE(doc->m_strPort, QStringLiteral("COM4"));
    QVERIFY(SwitchLogging(program, doc, true));

    // The program is held up while the logger prints: this thread waits
    // until every line is on the line, so the port reads them in one go.
    logger.emulator->send(printout);
    QVERIFY(logger.emulator->waitOutputDone(10000));
    QTRY_COMPARE(RecordCount(doc->m_pRawdata.get()), int(records.size()));
    // Nothing more is on its way.
    logger.emulator->send(Line({ "999" }));
    QTRY_COMPARE(RecordCount(doc->m_pRawdata.get()), int(records.size()) + 1);
    std::vector<WordArray> expected = records;
    expected.push_back({ 999 });
    QCOMPARE(ContentOf(doc->m_pRawdata.get()).words, expected);

    QVERIFY(SwitchLogging(program, doc, false));
    AnswerClose(program, IDNO);
    program.Close();
}

// The datalogger prints on COM4 into one document while another starts a
// download from the KVB reader on COM3, which holds the program up for a
// while: the lines printed meanwhile all come.
void DataloggerLinesTest::linesWhileAnotherDocumentStartsADownload()
{
    Reader reader;
    QVERIFY(reader.Start(3, SampleRecords(20), 9600 / 10));
    Logger logger;

    Program program;
    QVERIFY(program.StartWithNewDocument());
    CMarlogDoc* reading = program.ActiveDocument();
    QVERIFY(AttachReader(program));
    program.Trigger(ID_FILE_NEW);
    QTRY_VERIFY(program.ActiveDocument() && program.ActiveDocument() != reading);
    CMarlogDoc* logging = program.ActiveDocument();
    QVERIFY(ConnectDevices(program, { { QStringLiteral("COM4"), kLoggerDevice } }));
    QCOMPARE(logging->m_strPort, QStringLiteral("COM4"));
    QVERIFY(SwitchLogging(program, logging, true));

    QVERIFY(Activate(program, reading));
    const AnswerEverything answers(program.Boxes());
    std::vector<WordArray> expected;
    for (int i = 0; i < 4; ++i) {
        logger.emulator->send(Line({ QString::number(201 + i), QString::number(i) }), 100 + 200 * i);
        expected.push_back({ 201 + i, i });
    }
    QVERIFY(ClickViewTool(program, RawViewCmd::DownloadFromStart));
    QTRY_COMPARE_WITH_TIMEOUT(RecordCount(logging->m_pRawdata.get()), 4, 20000);
    QVERIFY(WaitForTheEnd(program));
    QCOMPARE(RecordCount(reading->m_pRawdata.get()), 21);
    QCOMPARE(ContentOf(logging->m_pRawdata.get()).words, expected);

    QVERIFY(Activate(program, logging));
    QVERIFY(SwitchLogging(program, logging, false));
    AnswerClose(program, IDNO);
    program.Close();
}

// Stray bytes on the scanning unit's line while it is idle (a cable
// plugged in, the unit switched on) are gone once the line has been quiet
// for the reading time: the record printed afterwards is logged as
// printed.
void DataloggerLinesTest::scanningUnitRecordAfterNoiseOnAQuietLine()
{
    Logger unit(LoggerEmulator::Model::ScanningUnit);
    Program program;
    QVERIFY(program.StartWithNewDocument());
    CMarlogDoc* doc = program.ActiveDocument();
    QVERIFY(ConnectDevices(program, { { QStringLiteral("COM4"), QStringLiteral("Sensor Scanning Unit 4501") } }));
    QCOMPARE(doc->m_strPort, QStringLiteral("COM4"));
    QVERIFY(SwitchLogging(program, doc, true));
    QSignalSpy passive(CViewDevices::Of(program.ActiveView())->SerialBridge(), &CSerialBridge::Passive);

    const struct {
        QByteArray noise;
        QStringList values;
        WordArray words;
    } prints[] = {
        { "Z", { "0520", "0521", "0522" }, { 520, 521, 522 } },
        { "X1234", { "0510", "0511", "0512" }, { 510, 511, 512 } },
    };
    std::vector<WordArray> expected;
    qsizetype ends = passive.count();
    for (const auto& print : prints) {
        unit.emulator->send(print.noise);
        QVERIFY(unit.emulator->waitOutputDone(10000));
        // The end of the quiet line's reading is announced once its reading
        // timer (seven seconds) has run out.
        const bool ended = QTest::qWaitFor([&] { return passive.count() > ends; }, 30000);
        ends = passive.count();
        unit.emulator->print(print.values);
        expected.push_back(print.words);
        QTRY_COMPARE(RecordCount(doc->m_pRawdata.get()), int(expected.size()));
        QCOMPARE(ContentOf(doc->m_pRawdata.get()).words, expected);
        QVERIFY2(ended, qPrintable(QStringLiteral("no end of reading after the noise %1 on a quiet line")
                                       .arg(QString::fromLatin1(print.noise))));
        // The record's own end of reading (posted at its LF, so it may come
        // after the record is in the document) is not the next noise's.
        QTRY_VERIFY(passive.count() > ends);
        ends = passive.count();
    }

    QVERIFY(SwitchLogging(program, doc, false));
    AnswerClose(program, IDNO);
    program.Close();
}

QTEST_MAIN(DataloggerLinesTest)
#include "dataloggerlines_test.moc"
