#pragma once
// The device on a serial port: port settings with the values the set-up
// offers, record definitions, the send buffer, and the shared steps of every device type (configure the port, dispatch the
// port's notifications, match records, end a reading, write bytes).
#include "rawrecord.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

class CMSComm;
class ISerialDeviceHost;
class Archive;

class CComDevice {
public:
    enum Kind { KindBase = -1, KindPrintout = 0, KindReader = 1 };
    static constexpr int kDefaultBitmapId = 222;

    CComDevice();
    virtual ~CComDevice();
    CComDevice(const CComDevice&) = delete;
    CComDevice& operator=(const CComDevice&) = delete;

    // The port's notification: dispatched by CommEvent while enabled.
    virtual void OnComm(CMSComm* comm);
    // A new device of the same type with the constructor's settings.
    virtual std::unique_ptr<CComDevice> Clone() const = 0;
    virtual QString GetBaudRate(bool high) const { return high ? m_highBaudRate : m_normalBaudRate; }
    virtual void SetBaudRate(const QString& rate) { m_normalBaudRate = m_highBaudRate = rate; }
    virtual void ConfigurePort(CMSComm* comm);
    // The device is taken off its port (the port set up anew, the control
    // going away): what it knew of the line stays with the line.
    virtual void LeavePort() { }
    // The device record of a set-up file, in both directions: the six line
    // settings and the record definitions. Loading checks every count
    // against the bytes left; a failed archive leaves the device unusable.
    virtual void Serialize(Archive& ar);
    virtual void OnSend(CMSComm* comm) { }
    virtual void OnReceive(CMSComm* comm) { }
    virtual void OnEOF(CMSComm* comm) { }
    virtual void EndReading(CMSComm* comm, bool notify);
    // Reader commands: nothing and FALSE in devices that are no reader.
    virtual bool Erase(CMSComm* comm) { return false; }
    virtual bool Reset(CMSComm* comm) { return false; }
    virtual bool GetClock(CMSComm* comm, double* date) { return false; }
    virtual bool SetClock(CMSComm* comm, double* date) { return false; }
    virtual bool StartReading(CMSComm* comm) { return false; }
    virtual bool StopReading(CMSComm* comm) { return false; }
    virtual bool SelfCheck(CMSComm* comm) { return false; }
    virtual void ToggleSpeed(CMSComm* comm) { }
    // A command that runs over time (erase, self-check) is under way.
    virtual bool IsBusy() const { return false; }
    // Ends a running command at once (port closing, control going away).
    virtual void Abandon() { }

    // Record matching; may remove "****" values from the record, and only
    // when it accepts it.
    virtual bool MatchRecordDefinition(CRawRecord& record, bool acceptIfNone) const;
    virtual bool IsExactDefinition(const CRawRecord& record) const;

    // "9600,N,8,2": baud rate, parity letter, data bits, stop bits.
    QString BuildSettingsString(bool high) const;
    // Handshaking code of the flow-control text: 1 Xon/Xoff, 2 RTS/CTS,
    // 3 Both, 0 anything else.
    int GetFlowControlCode() const;
    bool AddRecordDefinition(const QString& reference, int count);
    void RemoveAllRecordDefinitions() { m_definitions.clear(); }
    const QMap<QString, int>& RecordDefinitions() const { return m_definitions; }
    int GetBitmapId() const { return m_bitmapId; }
    int GetKind() const { return m_kind; }
    const QString& TypeName() const { return m_typeName; }
    bool IsEnabled() const { return m_enabled; }

    bool SendBytes(CMSComm* comm, QByteArray& bytes);
    bool SendByte(CMSComm* comm, char byte);

    void SetHost(ISerialDeviceHost* host) { m_host = host; }
    ISerialDeviceHost* Host() const { return m_host; }
    // The line settings as the set-up shows and changes them: the values a
    // setting offers and its current text. The baud rate is the high one;
    // setting it sets the normal and the high rate alike (SetBaudRate).
    enum class LineSetting { BaudRate, DataBits, FlowControl, Parity, StopBits };
    QStringList AllowedValues(LineSetting setting) const;
    QString LineValue(LineSetting setting) const;
    void SetLineValue(LineSetting setting, const QString& value);

protected:
    // Values the set-up offers and the current settings (texts).
    QStringList m_allowedBaudRates;
    QStringList m_allowedDataBits;
    QStringList m_allowedFlowControls;
    QStringList m_allowedParities;
    QStringList m_allowedStopBits;
    QString m_dataBits;
    QString m_flowControl;
    QString m_parity;
    QString m_stopBits;

    // Expires when the device is destroyed: a step that runs an event loop
    // (a message box) keeps a weak copy and checks it afterwards.
    std::shared_ptr<void> m_alive = std::make_shared<int>(0);

    // Closes an open port and gives the line its pause before new settings.
    static void ClosePortForConfiguring(CMSComm* comm);

    QMap<QString, int> m_definitions;
    QString m_typeName;
    int m_bitmapId = kDefaultBitmapId;
    ISerialDeviceHost* m_host = nullptr;
    bool m_enabled = false;
    int m_kind = KindBase;
    QByteArray m_sendBuffer;
    QString m_normalBaudRate;
    QString m_highBaudRate;
};

// The closed-port pause before a port is configured again.
inline constexpr int kReconfigurePauseMs = 100;
