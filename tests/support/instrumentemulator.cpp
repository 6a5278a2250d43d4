#include "instrumentemulator.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

InstrumentEmulator::InstrumentEmulator(int masterFd)
    : m_fd(masterFd)
{
}

InstrumentEmulator::~InstrumentEmulator()
{
    stop();
    if (m_fd >= 0)
        ::close(m_fd);
}

void InstrumentEmulator::start()
{
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
}

void InstrumentEmulator::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    if (m_thread.joinable())
        m_thread.join();
}

std::vector<InstrumentEmulator::Received> InstrumentEmulator::received() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

QByteArray InstrumentEmulator::receivedBytes() const
{
    std::lock_guard lock(m_mutex);
    QByteArray out;
    for (const Received& r : m_received)
        out.append(char(r.byte));
    return out;
}

void InstrumentEmulator::clearReceived()
{
    std::lock_guard lock(m_mutex);
    m_received.clear();
}

bool InstrumentEmulator::waitForCount(size_t count, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_received.size() >= count; });
}

bool InstrumentEmulator::waitForByte(unsigned char byte, int timeoutMs, Clock::time_point* at, int occurrence) const
{
    std::unique_lock lock(m_mutex);
    auto find = [&]() -> const Received* {
        int seen = 0;
        for (const Received& r : m_received)
            if (r.byte == byte && seen++ == occurrence)
                return &r;
        return nullptr;
    };
    if (!m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return find() != nullptr; }))
        return false;
    if (at)
        *at = find()->at;
    return true;
}

double InstrumentEmulator::millisBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

void InstrumentEmulator::send(const QByteArray& bytes, int delayMs, int bytesPerSecond)
{
    std::lock_guard lock(m_mutex);
    m_out.push_back({ bytes, Clock::now() + std::chrono::milliseconds(delayMs), bytesPerSecond, 0 });
}

void InstrumentEmulator::sendAfterPrevious(const QByteArray& bytes, int gapMs, int bytesPerSecond, Then then, int tag)
{
    std::lock_guard lock(m_mutex);
    Pending p { bytes, Clock::now() + std::chrono::milliseconds(gapMs), bytesPerSecond, 0 };
    p.gapMs = std::max(0, gapMs);
    p.then = then;
    p.tag = tag;
    m_out.push_back(std::move(p));
}

int InstrumentEmulator::pending(int tag, qint64* unsent) const
{
    std::lock_guard lock(m_mutex);
    int chunks = 0;
    qint64 bytes = 0;
    for (const Pending& p : m_out) {
        if (p.tag != tag)
            continue;
        ++chunks;
        bytes += p.bytes.size() - p.done;
    }
    if (unsent)
        *unsent = bytes;
    return chunks;
}

bool InstrumentEmulator::outputDone() const
{
    std::lock_guard lock(m_mutex);
    return m_out.empty();
}

bool InstrumentEmulator::waitOutputDone(int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_out.empty(); });
}

InstrumentEmulator::Clock::time_point InstrumentEmulator::lastWriteAt() const
{
    std::lock_guard lock(m_mutex);
    return m_lastWrite;
}

void InstrumentEmulator::cancelOutput()
{
    std::lock_guard lock(m_mutex);
    m_out.clear();
}

void InstrumentEmulator::vanish()
{
    std::unique_lock lock(m_mutex);
    m_vanish = true;
    m_changed.wait_for(lock, std::chrono::seconds(2), [&] { return m_fd < 0; });
}

bool InstrumentEmulator::vanished() const
{
    std::lock_guard lock(m_mutex);
    return m_fd < 0;
}

// Writes what is due of the first pending chunk; true when it is complete.
bool InstrumentEmulator::writeSome(Pending& p, Clock::time_point now)
{
    if (now < p.due)
        return false;
    qint64 allowed = p.bytes.size() - p.done;
    if (p.bytesPerSecond > 0) {
        const double secs = std::chrono::duration<double>(now - p.due).count();
        const qint64 byNow = std::min<qint64>(p.bytes.size(), qint64(secs * p.bytesPerSecond) + 1);
        allowed = byNow - p.done;
    }
    if (allowed <= 0)
        return false;
    const ssize_t n = ::write(m_fd, p.bytes.constData() + p.done, size_t(allowed));
    if (n > 0) {
        p.done += n;
        m_lastWrite = now;
    }
    return p.done >= p.bytes.size();
}

void InstrumentEmulator::run()
{
    for (;;) {
        bool wantWrite = false;
        {
            std::lock_guard lock(m_mutex);
            if (m_stop)
                return;
            if (m_vanish) {
                if (m_fd >= 0)
                    ::close(m_fd);
                m_fd = -1;
                m_out.clear();
                m_changed.notify_all();
                return;
            }
            wantWrite = !m_out.empty() && Clock::now() >= m_out.front().due;
        }
        pollfd pfd { m_fd, short(POLLIN | (wantWrite ? POLLOUT : 0)), 0 };
        ::poll(&pfd, 1, 2);
        if (pfd.revents & POLLIN) {
            unsigned char buf[4096];
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            const auto now = Clock::now();
            if (n > 0) {
                {
                    std::lock_guard lock(m_mutex);
                    for (ssize_t i = 0; i < n; ++i)
                        m_received.push_back({ buf[i], now });
                    m_changed.notify_all();
                }
                for (ssize_t i = 0; i < n; ++i)
                    onReceived(buf[i], now);
            }
        }
        QByteArray finished;
        bool haveFinished = false;
        {
            std::lock_guard lock(m_mutex);
            const bool emptyChunk = !m_out.empty() && m_out.front().bytes.isEmpty() && Clock::now() >= m_out.front().due;
            if (!m_out.empty() && (emptyChunk || ((pfd.revents & POLLOUT) && writeSome(m_out.front(), Clock::now())))) {
                Pending done = std::move(m_out.front());
                m_out.pop_front();
                finished = done.bytes;
                haveFinished = true;
                const auto now = Clock::now();
                if (done.then == Then::Vanish)
                    m_vanish = true;
                if (done.then == Then::Repeat) {
                    done.done = 0;
                    m_out.push_front(std::move(done));
                }
                // A chunk that follows the one before it starts counting now.
                if (!m_out.empty() && m_out.front().gapMs >= 0)
                    m_out.front().due = now + std::chrono::milliseconds(m_out.front().gapMs);
                m_changed.notify_all();
            }
        }
        if (haveFinished)
            onSent(finished);
    }
}
