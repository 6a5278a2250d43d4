// A document downloaded from the emulated KVB reader, exported as raw words
// with its time tags and imported again: same words, same time tags.
#include "tests/support/kvbreaderemulator.h"
#include "tests/support/pseudoterminal.h"
#include "tests/wizards/wizardstores.h"
#include "wizards/columnwriter/core/asciiexport.h"
#include "wizards/legacyintake/core/asciiimport.h"

#include "serial/serialbridgectrl.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTest>

using Emu = KvbReaderEmulator;

class RoundTripTest : public QObject {
    Q_OBJECT
private slots:
    void downloadExportImport();
};

void RoundTripTest::downloadExportImport()
{
    // Four hours of records: each hour has one time-stamp record followed by six data records,
    // which makes 28 records. The count check after the download compares against that number.
    std::vector<Emu::Record> records;
    for (int hour = 0; hour < 4; ++hour) {
        records.push_back({ 7, 3, 6, 15, 10 + hour, 0 }); // 15.06.2003, one stamp an hour
        for (int i = 0; i < 6; ++i)
            records.push_back({ 100 + i, 4000 + hour * 10 + i, (hour * 7 + i * 13) % 10000, 9999 - i });
    }
    // The port map is cleared before the run and again after it, so only this test's mapping of
    // port 3 is in force while it runs.
    PseudoTerminal::clearMap();
    PseudoTerminal pty;
    pty.mapTo(3);
    // The emulator serves the master side of the pseudo-terminal. Port 3 is the one the bridge
    // opens below as COM3.
    Emu emu(pty.takeMaster());
    emu.setRecords(records);
    emu.setStreamRate(50000);
    emu.start();

    WizardStores source;
    {
        CSerialBridgeCtrl ctrl;
        ctrl.SetPortDevice(3, QStringLiteral("KVB 4490 -> KVB Reader 4495"));
        // Each NewRecordAvailable signal drains one record. Words the server flags as missing
        // become MissingWord, and a date of 0 yields an empty time tag.
        QObject::connect(&ctrl, &CSerialBridgeCtrl::NewRecordAvailable, [&] {
            double date = 0;
            WordArray words;
            QVERIFY(ctrl.GetNextRecord(&date, &words));
            for (std::int32_t& w : words)
                if (w == MissingWordFromServer)
                    w = MissingWord;
            source.addRaw(words, date != 0.0 ? TimeTag::fromDate(date) : TimeTag());
        });
        QSignalSpy passive(&ctrl, &CSerialBridgeCtrl::Passive);
        QVERIFY(ctrl.KVBStartReading(QStringLiteral("COM3")));
        // A Passive signal within 20 seconds is taken as the end of the download.
        QTRY_VERIFY_WITH_TIMEOUT(passive.count() >= 1, 20000);
    }
    // The emulator stops only after the bridge has been destroyed at the end of the block above.
    emu.stop();
    PseudoTerminal::clearMap();
    QCOMPARE(source.rawWords().size(), records.size());
    source.raw->DetectRecordInterval();
    DateSpan interval;
    source.session->GetRecordInterval(&interval);
    QVERIFY(interval.valid);
    // Stamps are one hour apart with six data records between them, so the expected interval is
    // 3600 / 6 = 600 seconds.
    QCOMPARE(std::llround(interval.totalSeconds()), 600LL);
    // Time tags are recalculated from the detected interval before the export, so every record
    // carries one to write.
    source.raw->RecalculateTimeTags(interval);

    using namespace marlog::columnwriter;
    ExportSettings s; // raw words, TAB, CR LF, time tags in the default format
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    QCOMPARE(int(WriteAsciiExport(source.raw.get(), source.eng.get(), s, &out)), int(ExportResult::Written));

    WizardStores target;
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    // The import starts at field 6. The pages test uses the same field for a layout with time tags
    // and no record numbers.
    const auto outcome = marlog::legacyintake::ImportAsciiRecords(target.raw.get(), &in, { 6, false });
    QCOMPARE(int(outcome.kind), int(marlog::legacyintake::ImportOutcome::Imported));
    QVERIFY(outcome.message.contains(QStringLiteral("00 hours 10 minutes and 00 seconds")));
    QCOMPARE(target.rawWords(), source.rawWords());
    std::int32_t n = 0;
    source.raw->GetRecordCount(&n);
    for (std::int32_t i = 0; i < n; ++i) {
        TimeTag a, b;
        source.raw->GetRecordTime(i, &a);
        target.raw->GetRecordTime(i, &b);
        // Time tags are compared as text, to the whole second.
        QCOMPARE(b.format(QStringLiteral("%d.%m.%Y %H:%M:%S")), a.format(QStringLiteral("%d.%m.%Y %H:%M:%S")));
    }
}

QTEST_MAIN(RoundTripTest)
#include "roundtrip_test.moc"
