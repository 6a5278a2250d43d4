/*
 * Implements the serial-device steps that every device type shares. OnComm passes the port's send,
 * receive and end-of-file events to the virtual hooks, and only while the device is enabled.
 * ConfigurePort turns the text line settings into the port's settings string and handshaking code.
 * Record definitions map a reference text to a channel count; AddRecordDefinition and Serialize
 * fill them, and the matching methods check incoming records against them. Serialize writes and
 * reads one fixed field order, so the two branches must change together.
 */
#include "comdevice.h"

#include "devicehost.h"

#include "platform/archive.h"
#include "platform/cnumbers.h"
#include "platform/serialcomm.h"
#include "platform/wait.h"

CComDevice::CComDevice() = default;
CComDevice::~CComDevice() = default;

// A disabled device drops every event. Any event other than send, receive or end-of-file reaches
// no hook.
void CComDevice::OnComm(CMSComm* comm)
{
    if (!m_enabled)
        return;
    switch (comm->GetCommEvent()) {
    case CMSComm::comEvSend:
        OnSend(comm);
        break;
    case CMSComm::comEvReceive:
        OnReceive(comm);
        break;
    case CMSComm::comEvEOF:
        OnEOF(comm);
        break;
    default:
        break; // errors and line events are not acted on
    }
}

// The pause happens only after closing an open port. A port that is already closed is set up again
// at once.
void CComDevice::ClosePortForConfiguring(CMSComm* comm)
{
    if (comm->GetPortOpen()) {
        comm->SetPortOpen(false);
        WaitMilliseconds(kReconfigurePauseMs);
    }
}

// The settings are applied while the port is closed, and they use the normal rate, not the high
// one. For example, 9600, Even, 8, 1 with RTS/CTS gives "9600,E,8,1" and handshaking 2.
void CComDevice::ConfigurePort(CMSComm* comm)
{
    ClosePortForConfiguring(comm);
    comm->SetSettings(BuildSettingsString(false));
    comm->SetHandshaking(GetFlowControlCode());
    comm->SetPortOpen(true);
}

// A threshold of 1 makes each received byte raise a receive event. Input still waiting is
// discarded. The host hears of the change only when one is set and notify is true.
void CComDevice::EndReading(CMSComm* comm, bool notify)
{
    comm->SetRThreshold(1);
    comm->SetInBufferCount(0);
    if (m_host && notify)
        m_host->PostReadingState(false, comm->GetCommPort());
}

QStringList CComDevice::AllowedValues(LineSetting setting) const
{
    switch (setting) {
    case LineSetting::BaudRate: return m_allowedBaudRates;
    case LineSetting::DataBits: return m_allowedDataBits;
    case LineSetting::FlowControl: return m_allowedFlowControls;
    case LineSetting::Parity: return m_allowedParities;
    case LineSetting::StopBits: return m_allowedStopBits;
    }
    return {};
}

QString CComDevice::LineValue(LineSetting setting) const
{
    switch (setting) {
    case LineSetting::BaudRate: return GetBaudRate(true);
    case LineSetting::DataBits: return m_dataBits;
    case LineSetting::FlowControl: return m_flowControl;
    case LineSetting::Parity: return m_parity;
    case LineSetting::StopBits: return m_stopBits;
    }
    return {};
}

void CComDevice::SetLineValue(LineSetting setting, const QString& value)
{
    switch (setting) {
    case LineSetting::BaudRate: SetBaudRate(value); break;
    case LineSetting::DataBits: m_dataBits = value; break;
    case LineSetting::FlowControl: m_flowControl = value; break;
    case LineSetting::Parity: m_parity = value; break;
    case LineSetting::StopBits: m_stopBits = value; break;
    }
}

// Any parity text other than the four listed, including an empty one, gives 'N'.
QString CComDevice::BuildSettingsString(bool high) const
{
    char parity = 'N';
    if (m_parity == QLatin1String("Even"))
        parity = 'E';
    else if (m_parity == QLatin1String("Odd"))
        parity = 'O';
    else if (m_parity == QLatin1String("Mark"))
        parity = 'M';
    else if (m_parity == QLatin1String("Space"))
        parity = 'S';
    return GetBaudRate(high) + QLatin1Char(',') + QLatin1Char(parity) + QLatin1Char(',') + m_dataBits
        + QLatin1Char(',') + m_stopBits;
}

int CComDevice::GetFlowControlCode() const
{
    if (m_flowControl == QLatin1String("Xon/Xoff"))
        return 1;
    if (m_flowControl == QLatin1String("RTS/CTS"))
        return 2;
    if (m_flowControl == QLatin1String("Both"))
        return 3;
    return 0;
}

// The reference is stored as the given text, so "5" and "05" are separate keys. Adding the same
// text again replaces its count.
bool CComDevice::AddRecordDefinition(const QString& reference, int count)
{
    const int value = marlog::CAtoi(reference);
    if (value < 0 || value > 1023 || count < 1)
        return false;
    m_definitions.insert(reference, count);
    return true;
}

// Leading "****" values are stripped first. A definition applies when the first value lies within
// one of its reference: reference 100 accepts 99, 100 or 101. Missing values are then removed
// until the count fits. A record with fewer values than the definition never fits. Definitions are
// tried in key-text order, and the first that fits wins.
bool CComDevice::MatchRecordDefinition(CRawRecord& record, bool acceptIfNone) const
{
    // Work on a copy: the record changes only when it is accepted.
    CRawRecord work = record;
    if (work.GetValueCount() == 0)
        return false;
    while (work.GetValueCount() > 0 && work.GetValue(0) == kMissingValue)
        work.RemoveValue(0);
    if (work.GetValueCount() == 0)
        return false;
    if (m_definitions.isEmpty()) {
        if (acceptIfNone)
            record = work;
        return acceptIfNone;
    }
    const long long first = marlog::CAtoi(work.GetValue(0));
    for (auto it = m_definitions.cbegin(); it != m_definitions.cend(); ++it) {
        // Loaded definitions may hold any reference: no overflow near the
        // ends of the range.
        const long long reference = marlog::CAtoi(it.key());
        if (!(reference - 2 < first && first < reference + 2))
            continue;
        CRawRecord attempt = work;
        while (attempt.GetValueCount() != it.value()) {
            const int missing = FindFirstMissing(attempt);
            if (missing < 0)
                break;
            attempt.RemoveValue(missing);
        }
        if (attempt.GetValueCount() == it.value()) {
            record = attempt;
            return true;
        }
    }
    return false;
}

// Looks up the first value's text exactly. Unlike matching, there is no tolerance of one and no
// stripping of missing values.
bool CComDevice::IsExactDefinition(const CRawRecord& record) const
{
    if (record.GetValueCount() == 0)
        return false;
    const auto it = m_definitions.constFind(record.GetValue(0));
    return it != m_definitions.cend() && it.value() == record.GetValueCount();
}

// The caller's buffer is emptied once it is handed to the port. An empty buffer sends nothing and
// returns false.
bool CComDevice::SendBytes(CMSComm* comm, QByteArray& bytes)
{
    if (bytes.isEmpty())
        return false;
    comm->SetOutput(bytes);
    bytes.clear();
    return true;
}

bool CComDevice::SendByte(CMSComm* comm, char byte)
{
    comm->SetOutput(QByteArray(1, byte));
    return true;
}

void CComDevice::Serialize(Archive& ar)
{
    // Store order: baud rates (normal, then high), data bits, flow control, parity, stop bits, the
    // count, then reference/count pairs. Loading must read in the same order.
    if (ar.IsStoring()) {
        for (const QString* text : { &m_normalBaudRate, &m_highBaudRate, &m_dataBits, &m_flowControl, &m_parity, &m_stopBits })
            ar.writeString(*text);
        ar.writeUInt32(std::uint32_t(m_definitions.size()));
        for (auto it = m_definitions.cbegin(); it != m_definitions.cend(); ++it) {
            ar.writeString(it.key());
            ar.writeUInt32(std::uint32_t(it.value()));
        }
        return;
    }
    for (QString* text : { &m_normalBaudRate, &m_highBaudRate, &m_dataBits, &m_flowControl, &m_parity, &m_stopBits })
        *text = ar.readString();
    // Cleared before the count is checked, so a load that fails here leaves no definitions.
    m_definitions.clear();
    const std::uint32_t count = ar.readUInt32();
    // A definition takes at least five bytes: an empty text and its count.
    if (!ar.ok() || !ar.requireItems(qint64(count), 5, "record definitions"))
        return;
    for (std::uint32_t i = 0; i < count && ar.ok(); ++i) {
        const QString reference = ar.readString();
        const std::uint32_t channels = ar.readUInt32();
        // Kept as written, also what the host could not add (a reference
        // outside 0..1023, no channels): the file stores them back the same.
        if (ar.ok())
            m_definitions.insert(reference, int(channels));
    }
}
