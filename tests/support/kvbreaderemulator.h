#pragma once
// An emulated KVB reader on the master side of a pseudo-terminal.
//
// It answers the reader's single-byte commands: XON streams the stored
// records as 7-byte value groups at the chosen rate, XOFF stops the stream,
// 'R' resets, 'H' toggles the speed, 'E' prompts with a text ending in '?'
// and 'Y' erases, 'C' sends the self-check answer in chunks, 'D' replies
// with the clock, 'S' sets it from the 19 bytes that follow and replies
// with the echo and the new clock. It can misbehave on demand.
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
        int silenceAfter = -1;  // the stream pauses after this record...
        int silenceMs = 0;      // ...for this long
        QByteArray garbage;     // sent between every two records
        int vanishAfter = -1;   // the device goes away after this record
        int vanishDelayMs = 300; // once what was sent had time to arrive
        bool chatter = false;   // after the records, noise without end
    };
    // Noise that holds no value group, so no record can come of it.
    static QByteArray Noise();

    explicit KvbReaderEmulator(int masterFd);

    // Set before start().
    void setRecords(std::vector<Record> records) { m_records = std::move(records); }
    void setStreamRate(int bytesPerSecond) { m_streamRate = bytesPerSecond; }
    void setBehaviour(Behaviour b) { m_behaviour = b; }
    void setStreamFaults(StreamFaults faults) { m_faults = std::move(faults); }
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
    void onReceived(unsigned char byte, Clock::time_point at) override;

private:
    QByteArray clockReply(const QByteArray& firstLine) const;
    void sendRecords();

    std::vector<Record> m_records;
    int m_streamRate = 0;
    Behaviour m_behaviour = Behaviour::Normal;
    StreamFaults m_faults;
    QByteArray m_erasePrompt = "ERASE KVB (Y/N)?";
    std::vector<QByteArray> m_selfCheckChunks;
    int m_selfCheckDelayMs = 100;
    QByteArray m_clockReply;
    QByteArray m_setClockLine; // collecting 'S' ... LF
    bool m_collectingSet = false;
    mutable std::mutex m_clockMutex;
    QDateTime m_clock = QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58));
    std::atomic<bool> m_erased { false };
    std::atomic<bool> m_highSpeed { false };
    std::atomic<int> m_resets { 0 };
};
