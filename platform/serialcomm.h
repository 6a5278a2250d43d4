#pragma once
// The serial communications control.
//
// CMSComm is one serial port with the property set of the classic comm
// control: a port number, a settings string ("9600,N,8,2"), handshaking,
// buffer sizes and counts, input length, receive and send thresholds, the
// open flag, output, input and the OnComm notification with its CommEvent.
// It runs on QSerialPort and is used only from the thread that made it; its
// notifications come on that thread from the event loop.
//
// Port numbers 1 to 16 ("COM1" to "COM16") name device paths through
// ComPortPath(): the environment variable MARLOG_COMPORT_MAP
// ("COM3=/dev/pts/5;COM4=/dev/ttyUSB0"), when it is set, is the whole map;
// otherwise the map kept in the registry store, extended with the machine's
// serial devices in sorted order (numbers, once given, stay with their
// device).
//
// Behaviour the callers rely on:
//  * Input gives the received bytes in order, each once; InBufferCount is
//    what Input would give (bytes held by Qt and by the kernel together).
//  * OnComm with CommEvent comEvReceive comes when at least RThreshold bytes
//    wait, and only then (RThreshold 0: never).
//  * Output is on the wire (drained) when SetOutput returns.
//  * A port open elsewhere, in this program or in another, cannot be opened;
//    the failure is in LastError().
//  * A device that vanishes closes the port and emits PortLost(); the bytes
//    that arrived before and were not read yet stay for Input (and count in
//    InBufferCount) until they are read, discarded or the port is opened or
//    closed again.
#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

#include "platform_export.h"

class QSerialPort;
struct termios;

class MARLOG_PLATFORM_EXPORT CMSComm : public QObject {
    Q_OBJECT
public:
    // CommEvent values.
    enum CommEvent : short {
        comEvSend = 1,
        comEvReceive = 2,
        comEvCTS = 3,
        comEvDSR = 4,
        comEvCD = 5,
        comEvRing = 6,
        comEvEOF = 7,
    };
    // Handshaking values.
    enum Handshake : long { comNone = 0, comXOnXoff = 1, comRTS = 2, comRTSXOnXOff = 3 };
    // InputMode values.
    enum InputModeValue : long { comInputModeText = 0, comInputModeBinary = 1 };

    explicit CMSComm(QObject* parent = nullptr);
    ~CMSComm() override; // closes the port

    short GetCommPort() const { return m_commPort; }
    // Ignored while the port is open (returns false).
    bool SetCommPort(short port);

    long GetHandshaking() const { return m_handshaking; }
    bool SetHandshaking(long mode); // 0..3; applied at once when open

    short GetInBufferSize() const { return m_inBufferSize; }
    void SetInBufferSize(short size) { m_inBufferSize = size; }
    short GetOutBufferSize() const { return m_outBufferSize; }
    void SetOutBufferSize(short size) { m_outBufferSize = size; }

    // Bytes waiting (Qt's buffer and the kernel's); capped at 32767.
    short GetInBufferCount();
    // 0 discards everything waiting; other values are ignored.
    void SetInBufferCount(short count);
    // Output still pending: always 0 since output is drained at once.
    short GetOutBufferCount() const { return 0; }
    // 0 discards pending output.
    void SetOutBufferCount(short count);

    short GetInputLen() const { return m_inputLen; }
    void SetInputLen(short len) { m_inputLen = len < 0 ? 0 : len; }

    bool GetPortOpen() const;
    // Opening uses the current Settings and Handshaking; false (with
    // LastError) when the port cannot be opened. Closing always succeeds.
    bool SetPortOpen(bool open);

    short GetRThreshold() const { return m_rThreshold; }
    void SetRThreshold(short n) { m_rThreshold = n < 0 ? 0 : n; }
    short GetSThreshold() const { return m_sThreshold; }
    void SetSThreshold(short n) { m_sThreshold = n < 0 ? 0 : n; }

    QString GetSettings() const { return m_settings; }
    // "baud,parity,data,stop", letters in any case; false (nothing
    // changed) for a malformed text. Applied at once when open.
    bool SetSettings(const QString& settings);

    bool GetEOFEnable() const { return m_eofEnable; }
    void SetEOFEnable(bool on) { m_eofEnable = on; }
    long GetInputMode() const { return m_inputMode; }
    void SetInputMode(long mode) { m_inputMode = mode; }

    // Writes the bytes in order and waits until they left the port. False
    // when the port is not open or the write failed.
    bool SetOutput(const QByteArray& bytes);
    // Takes the waiting bytes (at most InputLen when that is not 0) out of
    // the input buffer; empty when none wait.
    QByteArray GetInput();

    short GetCommEvent() const { return m_commEvent; }

    QString LastError() const { return m_lastError; }
    // The device path the port was opened on (empty while closed).
    QString DevicePath() const;

    // True when the port number resolves to a device that can be opened
    // right now without sharing (not open in this program nor elsewhere).
    static bool ProbePort(int port);

    // What a port is and whether it can be opened now, with the reason
    // when it cannot. Gone: its device went away while this program held
    // it, and its line is still marked as held from then (no one else
    // holds it); a device plugged in again is a new node and opens.
    enum class PortProblem { None, NotMapped, NoDevice, Permission, Busy, OpenHere, NotSerial, Other, Gone };
    struct PortState {
        int port = 0;
        QString path;                 // the device path, empty when not mapped
        PortProblem problem = PortProblem::NotMapped;
        QString reason;               // the system's reason, empty when free
        QString group;                // the group owning the device file
    };
    static PortState DescribePort(int port);
    // One line for people: "COM3 = /dev/ttyUSB0: Permission denied", with
    // what to do when the reason is a permission.
    static QString DescribePortProblem(const PortState& state);

signals:
    // The notification; read GetCommEvent() inside the handler.
    void OnComm();
    // The device went away; the port has been closed already.
    void PortLost();

private:
    void onReadyRead();
    void onError(int error);
    bool applySettings();
    void pullKernel();
    void release();

    struct Impl;
    std::unique_ptr<Impl> d;
    short m_commPort = 0;
    long m_handshaking = comNone;
    short m_inBufferSize = 1024;
    short m_outBufferSize = 512;
    short m_inputLen = 0;
    short m_rThreshold = 0;
    short m_sThreshold = 0;
    QString m_settings = QStringLiteral("9600,N,8,1");
    bool m_eofEnable = false;
    long m_inputMode = comInputModeText;
    short m_commEvent = 0;
    QString m_lastError;
    QByteArray m_in; // taken out of Qt's and the kernel's buffers, not yet read
};

// Parsed form of a settings string.
struct MARLOG_PLATFORM_EXPORT SerialSettings {
    int baud = 9600;
    char parity = 'N'; // N E O M S
    int dataBits = 8;  // 5..8
    int stopBits = 1;  // 1 or 2 (1.5 is given as 15)
    // Case-insensitive parse of "9600,n,8,1"; false when malformed.
    static bool parse(const QString& text, SerialSettings* out);
};

// Writes the settings and handshaking into a termios record (raw mode is
// left as it is). False when the baud rate has no standard code; the
// record's speed is then unchanged.
MARLOG_PLATFORM_EXPORT bool ApplySerialSettings(termios* tio, const SerialSettings& s, long handshaking);

// The device path of "COM<port>", empty when the port maps to nothing.
MARLOG_PLATFORM_EXPORT QString ComPortPath(int port);
// True when MARLOG_COMPORT_MAP is set: it is then the whole map.
MARLOG_PLATFORM_EXPORT bool ComPortMapFromEnvironment();
// What to do when a device may not be opened: the group that owns it
// (empty when unknown) and the device path.
MARLOG_PLATFORM_EXPORT QString PermissionAdvice(const QString& path, const QString& group);
// "COM%d".
MARLOG_PLATFORM_EXPORT QString ComPortName(int port);
// The device a path names, as one text: the path with links resolved, so
// that a node and a /dev/serial/by-id link to it give the same; a path
// that does not resolve is given as it is.
MARLOG_PLATFORM_EXPORT QString CanonicalPath(const QString& path);
