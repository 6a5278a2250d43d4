#pragma once
// The listen-only instruments whose text printouts become raw records: the
// simple-printout dataloggers 4479 and 4471, the deck unit 4482 with its
// cascade variant and the sensor scanning unit 4501 with its plug-in board.
//
// They never send a byte. Each receive notification hands the waiting
// bytes to Feed(), which assembles values, matches the port's record
// definitions, queues complete records with the host and reports the
// reading state; Feed() needs no port, so the parsers are tested with a
// host of their own.
#include "comdevice.h"

// Port set-up shared by every printout device: binary input, everything
// waiting returned, a notification for every byte, waiting input dropped.
class CPrintoutDevice : public CComDevice {
public:
    void ConfigurePort(CMSComm* comm) override;
    void OnReceive(CMSComm* comm) override;
    // Handles the bytes of one receive notification of the port. What a
    // printout yields never depends on how its bytes were split among
    // notifications: each parser goes on where the last batch left it.
    virtual void Feed(const QByteArray& bytes, int port) = 0;
    void EndReading(CMSComm* comm, bool notify) override;
    // The record side of EndReading: what waits and the record under
    // assembly are dropped, and the end of the reading is posted when
    // notify is set.
    virtual void EndAssembly(int port, bool notify);
    const CRawRecord& RecordUnderAssembly() const { return m_record; }

protected:
    CPrintoutDevice();
    // The port is set up anew: what was received before is forgotten.
    virtual void ForgetReceived() { m_receiveBuffer.clear(); }
    // The line settings of a type: each list but the rates holds its one
    // value; flow control is always "None".
    void SetLine(const QStringList& rates, const QString& rate, const QString& dataBits, const QString& parity,
        const QString& stopBits);
    // Stamps the record under assembly, queues it and clears it.
    void CompleteRecord(int port);
    void PostState(bool started, int port);

    // Bytes received and not yet values, and the record under assembly (a
    // KVB reader keeps both on its line, which outlives the device).
    QByteArray m_receiveBuffer;
    CRawRecord m_record;
};

// Datalogger 4479: lines of 5-character fields ended by LF CR. Every CR
// ends a line; each line is judged on its own, and a bad byte, a line
// ended by CR alone (an LF right after that CR still belongs to it) or a
// line too long drops that line only.
class CLogger4479Device : public CPrintoutDevice {
public:
    // An unfinished line longer than this is no printout: it is dropped.
    static constexpr int kMaxLineBytes = 65536;

    CLogger4479Device();
    std::unique_ptr<CComDevice> Clone() const override;
    void Serialize(Archive& ar) override { } // no device record
    void Feed(const QByteArray& bytes, int port) override;

protected:
    void ForgetReceived() override;

private:
    void take(char byte, int port);
    // The line's CR: the line is judged when LF stood before it.
    void endLine(int port);
    void dropLine(int port);

    // The line under way was dropped: its bytes go unread up to its CR.
    bool m_skippingLine = false;
    // The last byte of the line under way, read or skipped.
    char m_lastByte = 0;
    // The last line ended with a CR that had no LF before it: an LF right
    // after it is the rest of that line's end.
    bool m_crAlone = false;
};

class CLogger4471Device : public CLogger4479Device {
public:
    CLogger4471Device();
    std::unique_ptr<CComDevice> Clone() const override;
};

// Deck unit 4482: 7-byte groups, a value, then a blank or CR and one more
// byte; a line ends a record at its CR. The reading timer runs while bytes
// wait: armed by every batch, killed at a CR and armed again when more
// bytes follow that CR in the same batch.
class CDeckUnitDevice : public CPrintoutDevice {
public:
    static constexpr int kReadingTimerMs = 7000;

    CDeckUnitDevice();
    std::unique_ptr<CComDevice> Clone() const override;
    void Feed(const QByteArray& bytes, int port) override;
    void EndReading(CMSComm* comm, bool notify) override;
    // Queues an exactly defined record, drops anything else; the end of
    // the reading is posted for a queued record whatever notify says.
    void EndAssembly(int port, bool notify) override;

protected:
    virtual int ReadingTimerMs() const { return kReadingTimerMs; }
    virtual bool IsCascade() const { return false; }
};

class CDeckUnitCascadeDevice : public CDeckUnitDevice {
public:
    static constexpr int kCascadeReadingTimerMs = 20000;

    CDeckUnitCascadeDevice();
    std::unique_ptr<CComDevice> Clone() const override;

protected:
    int ReadingTimerMs() const override { return kCascadeReadingTimerMs; }
    bool IsCascade() const override { return true; }
};

// Sensor scanning unit 4501: 6-byte groups, a value, then a blank or LF
// at byte 5; the LF ends a record. Bytes out of step with the groups are
// dropped one at a time. The reading timer is armed by every blank-ended
// value and by every batch that leaves bytes waiting, and killed at the
// LF, so a line that goes quiet loses what waits, and the record under
// assembly, when the timer ends its reading.
class CScanningUnitDevice : public CPrintoutDevice {
public:
    static constexpr int kReadingTimerMs = 7000;

    CScanningUnitDevice();
    std::unique_ptr<CComDevice> Clone() const override;
    void Feed(const QByteArray& bytes, int port) override;
};

class CPlugInBoardDevice : public CScanningUnitDevice {
public:
    CPlugInBoardDevice();
    std::unique_ptr<CComDevice> Clone() const override;
};

// The value of a deck unit or scanning unit field: its first four
// characters when they are digits, otherwise "****".
QString PrintoutFieldValue(const QByteArray& field);
// The values of a simple-printout line (without its LF CR) cut into
// 5-character fields; false when its length is not a multiple of 5.
bool SimplePrintoutValues(const QByteArray& line, QStringList* values);
