#pragma once
// An emulated KVB reader on the master side of a pseudo-terminal.
//
// It answers the reader's single-byte commands: XON streams the stored
// records as 7-byte value groups at the chosen rate, XOFF stops the stream
// at the byte it has come to and the next XON goes on from there (once
// every record has been sent, XON sends nothing more), 'R' resets (the
// next XON starts again at the first record), 'H' toggles the speed, 'E' prompts with a text ending in '?'
// and 'Y' erases, 'C' sends the self-check answer in chunks, 'D' replies
// with the clock, 'S' sets it from the 19 bytes that follow and replies
// with the echo and the new clock. Stopped by XOFF it still answers every
// command, as a reader does. It can misbehave on demand.
#include "instrumentemulator.h"

#include <QDateTime>

#include <atomic>
#include <vector>

class KvbReaderEmulator : public InstrumentEmulator {
public:
    // A record value; kMissing is sent as a group the reader marks '*'.
    static constexpr int kMissing = -1;
    using Record = std::vector<int>;

    enum class Behaviour {
        Normal,
        Silent,         // answers nothing
        Garbage,        // answers every command with noise
        EndlessReply,   // answers 'E' and 'D' with text that never ends
        SyntaxError,    // answers 'R', 'H', 'D' and 'S' with "SYNTAX ERROR"
    };

    // Faults of the record stream (records counted from 1, time stamps
    // included); negative counts are off.
    struct StreamFaults {
        int silenceAfter = -1;  // the stream pauses after this record (0: before
        int silenceMs = 0;      // the first, from the XON)... for this long
        QByteArray garbage;     // sent between every two records
        int vanishAfter = -1;   // the device goes away after this record,
        int vanishDelayMs = 0;  // this long after it was sent and once the
                                // program has read everything sent
        bool chatter = false;   // after the records, noise without end
        // Places inside a record: byte `byte` of record `record` (bytes
        // counted from 0 in its value groups; 10 is in the middle of its
        // second group).
        struct Inside {
            int record = -1;
            int byte = kMidSecondGroup;
        };
        // The stream stops at each of these bytes, as when XOFF arrives
        // there, and goes on with the next XON.
        std::vector<Inside> stopsInside;
        Inside pauseInside;     // the stream pauses at this byte...
        int pauseInsideMs = 0;  // ...for this long
        // The stream holds at each of these bytes (byte 0 of a record: after
        // the record before it) until the test lets it go on (release()).
        std::vector<Inside> holdsAt;
    };
    static constexpr int kMidSecondGroup = 10;
    // Noise that holds no value group, so no record can come of it.
    static QByteArray Noise();

    explicit KvbReaderEmulator(int masterFd);
    ~KvbReaderEmulator() override;

    // Set before start().
    void setRecords(std::vector<Record> records)
    {
        m_records = std::move(records);
        m_streamBuilt = false;
    }
    void setStreamRate(int bytesPerSecond) { m_streamRate = bytesPerSecond; }
    void setBehaviour(Behaviour b) { m_behaviour = b; }
    void setStreamFaults(StreamFaults faults)
    {
        m_faults = std::move(faults);
        m_streamBuilt = false;
    }
    void setErasePrompt(const QByteArray& text) { m_erasePrompt = text; }
    // The self-check answer as chunks, delayMs apart.
    void setSelfCheckReply(std::vector<QByteArray> chunks, int delayMs)
    {
        m_selfCheckChunks = std::move(chunks);
        m_selfCheckDelayMs = delayMs;
    }
    void setClock(const QDateTime& clock) { m_clock = clock; }
    // Replaces the 'D' reply with these bytes.
    void setClockReply(const QByteArray& reply) { m_clockReply = reply; }
    // The 'D' reply comes this long after the command (10 ms unless set).
    void setClockReplyDelay(int ms) { m_clockReplyDelayMs = ms; }

    // True once the stream that the n-th XON (from 0) started has been
    // written up to where it halts: a stop inside a record, or its end.
    bool streamHalted(int xon) const;

    // How often XOFF stopped the stream, and how many of its bytes had
    // gone out when it last did (-1 before the first stop).
    int stops() const { return m_stops; }
    qint64 stoppedAt() const { return m_stoppedAt; }
    // The records sent whole in the first `bytes` bytes of their stream.
    static int WholeRecordsIn(const std::vector<Record>& records, qint64 bytes);

    bool erased() const { return m_erased; }
    bool highSpeed() const { return m_highSpeed; }
    int resets() const { return m_resets; }
    QDateTime clock() const;

    // A deployment as a current meter records it: a time stamp before the
    // first record and then one a day, and records of the reference 4490
    // with three 10-bit channels (0 to 1023): a daily temperature swing, a
    // semi-diurnal tide in the pressure and a slowly falling third channel.
    static std::vector<Record> InstrumentRecords(int count, int intervalSeconds);

    // The stream of records as the reader sends it.
    static QByteArray Encode(const std::vector<Record>& records);

protected:
    // Builds the stream of the records before the thread runs: the first
    // XON finds it ready, also when the thread gets little time.
    void prepare() override;
    void onReceived(unsigned char byte, Clock::time_point at) override;

private:
    // Where the stream halts on its own, at a byte offset of the stream.
    struct Break {
        qint64 at;
        enum Kind { Pause, Stop, Vanish, Hold } kind;
        int ms;
    };
    QByteArray clockReply(const QByteArray& firstLine) const;
    void buildStream();
    void sendRecords();
    void stopStream();

    std::vector<Record> m_records;
    // The whole stream of the records with its faults, built before the
    // thread starts (and at the XON after an erase); m_streamPos is where
    // the reader stands in it, m_queuedEnd where the bytes queued for the
    // line end.
    QByteArray m_stream;
    std::vector<Break> m_breaks;
    bool m_streamBuilt = false;
    qint64 m_streamPos = 0;
    qint64 m_queuedEnd = 0;
    int m_streamRate = 0;
    Behaviour m_behaviour = Behaviour::Normal;
    StreamFaults m_faults;
    QByteArray m_erasePrompt = "ERASE KVB (Y/N)?";
    std::vector<QByteArray> m_selfCheckChunks;
    int m_selfCheckDelayMs = 100;
    QByteArray m_clockReply;
    int m_clockReplyDelayMs = 10;
    QByteArray m_setClockLine; // collecting 'S' ... LF
    bool m_collectingSet = false;
    mutable std::mutex m_clockMutex;
    QDateTime m_clock = QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58));
    std::atomic<bool> m_erased { false };
    std::atomic<bool> m_highSpeed { false };
    std::atomic<int> m_resets { 0 };
    std::atomic<qint64> m_stoppedAt { -1 };
    std::atomic<int> m_stops { 0 };
};
