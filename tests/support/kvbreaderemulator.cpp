#include "kvbreaderemulator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "interfaces/ikvbrawdata.h"

KvbReaderEmulator::KvbReaderEmulator(int masterFd)
    : InstrumentEmulator(masterFd)
{
}

QDateTime KvbReaderEmulator::clock() const
{
    std::lock_guard lock(m_clockMutex);
    return m_clock;
}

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

std::vector<KvbReaderEmulator::Record> KvbReaderEmulator::InstrumentRecords(int count, int intervalSeconds)
{
    std::vector<Record> records;
    const QDateTime start(QDate(2024, 5, 1), QTime(9, 0));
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

void KvbReaderEmulator::sendRecords()
{
    const StreamFaults& f = m_faults;
    const bool plain = f.silenceAfter < 0 && f.garbage.isEmpty() && f.vanishAfter < 0 && !f.chatter;
    if (plain) {
        send(Encode(m_records), 5, m_streamRate);
        return;
    }
    // The stream in pieces, each following the one before it.
    QByteArray piece;
    int gap = 5;
    auto flush = [&](int nextGap) {
        if (!piece.isEmpty())
            sendAfterPrevious(piece, gap, m_streamRate);
        piece.clear();
        gap = nextGap;
    };
    const int count = int(m_records.size());
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !f.garbage.isEmpty())
            piece += f.garbage;
        piece += Encode({ m_records[size_t(i)] });
        const int sent = i + 1;
        if (sent == f.vanishAfter) {
            flush(0);
            sendAfterPrevious({}, f.vanishDelayMs, 0, Then::Vanish);
            return;
        }
        if (sent == f.silenceAfter)
            flush(f.silenceMs);
    }
    flush(0);
    if (f.chatter)
        sendAfterPrevious(Noise(), gap, m_streamRate > 0 ? m_streamRate : 2000, Then::Repeat);
}

QByteArray KvbReaderEmulator::clockReply(const QByteArray& firstLine) const
{
    const QDateTime now = clock();
    return firstLine + "\r\n" + now.toString(QStringLiteral("dd.MM.yy")).toLatin1() + "\r\n"
        + now.toString(QStringLiteral("hh:mm:ss")).toLatin1() + "\r\n";
}

void KvbReaderEmulator::onReceived(unsigned char byte, Clock::time_point)
{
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
        cancelOutput();
        break;
    case 'R':
        cancelOutput();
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
        if (m_behaviour == Behaviour::EndlessReply)
            send(QByteArray(200000, '.'), 20, 2000);
        else
            send(m_erasePrompt, 50);
        break;
    case 'Y':
        m_erased = true;
        m_records.clear();
        break;
    case 'C': {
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
            send(m_clockReply.isEmpty() ? clockReply("D") : m_clockReply, 10);
        break;
    case 'S':
        m_collectingSet = true;
        m_setClockLine = "S";
        break;
    default:
        break;
    }
}
