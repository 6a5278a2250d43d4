/*
 * Hosts a component-runtime control in a hidden, zero-sized widget and calls it by method name
 * through Qt's meta-object system. Create drops any earlier control, creates the object and asks
 * it for a window, then keeps that window only if it has KVBLastRecordSent and a
 * PortChangeRequested signal that can be relayed. It then relays the control's events as the
 * bridge's own signals. Every wrapper first checks m_control and calls with DirectConnection, so
 * the answer is ready on return. With no control or a failed call, a wrapper returns false, empty
 * text, an empty list or NoReader. m_object holds the object and m_control, a QPointer, tracks its
 * window.
 */
#include "devices/serialbridge.h"

#include "interfaces/icontrolwindow.h"
#include "listkit/widgets/controlid.h"
#include "platform/comruntime.h"

#include <QMetaObject>

CSerialBridge::CSerialBridge(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SerialBridge"));
    SetControlId(this, SerialBridgeControlId);
    // Zero size and hidden, so the bridge takes no room in the view it belongs to.
    setFixedSize(0, 0);
    hide();
}

CSerialBridge::~CSerialBridge()
{
    ReleaseControl();
}

// Events are cut off first so that nothing the control sends while it is torn down reaches this
// bridge.
void CSerialBridge::ReleaseControl()
{
    if (m_control)
        m_control->disconnect(this);
    // The window belongs to the control object: releasing it destroys it.
    m_object = nullptr;
    // Since the window goes with the object, the QPointer is normally null by now and this delete
    // runs only for a window that outlived its object.
    if (m_control)
        delete m_control.data();
}

bool CSerialBridge::Create()
{
    // Calling Create again replaces the earlier control.
    ReleaseControl();
    ComPtr<IControlWindow> object;
    if (!CreateComObject(QString::fromLatin1(SerialBridgeProgId), object) || !object)
        return false;
    QWidget* window = nullptr;
    if (FAILED(object->CreateControlWindow(this, SerialBridgeControlId, &window)) || !window)
        return false;
    // A port that a download runs on must not change under it, and Resume
    // must know what the reader sent last: a control that cannot ask first,
    // or cannot tell, is not used.
    const bool asks = window->metaObject()->indexOfMethod(
                             QMetaObject::normalizedSignature("KVBLastRecordSent(QString,int*,WordArray*,WordArray*,int*)")) >= 0;
    if (!asks
        || !connect(window, SIGNAL(PortChangeRequested(QString,QString*)), this,
            SIGNAL(PortChangeRequested(QString,QString*)))) {
        qWarning("SerialBridge: the control does not ask before it changes a port, or cannot tell what a KVB "
                 "reader sent last; it is not used");
        // Dropping the object may already destroy the window; the QPointer then reads null and the
        // delete does nothing.
        const QPointer<QWidget> orphan(window);
        object = nullptr; // the window goes with the object
        delete orphan.data();
        return false;
    }
    // Stored only after both checks pass, so HasControl being true means the control can refuse a
    // port change and report the last record.
    m_object = object;
    m_control = window;
    // Events by name; a control without one of them simply never sends it.
    connect(window, SIGNAL(NewRecordAvailable(QString)), this, SIGNAL(NewRecordAvailable(QString)));
    connect(window, SIGNAL(Active(QString)), this, SIGNAL(Active(QString)));
    connect(window, SIGNAL(Passive(QString)), this, SIGNAL(Passive(QString)));
    connect(window, SIGNAL(KVBLastRecordReceived(QString)), this, SIGNAL(KVBLastRecordReceived(QString)));
    connect(window, SIGNAL(DeviceLost(QString)), this, SIGNAL(DeviceLost(QString)));
    connect(window, SIGNAL(KVBEraseDone(QString,bool)), this, SIGNAL(KVBEraseDone(QString,bool)));
    connect(window, SIGNAL(KVBSelfCheckDone(QString,bool)), this, SIGNAL(KVBSelfCheckDone(QString,bool)));
    connect(window, SIGNAL(ErrorPortUsedByOtherApplication(QString)), this,
        SIGNAL(ErrorPortUsedByOtherApplication(QString)));
    return true;
}

// False covers three cases the caller cannot tell apart: no control, no such method or signature,
// or the control answering false.
bool CSerialBridge::CallBool(const char* method, const QString& port)
{
    bool result = false;
    if (!m_control)
        return false;
    if (!QMetaObject::invokeMethod(m_control, method, Qt::DirectConnection, Q_RETURN_ARG(bool, result), Q_ARG(QString, port)))
        return false;
    return result;
}

void CSerialBridge::ShowPortSetupDialog()
{
    if (m_control)
        QMetaObject::invokeMethod(m_control, "ShowPortSetupDialog", Qt::DirectConnection);
}

// Empty text means either that the call could not be made or that the control returned empty.
QString CSerialBridge::CallText(const char* method, const QString& port)
{
    QString text;
    if (m_control)
        QMetaObject::invokeMethod(m_control, method, Qt::DirectConnection, Q_RETURN_ARG(QString, text),
            Q_ARG(QString, port));
    return text;
}

QString CSerialBridge::GetInstalledDevice(const QString& port)
{
    return CallText("GetInstalledDevice", port);
}

void CSerialBridge::ShowRawDataReadings()
{
    if (m_control)
        QMetaObject::invokeMethod(m_control, "ShowRawDataReadings", Qt::DirectConnection);
}

// The control fills date and words through the pointers; when there is no control they are not
// touched.
bool CSerialBridge::GetNextRecord(double* date, WordArray* words)
{
    bool result = false;
    if (!m_control)
        return false;
    if (!QMetaObject::invokeMethod(m_control, "GetNextRecord", Qt::DirectConnection, Q_RETURN_ARG(bool, result),
            Q_ARG(double*, date), Q_ARG(WordArray*, words)))
        return false;
    return result;
}

ReaderStream CSerialBridge::KVBLastRecordSent(
    const QString& port, int* records, WordArray* words, WordArray* stamp, int* sinceStamp)
{
    // Preset to NoReader so that a failed call and a missing control give the same answer.
    int result = int(ReaderStream::NoReader);
    // Create() refuses a control without the method.
    if (!m_control
        || !QMetaObject::invokeMethod(m_control, "KVBLastRecordSent", Qt::DirectConnection,
            Q_RETURN_ARG(int, result), Q_ARG(QString, port), Q_ARG(int*, records), Q_ARG(WordArray*, words),
            Q_ARG(WordArray*, stamp), Q_ARG(int*, sinceStamp)))
        return ReaderStream::NoReader;
    return ReaderStream(result);
}

bool CSerialBridge::LoadSetup(const QString& file)
{
    return CallBool("LoadSetup", file);
}

bool CSerialBridge::StoreSetup(const QString& file)
{
    return CallBool("StoreSetup", file);
}

// With no control the port list is empty, and callers treat that as no port installed.
QStringList CSerialBridge::GetInstalledPorts()
{
    QStringList ports;
    if (m_control)
        QMetaObject::invokeMethod(m_control, "GetInstalledPorts", Qt::DirectConnection, Q_RETURN_ARG(QStringList, ports));
    return ports;
}

bool CSerialBridge::KVBStartReading(const QString& port)
{
    return CallBool("KVBStartReading", port);
}

bool CSerialBridge::KVBStopReading(const QString& port)
{
    return CallBool("KVBStopReading", port);
}

bool CSerialBridge::KVBErase(const QString& port)
{
    return CallBool("KVBErase", port);
}

bool CSerialBridge::KVBSelfCheck(const QString& port)
{
    return CallBool("KVBSelfCheck", port);
}

bool CSerialBridge::KVBReset(const QString& port)
{
    return CallBool("KVBReset", port);
}

// Unlike CallBool, the invoke's own success is not tested; result keeps its false preset when the
// call cannot be made.
bool CSerialBridge::KVBSetClock(const QString& port, double* date)
{
    bool result = false;
    if (m_control)
        QMetaObject::invokeMethod(m_control, "KVBSetClock", Qt::DirectConnection, Q_RETURN_ARG(bool, result),
            Q_ARG(QString, port), Q_ARG(double*, date));
    return result;
}

bool CSerialBridge::KVBGetClock(const QString& port, double* date)
{
    bool result = false;
    if (m_control)
        QMetaObject::invokeMethod(m_control, "KVBGetClock", Qt::DirectConnection, Q_RETURN_ARG(bool, result),
            Q_ARG(QString, port), Q_ARG(double*, date));
    return result;
}

QString CSerialBridge::PortProblem(const QString& port)
{
    return CallText("PortProblem", port);
}

// Returns nothing, so the caller cannot learn whether the speed changed.
void CSerialBridge::KVBToggleSpeed(const QString& port)
{
    if (m_control)
        QMetaObject::invokeMethod(m_control, "KVBToggleSpeed", Qt::DirectConnection, Q_ARG(QString, port));
}
