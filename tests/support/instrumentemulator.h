#pragma once
// The instrument on the master side of a pseudo-terminal.
//
// A thread of its own reads every byte the code under test sends, hands it
// to onReceived(), where a subclass plays the instrument, and records it
// with its time of arrival. Replies are queued with a due time and an
// optional pace (bytes per second) and written by the same thread, so the
// code under test may block its own thread without stalling the
// instrument. vanish() closes the master side: the device is gone, once
// the code under test has read every byte written to it (what it has not
// read would go with the line).
//
// The thread calls the subclass's onReceived() and onSent() until it is
// stopped: a subclass that overrides them calls stop() in its own
// destructor, before its members go.
#include <QByteArray>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

class InstrumentEmulator {
public:
    using Clock = std::chrono::steady_clock;
    struct Received {
        unsigned char byte;
        Clock::time_point at; // when the emulator read it
        // When the emulator last looked at the line and found nothing to
        // read: the code under test wrote the byte after this time (and
        // before `at`), however late the emulator thread came to read it.
        Clock::time_point sentAfter;
    };

    // Takes ownership of the master descriptor.
    explicit InstrumentEmulator(int masterFd);
    virtual ~InstrumentEmulator();
    InstrumentEmulator(const InstrumentEmulator&) = delete;
    InstrumentEmulator& operator=(const InstrumentEmulator&) = delete;

    void start();
    void stop();

    std::vector<Received> received() const;
    QByteArray receivedBytes() const;
    void clearReceived();
    // Waits until at least count bytes were received.
    bool waitForCount(size_t count, int timeoutMs) const;
    // Waits for the n-th (from 0) occurrence of a byte; gives its time.
    bool waitForByte(unsigned char byte, int timeoutMs, Clock::time_point* at = nullptr, int occurrence = 0) const;
    // Milliseconds between two arrivals.
    static double millisBetween(Clock::time_point a, Clock::time_point b);
    // The longest time there can have been between the code under test
    // writing byte a and writing the later byte b. A pause of P ms between
    // the two writes gives at least P here on a busy machine as well (the
    // thread reading them late only widens the window); writes closer
    // together give less whenever the emulator reads promptly.
    static double mostMillisBetweenSends(const Received& a, const Received& b);

    // Queues bytes to send: after delayMs, at bytesPerSecond (0: at once).
    void send(const QByteArray& bytes, int delayMs = 0, int bytesPerSecond = 0);
    // What happens once a chunk queued with sendAfterPrevious is written.
    enum class Then { Nothing, Vanish, Repeat, Hold };
    // Queues bytes that start gapMs after everything queued before them
    // was written; Vanish closes the master side once they are written,
    // Repeat sends them again, without end, until the output is cancelled,
    // Hold keeps back what is queued after them until release().
    // A tag marks chunks that belong together (a stream), for pending().
    void sendAfterPrevious(
        const QByteArray& bytes, int gapMs, int bytesPerSecond = 0, Then then = Then::Nothing, int tag = 0);
    // Chunks of this tag queued and not yet written; their bytes not yet
    // written go to unsent. Called on the emulator thread (onReceived), it
    // sees the output as it stands between two writes.
    int pending(int tag, qint64* unsent = nullptr) const;
    // True once everything queued has been written.
    bool outputDone() const;
    // True when the code under test has read every byte written to the
    // line so far (none waits for it in the kernel).
    bool lineDrained() const;
    bool waitOutputDone(int timeoutMs) const;
    // When the last queued byte was written.
    Clock::time_point lastWriteAt() const;
    // Drops what is queued and not yet written.
    void cancelOutput();
    // True while the output stands at a hold: everything queued before it
    // has been written, nothing after it goes out until release().
    bool holding() const;
    // Lets the output go on past the hold it stands at (or the next one it
    // comes to).
    void release();
    // Closes the master side, once the slave side has nothing unread left;
    // the slave reads EIO from then on. Nothing more is written meanwhile.
    // Called on the thread of the application's event loop, that loop
    // runs while it waits (the code under test may read there).
    void vanish();
    // True once the master side is closed (by vanish() or a chunk queued
    // with Then::Vanish): the device is gone.
    bool vanished() const;

protected:
    // Called by start() on the caller's thread before the emulator thread
    // runs: work that must not hold the instrument up once the code under
    // test talks to it (a busy machine may leave that thread waiting).
    virtual void prepare() { }
    // Called on the emulator thread for each byte, in order, before the
    // byte shows in received() and the waits for it return.
    virtual void onReceived(unsigned char byte, Clock::time_point at) { }
    // Called on the emulator thread when a queued chunk has been written.
    virtual void onSent(const QByteArray& chunk) { }

private:
    struct Pending {
        QByteArray bytes;
        Clock::time_point due;
        int bytesPerSecond = 0;
        qint64 done = 0;
        int gapMs = -1; // >= 0: due gapMs after the chunk before it
        Then then = Then::Nothing;
        int tag = 0;
    };
    void run();
    bool writeSome(Pending& p, Clock::time_point now);
    // Bytes written to the line that the slave side has not read yet.
    int unread() const;
    // Closes the master side; with the mutex held.
    void closeLine();

    // How long a vanish waits for the code under test to read what was
    // written before it goes all the same (and says so).
    static constexpr int kDrainLimitMs = 30000;

    int m_fd;
    // The slave side, opened here to see what the code under test has
    // not read yet (never read from).
    int m_slaveFd = -1;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_stop = false;
    bool m_vanish = false;
    Clock::time_point m_vanishAsked {};
    int m_releases = 0;
    std::vector<Received> m_received;
    std::deque<Pending> m_out;
    Clock::time_point m_lastWrite {};
};
