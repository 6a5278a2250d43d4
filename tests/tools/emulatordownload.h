#pragma once
// A download from the emulated KVB reader into a real raw-record store, as
// the tool tests that work on a downloaded document make it.
#include "components/registerdatacomponents.h"
#include "interfaces/ikvbdatainterface.h"
#include "interfaces/ikvbrawdata.h"
#include "interfaces/itlvengdata.h"
#include "interfaces/itlvworksession.h"
#include "platform/comruntime.h"
#include "serial/serialbridgectrl.h"
#include "tests/support/kvbreaderemulator.h"
#include "tests/support/pseudoterminal.h"

#include <QSignalSpy>
#include <QTest>

#include <vector>

namespace fakes {

// Plays `records` from a KVB reader on COM3 and adds every record the
// serial bridge hands over to `raw`, missing words as the store keeps
// them. Fails the running test when the reading does not come to rest.
inline void DownloadFromEmulator(const std::vector<KvbReaderEmulator::Record>& records, IKVBRawdata* raw)
{
    PseudoTerminal::clearMap();
    PseudoTerminal pty;
    pty.mapTo(3);
    KvbReaderEmulator emu(pty.takeMaster());
    emu.setRecords(records);
    emu.setStreamRate(250000);
    emu.start();

    CSerialBridgeCtrl serial;
    serial.SetPortDevice(3, QStringLiteral("KVB 4490 -> KVB Reader 4495"));
    QSignalSpy passive(&serial, &CSerialBridgeCtrl::Passive);
    QObject::connect(&serial, &CSerialBridgeCtrl::NewRecordAvailable, [&](const QString&) {
        double date = 0;
        WordArray words;
        QVERIFY(serial.GetNextRecord(&date, &words));
        for (auto& w : words)
            if (w == MissingWordFromServer)
                w = MissingWord;
        raw->AddRecord(&words, nullptr);
    });
    QVERIFY(serial.KVBStartReading(QStringLiteral("COM3")));
    QTRY_VERIFY_WITH_TIMEOUT(passive.count() >= 1, 30000);
}

// The real stores of one document, filled by a download from the
// emulated reader with the time tags recalculated from the detected
// record interval, as the program leaves a document after a download.
struct DownloadedStores {
    ComPtr<IKVBRawdata> raw;
    ComPtr<ITLVEngdata> eng;
    ComPtr<ITLVWorkSession> session;
    ComPtr<IKVBDataInterface> registry;
    DateSpan interval;

    void download(const std::vector<KvbReaderEmulator::Record>& records)
    {
        QVERIFY(CreateComObject(QString::fromLatin1(TLVStationDataProgId), raw));
        QVERIFY(CreateComObject(QString::fromLatin1(TLVEngdataProgId), eng));
        QVERIFY(CreateComObject(QString::fromLatin1(TLVWorkSessionProgId), session));
        QVERIFY(CreateComObject(QString::fromLatin1(KVBDataInterfaceProgId), registry));
        raw->SetWorkSession(session.get());
        DownloadFromEmulator(records, raw.get());
        if (QTest::currentTestFailed())
            return;
        std::int32_t count = 0;
        raw->GetRecordCount(&count);
        QCOMPARE(count, std::int32_t(records.size()));
        QCOMPARE(raw->DetectRecordInterval(), S_OK);
        session->GetRecordInterval(&interval);
        QVERIFY(interval.valid);
        raw->RecalculateTimeTags(interval);
    }
};

} // namespace fakes
