#pragma once
// The KVB reader on a serial port: single-byte commands, the record
// stream in 7-byte value groups, erase, self-check, clock and speed.
//
// Short protocol pauses (at most about 4 s, for the clock) block the
// caller as the reader expects. Erase and self-check run for up to minutes
// with a window counting down; they run as event-driven steps on the
// device's thread, with the same bytes and pauses on the wire, and report
// their outcome through the command-done callback. While one of them runs
// every other command on the port is refused.
#include "comdevice.h"
#include "readerline.h"

#include <QElapsedTimer>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class CKVBReaderDevice : public CComDevice {
public:
    enum ReaderMode { ModeIdle = 0, ModeErasing = 1, ModeCommand = 2, ModeSelfCheck = 3 };
    enum class Command { Erase, SelfCheck };
    using CommandDone = std::function<void(Command command, bool result)>;

    static constexpr int kReadingTimerMs = 2000;
    static constexpr int kReadingThreshold = 128;
    static constexpr int kCommandPauseMs = 400;
    static constexpr int kErasePollMs = 200;
    static constexpr int kEraseReplySeconds = 3;
    static constexpr int kEraseConfirmPauseMs = 300;
    static constexpr int kClockPollMs = 500;
    static constexpr int kClockReplySeconds = 3;
    static constexpr int kSetClockBytePauseMs = 20;
    static constexpr int kSetClockReplyPauseMs = 500;
    // Bounds against a peer that talks without end.
    static constexpr int kEraseDeadlineMs = 30000;
    static constexpr int kEraseMaxReplyBytes = 4096;
    static constexpr int kClockDeadlineMs = 10000;
    static constexpr int kSelfCheckMaxText = 65536;

    CKVBReaderDevice();
    ~CKVBReaderDevice() override;

    std::unique_ptr<CComDevice> Clone() const override;
    void ConfigurePort(CMSComm* comm) override;
    void LeavePort() override;
    void OnReceive(CMSComm* comm) override;
    void OnEOF(CMSComm* comm) override { }
    void EndReading(CMSComm* comm, bool notify) override;
    // True when the erase was started; its outcome goes to the callback.
    bool Erase(CMSComm* comm) override;
    bool Reset(CMSComm* comm) override;
    bool GetClock(CMSComm* comm, double* date) override;
    bool SetClock(CMSComm* comm, double* date) override;
    bool StartReading(CMSComm* comm) override;
    bool StopReading(CMSComm* comm) override;
    // True when the self-check was started; passed or not goes to the
    // callback.
    bool SelfCheck(CMSComm* comm) override;
    void ToggleSpeed(CMSComm* comm) override;
    virtual void SetHighSpeed(CMSComm* comm, bool on);
    // The reader sends the unit's records in their order, one a slot, and
    // a record's time is told by its place: without record definitions a
    // record of missing words only (kvb::IsBlankRecord) is accepted as
    // read, so that it keeps its slot. Every other record, and every
    // record when there are definitions, is matched as by any device.
    bool MatchRecordDefinition(CRawRecord& record, bool acceptIfNone) const override;

    bool IsBusy() const override { return m_flow != nullptr; }
    void Abandon() override;
    // The erase (past its question) or self-check under way, whose caller
    // waits for its outcome; empty when none is.
    std::optional<Command> StartedCommand() const;
    void SetCommandDone(CommandDone done) { m_commandDone = std::move(done); }

    int Mode() const { return m_mode; }
    bool IsReading() const { return m_reading; }
    bool IsHighSpeed() const { return m_highSpeed; }
    int EraseSeconds() const { return m_eraseSeconds; }
    int SelfCheckSeconds() const { return m_selfCheckSeconds; }
    const QString& SelfCheckPassMarker() const { return m_passMarker; }
    // The line the reader is on, as this program knows it: shared with every
    // device that opens the same line with the same set-up.
    const CReaderLine& Line() const { return *m_line; }

protected:
    int m_eraseSeconds = 16;
    int m_selfCheckSeconds = 260;
    QString m_passMarker = QStringLiteral("65535  32768  \r\n");

private:
    // Parses the input into the record under assembly.
    void parseStream(CMSComm* comm);
    // Every command first: see the stream's state below.
    void beforeCommand(CMSComm* comm);
    void recordEnd(CMSComm* comm, CRawRecord& record);
    // The device type and line settings: a line opened with other ones
    // starts afresh.
    QString LineSetup() const;
    bool parseReply(CMSComm* comm, double* date);
    void beginFlow();
    void dropFlow();
    void finishFlow(Command command, bool result);
    void after(int ms, std::function<void()> step);
    void erasePoll(CMSComm* comm);
    void eraseConfirm(CMSComm* comm);

    int m_mode = ModeIdle;
    // The record under assembly, the bytes not parsed yet and what the
    // reader may send: the line's, whichever device reads it.
    std::shared_ptr<CReaderLine> m_line = CReaderLine::Unattached();
    // What the reader said before its erase prompt.
    QByteArray m_eraseReply;
    int m_commPort = 0;        // port of the running erase or self-check
    bool m_reading = false;
    bool m_highSpeed = false;
    QString m_selfCheckText;
    bool m_selfCheckOverflow = false;
    // Steps of a running erase or self-check hang off this object;
    // dropping it cancels them.
    std::unique_ptr<QObject> m_flow;
    qint64 m_eraseStartSecs = 0;
    QElapsedTimer m_eraseElapsed;
    CommandDone m_commandDone;
};

class CKVBReaderEDevice : public CKVBReaderDevice {
public:
    CKVBReaderEDevice();
    std::unique_ptr<CComDevice> Clone() const override;
};

// Texts of the reader commands.
inline const QString kEraseQuestion
    = QStringLiteral("Are you sure you want to erase the KVB?\nAll data in the KVB will be lost.");
inline const QString kEraseTimeout = QStringLiteral("The command has timed out waiting for KVB response!");
