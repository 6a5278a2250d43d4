// kvb-emulator: an emulated KVB reader on a pseudo-terminal.
//
//   kvb-emulator [--port COM3] [--records 1000] [--interval 600]
//                [--rate 2000] [--no-setup]
//                [--silence K:MS] [--garbage] [--vanish-after K]
//                [--chatter] [--syntax-error]
//                [--stop-inside K[,K...]] [--pause-inside K:MS]
//                [--blank K[,K...]]
//                [--come-back MS [--link PATH]]
//
// It opens a pseudo-terminal, plays a KVB holding the given number of
// measurement records (a time stamp before the first and then one a day;
// three channels of 10-bit words, 0 to 1023, as a current meter records;
// with --blank, the records named hold missing words only, in their slots),
// writes the default port set-up "KVBDef" of Marlog's data folder with a
// KVB reader on that port (unless --no-setup), prints the line that points
// Marlog at the terminal and runs until it is interrupted. With --come-back
// the reader, once it went away, is plugged in again after MS milliseconds
// on a new terminal with the whole KVB; the port is then named by a link
// that follows the terminal.
#include "serial/serialbridgectrl.h"
#include "tests/support/kvbreaderemulator.h"
#include "tests/support/pluggablereader.h"
#include "tests/support/pseudoterminal.h"

#include "interfaces/ikvbrawdata.h"
#include "platform/cnumbers.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <csignal>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

const QString kReaderType = QStringLiteral("KVB 4490 -> KVB Reader 4495");

// The default port set-up of Marlog with a KVB reader on the port, written
// by the serial-port server itself.
bool WriteDefaultSetup(int port, QString* path)
{
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                               .filePath(QStringLiteral("Tolvane Instruments/Marlog"));
    if (!QDir().mkpath(folder))
        return false;
    *path = QDir(folder).filePath(QStringLiteral("KVBDef"));
    CSerialBridgeCtrl ctrl;
    return ctrl.SetPortDevice(port, kReaderType) && ctrl.StoreSetup(*path);
}

// "K:MS" with a record K >= 1 and MS >= 0.
bool RecordAndMs(const QString& text, int* record, int* ms)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    bool okRecord = false;
    bool okMs = false;
    if (parts.size() == 2) {
        *record = parts[0].toInt(&okRecord);
        *ms = parts[1].toInt(&okMs);
    }
    return okRecord && okMs && *record >= 1 && *ms >= 0;
}

// "K[,K...]" with records K >= 1.
bool RecordList(const QString& text, std::vector<int>* records)
{
    for (const QString& item : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int record = item.toInt(&ok);
        if (!ok || record < 1)
            return false;
        records->push_back(record);
    }
    return true;
}

volatile std::sig_atomic_t g_stop = 0;
// The user's own folder for runtime files (the shared temporary folder
// when there is none): a fixed name in the shared one may be another
// account's, left by an earlier run.
QDir RuntimeFolder()
{
    const QString own = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return own.isEmpty() ? QDir::temp() : QDir(own);
}

void OnSignal(int)
{
    g_stop = 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Plays a KVB reader on a pseudo-terminal."));
    parser.addHelpOption();
    parser.addOption({ QStringLiteral("port"), QStringLiteral("COM name to map, COM1 to COM16."), QStringLiteral("name"),
        QStringLiteral("COM3") });
    parser.addOption({ QStringLiteral("records"), QStringLiteral("Measurement records on the KVB."), QStringLiteral("count"),
        QStringLiteral("1000") });
    parser.addOption({ QStringLiteral("interval"), QStringLiteral("Recording interval in seconds."),
        QStringLiteral("seconds"), QStringLiteral("600") });
    parser.addOption({ QStringLiteral("rate"), QStringLiteral("Bytes per second the reader sends."),
        QStringLiteral("bytes"), QStringLiteral("2000") });
    parser.addOption({ QStringLiteral("no-setup"), QStringLiteral("Leave Marlog's default port set-up alone.") });
    parser.addOption({ QStringLiteral("silence"), QStringLiteral("Fault: the stream pauses MS milliseconds after record K."),
        QStringLiteral("K:MS") });
    parser.addOption({ QStringLiteral("garbage"), QStringLiteral("Fault: noise between every two records.") });
    parser.addOption({ QStringLiteral("vanish-after"), QStringLiteral("Fault: the device goes away after record K."),
        QStringLiteral("K") });
    parser.addOption({ QStringLiteral("chatter"), QStringLiteral("Fault: after the records the reader sends noise without end.") });
    parser.addOption({ QStringLiteral("stop-inside"),
        QStringLiteral("Fault: the stream stops in the middle of a value group of record K (of each K listed), as when "
                       "XOFF arrives there; Resume goes on from that byte."),
        QStringLiteral("K[,K...]") });
    parser.addOption({ QStringLiteral("pause-inside"),
        QStringLiteral("Fault: the stream pauses MS milliseconds in the middle of a value group of record K."),
        QStringLiteral("K:MS") });
    parser.addOption({ QStringLiteral("blank"),
        QStringLiteral("Record K (of each K listed; time stamps counted, from 1) holds missing words only, in its "
                       "slot: the reader sends it as missing value groups."),
        QStringLiteral("K[,K...]") });
    parser.addOption({ QStringLiteral("syntax-error"),
        QStringLiteral("Fault: the reader answers its commands (reset, speed, clock) with \"SYNTAX ERROR\".") });
    parser.addOption({ QStringLiteral("come-back"),
        QStringLiteral("Fault: the device comes back MS milliseconds after it went away (with the whole KVB)."),
        QStringLiteral("MS") });
    parser.addOption({ QStringLiteral("link"),
        QStringLiteral("With --come-back: the link that names the reader wherever it comes back."),
        QStringLiteral("path") });
    parser.process(app);

    const QString portName = parser.value(QStringLiteral("port")).toUpper();
    const int port = portName.startsWith(QLatin1String("COM")) ? marlog::CAtoi(QStringView(portName).mid(3)) : 0;
    const int count = marlog::CAtoi(parser.value(QStringLiteral("records")));
    const int interval = marlog::CAtoi(parser.value(QStringLiteral("interval")));
    const int rate = marlog::CAtoi(parser.value(QStringLiteral("rate")));
    if (port < 1 || port > 16 || count < 0 || interval < 1 || rate < 0) {
        std::fprintf(stderr, "kvb-emulator: port COM1..COM16, records >= 0, interval >= 1, rate >= 0\n");
        return 2;
    }
    KvbReaderEmulator::StreamFaults faults;
    if (parser.isSet(QStringLiteral("silence"))) {
        if (!RecordAndMs(parser.value(QStringLiteral("silence")), &faults.silenceAfter, &faults.silenceMs)) {
            std::fprintf(stderr, "kvb-emulator: --silence K:MS with a record K >= 1 and MS >= 0\n");
            return 2;
        }
    }
    if (parser.isSet(QStringLiteral("vanish-after"))) {
        bool ok = false;
        faults.vanishAfter = parser.value(QStringLiteral("vanish-after")).toInt(&ok);
        if (!ok || faults.vanishAfter < 1) {
            std::fprintf(stderr, "kvb-emulator: --vanish-after K with a record K >= 1\n");
            return 2;
        }
    }
    if (parser.isSet(QStringLiteral("stop-inside"))) {
        std::vector<int> stops;
        if (!RecordList(parser.value(QStringLiteral("stop-inside")), &stops)) {
            std::fprintf(stderr, "kvb-emulator: --stop-inside K[,K...] with records K >= 1\n");
            return 2;
        }
        for (const int record : stops)
            faults.stopsInside.push_back({ record });
    }
    if (parser.isSet(QStringLiteral("pause-inside"))) {
        if (!RecordAndMs(parser.value(QStringLiteral("pause-inside")), &faults.pauseInside.record, &faults.pauseInsideMs)) {
            std::fprintf(stderr, "kvb-emulator: --pause-inside K:MS with a record K >= 1 and MS >= 0\n");
            return 2;
        }
    }
    std::vector<int> blanks;
    if (parser.isSet(QStringLiteral("blank")) && !RecordList(parser.value(QStringLiteral("blank")), &blanks)) {
        std::fprintf(stderr, "kvb-emulator: --blank K[,K...] with records K >= 1\n");
        return 2;
    }
    std::vector<KvbReaderEmulator::Record> records = KvbReaderEmulator::InstrumentRecords(count, interval);
    for (const int record : blanks)
        if (size_t(record) <= records.size())
            records[size_t(record - 1)].assign(records[size_t(record - 1)].size(), KvbReaderEmulator::kMissing);
    if (parser.isSet(QStringLiteral("garbage")))
        faults.garbage = KvbReaderEmulator::Noise();
    faults.chatter = parser.isSet(QStringLiteral("chatter"));
    int comeBackMs = -1;
    if (parser.isSet(QStringLiteral("come-back"))) {
        bool ok = false;
        comeBackMs = parser.value(QStringLiteral("come-back")).toInt(&ok);
        if (!ok || comeBackMs < 0) {
            std::fprintf(stderr, "kvb-emulator: --come-back MS with MS >= 0\n");
            return 2;
        }
    }
    const QString link = comeBackMs < 0 ? QString()
        : parser.isSet(QStringLiteral("link")) ? parser.value(QStringLiteral("link"))
                                                : RuntimeFolder().filePath(QStringLiteral("kvb-emulator-%1").arg(portName));

    const bool syntaxError = parser.isSet(QStringLiteral("syntax-error"));
    auto setUp = [&](KvbReaderEmulator& reader) {
        reader.setRecords(records);
        reader.setStreamRate(rate);
        reader.setStreamFaults(faults);
        if (syntaxError)
            reader.setBehaviour(KvbReaderEmulator::Behaviour::SyntaxError);
    };
    PluggableReader device(port, link);
    if (!device.plugIn(setUp)) {
        std::fprintf(stderr, "kvb-emulator: no pseudo-terminal could be opened\n");
        return 1;
    }
    const QString slave = device.mappedPath();

    if (!parser.isSet(QStringLiteral("no-setup"))) {
        QString setup;
        if (WriteDefaultSetup(port, &setup))
            std::printf("Default port set-up written: %s.css\n", qPrintable(setup));
        else
            std::printf("The default port set-up could not be written; set the port up in Marlog.\n");
    }
    std::printf("KVB reader with %d records on %s = %s\n", count, qPrintable(portName), qPrintable(slave));
    // The program built beside the emulator, so that the line works as
    // printed from any folder.
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Marlog"));
    std::printf("Start Marlog with:  MARLOG_COMPORT_MAP='%s=%s' %s\n", qPrintable(portName), qPrintable(slave),
        qPrintable(QFileInfo::exists(program) ? program : QStringLiteral("Marlog")));
    std::printf("Interrupt (Ctrl+C) to stop the reader.\n");
    std::fflush(stdout);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // A device that came back does not go away again.
    for (int goneMs = 0; !g_stop; ::usleep(100000)) {
        if (comeBackMs < 0 || device.pluggedIn())
            continue;
        if (goneMs == 0) {
            std::printf("The KVB reader went away.\n");
            std::fflush(stdout);
        }
        goneMs += 100;
        if (goneMs < comeBackMs)
            continue;
        faults.vanishAfter = -1;
        goneMs = 0;
        if (!device.plugIn(setUp)) {
            std::fprintf(stderr, "kvb-emulator: no pseudo-terminal could be opened\n");
            return 1;
        }
        std::printf("The KVB reader is back on %s = %s\n", qPrintable(portName), qPrintable(device.devicePath()));
        std::fflush(stdout);
    }
    return 0;
}
