// Downloads through the raw data view while the emulated KVB reader
// misbehaves: a pause in the stream, noise between records, a device that
// goes away, a peer that talks without end, syntax-error replies. Under
// every fault each record that arrived whole is in the document, in the
// order sent, and the user is told when the download ended early.
#include "download_fixture.h"

#include "platform/commodule.h"

#include <QTest>

using namespace download_test;
using Emu = KvbReaderEmulator;

namespace {

// A time stamp and 40 measurement records, each told apart by its second word.
std::vector<Emu::Record> Records()
{
    std::vector<Emu::Record> records { { TimeStampMarker, 24, 5, 1, 9, 0 } };
    for (int i = 0; i < 40; ++i)
        records.push_back({ 4490, 100 + i, i % 7 == 3 ? Emu::kMissing : 500 + i, 900 });
    return records;
}

struct Fault {
    const char* name;
    std::function<void(Emu::StreamFaults&, Emu&)> setUp;
    int kept;              // records the document must hold
    QString message;       // a message the user must see (%1 port, %2 records); empty: none of ours
};

} // namespace

class DownloadFaultsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DeviceProgram> m_program;
    EmulatedReader m_reader;

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(marlog::com::RegisterModule(QStringLiteral("libSerialBridge.so"), &error), qPrintable(error));
    }

    void cleanup()
    {
        if (m_program)
            m_program->Close();
        m_program.reset();
        m_reader.Reset();
    }

    void everyWholeRecordIsKept()
    {
        const std::vector<Emu::Record> records = Records();
        const int all = int(records.size());
        const QString lost = QString::fromLatin1(downloadtext::ReaderLost);
        const QString chatters = QString::fromLatin1(downloadtext::ReaderChatters);
        const Fault faults[] = {
            { "silence shorter than the reading timer", [](Emu::StreamFaults& f, Emu&) { f.silenceAfter = 20, f.silenceMs = 1500; }, all, {} },
            { "silence past the reading timer", [](Emu::StreamFaults& f, Emu&) { f.silenceAfter = 20, f.silenceMs = 2600; }, all, {} },
            { "garbage between records", [](Emu::StreamFaults& f, Emu&) { f.garbage = Emu::Noise(); }, all, {} },
            { "vanish after record 23", [](Emu::StreamFaults& f, Emu&) { f.vanishAfter = 23; }, 23, lost },
            { "vanish after the first record", [](Emu::StreamFaults& f, Emu&) { f.vanishAfter = 1; }, 1, lost },
            { "chattering peer", [](Emu::StreamFaults& f, Emu&) { f.chatter = true; }, all, chatters.arg("COM3").arg(3) },
            { "syntax-error replies", [](Emu::StreamFaults&, Emu& e) { e.setBehaviour(Emu::Behaviour::SyntaxError); }, all, {} },
        };
        for (const Fault& fault : faults) {
            cleanup();
            m_program = std::make_unique<DeviceProgram>();
            QVERIFY(m_program->StartWithDocument());
            m_program->boxes.clear();
            Emu::StreamFaults streamFaults;
            m_reader.Attach(*m_program, [&](Emu& e) {
                e.setRecords(records);
                e.setStreamRate(2000);
                fault.setUp(streamFaults, e);
                e.setStreamFaults(streamFaults);
            });
            CViewDevices* devices = m_program->Devices();
            CMarlogDoc* doc = m_program->doc.get();
            Emu* emu = m_reader.emu.get();

            QVERIFY2(m_program->View()->RunCommand(RawViewCmd::DownloadFromStart), fault.name);
            QVERIFY2(QTest::qWaitFor([&] { return devices->Download()->WatchdogTimer() == 0; }, 30000), fault.name);

            std::int32_t count = 0;
            doc->m_pRawdata->GetRecordCount(&count);
            QVERIFY2(count == fault.kept, qPrintable(QStringLiteral("%1: %2 records").arg(fault.name).arg(count)));
            for (std::int32_t i = 0; i < count; ++i) {
                WordArray words;
                QCOMPARE(doc->m_pRawdata->GetRecord(i, &words, nullptr), S_OK);
                const Emu::Record& sent = records[size_t(i)];
                QVERIFY2(words.size() == sent.size(), fault.name);
                for (size_t w = 0; w < words.size(); ++w)
                    QVERIFY2(words[w] == (sent[w] == Emu::kMissing ? MissingWord : sent[w]), fault.name);
            }
            const QStringList texts = m_program->boxes.texts();
            QString expected = fault.message;
            if (expected.contains(QLatin1String("%1")))
                expected = expected.arg(QStringLiteral("COM3")).arg(fault.kept);
            else if (expected.contains(QLatin1String("%3")))
                expected = expected.arg(fault.kept);
            if (expected.isEmpty()) {
                QVERIFY2(!texts.contains(lost.arg("COM3").arg(count)), fault.name);
            } else {
                QVERIFY2(texts.contains(expected), qPrintable(QStringLiteral("%1: %2").arg(fault.name, texts.join(" | "))));
                // Our message comes first, before the end steps' own.
                QCOMPARE(texts.front(), expected);
            }
            QVERIFY2(!texts.contains(QStringLiteral("No data read. The KVB is possibly empty.")), fault.name);
            if (fault.setUp && streamFaults.chatter) {
                // The reader was told to stop, and the noise ends.
                QVERIFY(emu->receivedBytes().lastIndexOf('\x13') > emu->receivedBytes().indexOf('\x11'));
                QVERIFY(QTest::qWaitFor([&] { return emu->outputDone(); }, 2000));
            }
        }
    }
};

QTEST_MAIN(DownloadFaultsTest)
#include "download_faults_test.moc"
