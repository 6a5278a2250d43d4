// The printout parsers of the listen-only instruments, fed batch by batch
// with a host that records records, reading states and timers.
#include "logger_fakehost.h"

#include "serial/devicetypes.h"
#include "serial/loggerdevices.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Records = std::vector<QStringList>;

// A record definition the case adds before any bytes arrive: a reference and a channel count. Each
// must be accepted, since RunCases checks AddRecordDefinition with EXPECT_TRUE.
struct Definition {
    const char* reference;
    int channels;
};

// One step of a printout: the bytes of a receive batch, or a quiet line
// that lasts until a running reading timer has run out.
struct Step {
    QByteArray bytes;
    bool quiet = false;
    // Not explicit, so a string literal in a case table becomes a byte step by itself, next to
    // kQuiet.
    Step(const char* b) : bytes(b) { }
    Step(const QByteArray& b) : bytes(b) { }
    // The bytes of a quiet step stay empty and are never fed; Receive looks only at the flag.
    static Step Quiet()
    {
        Step s("");
        s.quiet = true;
        return s;
    }
};
// One shared quiet step, used in the case tables and put back between stretches by Batchings().
const Step kQuiet = Step::Quiet();

// The name goes to SCOPED_TRACE. Records and states are what the batches as given must produce;
// other batchings are compared with that result instead.
struct ParseCase {
    const char* name;
    std::vector<Step> batches;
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

// Everything arrives on port 3, so every queued record must name COM3. A quiet step ends the
// reading only if the device armed the timer. With no timer the spell does nothing, which the case
// "no timer: a line waits through a quiet spell" relies on.
Outcome Receive(CPrintoutDevice& device, RecordingHost& host, const std::vector<Step>& steps)
{
    for (const Step& step : steps) {
        if (!step.quiet) {
            device.Feed(step.bytes, 3);
        } else if (host.timerRunning()) {
            // The timer runs out: the control stops it and ends the reading.
            host.timers << QStringLiteral("expired 3");
            device.EndAssembly(3, true);
        }
    }
    for (const auto& q : host.queued) {
        EXPECT_EQ(q.port, QStringLiteral("COM3"));
        EXPECT_EQ(q.status, CRawRecord::TimeStatus::Valid);
    }
    return { host.records(), host.states, host.timerRunning() };
}

// Used only in failure messages. Percent-encoding spares the blank, so " 0001\n\r" shows as "
// 0001%0A%0D" with its field widths still readable.
QString Shown(const std::vector<Step>& steps)
{
    QStringList parts;
    for (const Step& step : steps)
        parts << (step.quiet ? QStringLiteral("<quiet>") : QString::fromLatin1(step.bytes.toPercentEncoding(" ")));
    return parts.join(QStringLiteral(" | "));
}

// Records and reading states as the log shows them: "[0100 0200] [0300]".
std::string Text(const QStringList& values)
{
    // Records and states are compared as text so that a failure prints both sides readably.
    return values.join(QLatin1Char(' ')).toStdString();
}

// Each record is bracketed, e.g. { { "0100", "0200" }, { "0300" } } gives "[0100 0200] [0300]". An
// empty list gives "".
std::string Text(const Records& records)
{
    std::string text;
    for (const QStringList& record : records)
        text += (text.empty() ? "[" : " [") + Text(record) + "]";
    return text;
}

// The ways the bytes between quiet spells may come: each stretch in one
// batch, byte by byte, and one stretch cut in two at every position with
// the others whole. A quiet spell stays where it is.
std::vector<std::vector<Step>> Batchings(const std::vector<Step>& steps)
{
    // Starts with one empty stretch so that bytes before the first quiet spell have a home. Each
    // quiet step opens a new stretch, so there is always one stretch more than quiet steps. For
    // example, { " 10", kQuiet, "23\n\r" } gives { " 10", "23\n\r" }.
    std::vector<QByteArray> stretches { {} };
    for (const Step& step : steps) {
        if (step.quiet)
            stretches.emplace_back();
        else
            stretches.back() += step.bytes;
    }
    // Rebuilds a step list with a kQuiet between each pair of stretches and each stretch cut as
    // the given function says. The quiet spells therefore keep their places among the bytes.
    const auto join = [&](const std::function<std::vector<Step>(size_t, const QByteArray&)>& cut) {
        std::vector<Step> way;
        for (size_t i = 0; i < stretches.size(); ++i) {
            if (i > 0)
                way.push_back(kQuiet);
            for (const Step& step : cut(i, stretches[i]))
                way.push_back(step);
        }
        return way;
    };
    // An empty stretch yields no step at all, so a leading or doubled quiet spell adds no Feed of
    // zero bytes.
    const auto whole = [](size_t, const QByteArray& bytes) {
        return bytes.isEmpty() ? std::vector<Step> {} : std::vector<Step> { bytes };
    };
    // The first two ways are every stretch whole and every stretch byte by byte.
    std::vector<std::vector<Step>> ways { join(whole), join([](size_t, const QByteArray& bytes) {
        std::vector<Step> single;
        for (const char byte : bytes)
            single.push_back(QByteArray(1, byte));
        return single;
    }) };
    // A stretch of n bytes is cut at positions 1 to n-1, giving n-1 more ways. For example, "0100
    // \r\n" (7 bytes) adds 6. Empty and one-byte stretches add none.
    for (size_t s = 0; s < stretches.size(); ++s)
        for (qsizetype at = 1; at < stretches[s].size(); ++at)
            ways.push_back(join([&](size_t i, const QByteArray& bytes) {
                // Only stretch s is split, into its first `at` bytes and the rest; the other
                // stretches stay whole.
                return i == s ? std::vector<Step> { bytes.left(at), bytes.mid(at) } : whole(i, bytes);
            }));
    return ways;
}

// Feeds each case as its batches say and checks records and reading
// states; then the same bytes in every batching of Batchings() must give
// the same records, the same reading states and leave the reading timer
// alike.
void RunCases(const std::function<std::unique_ptr<CPrintoutDevice>()>& make, const std::vector<ParseCase>& cases)
{
    // Each run builds a new host and device, so nothing carries from one batching to the next.
    // Definitions are added before the first byte, every time.
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto receive = [&](const std::vector<Step>& steps) {
            RecordingHost host;
            auto device = make();
            device->SetHost(&host);
            for (const Definition& d : c.definitions)
                EXPECT_TRUE(device->AddRecordDefinition(QString::fromLatin1(d.reference), d.channels));
            return Receive(*device, host, steps);
        };
        // The batches as given are checked against the expected values; the timer is not part of a
        // ParseCase, so it is only compared among batchings.
        const Outcome given = receive(c.batches);
        EXPECT_EQ(Text(given.records), Text(c.records)) << "received as " << Shown(c.batches).toStdString();
        EXPECT_EQ(Text(given.states), Text(c.states)) << "received as " << Shown(c.batches).toStdString();

        // Each batching is compared with the result of the given batches, not with the table, so a
        // wrong expectation shows up once rather than once per batching.
        for (const auto& way : Batchings(c.batches)) {
            const Outcome other = receive(way);
            EXPECT_EQ(Text(other.records), Text(given.records)) << "received as " << Shown(way).toStdString();
            EXPECT_EQ(Text(other.states), Text(given.states)) << "received as " << Shown(way).toStdString();
            EXPECT_EQ(other.timerRunning, given.timerRunning) << "received as " << Shown(way).toStdString();
        }
    }
}

} // namespace

TEST(SimplePrintout, LinesEndedByLfCr)
{
    // One start and one end notice per line received on port 3, whether or not the line yields a
    // record.
    const QStringList once { "+3", "-3" };
    const QStringList twice { "+3", "-3", "+3", "-3" };
    const QStringList thrice { "+3", "-3", "+3", "-3", "+3", "-3" };
    // Each field is five bytes and must start with a blank. Blanks inside a field read as zeros,
    // so "  5 2" gives "0502". A field that does not start with a blank reads as "****", and
    // missing values at the front of a line are dropped. A line ends with LF then CR; CR LF, a
    // lone CR, a letter or an eleven-byte line cost the record but not the notices.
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
            { "no timer: a line waits through a quiet spell", { " 10", kQuiet, "23\n\r" }, {}, { { "1023" } },
                once },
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
    // Three lines on port 3 give three start/end pairs even when the middle one is dropped. The
    // case with an extra empty line gets a fourth pair.
    const QStringList three { "+3", "-3", "+3", "-3", "+3", "-3" };
    // Each case is a single batch, so RunCases also tries it byte by byte and cut at every
    // position, which checks that a bad line never spills into its neighbours however it arrives.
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
    // kMaxLineBytes is taken from the 4479 class while the device under test is a 4471; the
    // full-length line must still be accepted, giving only the start notice.
    const QByteArray digits(CLogger4479Device::kMaxLineBytes, '1');
    device.Feed(digits, 5);
    EXPECT_EQ(host.states, QStringList { "+5" });
    device.Feed("1", 5); // one byte too many
    EXPECT_EQ(host.states, (QStringList { "+5", "-5" }));
    // The rest of the long line goes with it, up to its end.
    device.Feed(" 0041\n\r", 5);
    // " 0041\n\r" only ends the overlong line, so no record comes of it.
    EXPECT_TRUE(host.queued.empty());
    device.Feed(" 0042\n\r", 5);
    // The line after that is read normally, and the port number 5 given to Feed shows up as
    // "COM5".
    ASSERT_EQ(host.records(), (Records { { "0042" } }));
    EXPECT_EQ(host.queued[0].port, QStringLiteral("COM5"));
}

TEST(DeckUnit, ValuesInSevenByteGroups)
{
    // Values come as four characters plus three blanks; the last value has one blank and the line
    // ends with CR LF, the other order from the simple printouts.
    const QByteArray line = "0100   0200   0300 \r\n";
    // A definition of two channels closes the record after "0200", so its end notice comes before
    // the one for the line. Without a separator nothing is posted at all. A stray "Z" arms the
    // timer, so the quiet spell ends that reading with "-3" before the line is read cleanly. A
    // record broken off by a quiet spell is dropped rather than queued.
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
            { "a quiet line forgets a stray byte", { "Z", kQuiet, line }, {}, { { "0100", "0200", "0300" } },
                { "-3", "+3", "-3" } },
            { "a quiet line ends a record", { "0100   0200   ", kQuiet, "0300 \r\n" }, {}, { { "0300" } },
                { "+3", "-3", "-3" } },
        });
}

// All on port 2 with a 7000 ms period. The cases show one set per batch, even an empty one, a kill
// at each line end, and a new set only when bytes follow the last line end in the batch.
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

// On port 4 a definition closes "0100 0200" at once. The cascade arms its timer once for the whole
// batch, with 20000 ms instead of the 7000 ms of the plain deck unit.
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

// All values are fed on port 1 before any definition exists, so Feed cannot close the record. Only
// EndAssembly can queue it, and only with the definition "0100"; "100" is not enough here,
// although "100" closes "0100" in mid-line when given beforehand.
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
        // Whatever EndAssembly decided, the record under assembly is emptied.
        EXPECT_EQ(deck.RecordUnderAssembly().GetValueCount(), 0);
        // Cleared so that the next check sees only the record of the new line.
        host.queued.clear();
        // A complete CR LF line must give exactly three values; any value left over from before
        // would have shown up as a fourth.
        deck.Feed("0100   0200   0300 \r\n", 1); // nothing of the old record is left
        EXPECT_EQ(host.records(), (Records { { "0100", "0200", "0300" } }));
    }
}

TEST(ScanningUnit, ValuesInSixByteGroups)
{
    // Values come as four characters plus two blanks; the last value ends straight with CR LF.
    const QByteArray line = "0100  0200  0300\r\n";
    // Unlike the deck unit, a definition that closes in mid-line makes the third value start a new
    // reading, which the line end closes without a record. Bytes that do not line up with the
    // six-byte groups are skipped until the line end is found again, and letters in a value read
    // as "****".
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
    // Same line through the plug-in board type; the stray "Z" case shows that it also arms the
    // timer, since otherwise Receive would skip the quiet spell.
    RunCases([] { return std::make_unique<CPlugInBoardDevice>(); },
        {
            { "plug-in board parses alike", { line }, {}, { { "0100", "0200", "0300" } }, { "+3", "-3" } },
            { "plug-in board forgets a stray byte", { "Z", kQuiet, line }, {}, { { "0100", "0200", "0300" } },
                { "-3", "+3", "-3" } },
        });
}

// Bytes that wait when the line goes quiet (noise while the unit is idle,
// the start of a record, part of a value) are gone when the reading timer
// runs out: the next record is read as printed.
TEST(ScanningUnit, AQuietLineForgetsWhatWaits)
{
    // Each case needs the timer running when its quiet spell comes, so these cases also show that
    // every kind of stray or partial input arms it.
    const QByteArray line = "0510  0511  0512\r\n";
    const Records printed { { "0510", "0511", "0512" } };
    // The quiet spell posts "-3" for the waiting bytes; then the printed line gets its own
    // start/end pair.
    const QStringList endThenLine { "-3", "+3", "-3" };
    RunCases([] { return std::make_unique<CScanningUnitDevice>(); },
        {
            { "one stray byte", { "Z", kQuiet, line }, {}, printed, endThenLine },
            { "five stray bytes", { "X1234", kQuiet, line }, {}, printed, endThenLine },
            { "six stray bytes", { "abcdef", kQuiet, line }, {}, printed, endThenLine },
            { "a separator among the stray bytes", { "1 \n", kQuiet, line }, {}, printed, endThenLine },
            { "stray bytes after a record", { "0100\r\nX1234", kQuiet, line }, {}, { { "0100" }, printed[0] },
                { "-3", "-3", "+3", "-3" } },
            { "a record broken off inside a value", { "0100  05", kQuiet, line }, {}, printed,
                { "+3", "-3", "+3", "-3" } },
            { "a record broken off after a value", { "0100  ", kQuiet, line }, {}, printed,
                { "+3", "-3", "+3", "-3" } },
            { "quiet after a whole record", { line, kQuiet, line }, {}, { printed[0], printed[0] },
                { "+3", "-3", "+3", "-3" } },
            { "with a definition", { "X1234", kQuiet, line }, { { "510", 3 } }, printed, endThenLine },
        });
}

TEST(ScanningUnit, TimerArmedPerValueAndKilledAtLf)
{
    // On port 6, two sets come from the two blank-terminated values; the kill comes at the line
    // end.
    RecordingHost host;
    CScanningUnitDevice unit;
    unit.SetHost(&host);
    unit.Feed("0100  0200  0300\r\n", 6);
    EXPECT_EQ(host.timers, (QStringList { "set 6 7000", "set 6 7000", "kill 6" }));
    // A byte out of step arms it: if the line goes quiet now, the timer
    // ends the reading and drops what waits.
    host.timers.clear();
    // Six bytes out of step arm the timer once, so a following quiet spell would end the reading
    // and drop them.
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
    // MakeDeviceTypes yields eight types; the table checks only the first six, in that order.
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
        // Data bits, flow control, parity and stop bits offer one value each, so only the baud
        // rate can be chosen.
        for (const auto setting : { CComDevice::LineSetting::DataBits, CComDevice::LineSetting::FlowControl,
                 CComDevice::LineSetting::Parity, CComDevice::LineSetting::StopBits })
            EXPECT_EQ(type.AllowedValues(setting).size(), 1);
        // A clone starts from the constructor's settings.
        type.SetBaudRate(QStringLiteral("300"));
        // The baud rate and the definition are changed on the type object itself; the clone must
        // still show the table's settings and no definitions.
        type.AddRecordDefinition(QStringLiteral("5"), 2);
        auto clone = type.Clone();
        EXPECT_EQ(clone->TypeName(), type.TypeName());
        EXPECT_EQ(clone->BuildSettingsString(false), QString::fromLatin1(e.settings));
        EXPECT_TRUE(clone->RecordDefinitions().isEmpty());
    }
}
