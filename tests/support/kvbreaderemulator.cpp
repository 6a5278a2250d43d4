/*
 * Emulates a reader that streams encoded records over the emulated line, driven by single command
 * bytes: XON (0x11) queues the stream from where it stands, XOFF (0x13) stops it, and letters
 * reset, toggle speed, erase, self-check and read or set the clock. buildStream() encodes every
 * record once into m_stream and lists breaks (stops, holds, pauses, vanish) at byte offsets;
 * sendRecords() queues the stream in pieces between those breaks, and stopStream() works out where
 * the stream stood from the count of unsent bytes. clock() reads m_clock under m_clockMutex, which
 * onReceived() also takes when setting it.
 */
#include "kvbreaderemulator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "interfaces/ikvbrawdata.h"

KvbReaderEmulator::KvbReaderEmulator(int masterFd)
    : InstrumentEmulator(masterFd)
{
}

KvbReaderEmulator::~KvbReaderEmulator()
{
    // The thread plays this reader: it ends before the reader's state goes.
    stop();
}

// Building before the thread starts keeps the encoding work from delaying the first reply to XON.
void KvbReaderEmulator::prepare()
{
    if (!m_streamBuilt)
        buildStream();
}

QDateTime KvbReaderEmulator::clock() const
{
    std::lock_guard lock(m_clockMutex);
    return m_clock;
}

// Every group is seven bytes: four zero-padded digits of the value mod 10000, a blank, then a
// blank or (for a record's last value) LF, then a NUL byte. A missing value is written as "0000* "
// plus NUL, or as "xxxxx" CR LF when it is the last.
QByteArray KvbReaderEmulator::Encode(const std::vector<Record>& records)
{
    QByteArray out;
    out.reserve(int(records.size()) * 40);
    char group[8];
    for (const Record& record : records) {
        for (size_t i = 0; i < record.size(); ++i) {
            const bool last = i + 1 == record.size();
            const int v = record[i];
            if (v == kMissing) {
                out.append(last ? QByteArray("xxxxx\r\n", 7) : QByteArray("0000* \0", 7));
                continue;
            }
            std::snprintf(group, sizeof group, "%04d", v % 10000);
            group[4] = ' ';
            group[5] = last ? '\n' : ' ';
            group[6] = '\0';
            out.append(group, 7);
        }
    }
    return out;
}

// Each day's worth of records starts with a time-stamp record (year less 2000, month, day, hour,
// minute). Data records hold 4490 and three values clamped to 0..1023: a daily sine, a sine with a
// 44712 s period, and a slowly falling sawtooth, each offset by noise from -5 to 5. An interval of
// 600 s gives 144 records per day, so a stamp comes before records 0, 144, 288 and so on.
std::vector<KvbReaderEmulator::Record> KvbReaderEmulator::InstrumentRecords(int count, int intervalSeconds)
{
    std::vector<Record> records;
    const QDateTime start(QDate(2024, 5, 1), QTime(9, 0));
    // A zero or negative interval is taken as 1 s; an interval over a day gives perDay 1, a stamp
    // before every record.
    const int interval = std::max(1, intervalSeconds);
    const int perDay = std::max(1, 86400 / interval);
    for (int i = 0; i < count; ++i) {
        if (i % perDay == 0) {
            const QDateTime t = start.addSecs(qint64(i) * interval);
            records.push_back({ TimeStampMarker, t.date().year() - 2000, t.date().month(), t.date().day(),
                t.time().hour(), t.time().minute() });
        }
        const double day = 2 * M_PI * double(i) * interval / 86400.0;
        const double tide = 2 * M_PI * double(i) * interval / 44712.0; // 12 h 25 min
        const int noise = (i * 37) % 11 - 5;
        const int temperature = std::clamp(int(std::lround(520 + 180 * std::sin(day))) + noise, 0, 1023);
        const int pressure = std::clamp(int(std::lround(610 + 240 * std::sin(tide))) - noise, 0, 1023);
        const int third = std::clamp(980 - (i / 5) % 400 + noise / 2, 0, 1023);
        records.push_back({ 4490, temperature, pressure, third });
    }
    return records;
}

QByteArray KvbReaderEmulator::Noise()
{
    return QByteArray("~!#%&()+-=@[]^_{|}~ NOISE ");
}

namespace {
// Output tags: the record stream, and the noise after it.
constexpr int kStreamTag = 1;
constexpr int kChatterTag = 2;
} // namespace

void KvbReaderEmulator::buildStream()
{
    const StreamFaults& f = m_faults;
    m_stream.clear();
    m_breaks.clear();
    const int count = int(m_records.size());
    // A fault is placed by record number, counted from 1, and a byte offset clamped inside that
    // record: byte 100 of a 28-byte four-value record falls on its last byte.
    auto inside = [&](const StreamFaults::Inside& place, int sent, qint64 start, qint64 end) -> qint64 {
        return place.record == sent ? std::clamp<qint64>(start + place.byte, start, end - 1) : -1;
    };
    for (int i = 0; i < count; ++i) {
        // Garbage goes between records, never before the first, and is not part of any record's
        // offsets.
        if (i > 0 && !f.garbage.isEmpty())
            m_stream += f.garbage;
        const qint64 start = m_stream.size();
        m_stream += Encode({ m_records[size_t(i)] });
        const qint64 end = m_stream.size();
        const int sent = i + 1;
        for (const StreamFaults::Inside& stop : f.stopsInside)
            if (const qint64 at = inside(stop, sent, start, end); at >= 0)
                m_breaks.push_back({ at, Break::Stop, 0 });
        for (const StreamFaults::Inside& hold : f.holdsAt)
            if (const qint64 at = inside(hold, sent, start, end); at >= 0)
                m_breaks.push_back({ at, Break::Hold, 0 });
        if (const qint64 at = inside(f.pauseInside, sent, start, end); at >= 0)
            m_breaks.push_back({ at, Break::Pause, f.pauseInsideMs });
        // A vanish after record n cuts the stream short there.
        if (sent == f.vanishAfter) {
            m_breaks.push_back({ end, Break::Vanish, f.vanishDelayMs });
            break;
        }
        if (sent == f.silenceAfter)
            m_breaks.push_back({ end, Break::Pause, f.silenceMs });
    }
    // A stable sort keeps breaks at the same offset in the order they were listed: stops, holds,
    // pause, then vanish or silence.
    std::stable_sort(m_breaks.begin(), m_breaks.end(), [](const Break& a, const Break& b) { return a.at < b.at; });
    m_streamBuilt = true;
}

void KvbReaderEmulator::stopStream()
{
    // What was queued and not yet written was never sent: the reader stands
    // at the first of those bytes.
    qint64 unsent = 0;
    // The bytes queued minus those still unsent give where the reader stands: queued up to 700
    // with 120 unsent means 580.
    pending(kStreamTag, &unsent);
    m_streamPos = m_queuedEnd - unsent;
    // Drops every queued chunk, chatter included; pulling m_queuedEnd back makes the next XON
    // resume at the stop.
    cancelOutput();
    m_queuedEnd = m_streamPos;
    m_stoppedAt = m_streamPos;
    ++m_stops;
}

int KvbReaderEmulator::WholeRecordsIn(const std::vector<Record>& records, qint64 bytes)
{
    int whole = 0;
    // Counts records whose whole encoding fits into the given bytes: with 28-byte records, 60
    // bytes hold 2.
    for (qint64 end = 0; whole < int(records.size()); ++whole) {
        end += Encode({ records[size_t(whole)] }).size();
        if (end > bytes)
            break;
    }
    return whole;
}

void KvbReaderEmulator::sendRecords()
{
    // Already streaming (or pausing): XON changes nothing.
    if (pending(kStreamTag) > 0)
        return;
    // Built lazily again after an erase, which clears m_streamBuilt.
    if (!m_streamBuilt)
        buildStream();
    m_streamPos = m_queuedEnd;
    // The stream from where it stands, in pieces, each following the one
    // before it.
    qint64 from = m_streamPos;
    // The first piece starts 5 ms after what went before; a stream starting at 0 with silenceAfter
    // 0 first waits silenceMs more.
    int gap = 5;
    if (from == 0 && m_faults.silenceAfter == 0)
        gap += m_faults.silenceMs; // a reader slow to find its first record
    auto queue = [&](qint64 to) {
        if (to > from) {
            sendAfterPrevious(m_stream.mid(from, to - from), gap, m_streamRate, Then::Nothing, kStreamTag);
            gap = 0;
        }
        from = to;
        m_queuedEnd = to;
    };
    // Only breaks ahead of the position are acted on, so the next XON resumes past the stop that
    // halted the stream; a vanish at the current position is still queued.
    for (const Break& b : m_breaks) {
        // A halt where the stream now stands has happened already.
        if (b.at < from || (b.at == from && b.kind != Break::Vanish))
            continue;
        queue(b.at);
        switch (b.kind) {
        // A pause widens the gap before the next piece; a hold queues an empty chunk that waits
        // for release(); a stop leaves the rest unqueued until the next XON; a vanish queues an
        // empty chunk that closes the line b.ms later.
        case Break::Pause:
            gap += b.ms;
            break;
        case Break::Hold:
            sendAfterPrevious({}, gap, 0, Then::Hold, kStreamTag);
            gap = 0;
            break;
        case Break::Stop:
            return;
        case Break::Vanish:
            sendAfterPrevious({}, b.ms, 0, Then::Vanish, kStreamTag);
            return;
        }
    }
    // Queues the tail after the last break, then noise that repeats without end, paced at the
    // stream rate or 2000 B/s.
    queue(m_stream.size());
    if (m_faults.chatter && pending(kChatterTag) == 0)
        sendAfterPrevious(Noise(), gap, m_streamRate > 0 ? m_streamRate : 2000, Then::Repeat, kChatterTag);
}

bool KvbReaderEmulator::streamHalted(int xon) const
{
    Clock::time_point at;
    // True when the xon-th XON (from 0) has arrived, all output is written and the last write came
    // after that XON; the zero timeout means no waiting.
    return waitForByte(0x11, 0, &at, xon) && outputDone() && lastWriteAt() > at;
}

QByteArray KvbReaderEmulator::clockReply(const QByteArray& firstLine) const
{
    const QDateTime now = clock();
    return firstLine + "\r\n" + now.toString(QStringLiteral("dd.MM.yy")).toLatin1() + "\r\n"
        + now.toString(QStringLiteral("hh:mm:ss")).toLatin1() + "\r\n";
}

void KvbReaderEmulator::onReceived(unsigned char byte, Clock::time_point)
{
    // While a set-clock line is being collected, every byte goes into it until LF; only then is
    // the line answered.
    if (m_collectingSet) {
        m_setClockLine.append(char(byte));
        if (byte != '\n')
            return;
        m_collectingSet = false;
        if (m_behaviour == Behaviour::SyntaxError) {
            send(m_setClockLine + "SYNTAX ERROR\r\n\r\n", 10);
            return;
        }
        // "Syy-mm-dd-hh-mi-ss\r\n"
        const QDateTime set = QDateTime::fromString(QString::fromLatin1(m_setClockLine.mid(1, 17)),
            QStringLiteral("yy-MM-dd-hh-mm-ss"));
        if (set.isValid()) {
            std::lock_guard lock(m_clockMutex);
            m_clock = set.date().year() < 1970 ? set.addYears(100) : set;
        }
        send(m_setClockLine + clockReply("OK"), 10);
        return;
    }
    // Silent ignores every byte, and Garbage answers every byte with 14 bytes of junk after 5 ms;
    // both still let a set-clock line already begun finish above.
    if (m_behaviour == Behaviour::Silent)
        return;
    if (m_behaviour == Behaviour::Garbage) {
        send(QByteArray("\x01\x7f garbage \xfe\x80", 14), 5);
        return;
    }
    switch (byte) {
    case 0x11:
        sendRecords();
        break;
    case 0x13:
        stopStream();
        break;
    case 'R':
        cancelOutput();
        // Drops all output; the next XON starts at the first record.
        m_streamPos = m_queuedEnd = 0; // the next XON starts at the first record
        ++m_resets;
        if (m_behaviour == Behaviour::SyntaxError)
            send("R\r\nSYNTAX ERROR\r\n\r\n", 10);
        break;
    case 'H':
        m_highSpeed = !m_highSpeed;
        if (m_behaviour == Behaviour::SyntaxError)
            send("H\r\nSYNTAX ERROR\r\n\r\n", 10);
        break;
    case 'E':
        // An endless reply is 200000 bytes at 2000 B/s: 100 s of output.
        if (m_behaviour == Behaviour::EndlessReply)
            send(QByteArray(200000, '.'), 20, 2000);
        else
            send(m_erasePrompt, 50);
        break;
    case 'Y':
        // After an erase the next XON builds an empty stream.
        m_erased = true;
        m_records.clear();
        m_streamBuilt = false;
        m_streamPos = m_queuedEnd = 0;
        break;
    case 'C': {
        // Each delay counts from now, so chunks go out at one, two, three times
        // m_selfCheckDelayMs.
        int delay = m_selfCheckDelayMs;
        for (const QByteArray& chunk : m_selfCheckChunks) {
            send(chunk, delay);
            delay += m_selfCheckDelayMs;
        }
        break;
    }
    case 'D':
        if (m_behaviour == Behaviour::EndlessReply)
            send(QByteArray(200000, '\n'), 20, 2000);
        else if (m_behaviour == Behaviour::SyntaxError)
            send("D\r\nSYNTAX ERROR\r\n\r\n", 10);
        else
            send(m_clockReply.isEmpty() ? clockReply("D") : m_clockReply, m_clockReplyDelayMs);
        break;
    case 'S':
        m_collectingSet = true;
        m_setClockLine = "S";
        break;
    default:
        break;
    }
}
