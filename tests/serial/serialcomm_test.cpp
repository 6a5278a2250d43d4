// The serial communications control over pseudo-terminals.
#include "platform/registry.h"
#include "platform/serialcomm.h"
#include "tests/support/instrumentemulator.h"
#include "tests/support/kvbreaderemulator.h"
#include "tests/support/linehangup.h"

#include "interfaces/ikvbrawdata.h"
#include "tests/support/pseudoterminal.h"

#include <QThread>

#include <array>
#include <cstring>
#include <optional>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <termios.h>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh pseudo-terminal mapped to port number 3 and a closed CMSComm pointed at
// it; TearDown closes the port before clearing the map so that no open descriptor outlives its
// mapping.
class SerialCommTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureCoreApplication();
        // Clearing first drops any port number left mapped by an earlier test, so the mapping
        // below is the only one and port 4 stays unmapped.
        PseudoTerminal::clearMap();
        pty.mapTo(3);
        comm.SetCommPort(3);
    }
    void TearDown() override
    {
        comm.SetPortOpen(false);
        PseudoTerminal::clearMap();
    }
    bool openWith(const QString& settings)
    {
        // The && short-circuits: refused settings never reach the open, and the caller sees one
        // false either way.
        return comm.SetSettings(settings) && comm.SetPortOpen(true);
    }
    PseudoTerminal pty;
    CMSComm comm;
};

// Expected line values for one settings string; parity is stored upper case because the parser
// accepts either case.
struct LineCase {
    const char* settings;
    int baud;
    char parity;
    int dataBits;
    int stopBits;
};

// Each string is baud, parity letter, data bits and stop bits, so the parity letter always sits
// five characters from the end.
const LineCase kLineCases[] = {
    { "300,E,7,2", 300, 'E', 7, 2 },
    { "300,e,7,2", 300, 'E', 7, 2 },
    { "9600,n,8,1", 9600, 'N', 8, 1 },
    { "9600,N,8,2", 9600, 'N', 8, 2 },
    { "1200,o,5,1", 1200, 'O', 5, 1 },
    { "19200,m,6,1", 19200, 'O', 6, 1 }, // mark: odd with stick parity
};

TEST(SerialSettingsTermios, SettingsStringBecomesTheLineSettings)
{
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(c.settings);
        SerialSettings s;
        ASSERT_TRUE(SerialSettings::parse(QString::fromLatin1(c.settings), &s));
        termios t {};
        // Presetting eight data bits, parity and two stop bits proves the apply clears old bits
        // instead of OR-ing into them: for "9600,n,8,1" PARENB and CSTOPB must both end up
        // cleared.
        t.c_cflag = CS8 | PARENB | CSTOPB; // leftovers that must go
        ASSERT_TRUE(ApplySerialSettings(&t, s, CMSComm::comNone));
        EXPECT_EQ(PseudoTerminal::baudOf(t), c.baud);
        EXPECT_EQ(PseudoTerminal::parityOf(t), c.parity);
        EXPECT_EQ(PseudoTerminal::dataBitsOf(t), c.dataBits);
        EXPECT_EQ(PseudoTerminal::stopBitsOf(t), c.stopBits);
        // Stick parity must be set only for the mark case; in "19200,m,6,1" the length is 11 and
        // index 6 is 'm', while in "300,E,7,2" index 4 is 'E'.
        EXPECT_EQ(bool(t.c_cflag & CMSPAR), c.settings[std::strlen(c.settings) - 5] == 'm');
    }
}

// The pseudo-terminal driver keeps speed and stop bits but always forces
// eight data bits without parity, so only those two are seen on the line.
TEST_F(SerialCommTest, SettingsStringReachesTheLine)
{
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(c.settings);
        // The last error is printed so a failed open says why.
        ASSERT_TRUE(openWith(QString::fromLatin1(c.settings))) << comm.LastError().toStdString();
        const termios t = pty.lineSettings();
        EXPECT_EQ(PseudoTerminal::baudOf(t), c.baud);
        EXPECT_EQ(PseudoTerminal::stopBitsOf(t), c.stopBits);
        // Closing after each case makes the next open apply its settings from scratch.
        comm.SetPortOpen(false);
    }
}

TEST_F(SerialCommTest, SettingsChangedWhileOpenApplyAtOnce)
{
    ASSERT_TRUE(openWith("9600,N,8,1"));
    // The port stays open, so this checks that a new settings string is written to the line
    // without a reopen.
    ASSERT_TRUE(comm.SetSettings("300,E,7,2"));
    EXPECT_EQ(PseudoTerminal::baudOf(pty.lineSettings()), 300);
}

TEST_F(SerialCommTest, MalformedSettingsAreRefused)
{
    // Each string breaks one rule: an unknown parity letter, nine data bits, three stop bits, a
    // non-numeric baud, a missing field, nothing at all, or one field too many.
    for (const char* bad : { "9600,X,8,1", "9600,N,9,1", "9600,N,8,3", "fast,N,8,1", "9600,N,8", "", "9600,N,8,1,1" }) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(comm.SetSettings(QString::fromLatin1(bad)));
        // A refused string leaves the previous settings in place; no settings were ever accepted
        // here, so the default must survive every attempt.
        EXPECT_EQ(comm.GetSettings(), QStringLiteral("9600,N,8,1"));
    }
}

TEST_F(SerialCommTest, HandshakingBothSetsHardwareAndSoftwareFlowControl)
{
    // Handshaking chosen before the open is applied when the port opens.
    comm.SetHandshaking(CMSComm::comRTSXOnXOff);
    ASSERT_TRUE(openWith("9600,N,8,1"));
    termios t = pty.lineSettings();
    EXPECT_TRUE(t.c_cflag & CRTSCTS);
    EXPECT_TRUE(t.c_iflag & IXON);
    EXPECT_TRUE(t.c_iflag & IXOFF);
    // Changing handshaking on an open port takes effect on the line at once and clears both kinds
    // of flow control.
    ASSERT_TRUE(comm.SetHandshaking(CMSComm::comNone));
    t = pty.lineSettings();
    EXPECT_FALSE(t.c_cflag & CRTSCTS);
    EXPECT_FALSE(t.c_iflag & IXON);
    // A value outside the known handshaking modes is refused.
    EXPECT_FALSE(comm.SetHandshaking(4));
}

TEST_F(SerialCommTest, ReceiveThresholdNotifiesOnlyWhenEnoughBytesWait)
{
    // With a threshold of 128 the 128th byte is the first that may trigger a receive notification.
    comm.SetRThreshold(128);
    ASSERT_TRUE(openWith("9600,N,8,2"));
    int notifications = 0;
    QByteArray got;
    QObject::connect(&comm, &CMSComm::OnComm, [&] {
        ++notifications;
        EXPECT_EQ(comm.GetCommEvent(), CMSComm::comEvReceive);
        got = comm.GetInput();
    });
    QByteArray sent;
    for (int i = 0; i < 128; ++i)
        sent.append(char(i));
    ASSERT_TRUE(pty.writeMaster(sent.left(127)));
    ProcessEventsUntil([&] { return comm.GetInBufferCount() == 127; }, 2000);
    // A condition that never holds turns this into a plain 200 ms wait, giving any early
    // notification time to arrive.
    ProcessEventsUntil([] { return false; }, 200);
    EXPECT_EQ(notifications, 0);
    EXPECT_EQ(comm.GetInBufferCount(), 127);

    ASSERT_TRUE(pty.writeMaster(sent.right(1)));
    // The last byte crosses the threshold; the handler reads all 128 bytes at once, which is why
    // the buffer count is 0 afterwards.
    ASSERT_TRUE(ProcessEventsUntil([&] { return notifications > 0; }, 2000));
    // A further short wait catches a second, unwanted notification for the same data.
    ProcessEventsUntil([] { return false; }, 100);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(got, sent);
    EXPECT_EQ(comm.GetInBufferCount(), 0);
}

TEST_F(SerialCommTest, DiscardingInputDropsWhatWaited)
{
    ASSERT_TRUE(openWith("9600,N,8,1"));
    ASSERT_TRUE(pty.writeMaster("stale bytes"));
    // "stale bytes" is 11 bytes, so the count must reach exactly 11 before the discard.
    ASSERT_TRUE(ProcessEventsUntil([&] { return comm.GetInBufferCount() == 11; }, 2000));
    // Setting the count to 0 throws away every waiting byte; only bytes that come later can be
    // read.
    comm.SetInBufferCount(0);
    EXPECT_EQ(comm.GetInBufferCount(), 0);
    EXPECT_TRUE(comm.GetInput().isEmpty());
    ASSERT_TRUE(pty.writeMaster("fresh"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return comm.GetInBufferCount() == 5; }, 2000));
    EXPECT_EQ(comm.GetInput(), QByteArray("fresh"));
}

TEST_F(SerialCommTest, BytesArriveInOrderEachOnce)
{
    // A threshold of 1 raises a notification for every arrival, so the handler collects everything
    // as it comes.
    comm.SetRThreshold(1);
    ASSERT_TRUE(openWith("9600,N,8,1"));
    QByteArray got;
    QObject::connect(&comm, &CMSComm::OnComm, [&] { got += comm.GetInput(); });
    InstrumentEmulator emu(pty.takeMaster());
    emu.start();
    QByteArray sent;
    for (int i = 0; i < 20000; ++i)
        sent.append(char((i * 7 + i / 256) & 0xff));
    // The three sends cover bytes 0 to 6999, 7000 to 12999 and 13000 to the end, with different
    // extra arguments for each part.
    emu.send(sent.left(7000));
    emu.send(sent.mid(7000, 6000), 0, 200000);
    emu.send(sent.mid(13000), 20);
    // However slowly a busy machine lets them through: the bytes only
    // have to keep coming.
    qsizetype before = -1;
    // Each round waits up to 10 s for any growth; the loop ends once everything has arrived or a
    // round brings nothing new.
    while (got.size() < sent.size() && got.size() > before) {
        before = got.size();
        ProcessEventsUntil([&] { return got.size() >= sent.size() || got.size() > before; }, 10000);
    }
    ASSERT_GE(got.size(), sent.size()) << "no byte came for 10 s after " << got.size();
    // The short wait after the full count lets any duplicated bytes show up before the comparison.
    ProcessEventsUntil([] { return false; }, 50);
    EXPECT_EQ(got, sent);
}

TEST_F(SerialCommTest, EndOfFileAndSendEventsReachOnComm)
{
    comm.SetRThreshold(1);
    // With end-of-file detection on, the 0x1a byte must raise its own event before the receive
    // event for that byte.
    comm.SetEOFEnable(true);
    // A send threshold of 1 makes any output raise a send event.
    comm.SetSThreshold(1);
    ASSERT_TRUE(openWith("9600,N,8,1"));
    std::vector<short> events;
    QObject::connect(&comm, &CMSComm::OnComm, [&] { events.push_back(comm.GetCommEvent()); });
    ASSERT_TRUE(pty.writeMaster("\x1a"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return events.size() >= 2; }, 2000));
    EXPECT_EQ(events, (std::vector<short> { CMSComm::comEvEOF, CMSComm::comEvReceive }));
    events.clear();
    ASSERT_TRUE(comm.SetOutput("x"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return !events.empty(); }, 2000));
    EXPECT_EQ(events, (std::vector<short> { CMSComm::comEvSend }));
}

TEST_F(SerialCommTest, InputLenLimitsEachRead)
{
    ASSERT_TRUE(openWith("9600,N,8,1"));
    ASSERT_TRUE(pty.writeMaster("abc"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return comm.GetInBufferCount() == 3; }, 2000));
    // An input length of 1 limits each read to one byte and leaves the rest counted in the buffer.
    comm.SetInputLen(1);
    EXPECT_EQ(comm.GetInput(), QByteArray("a"));
    EXPECT_EQ(comm.GetInBufferCount(), 2);
    // A length of 0 lifts the limit: the next read returns every waiting byte and the one after it
    // returns nothing.
    comm.SetInputLen(0);
    EXPECT_EQ(comm.GetInput(), QByteArray("bc"));
    EXPECT_TRUE(comm.GetInput().isEmpty());
}

TEST_F(SerialCommTest, OutputIsOnTheWireWhenTheCallReturns)
{
    ASSERT_TRUE(openWith("9600,N,8,2"));
    EXPECT_TRUE(comm.SetOutput(QByteArray("\x11R", 2)));
    EXPECT_TRUE(comm.SetOutput(QByteArray(1, '\x13')));
    // Both writes must already be readable at the far end, in order, within the timeout.
    EXPECT_EQ(pty.readMaster(3, 1000), QByteArray("\x11R\x13"));
    comm.SetPortOpen(false);
    // Writing on a closed port fails instead of queuing the data.
    EXPECT_FALSE(comm.SetOutput("x"));
}

TEST_F(SerialCommTest, AnOpenPortIsUnavailableToOthers)
{
    // ProbePort reports whether the port could be opened right now.
    EXPECT_TRUE(CMSComm::ProbePort(3));
    ASSERT_TRUE(openWith("9600,N,8,1"));
    EXPECT_FALSE(CMSComm::ProbePort(3));
    CMSComm second;
    second.SetCommPort(3);
    // A second CMSComm cannot open a port the first one holds, and it records a reason.
    EXPECT_FALSE(second.SetPortOpen(true));
    EXPECT_FALSE(second.LastError().isEmpty());
    // The port number cannot change while the port is open.
    EXPECT_FALSE(comm.SetCommPort(4)); // no renumbering while open
    comm.SetPortOpen(false);
    EXPECT_TRUE(CMSComm::ProbePort(3));
    // Once closed, the port can be taken by the other instance.
    EXPECT_TRUE(second.SetPortOpen(true));
}

// Another program holds the line in exclusive mode. The administrator may
// still open such a line and sees the mode; anyone else is refused at the
// open. Both are told the same reason.
TEST_F(SerialCommTest, PortHeldExclusivelyElsewhereIsUnavailable)
{
    // The expected text names the port, the mapped line path and the cause.
    const QString reason = "COM3 = " + pty.linePath() + ": port in use by another program";
    for (const bool administrator : { true, false }) {
        SCOPED_TRACE(administrator ? "administrator" : "user");
        // The slave is opened directly as the other program would: O_NOCTTY keeps it from becoming
        // a controlling terminal and O_NONBLOCK keeps the open from waiting.
        const int fd = ::open(pty.slavePath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        // TIOCEXCL sets exclusive mode, so later opens of the line are refused unless the opener
        // holds the administrator right.
        ASSERT_EQ(::ioctl(fd, TIOCEXCL), 0);
        {
            // Without the right from the start for an ordinary user.
            std::optional<WithoutAdministratorRights> user;
            // Rights are dropped before probing, so every check below runs as an ordinary user.
            if (!administrator)
                user.emplace();
            EXPECT_FALSE(CMSComm::ProbePort(3));
            const CMSComm::PortState state = CMSComm::DescribePort(3);
            EXPECT_EQ(state.problem, CMSComm::PortProblem::Busy);
            // Describing the problem and failing the open give the same sentence.
            EXPECT_EQ(CMSComm::DescribePortProblem(state).toStdString(), reason.toStdString());
            EXPECT_FALSE(openWith("9600,N,8,1"));
            EXPECT_EQ(comm.LastError().toStdString(), reason.toStdString());
        }
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
        // After exclusive mode is taken off and the descriptor closed, the port is free again.
        EXPECT_TRUE(CMSComm::ProbePort(3));
        EXPECT_TRUE(openWith("9600,N,8,1")) << comm.LastError().toStdString();
        comm.SetPortOpen(false);
    }
}

TEST_F(SerialCommTest, UnmappedPortCannotOpen)
{
    // Port 4 was never mapped, so it can neither be probed nor opened.
    EXPECT_FALSE(CMSComm::ProbePort(4));
    comm.SetCommPort(4);
    EXPECT_FALSE(comm.SetPortOpen(true));
    EXPECT_FALSE(comm.GetPortOpen());
    // Numbers 0 and 17 have no path either.
    EXPECT_TRUE(ComPortPath(0).isEmpty());
    EXPECT_TRUE(ComPortPath(17).isEmpty());
}

TEST_F(SerialCommTest, VanishedDeviceClosesThePortAndIsReported)
{
    ASSERT_TRUE(openWith("9600,N,8,1"));
    int lost = 0;
    QObject::connect(&comm, &CMSComm::PortLost, [&] { ++lost; });
    InstrumentEmulator emu(pty.takeMaster());
    emu.start();
    // The emulator takes the master end and drops it, so the device disappears under the open
    // port.
    emu.vanish();
    ASSERT_TRUE(ProcessEventsUntil([&] { return lost > 0; }, 3000));
    EXPECT_FALSE(comm.GetPortOpen());
    // The loss is reported once, and the port is then closed.
    EXPECT_EQ(lost, 1);
}

// The line of a port that this program holds hangs up while the terminal
// stays (its far end still there): the exclusive mode the program had set
// cannot be taken back through the hung-up descriptor. That mark is the
// program's own, never "in use by another program": it is taken off when
// the user may, and otherwise the port is told gone, not taken.
TEST_F(SerialCommTest, LineHungUpWhileHeldIsNotTakenForAnotherProgram)
{
    for (const bool administrator : { true, false }) {
        SCOPED_TRACE(administrator ? "administrator" : "user");
        ASSERT_TRUE(openWith("9600,N,8,1"));
        int lost = 0;
        const auto watch = QObject::connect(&comm, &CMSComm::PortLost, [&] { ++lost; });
        // Hanging up the line may need the administrator right; without it the test is skipped
        // instead of failing.
        if (!HangUpLine(pty.slavePath()))
            GTEST_SKIP() << "hanging up a line needs the administrator right";
        // Rights are dropped only after the hangup, which itself needed them.
        std::optional<WithoutAdministratorRights> user;
        if (!administrator) {
            user.emplace();
            ASSERT_TRUE(user->active());
        }
        ASSERT_TRUE(ProcessEventsUntil([&] { return lost > 0; }, 3000));
        // The connection is removed before the next round; otherwise it would outlive this round's
        // counter, which the lambda captures by reference.
        QObject::disconnect(watch);
        ASSERT_FALSE(comm.GetPortOpen());

        const CMSComm::PortState state = CMSComm::DescribePort(3);
        const QString told = CMSComm::DescribePortProblem(state);
        EXPECT_FALSE(told.contains("another program")) << told.toStdString();
        if (administrator) {
            EXPECT_EQ(state.problem, CMSComm::PortProblem::None) << told.toStdString();
            EXPECT_TRUE(comm.SetPortOpen(true)) << comm.LastError().toStdString();
        } else {
            EXPECT_EQ(state.problem, CMSComm::PortProblem::Gone);
            EXPECT_EQ(told, "COM3 = " + pty.linePath() + ": its device went away while this program held it and "
                                                          "is not back");
            EXPECT_FALSE(comm.SetPortOpen(true));
            EXPECT_EQ(comm.LastError(), told);
            // With the right back the mark is taken off and the line opens.
            user.reset();
            EXPECT_EQ(CMSComm::DescribePort(3).problem, CMSComm::PortProblem::None);
            EXPECT_TRUE(comm.SetPortOpen(true)) << comm.LastError().toStdString();
        }
        comm.SetPortOpen(false);
    }
}

TEST(ComPortMap, RegistryNumbersStayWithTheirDevices)
{
    // With no override in the environment the port numbers come from the registry.
    qunsetenv("MARLOG_COMPORT_MAP");
    {
        RegistryKey key;
        // The inner block closes the key before the look-ups read it.
        ASSERT_TRUE(key.create(Hive::LocalMachine, "HARDWARE\\DEVICEMAP\\SERIALCOMM"));
        key.setString("COM9", "/dev/ttyTEST9");
    }
    EXPECT_EQ(ComPortPath(9), QStringLiteral("/dev/ttyTEST9"));
    // A device given a number keeps it on the next look-up.
    const QString first = ComPortPath(1);
    EXPECT_EQ(ComPortPath(1), first);
    EXPECT_EQ(ComPortPath(9), QStringLiteral("/dev/ttyTEST9"));
    // Lower-case names and spaces around '=' and ';' are accepted, and the malformed "bogus" entry
    // does not stop com2 from being read.
    qputenv("MARLOG_COMPORT_MAP", "com2 = /dev/pts/77 ; bogus; COM40=/dev/x");
    EXPECT_EQ(ComPortPath(2), QStringLiteral("/dev/pts/77"));
    EXPECT_TRUE(ComPortPath(9).isEmpty()); // the override is the whole map
    // Removing the override again keeps it from leaking into later tests.
    qunsetenv("MARLOG_COMPORT_MAP");
}

} // namespace

// The emulator's default deployment looks like a real instrument's: every
// channel word fits the 10-bit range the raw-counts graph draws, each
// channel moves, and a time stamp opens every day.
TEST(KvbEmulatorData, InstrumentRecordsAreTenBitChannels)
{
    // The call asks for 1000 measurements; as the stamp count below shows, 600 is the spacing in
    // seconds between them.
    const auto records = KvbReaderEmulator::InstrumentRecords(1000, 600);
    int stamps = 0;
    int measurements = 0;
    // Low starts at the top of the range and high at the bottom, so the first measurement replaces
    // both.
    std::array<int, 3> low { 1023, 1023, 1023 };
    std::array<int, 3> high { 0, 0, 0 };
    for (const auto& record : records) {
        if (record.front() == TimeStampMarker) {
            ++stamps;
            continue;
        }
        ++measurements;
        ASSERT_EQ(record.size(), 4u);
        // The first word of every measurement is the same fixed value; the three channel words
        // follow.
        EXPECT_EQ(record[0], 4490);
        for (size_t c = 0; c < 3; ++c) {
            ASSERT_GE(record[c + 1], 0);
            ASSERT_LE(record[c + 1], 1023);
            low[c] = std::min(low[c], record[c + 1]);
            high[c] = std::max(high[c], record[c + 1]);
        }
    }
    EXPECT_EQ(measurements, 1000);
    // At 144 records a day, 1000 measurements span parts of seven days (1000 / 144 is about 6.9),
    // so seven stamps appear.
    EXPECT_EQ(stamps, 7); // 144 records a day at 600 s
    EXPECT_EQ(records.front().front(), TimeStampMarker);
    for (size_t c = 0; c < 3; ++c)
        EXPECT_GE(high[c] - low[c], 100) << "channel " << c + 1;
}
