#pragma once
// CSerialBridge: the raw data view's hidden window that hosts its own
// serial-port server control ("SERIALBRIDGE.SerialBridgeCtrl.1", created
// through the component runtime) and calls the control's dispatch methods
// by name. The control's events come out again as this window's signals.
#include "interfaces/readerstream.h"
#include "interfaces/types.h"
#include "platform/comptr.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

struct IControlWindow;

inline constexpr int SerialBridgeControlId = 61447;
inline constexpr const char* SerialBridgeProgId = "SERIALBRIDGE.SerialBridgeCtrl.1";

class CSerialBridge : public QWidget {
    Q_OBJECT
public:
    explicit CSerialBridge(QWidget* parent = nullptr);
    ~CSerialBridge() override;

    // Creates the control; false when it cannot be created, or when it
    // cannot ask before its port set-up changes a port (it could take a
    // download's port away).
    bool Create();
    // The control's window, or null.
    QWidget* Control() const { return m_control.data(); }
    bool HasControl() const { return !m_control.isNull(); }

    void ShowPortSetupDialog();
    QString GetInstalledDevice(const QString& port);
    void ShowRawDataReadings();
    bool GetNextRecord(double* date, WordArray* words);
    // What the KVB reader on the port sent since its last reset: the number
    // of whole records and the last one's words (65535 for a missing word),
    // the words of the last time-stamp record among them (empty when none)
    // and the number of records after it, given only with
    // ReaderStream::Follows.
    ReaderStream KVBLastRecordSent(
        const QString& port, int* records, WordArray* words, WordArray* stamp, int* sinceStamp);
    bool LoadSetup(const QString& file);
    bool StoreSetup(const QString& file);
    QStringList GetInstalledPorts();
    bool KVBStartReading(const QString& port);
    bool KVBStopReading(const QString& port);
    // TRUE once the command has started, not when it succeeded: the
    // control reports the outcome later with KVBEraseDone / KVBSelfCheckDone.
    bool KVBErase(const QString& port);
    bool KVBSelfCheck(const QString& port);
    bool KVBReset(const QString& port);
    bool KVBSetClock(const QString& port, double* date);
    bool KVBGetClock(const QString& port, double* date);
    void KVBToggleSpeed(const QString& port);
    // Why the port cannot be used now (its device went away, or a set-up
    // named it and it could not be opened); empty when it can.
    QString PortProblem(const QString& port);

signals:
    void NewRecordAvailable(const QString& port);
    void Active(const QString& port);
    void Passive(const QString& port);
    void KVBLastRecordReceived(const QString& port);
    // The port's device went away; its whole records were announced first.
    void DeviceLost(const QString& port);
    // Outcomes of an erase and a self-check; FALSE also when the reader
    // went away during them.
    void KVBEraseDone(const QString& port, bool erased);
    void KVBSelfCheckDone(const QString& port, bool passed);
    // A set-up being loaded names a port that cannot be opened.
    void ErrorPortUsedByOtherApplication(const QString& port);
    // The port set-up is about to change a configured port: a receiver
    // that cannot let it change now sets *refusal to the reason.
    void PortChangeRequested(const QString& port, QString* refusal);

private:
    bool CallBool(const char* method, const QString& port);
    QString CallText(const char* method, const QString& port);
    void ReleaseControl();

    ComPtr<IControlWindow> m_object;
    QPointer<QWidget> m_control;
};
