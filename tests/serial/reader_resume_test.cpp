// A KVB reader stopped and resumed in the middle of a record, and a reader
// that pauses inside a record: the serial-port server joins the rest to the
// record under assembly, so every record is queued once, whole and in
// order, also when commands went to the reader between the stop and the
// resume. The emulated reader goes on where XOFF stopped it, sends nothing
// more once every record was sent, and starts again after a reset.
#include "serial/kvbreaderdevice.h"
#include "serial/serialbridgectrl.h"
#include "serial/serialdialogs.h"
#include "tests/support/kvbreaderemulator.h"
#include "tests/support/pseudoterminal.h"

#include "interfaces/ikvbrawdata.h"
#include "platform/timetag.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using Emu = KvbReaderEmulator;
using Inside = Emu::StreamFaults::Inside;

Q_DECLARE_METATYPE(Inside)
Q_DECLARE_METATYPE(std::vector<Inside>)
Q_DECLARE_METATYPE(ReaderStream)
Q_DECLARE_METATYPE(std::vector<KvbReaderEmulator::Record>)

namespace {

const QString kReader = QStringLiteral("KVB 4490 -> KVB Reader 4495");

// A time stamp, 9 records, a second time stamp, 9 records: 20 records,
// each told apart by its second word.
std::vector<Emu::Record> Records()
{
    std::vector<Emu::Record> records { { TimeStampMarker, 24, 5, 1, 9, 0 } };
    for (int i = 0; i < 18; ++i) {
        if (i == 9)
            records.push_back({ TimeStampMarker, 24, 5, 1, 10, 30 });
        records.push_back({ 4490, 100 + i, i % 5 == 2 ? Emu::kMissing : 500 + i, 900 });
    }
    return records;
}

WordArray Words(const Emu::Record& record)
{
    WordArray words;
    for (int v : record)
        words.push_back(v == Emu::kMissing ? MissingWordFromServer : v);
    return words;
}

// One reader on COM3 whose queued records are collected as they come.
struct Bench {
    PseudoTerminal pty;
    std::unique_ptr<Emu> emu;
    std::unique_ptr<CSerialBridgeCtrl> ctrl;
    std::vector<WordArray> words;
    std::vector<double> dates;

    explicit Bench(const Emu::StreamFaults& faults, int rate = 4000, const std::function<void(Emu&)>& setUp = {})
    {
        PseudoTerminal::clearMap();
        pty.mapTo(3);
        emu = std::make_unique<Emu>(pty.takeMaster());
        emu->setRecords(Records());
        emu->setStreamRate(rate);
        emu->setStreamFaults(faults);
        if (setUp)
            setUp(*emu);
        emu->start();
        ctrl = control();
    }
    // Another control with the reader's device on COM3, whose records are
    // collected with the others (as another document's control would).
    std::unique_ptr<CSerialBridgeCtrl> control(const QString& device = kReader)
    {
        auto made = std::make_unique<CSerialBridgeCtrl>();
        made->SetPortDevice(3, device);
        CSerialBridgeCtrl* c = made.get();
        QObject::connect(c, &CSerialBridgeCtrl::NewRecordAvailable, c, [this, c] {
            double date = 0;
            WordArray w;
            if (c->GetNextRecord(&date, &w)) {
                words.push_back(w);
                dates.push_back(date);
            }
        });
        return made;
    }
    ~Bench()
    {
        ctrl.reset();
        emu.reset();
        PseudoTerminal::clearMap();
    }
    CKVBReaderDevice* reader() const { return dynamic_cast<CKVBReaderDevice*>(ctrl->Device(3)); }
};

// What a control says the reader on a port sent since its last reset.
struct LastSent {
    ReaderStream state = ReaderStream::NoReader;
    int records = -1;
    WordArray words;
    WordArray stamp;
    int sinceStamp = -1;
};
LastSent AskLastSent(CSerialBridgeCtrl* ctrl, const QString& port = QStringLiteral("COM3"))
{
    LastSent last;
    last.state = ReaderStream(ctrl->KVBLastRecordSent(port, &last.records, &last.words, &last.stamp, &last.sinceStamp));
    return last;
}

// Every record queued once, whole, in order; the records after a time
// stamp carry its date.
void VerifyAllRecords(const Bench& b)
{
    const std::vector<Emu::Record> sent = Records();
    QCOMPARE(b.words.size(), sent.size());
    double stamp = 0;
    for (size_t i = 0; i < sent.size(); ++i) {
        QVERIFY2(b.words[i] == Words(sent[i]), qPrintable(QStringLiteral("record %1").arg(i + 1)));
        if (sent[i][0] == TimeStampMarker)
            stamp = TimeTag::fromParts(2000 + sent[i][1], sent[i][2], sent[i][3], sent[i][4], sent[i][5]).date;
        QCOMPARE(b.dates[i], stamp);
    }
}

using Definitions = QList<QPair<QString, int>>;

} // namespace

class ReaderResumeTest : public QObject {
    Q_OBJECT

private slots:
    void resumeContinuesTheRecordUnderAssembly_data()
    {
        QTest::addColumn<std::vector<Inside>>("stops");
        // Record 1 and 11 are time stamps (six groups, 42 bytes); the
        // others carry four groups (28 bytes).
        QTest::newRow("inside a value group") << std::vector<Inside> { { 5, 10 } };
        QTest::newRow("between two value groups") << std::vector<Inside> { { 5, 14 } };
        QTest::newRow("inside a time stamp") << std::vector<Inside> { { 11, 24 } };
        QTest::newRow("before the last byte of the stream") << std::vector<Inside> { { 20, 27 } };
        QTest::newRow("several times in one reading")
            << std::vector<Inside> { { 1, 3 }, { 4, 14 }, { 11, 38 }, { 12, 1 }, { 20, 26 } };
    }

    // The reading stops where the reader halted; every whole record that
    // came before is queued at once; the resumed reading completes the
    // record that was cut.
    void resumeContinuesTheRecordUnderAssembly()
    {
        QFETCH(std::vector<Inside>, stops);
        Emu::StreamFaults faults;
        faults.stopsInside = stops;
        Bench b(faults);
        QVERIFY(b.ctrl->KVBStartReading("COM3"));
        for (size_t n = 0; n < stops.size(); ++n) {
            QTRY_VERIFY_WITH_TIMEOUT(b.emu->streamHalted(int(n)), 5000);
            QVERIFY(b.ctrl->KVBStopReading("COM3"));
            // What was left below the receive threshold was parsed by the stop.
            QCOMPARE(int(b.words.size()), stops[n].record - 1);
            QVERIFY(b.ctrl->KVBStartReading("COM3"));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!b.reader()->IsReading(), 8000);
        VerifyAllRecords(b);
    }

    // Commands between a stop inside a record and the resumed reading. What
    // arrived of the stream before a command stays in the record under
    // assembly with its unfinished value group; the command's answer, also
    // one that comes too late or says SYNTAX ERROR, never enters a record;
    // the resumed stream completes the cut record.
    void commandWhileStoppedKeepsTheCutRecord_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<Inside>("stop");
        // Record 11 is a time stamp (six groups, 42 bytes), record 5 a data
        // record (four groups, 28 bytes).
        const std::pair<const char*, Inside> places[] = {
            { "inside a value group", { 5, 10 } },
            { "before a time stamp's last byte", { 11, 41 } },
        };
        for (const char* command :
            { "self-check", "clock read", "clock set", "readout speed", "clock reply too late", "syntax errors" })
            for (const auto& [name, stop] : places)
                QTest::addRow("%s, %s", command, name) << QString::fromLatin1(command) << stop;
    }

    void commandWhileStoppedKeepsTheCutRecord()
    {
        QFETCH(QString, command);
        QFETCH(Inside, stop);
        const int record = stop.record;
        Emu::StreamFaults faults;
        faults.stopsInside = { stop };
        const QDateTime readerClock(QDate(2024, 5, 2), QTime(8, 15, 30));
        Bench b(faults, 4000, [&](Emu& e) {
            e.setClock(readerClock);
            e.setSelfCheckReply({ "65535  ", "32768  \r\n" }, 50);
            if (command == QLatin1String("clock reply too late"))
                e.setClockReplyDelay(5000); // past the 3 s the reader is given
            if (command == QLatin1String("syntax errors"))
                e.setBehaviour(Emu::Behaviour::SyntaxError);
        });
        QVERIFY(b.ctrl->KVBStartReading("COM3"));
        QTRY_VERIFY_WITH_TIMEOUT(b.emu->streamHalted(0), 5000);
        QVERIFY(b.ctrl->KVBStopReading("COM3"));
        QCOMPARE(int(b.words.size()), record - 1);

        const double clock = TimeTag::fromDateTime(readerClock).date;
        const auto clockDate = [&] {
            double date = 123.0;
            return b.ctrl->KVBGetClock("COM3", &date) ? date : -1.0;
        };
        if (command == QLatin1String("self-check")) {
            QSignalSpy done(b.ctrl.get(), &CSerialBridgeCtrl::KVBSelfCheckDone);
            QVERIFY(b.ctrl->KVBSelfCheck("COM3"));
            auto* dlg = qobject_cast<CSelfCheckDlg*>(b.ctrl->CommandWindow(3));
            QVERIFY(dlg);
            QTRY_VERIFY_WITH_TIMEOUT(dlg->Passed(), 5000);
            dlg->accept();
            QTRY_COMPARE(done.count(), 1);
            QVERIFY(done.at(0).at(1).toBool());
        } else if (command == QLatin1String("clock read")) {
            QCOMPARE(clockDate(), clock);
        } else if (command == QLatin1String("clock set")) {
            const TimeTag set = TimeTag::fromParts(2024, 6, 30, 12, 0, 5);
            double date = set.date;
            QVERIFY(b.ctrl->KVBSetClock("COM3", &date));
            QCOMPARE(date, set.date);
        } else if (command == QLatin1String("readout speed")) {
            // The stop's own speed change reaches the reader as a device's
            // bytes do, whenever it comes to read them.
            QTRY_VERIFY(!b.emu->highSpeed());
            b.ctrl->KVBToggleSpeed("COM3");
            QTRY_VERIFY(b.emu->highSpeed());
        } else if (command == QLatin1String("clock reply too late")) {
            QCOMPARE(clockDate(), 0.0);
            // The reply comes while the line is idle.
            QVERIFY(b.emu->waitOutputDone(8000));
            QTRY_VERIFY(b.ctrl->ReadingTimerId(3) != 0);
        } else {
            QCOMPARE(clockDate(), 0.0);
            double date = TimeTag::fromParts(2024, 6, 30, 12, 0, 5).date;
            QVERIFY(b.ctrl->KVBSetClock("COM3", &date));
            QCOMPARE(date, 0.0);
            // The answer to 'H' comes while the line is idle.
            b.ctrl->KVBToggleSpeed("COM3");
            QVERIFY(b.emu->waitOutputDone(2000));
            QTRY_VERIFY(b.ctrl->ReadingTimerId(3) != 0);
        }
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(int(b.words.size()), record - 1);

        QVERIFY(b.ctrl->KVBStartReading("COM3"));
        QTRY_VERIFY_WITH_TIMEOUT(b.emu->streamHalted(1), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!b.reader()->IsReading(), 8000);
        VerifyAllRecords(b);
    }

    // A pause past the reading timer inside a record ends the reading; the
    // rest of the record, when it comes, joins what was received before.
    // The reader holds its stream there until the reading has ended.
    void pauseInsideARecordJoinsTheRest_data()
    {
        QTest::addColumn<int>("record");
        QTest::addColumn<int>("byte");
        QTest::newRow("time stamp, inside a group") << 11 << 17;
        QTest::newRow("time stamp, between groups") << 11 << 21;
        QTest::newRow("data record, inside a group") << 6 << 10;
        QTest::newRow("data record, before its last byte") << 6 << 27;
    }

    void pauseInsideARecordJoinsTheRest()
    {
        QFETCH(int, record);
        QFETCH(int, byte);
        Emu::StreamFaults faults;
        faults.holdsAt = { { record, byte } };
        Bench b(faults);
        QSignalSpy passive(b.ctrl.get(), &CSerialBridgeCtrl::Passive);
        QVERIFY(b.ctrl->KVBStartReading("COM3"));
        QTRY_VERIFY_WITH_TIMEOUT(passive.count() >= 1, 10000);
        QVERIFY(b.emu->holding());
        QCOMPARE(int(b.words.size()), record - 1); // the reading ended inside the record
        b.emu->release();
        QTRY_COMPARE_WITH_TIMEOUT(int(b.words.size()), int(Records().size()), 5000);
        VerifyAllRecords(b);
    }

    // The reader goes on where XOFF stopped it and, once every record was
    // sent, sends nothing more until a reset; after the reset it starts
    // again at the first record.
    void readerSendsEachRecordOnceUntilReset()
    {
        Bench b({});
        // A reading ends 2000 ms after the line went quiet: any record sent
        // has arrived by then.
        QVERIFY(b.ctrl->KVBStartReading("COM3"));
        QTRY_VERIFY_WITH_TIMEOUT(!b.reader()->IsReading(), 5000);
        VerifyAllRecords(b);

        QVERIFY(b.ctrl->KVBStartReading("COM3"));
        QTRY_VERIFY_WITH_TIMEOUT(!b.reader()->IsReading(), 5000);
        QCOMPARE(b.words.size(), Records().size());

        b.words.clear();
        b.dates.clear();
        QVERIFY(b.ctrl->KVBReset("COM3"));
        QVERIFY(b.ctrl->KVBStartReading("COM3"));
        QTRY_VERIFY_WITH_TIMEOUT(!b.reader()->IsReading(), 5000);
        VerifyAllRecords(b);
    }

    // The reader halted inside a record by one control goes on with the
    // rest of that record under the next control that opens its line with
    // the same device: the port set "Not Used" or the control closed (a
    // document closed), then another control. That control knows what the
    // reader sent since its reset, and every record comes once, whole.
    void lineHandedToAnotherControlGoesOn_data()
    {
        QTest::addColumn<bool>("closed");
        QTest::addColumn<Inside>("stop");
        QTest::newRow("port not used, inside a value group") << false << Inside { 5, 10 };
        QTest::newRow("control closed, inside a value group") << true << Inside { 5, 10 };
        QTest::newRow("control closed, inside a time stamp") << true << Inside { 11, 24 };
    }

    void lineHandedToAnotherControlGoesOn()
    {
        QFETCH(bool, closed);
        QFETCH(Inside, stop);
        Emu::StreamFaults faults;
        faults.stopsInside = { stop };
        Bench b(faults);
        QCOMPARE(AskLastSent(b.ctrl.get()).state, ReaderStream::NotStarted);
        QVERIFY(b.ctrl->KVBReset("COM3"));
        QVERIFY(b.ctrl->KVBStartReading("COM3"));
        QTRY_VERIFY_WITH_TIMEOUT(b.emu->streamHalted(0), 5000);
        QVERIFY(b.ctrl->KVBStopReading("COM3"));
        QCOMPARE(int(b.words.size()), stop.record - 1);
        if (closed)
            b.ctrl.reset();
        else
            b.ctrl->RemovePortDevice(3);

        std::unique_ptr<CSerialBridgeCtrl> next = b.control();
        const LastSent last = AskLastSent(next.get());
        QCOMPARE(last.state, ReaderStream::Follows);
        QCOMPARE(last.records, stop.record - 1);
        QCOMPARE(last.words, Words(Records()[size_t(stop.record - 2)]));
        QVERIFY(next->KVBStartReading("COM3"));
        QTRY_COMPARE_WITH_TIMEOUT(int(b.words.size()), int(Records().size()), 8000);
        b.ctrl = std::move(next);
        QTRY_VERIFY_WITH_TIMEOUT(!b.reader()->IsReading(), 8000);
        VerifyAllRecords(b);
        QCOMPARE(AskLastSent(b.ctrl.get()).records, int(Records().size()));
    }

    // What the line cannot know of its reader is never taken for a
    // continuation: each row ends with what a control then says of the
    // reader on COM3.
    void lineForgetsWhatItCannotKnow_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<ReaderStream>("state");
        QTest::addColumn<int>("records");
        QTest::newRow("never reset") << "never reset" << ReaderStream::NotStarted << -1;
        QTest::newRow("reset again") << "reset again" << ReaderStream::Follows << 0;
        QTest::newRow("another reader type") << "another reader type" << ReaderStream::SetUpAnew << -1;
        QTest::newRow("a datalogger in between") << "datalogger" << ReaderStream::SetUpAnew << -1;
        QTest::newRow("left while sending") << "left while sending" << ReaderStream::Unread << -1;
        QTest::newRow("a datalogger on the port") << "datalogger stays" << ReaderStream::NoReader << -1;
    }

    void lineForgetsWhatItCannotKnow()
    {
        QFETCH(QString, step);
        QFETCH(ReaderStream, state);
        QFETCH(int, records);
        Emu::StreamFaults faults;
        faults.stopsInside = { { 5, 10 } };
        Bench b(faults);
        if (step != QLatin1String("never reset"))
            QVERIFY(b.ctrl->KVBReset("COM3"));
        QVERIFY(b.ctrl->KVBStartReading("COM3"));
        QTRY_VERIFY_WITH_TIMEOUT(b.emu->streamHalted(0), 5000);
        if (step != QLatin1String("left while sending"))
            QVERIFY(b.ctrl->KVBStopReading("COM3"));
        // Left sending, the reading ends on its timer.
        QTRY_COMPARE_WITH_TIMEOUT(int(b.words.size()), 4, 5000);
        std::unique_ptr<CSerialBridgeCtrl> next;
        if (step == QLatin1String("reset again")) {
            QVERIFY(b.ctrl->KVBReset("COM3"));
            next = std::move(b.ctrl);
        } else if (step == QLatin1String("another reader type")) {
            b.ctrl.reset();
            next = b.control(QStringLiteral("KVB 4490E -> KVB Reader 4495"));
        } else if (step.startsWith(QLatin1String("datalogger"))) {
            b.ctrl->RemovePortDevice(3);
            QVERIFY(b.ctrl->SetPortDevice(3, QStringLiteral("Datalogger 4479 - Simple Printout")));
            if (step == QLatin1String("datalogger")) {
                b.ctrl.reset();
                next = b.control();
            } else {
                next = std::move(b.ctrl);
            }
        } else {
            b.ctrl.reset();
            next = b.control();
        }
        const LastSent last = AskLastSent(next.get());
        QCOMPARE(last.state, state);
        QCOMPARE(last.records, records);
    }

    // A reset between a stop inside a record and the next reading drops
    // the half record: the reading starts again with the first record.
    void resetDropsTheCutRecord()
    {
        Emu::StreamFaults faults;
        faults.stopsInside = { { 7, 10 } };
        Bench b(faults);
        QVERIFY(b.ctrl->KVBStartReading("COM3"));
        QTRY_VERIFY_WITH_TIMEOUT(b.emu->streamHalted(0), 5000);
        QVERIFY(b.ctrl->KVBStopReading("COM3"));
        QCOMPARE(b.words.size(), size_t(6));
        b.words.clear();
        b.dates.clear();
        QVERIFY(b.ctrl->KVBReset("COM3"));
        QVERIFY(b.ctrl->KVBStartReading("COM3"));
        QTRY_VERIFY_WITH_TIMEOUT(b.emu->streamHalted(1), 5000);
        QVERIFY(b.ctrl->KVBStopReading("COM3"));
        QCOMPARE(b.words.size(), size_t(6));
        const std::vector<Emu::Record> sent = Records();
        for (size_t i = 0; i < 6; ++i)
            QCOMPARE(b.words[i], Words(sent[i]));
    }

    // What the line counts as sent is what the port hands out: a record
    // the port refuses reaches no document, so a document that holds every
    // record handed out follows the reader. Without record definitions a
    // record of missing words only is handed out as read, keeping its
    // slot; a lone missing word (a text line's end) is no record. Each
    // row: the records the reader holds, the port's definitions, and the
    // records the port hands out (leading missing words dropped).
    void lineCountsWhatThePortHandsOut_data()
    {
        QTest::addColumn<std::vector<Emu::Record>>("records");
        QTest::addColumn<Definitions>("definitions");
        QTest::addColumn<std::vector<Emu::Record>>("handedOut");
        const Emu::Record blank { Emu::kMissing, Emu::kMissing, Emu::kMissing, Emu::kMissing };
        const std::vector<Emu::Record> all = Records();
        {
            std::vector<Emu::Record> records = all;
            records.insert(records.end() - 3, blank);
            QTest::newRow("missing words only, after the last time stamp") << records << Definitions() << records;
        }
        {
            std::vector<Emu::Record> records = all;
            records.insert(records.begin() + 11, { blank, blank });
            QTest::newRow("missing words only, right after a time stamp") << records << Definitions() << records;
        }
        {
            std::vector<Emu::Record> records = all;
            records.push_back(blank);
            QTest::newRow("missing words only, the last record") << records << Definitions() << records;
        }
        {
            std::vector<Emu::Record> records = all;
            records.insert(records.end() - 3, Emu::Record { Emu::kMissing });
            QTest::newRow("a lone missing word") << records << Definitions() << all;
        }
        {
            std::vector<Emu::Record> records = all;
            records.push_back({ Emu::kMissing, Emu::kMissing, 4490, 777 });
            std::vector<Emu::Record> handedOut = all;
            handedOut.push_back({ 4490, 777 });
            QTest::newRow("leading missing words dropped") << records << Definitions() << handedOut;
        }
        {
            const Emu::Record stamp1 { TimeStampMarker, 24, 5, 1, 9, 0 };
            const Emu::Record stamp2 { TimeStampMarker, 24, 5, 1, 10, 0 };
            const std::vector<Emu::Record> records { stamp1, { 512, 1, 2, 3 }, { 700, 1, 2, 3 }, stamp2,
                { 512, 4, 5, 6 }, { 513, 7, 8 }, blank, { 512, 9, 10, 11 }, { 900, 1, 2, 3 } };
            const std::vector<Emu::Record> handedOut { stamp1, { 512, 1, 2, 3 }, stamp2, { 512, 4, 5, 6 },
                { 512, 9, 10, 11 } };
            QTest::newRow("records no definition matches")
                << records << Definitions { { QStringLiteral("512"), 4 }, { QStringLiteral("7"), 6 } } << handedOut;
        }
    }

    void lineCountsWhatThePortHandsOut()
    {
        QFETCH(std::vector<Emu::Record>, records);
        QFETCH(Definitions, definitions);
        QFETCH(std::vector<Emu::Record>, handedOut);
        Bench b({}, 4000, [&](Emu& e) { e.setRecords(records); });
        for (const auto& [reference, count] : definitions)
            QVERIFY(b.ctrl->AddRecordDefinition(QStringLiteral("COM3"), reference, count));
        QVERIFY(b.ctrl->KVBReset("COM3"));
        QVERIFY(b.ctrl->KVBStartReading("COM3"));
        QTRY_VERIFY_WITH_TIMEOUT(b.emu->streamHalted(0), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!b.reader()->IsReading(), 8000);
        QCOMPARE(b.words.size(), handedOut.size());
        for (size_t i = 0; i < handedOut.size(); ++i)
            QVERIFY2(b.words[i] == Words(handedOut[i]), qPrintable(QStringLiteral("record %1").arg(i + 1)));

        const LastSent last = AskLastSent(b.ctrl.get());
        QCOMPARE(last.state, ReaderStream::Follows);
        QCOMPARE(last.records, int(handedOut.size()));
        QCOMPARE(last.words, Words(handedOut.back()));
        const auto stamp = std::find_if(handedOut.rbegin(), handedOut.rend(),
            [](const Emu::Record& r) { return r.front() == TimeStampMarker; });
        QVERIFY(stamp != handedOut.rend());
        QCOMPARE(last.stamp, Words(*stamp));
        QCOMPARE(last.sinceStamp, int(stamp - handedOut.rbegin()));
    }

    // One reader reached under two port names, COM3 its terminal and COM4
    // a link to it (as a /dev/serial/by-id name): one line. Halted inside a
    // record on COM3 and let go, then read on COM4, reset and read to the
    // end (or set up for a datalogger there): COM3 set up with the reader
    // again says what the reader did under the other name.
    void oneReaderUnderTwoNamesIsOneLine_data()
    {
        QTest::addColumn<QString>("onLink");
        QTest::newRow("reset and read to the end on the link") << QStringLiteral("reader");
        QTest::newRow("a datalogger set up on the link") << QStringLiteral("datalogger");
    }

    void oneReaderUnderTwoNamesIsOneLine()
    {
        QFETCH(QString, onLink);
        Emu::StreamFaults faults;
        faults.stopsInside = { { 5, 10 } };
        Bench b(faults);
        QTemporaryDir links;
        const QString link = links.filePath(QStringLiteral("kvb-reader"));
        QVERIFY(QFile::link(b.pty.slavePath(), link));
        PseudoTerminal::mapPath(4, link);

        QVERIFY(b.ctrl->KVBReset("COM3"));
        QVERIFY(b.ctrl->KVBStartReading("COM3"));
        QTRY_VERIFY_WITH_TIMEOUT(b.emu->streamHalted(0), 5000);
        QVERIFY(b.ctrl->KVBStopReading("COM3"));
        QCOMPARE(b.words.size(), size_t(4));
        b.ctrl->RemovePortDevice(3);

        // The same reader under the link: what it sent is known there.
        CSerialBridgeCtrl other;
        QVERIFY(other.SetPortDevice(4, kReader));
        QVERIFY(!b.ctrl->SetPortDevice(3, kReader)); // open here, under the other name
        LastSent last = AskLastSent(&other, QStringLiteral("COM4"));
        QCOMPARE(last.state, ReaderStream::Follows);
        QCOMPARE(last.records, 4);
        QCOMPARE(last.words, Words(Records()[3]));

        ReaderStream state = ReaderStream::SetUpAnew;
        int records = -1;
        if (onLink == QLatin1String("reader")) {
            std::vector<WordArray> queued;
            connect(&other, &CSerialBridgeCtrl::NewRecordAvailable, &other, [&] {
                double date = 0;
                WordArray words;
                if (other.GetNextRecord(&date, &words))
                    queued.push_back(words);
            });
            // From the first record again, past the place the reader
            // stops inside once more.
            QVERIFY(other.KVBReset("COM4"));
            QVERIFY(other.KVBStartReading("COM4"));
            QTRY_VERIFY_WITH_TIMEOUT(b.emu->streamHalted(1), 5000);
            QVERIFY(other.KVBStartReading("COM4"));
            QTRY_COMPARE_WITH_TIMEOUT(queued.size(), Records().size(), 8000);
            QVERIFY(other.KVBStopReading("COM4"));
            // The reset dropped the half record COM3 had: every record whole.
            for (size_t i = 0; i < queued.size(); ++i)
                QVERIFY2(queued[i] == Words(Records()[i]), qPrintable(QStringLiteral("record %1").arg(i + 1)));
            state = ReaderStream::Follows;
            records = int(queued.size());
        } else {
            QVERIFY(other.SetPortDevice(4, QStringLiteral("Datalogger 4479 - Simple Printout")));
        }
        other.RemovePortDevice(4);

        QVERIFY(b.ctrl->SetPortDevice(3, kReader));
        last = AskLastSent(b.ctrl.get());
        QCOMPARE(last.state, state);
        QCOMPARE(last.records, records);
        if (state == ReaderStream::Follows)
            QCOMPARE(last.words, Words(Records().back()));
    }
};

QTEST_MAIN(ReaderResumeTest)
#include "reader_resume_test.moc"
