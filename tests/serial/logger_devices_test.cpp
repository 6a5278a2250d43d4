// The printout parsers of the listen-only instruments, fed batch by batch
// with a host that records records, reading states and timers.
#include "logger_fakehost.h"

#include "serial/devicetypes.h"
#include "serial/loggerdevices.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Records = std::vector<QStringList>;

struct Definition {
    const char* reference;
    int channels;
};

struct ParseCase {
    const char* name;
    std::vector<QByteArray> batches;
    std::vector<Definition> definitions;
    Records records;
    QStringList states;
};

// What a device made of a printout: its records, its reading states and
// whether its reading timer was left running.
struct Outcome {
    Records records;
    QStringList states;
    bool timerRunning = false;
};

Outcome Receive(CPrintoutDevice& device, RecordingHost& host, const std::vector<QByteArray>& batches)
{
    for (const QByteArray& batch : batches)
        device.Feed(batch, 3);
    for (const auto& q : host.queued) {
        EXPECT_EQ(q.port, QStringLiteral("COM3"));
        EXPECT_EQ(q.status, CRawRecord::TimeStatus::Valid);
    }
    return { host.records(), host.states, !host.timers.isEmpty() && host.timers.last().startsWith("set") };
}

QString Shown(const std::vector<QByteArray>& batches)
{
    QStringList parts;
    for (const QByteArray& batch : batches)
        parts << QString::fromLatin1(batch.toPercentEncoding(" "));
    return parts.join(QStringLiteral(" | "));
}

// Feeds each case as its batches say and checks records and reading
// states; then the same bytes all in one batch, byte by byte and cut in
// two at every position must give the same records, the same reading
// states and leave the reading timer alike.
void RunCases(const std::function<std::unique_ptr<CPrintoutDevice>()>& make, const std::vector<ParseCase>& cases)
{
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto receive = [&](const std::vector<QByteArray>& batches) {
            RecordingHost host;
            auto device = make();
            device->SetHost(&host);
            for (const Definition& d : c.definitions)
                EXPECT_TRUE(device->AddRecordDefinition(QString::fromLatin1(d.reference), d.channels));
            return Receive(*device, host, batches);
        };
        const Outcome given = receive(c.batches);
        EXPECT_EQ(given.records, c.records);
        EXPECT_EQ(given.states, c.states);

        QByteArray printout;
        for (const QByteArray& batch : c.batches)
            printout += batch;
        std::vector<std::vector<QByteArray>> ways { { printout }, {} };
        for (const char byte : printout)
            ways.back().push_back(QByteArray(1, byte));
        for (qsizetype at = 1; at < printout.size(); ++at)
            ways.push_back({ printout.left(at), printout.mid(at) });
        for (const auto& way : ways) {
            const Outcome other = receive(way);
            EXPECT_EQ(other.records, given.records) << "received as " << Shown(way).toStdString();
            EXPECT_EQ(other.states, given.states) << "received as " << Shown(way).toStdString();
            EXPECT_EQ(other.timerRunning, given.timerRunning) << "received as " << Shown(way).toStdString();
        }
    }
}

} // namespace

TEST(SimplePrintout, LinesEndedByLfCr)
{
    const QStringList once { "+3", "-3" };
    const QStringList twice { "+3", "-3", "+3", "-3" };
    const QStringList thrice { "+3", "-3", "+3", "-3", "+3", "-3" };
    RunCases([] { return std::make_unique<CLogger4479Device>(); },
        {
            { "two fields", { " 1023  512\n\r" }, {}, { { "1023", "0512" } }, once },
            { "blanks inside a field become zeros", { "  5 2\n\r" }, {}, { { "0502" } }, once },
            { "field not starting with a blank", { " 102312345\n\r" }, {}, { { "1023", "****" } }, once },
            { "only a missing value", { "12345\n\r" }, {}, {}, once },
            { "leading missing values removed", { "12345 0007\n\r" }, {}, { { "0007" } }, once },
            { "LF inside a line gives a missing value", { " 0001\n0000\n\r" }, {}, { { "0001", "****" } }, once },
            { "CR LF is no line end", { " 1023\r\n" }, {}, {}, once },
            { "CR LF lines yield nothing", { " 0001\r\n 0002\r\n" }, {}, {}, twice },
            { "CR without LF before it", { " 1023\r" }, {}, {}, once },
            { "eleven characters", { " 1023  512 \n\r" }, {}, {}, once },
            { "empty line", { "\n\r" }, {}, {}, once },
            { "line in pieces", { " 10", "23", "\n", "\r" }, {}, { { "1023" } }, once },
            { "unfinished line waits", { " 0001\n\r 0002" }, {}, { { "0001" } }, { "+3", "-3", "+3" } },
            { "two lines in one batch", { " 0001\n\r 0002\n\r" }, {}, { { "0001" }, { "0002" } }, twice },
            { "two lines in two batches", { " 0001\n\r", " 0002\n\r" }, {}, { { "0001" }, { "0002" } }, twice },
            { "letter drops its line", { " 0001", "x", "\n\r" }, {}, {}, once },
            { "letter at the start of a line", { "x0001\n\r 0002\n\r" }, {}, { { "0002" } }, { "-3", "+3", "-3" } },
            { "definition accepts", { " 0100 0200\n\r" }, { { "100", 2 } }, { { "0100", "0200" } }, once },
            { "definition refuses", { " 0100 0200\n\r" }, { { "100", 3 } }, {}, once },
        });
}

// A printout of several lines, one of them bad: only the bad line is lost,
// however the bytes were cut into batches.
TEST(SimplePrintout, ABadLineCostsOnlyItself)
{
    const QByteArray good1 = " 0001 0011\n\r";
    const QByteArray good2 = " 0002 0012\n\r";
    const QByteArray good3 = " 0003 0013\n\r";
    const Records all { { "0001", "0011" }, { "0002", "0012" }, { "0003", "0013" } };
    const Records firstAndLast { { "0001", "0011" }, { "0003", "0013" } };
    const QStringList three { "+3", "-3", "+3", "-3", "+3", "-3" };
    RunCases([] { return std::make_unique<CLogger4471Device>(); },
        {
            { "three good lines", { good1 + good2 + good3 }, {}, all, three },
            { "CR LF line", { good1 + " 0002 0012\r\n" + good3 }, {}, firstAndLast, three },
            { "CR LF line, then an empty line", { good1 + " 0002\r\n" + "\n\r" + good3 }, {}, firstAndLast,
                { "+3", "-3", "+3", "-3", "+3", "-3", "+3", "-3" } },
            { "line ended by CR alone", { good1 + " 0002 0012\r" + good3 }, {}, firstAndLast, three },
            { "star in a field", { good1 + " 00*2 0012\n\r" + good3 }, {}, firstAndLast, three },
            { "star before LF CR", { good1 + " 0002 0012*\n\r" + good3 }, {}, firstAndLast, three },
            { "star and CR LF", { good1 + " 0002*0012\r\n" + good3 }, {}, firstAndLast, three },
            { "length not a multiple of 5", { good1 + " 0002 012\n\r" + good3 }, {}, firstAndLast, three },
            { "tab", { good1 + " 0002\t0012\n\r" + good3 }, {}, firstAndLast, three },
        });
}

TEST(SimplePrintout, EndlessLineIsDropped)
{
    RecordingHost host;
    CLogger4471Device device;
    device.SetHost(&host);
    const QByteArray digits(CLogger4479Device::kMaxLineBytes, '1');
    device.Feed(digits, 5);
    EXPECT_EQ(host.states, QStringList { "+5" });
    device.Feed("1", 5); // one byte too many
    EXPECT_EQ(host.states, (QStringList { "+5", "-5" }));
    // The rest of the long line goes with it, up to its end.
    device.Feed(" 0041\n\r", 5);
    EXPECT_TRUE(host.queued.empty());
    device.Feed(" 0042\n\r", 5);
    ASSERT_EQ(host.records(), (Records { { "0042" } }));
    EXPECT_EQ(host.queued[0].port, QStringLiteral("COM5"));
}

TEST(DeckUnit, ValuesInSevenByteGroups)
{
    const QByteArray line = "0100   0200   0300 \r\n";
    RunCases([] { return std::make_unique<CDeckUnitDevice>(); },
        {
            { "line without definitions", { line }, {}, { { "0100", "0200", "0300" } }, { "+3", "-3" } },
            { "line byte by byte", { "0100 ", "  0200   03", "00 \r", "\n" }, {}, { { "0100", "0200", "0300" } },
                { "+3", "-3" } },
            { "definition closes the record in mid-line", { line }, { { "100", 2 } }, { { "0100", "0200" } },
                { "+3", "-3", "-3" } },
            { "star at byte 4 and letters", { "0001   0100*  01a0 \r\n" }, {}, { { "0001", "****", "****" } },
                { "+3", "-3" } },
            { "bytes without separator wait silently", { "abcdefgh", "ij" }, {}, {}, {} },
            { "blank-terminated values never complete without definitions", { "0100   0200   " }, {}, {}, { "+3" } },
            { "a lone missing value is refused", { "01a0 \r\n" }, {}, {}, { "-3" } },
        });
}

TEST(DeckUnit, TimerArmedByBytesAndKilledAtCr)
{
    struct Case {
        const char* name;
        std::vector<QByteArray> batches;
        QStringList timers;
    } cases[] = {
        { "armed by every batch, killed at the CR", { "0100   ", "", "0200 \r\n" },
            { "set 2 7000", "set 2 7000", "kill 2" } },
        { "a line and the start of the next in one batch", { "0100 \r\n0200   " },
            { "set 2 7000", "kill 2", "set 2 7000" } },
        { "a line and bytes out of step in one batch", { "0100 \r\nab" }, { "set 2 7000", "kill 2", "set 2 7000" } },
        { "two whole lines in one batch", { "0100 \r\n0200 \r\n" }, { "set 2 7000", "kill 2", "kill 2" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHost host;
        CDeckUnitDevice deck;
        deck.SetHost(&host);
        for (const QByteArray& batch : c.batches)
            deck.Feed(batch, 2);
        EXPECT_EQ(host.timers, c.timers);
    }
}

TEST(DeckUnit, CascadeRestartsAtOnceAndWaitsLonger)
{
    RecordingHost host;
    CDeckUnitCascadeDevice cascade;
    cascade.SetHost(&host);
    ASSERT_TRUE(cascade.AddRecordDefinition("100", 2));
    cascade.Feed("0100   0200   0101   ", 4);
    EXPECT_EQ(host.records(), (Records { { "0100", "0200" } }));
    // The next record is announced at once and again with its first value.
    EXPECT_EQ(host.states, (QStringList { "+4", "-4", "+4", "+4" }));
    EXPECT_EQ(host.timers, QStringList { "set 4 20000" });
}

TEST(DeckUnit, EndOfReadingQueuesOnlyAnExactRecord)
{
    struct Case {
        const char* name;
        const char* definition; // null: none
        bool notify;
        Records records;
        QStringList states;
    } cases[] = {
        { "exact definition, timer", "0100", true, { { "0100", "0200", "0300" } }, { "+1", "-1" } },
        { "exact definition, settings changed", "0100", false, { { "0100", "0200", "0300" } }, { "+1", "-1" } },
        { "no definition, timer", nullptr, true, {}, { "+1", "-1" } },
        { "no definition, settings changed", nullptr, false, {}, { "+1" } },
        { "close but not exact", "100", true, {}, { "+1", "-1" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHost host;
        CDeckUnitDevice deck;
        deck.SetHost(&host);
        deck.Feed("0100   0200   0300   ", 1);
        // A definition that arrives after the values: only the end of the
        // reading can still close the record.
        if (c.definition)
            ASSERT_TRUE(deck.AddRecordDefinition(c.definition, 3));
        deck.EndAssembly(1, c.notify);
        EXPECT_EQ(host.records(), c.records);
        EXPECT_EQ(host.states, c.states);
        EXPECT_EQ(deck.RecordUnderAssembly().GetValueCount(), 0);
        host.queued.clear();
        deck.Feed("0100   0200   0300 \r\n", 1); // nothing of the old record is left
        EXPECT_EQ(host.records(), (Records { { "0100", "0200", "0300" } }));
    }
}

TEST(ScanningUnit, ValuesInSixByteGroups)
{
    const QByteArray line = "0100  0200  0300\r\n";
    RunCases([] { return std::make_unique<CScanningUnitDevice>(); },
        {
            { "line without definitions", { line }, {}, { { "0100", "0200", "0300" } }, { "+3", "-3" } },
            { "definition closes in mid-line", { line }, { { "100", 2 } }, { { "0100", "0200" } },
                { "+3", "-3", "+3", "-3" } },
            { "bytes without separator wait for the timer", { "abcdef" }, {}, {}, {} },
            { "bytes without separator after a value", { "0100  abcdefg" }, {}, {}, { "+3" } },
            { "stray bytes between lines", { "0100\r\nxy0200  0300\r\n" }, {}, { { "0100" }, { "0300" } },
                { "-3", "+3", "-3" } },
            { "a shifted stream finds the line end again", { "x0100  0200\r\n" }, {}, { { "0200" } },
                { "+3", "-3" } },
            { "letters give missing values", { "0001  x100  0300\r\n" }, {}, { { "0001", "****", "0300" } },
                { "+3", "-3" } },
        });
    RunCases([] { return std::make_unique<CPlugInBoardDevice>(); },
        { { "plug-in board parses alike", { line }, {}, { { "0100", "0200", "0300" } }, { "+3", "-3" } } });
}

TEST(ScanningUnit, TimerArmedPerValueAndKilledAtLf)
{
    RecordingHost host;
    CScanningUnitDevice unit;
    unit.SetHost(&host);
    unit.Feed("0100  0200  0300\r\n", 6);
    EXPECT_EQ(host.timers, (QStringList { "set 6 7000", "set 6 7000", "kill 6" }));
    // A byte out of step arms it: if the line goes quiet now, the timer
    // ends the reading and drops what waits.
    host.timers.clear();
    unit.Feed("abcdef", 6);
    EXPECT_EQ(host.timers, QStringList { "set 6 7000" });
}

TEST(PrintoutDevices, TypesSettingsAndPictures)
{
    struct Expected {
        const char* name;
        int bitmap;
        QStringList rates;
        const char* settings;
    } expected[] = {
        { "Deck Unit 4482", 226, { "300", "1200" }, "1200,N,8,2" },
        { "DU4482 w/Cascade", 113, { "300", "1200" }, "1200,N,8,2" },
        { "Sensor Scanning Unit 4501", 228, { "300", "1200" }, "1200,N,8,2" },
        { "Sensor Plug-in Board 4501", 114, { "300" }, "300,E,7,2" },
        { "Datalogger 4479 - Simple Printout", 100, { "1200", "2400", "4800", "9600" }, "1200,N,8,1" },
        { "Datalogger 4471 - Simple Printout", 101, { "1200", "2400", "4800", "9600" }, "1200,N,8,1" },
    };
    const auto types = MakeDeviceTypes();
    ASSERT_EQ(types.size(), 8u);
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Expected& e = expected[i];
        SCOPED_TRACE(e.name);
        CComDevice& type = *types[i];
        EXPECT_EQ(type.TypeName(), QString::fromLatin1(e.name));
        EXPECT_EQ(type.GetBitmapId(), e.bitmap);
        EXPECT_EQ(type.GetKind(), int(CComDevice::KindPrintout));
        EXPECT_EQ(type.AllowedValues(CComDevice::LineSetting::BaudRate), e.rates);
        EXPECT_EQ(type.BuildSettingsString(false), QString::fromLatin1(e.settings));
        EXPECT_EQ(type.GetBaudRate(true), type.GetBaudRate(false));
        for (const auto setting : { CComDevice::LineSetting::DataBits, CComDevice::LineSetting::FlowControl,
                 CComDevice::LineSetting::Parity, CComDevice::LineSetting::StopBits })
            EXPECT_EQ(type.AllowedValues(setting).size(), 1);
        // A clone starts from the constructor's settings.
        type.SetBaudRate(QStringLiteral("300"));
        type.AddRecordDefinition(QStringLiteral("5"), 2);
        auto clone = type.Clone();
        EXPECT_EQ(clone->TypeName(), type.TypeName());
        EXPECT_EQ(clone->BuildSettingsString(false), QString::fromLatin1(e.settings));
        EXPECT_TRUE(clone->RecordDefinitions().isEmpty());
    }
}
