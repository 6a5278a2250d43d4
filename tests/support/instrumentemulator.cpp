/*
 * Plays the instrument on the master side of a pseudo-terminal. A worker thread started by start()
 * polls the line, passes each byte read to onReceived() and records it, then writes the front of
 * the output queue as far as its due time and pace allow. The received list, the queue and the
 * stop, vanish and release flags are shared with the test thread under m_mutex, and every change
 * to them is announced on m_changed so that the waiting functions wake. Chunks leave the queue
 * strictly in order, and a finished chunk may set the next one's due time, hold the queue, repeat
 * itself or make the line vanish.
 */
#include "instrumentemulator.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

// The slave side is opened only to measure unread bytes; if the master is invalid or ptsname_r
// fails, m_slaveFd stays -1 and unread() reports 0.
InstrumentEmulator::InstrumentEmulator(int masterFd)
    : m_fd(masterFd)
{
    char name[128];
    if (m_fd >= 0 && ::ptsname_r(m_fd, name, sizeof name) == 0)
        m_slaveFd = ::open(name, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

// The thread is joined first, so closeLine() cannot run alongside run(); closeLine() expects the
// mutex held.
InstrumentEmulator::~InstrumentEmulator()
{
    stop();
    std::lock_guard lock(m_mutex);
    closeLine();
}

// Both descriptors are set to -1, so a second call does nothing and vanished() sees m_fd < 0;
// clearing the queue and notifying wakes waitOutputDone() and vanish().
void InstrumentEmulator::closeLine()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (m_slaveFd >= 0)
        ::close(m_slaveFd);
    m_slaveFd = -1;
    m_out.clear();
    m_changed.notify_all();
}

// Expects m_mutex held, since closeLine() may close m_slaveFd.
int InstrumentEmulator::unread() const
{
    if (m_slaveFd < 0)
        return 0;
    // Polling the slave side hands it what the kernel still carries from
    // the master side; FIONREAD counts it from then on.
    pollfd pfd { m_slaveFd, POLLIN, 0 };
    ::poll(&pfd, 1, 0);
    // A failed ioctl reports 0, which counts as drained.
    int count = 0;
    return ::ioctl(m_slaveFd, FIONREAD, &count) == 0 ? count : 0;
}

void InstrumentEmulator::start()
{
    // A second start() while the thread runs is ignored; prepare() runs on the caller's thread
    // before the worker exists.
    if (m_thread.joinable())
        return;
    prepare();
    m_thread = std::thread([this] { run(); });
}

void InstrumentEmulator::stop()
{
    {
        std::lock_guard lock(m_mutex);
        // run() checks the flag at the top of each loop, so the join waits at most one 2 ms poll
        // plus any onReceived() or onSent() call in progress.
        m_stop = true;
    }
    if (m_thread.joinable())
        m_thread.join();
}

std::vector<InstrumentEmulator::Received> InstrumentEmulator::received() const
{
    std::lock_guard lock(m_mutex);
    // Returns a copy, so the caller can read it without holding the lock.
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
    // occurrence counts from 0 among the recorded bytes equal to byte; with a timeout of 0 only
    // the current record is checked.
    auto find = [&]() -> const Received* {
        int seen = 0;
        for (const Received& r : m_received)
            if (r.byte == byte && seen++ == occurrence)
                return &r;
        return nullptr;
    };
    if (!m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return find() != nullptr; }))
        return false;
    // find() runs again under the same lock to fetch the time, which cannot have changed since the
    // predicate held.
    if (at)
        *at = find()->at;
    return true;
}

double InstrumentEmulator::millisBetween(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// Pairs a's sentAfter (the last empty poll before a was read) with b's arrival, which bounds from
// above the time between the two writes.
double InstrumentEmulator::mostMillisBetweenSends(const Received& a, const Received& b)
{
    return millisBetween(a.sentAfter, b.at);
}

void InstrumentEmulator::send(const QByteArray& bytes, int delayMs, int bytesPerSecond)
{
    std::lock_guard lock(m_mutex);
    // gapMs stays -1, so this chunk keeps its own due time, counted from now, whatever finishes
    // before it.
    m_out.push_back({ bytes, Clock::now() + std::chrono::milliseconds(delayMs), bytesPerSecond, 0 });
}

void InstrumentEmulator::sendAfterPrevious(const QByteArray& bytes, int gapMs, int bytesPerSecond, Then then, int tag)
{
    std::lock_guard lock(m_mutex);
    // The due time is provisional: when the chunk ahead finishes, run() sets it to that moment
    // plus gapMs. On an empty queue the provisional time stands.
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
        // Only the bytes still unsent count, e.g. a 100-byte chunk with 40 written adds 60; a hold
        // that is finished but waiting for release counts as a chunk with no bytes.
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

bool InstrumentEmulator::lineDrained() const
{
    std::lock_guard lock(m_mutex);
    return unread() == 0;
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

bool InstrumentEmulator::holding() const
{
    std::lock_guard lock(m_mutex);
    // A release already given means the next loop passes the hold, so this counts as not holding.
    if (m_out.empty() || m_releases > 0)
        return false;
    const Pending& p = m_out.front();
    return p.then == Then::Hold && p.done >= p.bytes.size() && Clock::now() >= p.due;
}

void InstrumentEmulator::release()
{
    std::lock_guard lock(m_mutex);
    // Releases accumulate: each one lets exactly one hold pass, including holds not yet reached.
    ++m_releases;
}

void InstrumentEmulator::vanish()
{
    {
        std::lock_guard lock(m_mutex);
        m_vanish = true;
        // No thread to close the line: nothing can be written or read.
        if (m_stop || !m_thread.joinable())
            closeLine();
    }
    // While the worker runs it closes the line itself after draining, so this only waits, for up
    // to 35 s (the drain limit plus 5 s).
    const auto limit = Clock::now() + std::chrono::milliseconds(kDrainLimitMs + 5000);
    const QCoreApplication* app = QCoreApplication::instance();
    const bool eventLoopHere = app && app->thread() == QThread::currentThread();
    while (!vanished() && Clock::now() < limit) {
        // On the application's thread the event loop is pumped, so code under test reading there
        // can drain the line; the short 1 ms waits keep it pumping.
        if (eventLoopHere)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::milliseconds(eventLoopHere ? 1 : 50), [&] { return m_fd < 0; });
    }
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
    // Without a pace the whole rest is offered at once; the kernel may take only part, and the
    // remainder is tried on the next loop.
    qint64 allowed = p.bytes.size() - p.done;
    if (p.bytesPerSecond > 0) {
        const double secs = std::chrono::duration<double>(now - p.due).count();
        // One byte is allowed at the due time, plus bytesPerSecond per elapsed second, capped at
        // the chunk size: at 2000 B/s, 0.0105 s after due gives 21 + 1 = 22 bytes in all, minus
        // those already written.
        const qint64 byNow = std::min<qint64>(p.bytes.size(), qint64(secs * p.bytesPerSecond) + 1);
        allowed = byNow - p.done;
    }
    if (allowed <= 0)
        return false;
    const ssize_t n = ::write(m_fd, p.bytes.constData() + p.done, size_t(allowed));
    // A failed write leaves done unchanged, and the chunk is tried again on the next loop;
    // m_lastWrite moves only when bytes went out.
    if (n > 0) {
        p.done += n;
        m_lastWrite = now;
    }
    return p.done >= p.bytes.size();
}

void InstrumentEmulator::run()
{
    // The start of the last poll that found nothing to read: a byte
    // written before it would have been reported (polling the line takes
    // in what the kernel still carries to it).
    Clock::time_point nothingSince {};
    for (;;) {
        bool wantWrite = false;
        {
            std::lock_guard lock(m_mutex);
            if (m_stop)
                return;
            if (m_vanish) {
                // Nothing more goes out; the line closes once the code
                // under test has read what was written, which would
                // otherwise go with it.
                const auto now = Clock::now();
                // The drain limit counts from the first loop that sees the vanish request.
                if (m_vanishAsked == Clock::time_point {})
                    m_vanishAsked = now;
                // Cleared on every loop, so nothing more is written while the line drains.
                m_out.clear();
                const int left = unread();
                // The line closes once drained, or after kDrainLimitMs (30 s) with a report of the
                // bytes left unread.
                if (left == 0 || now - m_vanishAsked > std::chrono::milliseconds(kDrainLimitMs)) {
                    if (left > 0)
                        std::fprintf(stderr,
                            "InstrumentEmulator: %d byte(s) written to the line were still unread after %d ms; "
                            "the device goes all the same\n",
                            left, kDrainLimitMs);
                    closeLine();
                    return;
                }
            }
            // POLLOUT is asked for only when the front chunk is due and has bytes left, so an
            // empty queue does not make poll() return at once.
            wantWrite = !m_out.empty() && Clock::now() >= m_out.front().due
                && m_out.front().done < m_out.front().bytes.size();
        }
        pollfd pfd { m_fd, short(POLLIN | (wantWrite ? POLLOUT : 0)), 0 };
        const auto polledAt = Clock::now();
        // The 2 ms timeout bounds how long a stop or newly queued output waits; nothingSince moves
        // only when a poll ended with nothing to read.
        if (::poll(&pfd, 1, 2) >= 0 && !(pfd.revents & POLLIN))
            nothingSince = polledAt;
        if (pfd.revents & POLLIN) {
            unsigned char buf[4096];
            // Read and onReceived() run without the lock, so a subclass may call send(), pending()
            // or cancelOutput(), which take it themselves.
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            const auto now = Clock::now();
            if (n > 0) {
                // The instrument acts on the bytes before they show as
                // received: whoever waited for a byte finds it handled.
                for (ssize_t i = 0; i < n; ++i)
                    onReceived(buf[i], now);
                // Every byte of one read gets the same arrival time.
                std::lock_guard lock(m_mutex);
                for (ssize_t i = 0; i < n; ++i)
                    m_received.push_back({ buf[i], now, nothingSince });
                m_changed.notify_all();
            }
        }
        QByteArray finished;
        bool haveFinished = false;
        {
            std::lock_guard lock(m_mutex);
            bool complete = false;
            if (!m_out.empty() && Clock::now() >= m_out.front().due) {
                Pending& front = m_out.front();
                // The front chunk is finished if it was already fully written (a hold waiting for
                // release) or if this write completes it; writeSome() runs only when poll()
                // reported POLLOUT.
                complete = front.done >= front.bytes.size()
                    || ((pfd.revents & POLLOUT) && writeSome(front, Clock::now()));
                // A hold keeps what follows it back until it is released.
                if (complete && front.then == Then::Hold) {
                    complete = m_releases > 0;
                    if (complete)
                        --m_releases;
                }
            }
            if (complete) {
                // The bytes are kept so that onSent() can run after the lock is dropped.
                Pending done = std::move(m_out.front());
                m_out.pop_front();
                finished = done.bytes;
                haveFinished = true;
                const auto now = Clock::now();
                if (done.then == Then::Vanish)
                    m_vanish = true;
                // Repeat puts the chunk back at the front with nothing written, so it goes out
                // again and again until cancelOutput(); its own gapMs spaces the repeats.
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
        // Called outside the lock, so onSent() may queue more output.
        if (haveFinished)
            onSent(finished);
    }
}
