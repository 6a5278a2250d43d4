#pragma once
// CViewDevices: the device side of one raw data view. It owns the view's
// hidden serial-port server control (CSerialBridge), gives the document
// its port (default set-up, port set-up, choice among several ports, the
// exchange with another document), runs the KVB device commands on that
// port, receives the control's events for the download and for datalogger
// mode, and reports the failures the server returns.
//
// It lives as a child of its view and is made on first use (Of()).
#include <QObject>
#include <QPointer>
#include <QStringList>

class CDownloadDriver;
class CMarlogDoc;
class CMarlogView;
class CSerialBridge;

namespace devicetext {
inline constexpr const char* ConnectPortNow =
    "This document is currently not attached to a COM port.\nConnect COM port now?";
inline constexpr const char* NoServer = "No COM Server attached!";
inline constexpr const char* ResetClearQuestion =
    "Your document contains data.\n"
    "Resetting the KVB will result in the status of the document and the KVB\n"
    "to get out of synchronization.  Clearing the document will prevent this.\n"
    "Will you also clear the document?";
inline constexpr const char* ToggleSpeedQuestion =
    "Toggling the speed may cause the KVB speed to go out of synchronization.\nDo you wish to continue?";
inline constexpr const char* LeaveLoggerQuestion =
    "You are currently logging data.\nDo you still want to leave datalogger mode?";
// A command the serial-port server refused: the command and the port.
inline constexpr const char* CommandFailed = "The COM port server could not carry out \"%1\" on %2.";
inline constexpr const char* SwapFailed = "The COM port set-ups of the two documents could not be exchanged.";
// A port is not moved (nor are the set-ups exchanged) while a download
// into a document runs or is paused on it: the port, the document's title.
inline constexpr const char* PortDownloading = "%1 is not moved: the document \"%2\" is downloading a KVB on %1.\n"
                                               "Move %1 once that download has ended.";
// The same for a change of that port in the port set-up (its device type,
// "Not Used", its line settings).
inline constexpr const char* PortSetupDownloading = "%1 is not changed: the document \"%2\" is downloading a KVB on "
                                                    "%1.\nChange %1 once that download has ended.";
// A command for a port whose reader went away and is still gone: the port,
// the reason the port probe gives, the command.
inline constexpr const char* ReaderGone = "The KVB reader on %1 is not connected: its serial device went away and "
                                          "cannot be opened again.\n%2\n"
                                          "Plug the KVB reader in again, then choose \"%3\" again.";
// The reader gave no time when its clock was read (no answer within the
// wait, or one without a valid date and time): the port, the command.
inline constexpr const char* ClockNoAnswer = "The KVB reader on %1 did not answer the clock request, so the KVB "
                                             "time is not known.\n"
                                             "Check that the KVB reader is connected, then choose \"%2\" again.";
// The reader went away while an erase or a self-check ran: the port.
inline constexpr const char* EraseLost = "The KVB reader on %1 went away during the erase (its serial device was "
                                         "disconnected).\nThe KVB may not have been erased. "
                                         "Plug the KVB reader in again, then erase the KVB again.";
inline constexpr const char* SelfCheckLost = "The KVB reader on %1 went away during the self-check (its serial "
                                             "device was disconnected).\nThe self-check did not finish. "
                                             "Plug the KVB reader in again, then run the self-check again.";
// The default port set-up names ports that cannot be opened: one line per
// port with the reason the port probe gives.
inline constexpr const char* DefaultPortFailed = "The default COM port set-up names a port that cannot be opened:\n%1\n"
                                                 "The document is not attached to it. Once the port can be opened, "
                                                 "attach it with the COM port setup.";
} // namespace devicetext

// What the user is told when the server refused a command on a port: that
// its reader is gone (with the reason the port probe gives), or that the
// command could not be carried out.
QString CommandFailureText(CSerialBridge* bridge, const QString& port, const QString& command);

// Status-bar animation of datalogger mode.
inline constexpr unsigned LoggerAnimationResource = 151;
inline constexpr int LoggerAnimationPane = 5;

class CViewDevices : public QObject {
    Q_OBJECT
public:
    // The view's device side, made (with its control) when missing.
    static CViewDevices* Of(CMarlogView* view);
    // The view's device side, or null when it was never made.
    static CViewDevices* Find(const CMarlogView* view);

    CMarlogView* View() const;
    CMarlogDoc* Document() const;
    // Null when the control could not be created.
    CSerialBridge* SerialBridge() const;
    CDownloadDriver* Download() const { return m_download; }

    // Ports.
    void AttachDefaultPort();
    void OnPortSetup();
    // The port choice rule on the view's own control; the port a download
    // runs on (PortBusyText) stays the document's until it has ended.
    void ReloadPorts();
    void SelectPort(const QStringList& ports);
    // Asks to connect a port while the document has none; false when the
    // user declined (the command then ends).
    bool AskForPort();

    // Device commands.
    void OnResetKVB();
    void OnEraseKVB();
    void OnSelfCheck();
    void OnClock();
    void OnToggleSpeed();
    void OnShowIncomingRecords();
    void OnDataloggerMode();
    void OnDataLogging();

    // Download and device commands run only with a port and outside
    // datalogger mode.
    bool DeviceCommandsEnabled() const;

    // Shows the failure of a server command on the document's port (that
    // its reader is gone, when it is), with `after` as a last line when
    // given; the result is passed through.
    bool Check(bool result, const QString& command, const QString& after = {});
    // Why the document's port cannot be used now (its reader went away and
    // is still gone); empty when it can.
    QString PortProblem() const;

    // The control's events.
    void OnNewRecordAvailable(const QString& port);
    void OnPortActive(const QString& port);
    void OnPortPassive(const QString& port);
    void OnLastRecordReceived(const QString& port);
    void OnDeviceLost(const QString& port);
    void OnEraseDone(const QString& port, bool erased);
    void OnSelfCheckDone(const QString& port, bool passed);
    // The document's port reads (between its Active and Passive).
    bool PortReading() const { return m_portReading; }

private:
    explicit CViewDevices(CMarlogView* view);
    void StartLoggerAnimation(unsigned fromFrame, unsigned toFrame);
    void StopLoggerAnimation();
    bool IsOwnPort(const QString& port) const;
    void ShowPortStatusIfActive();

    QPointer<CMarlogView> m_view;
    QPointer<CSerialBridge> m_serialBridge;
    CDownloadDriver* m_download = nullptr;
    bool m_portReading = false;
};

// Whether a document's port may change now, the one rule that every
// change of it asks (a move to another document, an exchange, the port
// choice, the port set-up): empty when it may; while a download into the
// document runs or is paused on it, why not: `text` (PortDownloading,
// PortSetupDownloading) naming the port and the document.
QString PortBusyText(CMarlogDoc* document, const char* text = devicetext::PortDownloading);
// Exchanges the whole port set-ups of two views' controls (through
// private temporary set-up files) and lets each view choose its port
// again. False, after a message, when the exchange could not be made (or
// may not: a download into either document runs); the set-ups then stay
// as they were.
bool SwapPorts(CMarlogView* a, CMarlogView* b);
// Moves the other document's port to this one (the two documents exchange
// their set-ups); false when either has no raw data view or the exchange
// failed.
bool MovePortFrom(CMarlogDoc* document, CMarlogDoc* other);
// The first view of a document when it is a raw data view.
CMarlogView* FirstRawView(CMarlogDoc* document);
