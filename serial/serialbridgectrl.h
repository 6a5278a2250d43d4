#pragma once
// SerialBridge, the serial-port server control.
//
// The control owns the serial ports COM1 to COM16: it probes them, keeps a
// device and a serial communications control per configured port, routes
// each port's notifications to its device, queues the devices' complete
// records and hands them out one by one, passes the KVB reader commands on
// and turns the devices' reading-state notices into Active and Passive.
// It draws nothing and stays hidden.
//
// Dispatch methods are public slots in dispatch order; events are signals
// with the events' names, in event order. Everything runs on the thread
// that made the control. Erase and self-check run for a long time with a
// window of their own: KVBErase and KVBSelfCheck start them and return at
// once; the outcome comes with KVBEraseDone / KVBSelfCheckDone. While one
// runs, every other KVB command on that port is refused (FALSE).
//
// Hosts that link marlog_serial call the slots directly
// (CreateSerialBridgeCtrl, or RegisterSerialBridgeClasses and the component
// runtime). A control made by the plug-in module carries the module's own
// copy of this class: call it through QMetaObject::invokeMethod and connect
// to its signals by name.
#include "devicehost.h"
#include "portmap.h"
#include "portsetupsheet.h"
#include "rawrecord.h"

#include "interfaces/readerstream.h"
#include "interfaces/types.h"
#include "platform/serialcomm.h"

#include <QHash>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <deque>
#include <memory>
#include <vector>

class CComDevice;
class CMSComm;
class CEraseStatusDlg;
class CIncomingRecordsDialog;
class CSelfCheckDlg;
class QDialog;

class CSerialBridgeCtrl : public QWidget, public ISerialDeviceHost {
    Q_OBJECT
public:
    explicit CSerialBridgeCtrl(QWidget* parent = nullptr);
    ~CSerialBridgeCtrl() override;

public slots:
    // 1: probes the ports and opens the port set-up.
    void ShowPortSetupDialog();
    // 2: the device type name of the port, or "Not Used", "Not available",
    // "Error", "Port type not known".
    QString GetInstalledDevice(const QString& PortName);
    // 3
    bool AddRecordDefinition(const QString& Port, const QString& ReferenceNumber, int NumberOfChannels);
    // 4: "All" (exactly) or a port name.
    bool RemoveAllRecordDefinitions(const QString& Port);
    // 5
    int GetCurrentNumberOfRecords();
    // 6: the incoming-records window.
    void ShowRawDataReadings();
    // 7: the oldest queued record: its date value and its words ("****"
    // gives 65535); FALSE (outputs untouched) when the queue is empty.
    bool GetNextRecord(double* pDATE, WordArray* pVARIANT);
    // 8, 9: port set-up files.
    bool LoadSetup(const QString& szSetupFile);
    bool StoreSetup(const QString& szSetupFile);
    // 10: " 1.0".
    QString GetVersion();
    // 11: names of the ports that have a serial control, in the port order;
    // empty when there is none.
    QStringList GetInstalledPorts();
    // 12 to 19: KVB reader commands; FALSE when the port does not resolve
    // to a reader.
    bool KVBStartReading(const QString& Port);
    bool KVBStopReading(const QString& Port);
    // Erase and self-check: TRUE means the command has started (the erase
    // question is answered inside); the outcome comes later with
    // KVBEraseDone / KVBSelfCheckDone. FALSE: no such reader, or another
    // command runs on the port.
    bool KVBErase(const QString& Port);
    bool KVBSelfCheck(const QString& Port);
    bool KVBReset(const QString& Port);
    bool KVBSetClock(const QString& Port, double* pDATE);
    bool KVBGetClock(const QString& Port, double* pDATE);
    void KVBToggleSpeed(const QString& Port);
    // The about box.
    void AboutBox();
    // What the KVB reader on the port has sent since it was last reset, as
    // its line knows it whichever control read it: the number of whole
    // records and the words of the last ("****" gives 65535), the words of
    // the last time-stamp record among them (none when none came) and the
    // number of records after it, all only with ReaderStream::Follows;
    // otherwise why that is not known, or NoReader.
    int KVBLastRecordSent(const QString& Port, int* pRecords, WordArray* pWords, WordArray* pStamp, int* pSinceStamp);

signals:
    void NewRecordAvailable(const QString& Port);
    void ErrorPortUsedByOtherApplication(const QString& Port);
    void Active(const QString& Port);
    void Passive(const QString& Port);
    void KVBLastRecordReceived(const QString& Port); // declared for hosts; never fired
    // Outcomes of the commands that run over time: KVBErase and
    // KVBSelfCheck return TRUE once the command has started, not when it
    // succeeded; these say how it went (erased / passed). A command whose
    // device went away reports FALSE; one abandoned because its device or
    // the control was removed reports nothing.
    void KVBEraseDone(const QString& Port, bool erased);
    void KVBSelfCheckDone(const QString& Port, bool passed);
    // The port's device went away (a USB adapter pulled, a cable knocked):
    // the port is closed, its reading has ended and every whole record that
    // had arrived was queued (and announced) before this event; an erase or
    // self-check under way ended as failed (its outcome came first). The
    // device stays on the port: the next KVB command, the port set-up or
    // the probe opens it again once it is back.
    void DeviceLost(const QString& Port);
    // Asked before the port set-up changes a configured port under its
    // device (another device type, "Not Used", a line setting): a host
    // that cannot let the port change now (a download runs on it) sets
    // *refusal to the reason, which the sheet shows, and the port stays as
    // it is. No answer lets the change go on.
    void PortChangeRequested(const QString& Port, QString* refusal);

public:
    // The probe: availability of every port, devices of ports that are
    // no longer free removed, serial controls made for new devices.
    void ScanPorts();
    // 1 free when last probed, 0 absent or taken, -1 no entry.
    int Availability(int port) const;
    // What the last probe found for a port: its device path and, when it
    // could not be opened, why.
    CMSComm::PortState ProbedPort(int port) const;
    // Why the last SetPortDevice failed (the port, its device path and the
    // system's reason), empty after a success.
    QString LastPortError() const { return m_lastPortError; }
    // Why a port cannot be used now, for messages: its device went away
    // (and could not be opened again), or it was named by a set-up but
    // could not be opened; empty for a port in use or never tried. The
    // reason is the probe's: no such device, permission with the owning
    // group, busy. Invokable by name.
    Q_INVOKABLE QString PortProblem(const QString& Port) const;
    // True while the port's device is gone: installed, but closed since
    // its device went away.
    bool IsPortLost(int port) const { return m_lostPorts.contains(port); }
    // Opens a port whose device went away again when its device is back
    // (probed again first); true when the port is open. Every KVB command
    // does this first, as does the probe.
    bool ReopenLostPort(int port);
    // One line per port that maps to a device and cannot be opened, with
    // what the map is made of: for messages and the log.
    QString PortProblemsReport() const;
    // Sets a port up with a device of the named type (the port set-up and
    // set-up files use this); false when the port is not free, the type is
    // unknown or the port cannot be opened (LastPortError says why; the
    // port is then "Not Used"). A device already on the port is replaced.
    // Invokable by name, for hosts that reach the control through the
    // plug-in module.
    Q_INVOKABLE bool SetPortDevice(int port, const QString& typeName);
    // The port set-up sheet with a page for every port free at the last
    // probe; ShowPortSetupDialog probes, runs it modally and deletes it.
    std::unique_ptr<CPropertySheetEx2> CreatePortSetupSheet();
    // The sheet's list of ports as they stand now: every mapped COM name
    // or port set up here, its device path and whether it can be opened.
    QList<CPropertySheetEx2::PortRow> PortListRows() const;
    // Why the port may not change now, as the host answers
    // PortChangeRequested; empty when it may.
    QString PortChangeRefusal(int port);
    // Removes a port's device and serial control.
    void RemovePortDevice(int port);
    // Every device and serial control removed, the record queue emptied,
    // then the pause that lets the ports go.
    void ClearSetup();
    static constexpr int kReleasePauseMs = 400;
    CComDevice* Device(int port) const;
    CMSComm* SerialControl(int port) const;
    // The device types, in set-up order.
    const std::vector<std::unique_ptr<CComDevice>>& DeviceTypes() const { return m_deviceTypes; }
    // The Qt timer id of the port's reading timer, 0 when it does not run.
    int ReadingTimerId(int port) const { return m_portTimers.value(port, 0); }
    // The incoming-records window while it is open, or null.
    CIncomingRecordsDialog* RecordsWindow() const { return m_recordsWindow.get(); }
    // The window of a running erase or self-check on the port, or null.
    QWidget* CommandWindow(int port) const;

    // Port name resolution.
    bool FindPort(const QString& name, CComDevice** device, CMSComm** comm) const;
    bool FindReaderDevice(const QString& name, CComDevice** device, CMSComm** comm) const;

    // ISerialDeviceHost
    void QueueRecord(const CRawRecord& record, const QString& portName) override;
    void PostReadingState(bool started, int port) override;
    void SetReadingTimer(int port, int periodMs) override;
    void KillReadingTimer(int port) override;
    bool ShowMessage(const QString& text, Box kind) override;
    bool RunEraseStatus(int port, int totalSeconds, std::function<void()> closed) override;
    bool RunSelfCheck(int port, int limitSeconds, std::function<void(bool passed)> closed) override;
    void SelfCheckProgress(int port, const QString& text, bool done) override;
    void AbandonCommandWindows(int port) override;

protected:
    bool event(QEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    void onCommPort(int port);
    void onPortLost(int port);
    // A serial control for the port, opened by its device; false (nothing
    // left on the port, m_lastPortError says why) when it does not open.
    bool makeSerialControl(int port);
    bool openPort(int port, CMSComm* comm);
    void adoptDevice(int port, std::unique_ptr<CComDevice> device);
    void dropDevice(int port);
    void dropSerialControl(int port);
    void retire(std::unique_ptr<CComDevice> device);
    void deviceCommandDone(int port, int command, bool result);
    // The reader on the port, its device opened again when it went away;
    // null when there is none or it is still gone.
    CComDevice* reader(const QString& port, CMSComm** comm);
    void forgetPortProblem(int port);
    void showCommandWindow(int port, QDialog* dlg, std::function<void()> finished);
    bool clockCommand(const QString& port, double* date, bool set);

    std::unique_ptr<CIncomingRecordsDialog> m_recordsWindow;
    QMap<int, int> m_availability;
    QMap<int, CMSComm::PortState> m_probed;
    QString m_lastPortError;
    QSet<int> m_lostPorts;          // installed, closed since the device went away
    QMap<int, QString> m_portErrors; // why a port cannot be used (PortProblem)
    PortMap<std::unique_ptr<CComDevice>> m_devices;
    PortMap<CMSComm*> m_serialControls; // children of the control
    std::vector<std::unique_ptr<CComDevice>> m_deviceTypes;
    std::deque<CRawRecord> m_records;
    QHash<int, int> m_timerPorts; // Qt timer id -> port
    QHash<int, int> m_portTimers; // port -> Qt timer id
    QHash<int, QPointer<QWidget>> m_commandWindows;
    // Devices taken off a port while one of their calls may still run.
    std::vector<std::unique_ptr<CComDevice>> m_retired;
};

// Makes the control as a child of parent (for hosts that link the library).
CSerialBridgeCtrl* CreateSerialBridgeCtrl(QWidget* parent);
// Makes "SERIALBRIDGE.SerialBridgeCtrl.1" creatable in this process through
// the component runtime (the object answers IControlWindow).
void RegisterSerialBridgeClasses();
