/*
 * Turns the text printouts of listen-only instruments into raw records. CPrintoutDevice sets up
 * the port and hands each receive batch to the type's Feed(). Feed() keeps unparsed bytes in
 * m_receiveBuffer and values in m_record across batches. When a record ends or matches a
 * definition, CompleteRecord() stamps it and queues it with the host, and PostState() reports the
 * reading's start and end. The 4479 logger parses byte by byte with skip flags. The deck unit and
 * scanning unit cut fixed-width groups and slide one byte at a time to regain step.
 */
#include "loggerdevices.h"

#include "devicehost.h"

#include "platform/serialcomm.h"

#include <utility>

namespace {

QStringList Rates(std::initializer_list<const char*> rates)
{
    QStringList list;
    for (const char* r : rates)
        list << QString::fromLatin1(r);
    return list;
}

} // namespace

// Needs four digit characters, so a field shorter than four bytes also fails the size check. For
// example "0123 \r?" gives "0123" and "12 4  " gives the missing value.
QString PrintoutFieldValue(const QByteArray& field)
{
    const QString first = QString::fromLatin1(field.left(4));
    return first.size() == 4 && IsAllDigits(first) ? first : kMissingValue;
}

bool SimplePrintoutValues(const QByteArray& line, QStringList* values)
{
    // On a bad length the list is left as it was, and the caller adds nothing.
    if (line.size() % 5 != 0)
        return false;
    values->clear();
    // Each field is a blank followed by four characters, with blanks read as zeros. "   42" gives
    // "0042", and " 12 4" gives "1204". A field that does not start with a blank is missing.
    for (qsizetype at = 0; at < line.size(); at += 5) {
        if (line.at(at) != ' ') {
            *values << kMissingValue;
            continue;
        }
        QString digits = QString::fromLatin1(line.mid(at + 1, 4));
        digits.replace(QLatin1Char(' '), QLatin1Char('0'));
        *values << (IsAllDigits(digits) ? digits : kMissingValue);
    }
    return true;
}

// --- shared printout behaviour ---------------------------------------------------

CPrintoutDevice::CPrintoutDevice()
{
    m_kind = KindPrintout;
}

void CPrintoutDevice::SetLine(const QStringList& rates, const QString& rate, const QString& dataBits,
    const QString& parity, const QString& stopBits)
{
    m_allowedBaudRates = rates;
    m_allowedDataBits = { dataBits };
    m_allowedFlowControls = { QStringLiteral("None") };
    m_allowedParities = { parity };
    m_allowedStopBits = { stopBits };
    m_normalBaudRate = m_highBaudRate = rate;
    m_dataBits = dataBits;
    m_flowControl = QStringLiteral("None");
    m_parity = parity;
    m_stopBits = stopBits;
}

void CPrintoutDevice::ConfigurePort(CMSComm* comm)
{
    // The port is closed before the settings change and opened only after the parser state is
    // reset. An input length of 0 makes GetInput return everything waiting, a threshold of 1
    // raises a notification for every byte, and a count of 0 discards bytes left in the buffer.
    ClosePortForConfiguring(comm);
    comm->SetSettings(BuildSettingsString(false));
    comm->SetHandshaking(GetFlowControlCode());
    comm->SetInputMode(CMSComm::comInputModeBinary);
    comm->SetInBufferSize(512);
    comm->SetInputLen(0);
    comm->SetRThreshold(1);
    comm->SetInBufferCount(0);
    ForgetReceived();
    m_enabled = true;
    comm->SetPortOpen(true);
}

void CPrintoutDevice::EndReading(CMSComm* comm, bool notify)
{
    // The assembly is dropped first, then the port is returned to per-byte notification with its
    // waiting input discarded.
    EndAssembly(comm->GetCommPort(), notify);
    comm->SetRThreshold(1);
    comm->SetInBufferCount(0);
}

void CPrintoutDevice::EndAssembly(int port, bool notify)
{
    ForgetReceived();
    m_record.Clear();
    if (notify)
        PostState(false, port);
}

void CPrintoutDevice::OnReceive(CMSComm* comm)
{
    Feed(comm->GetInput(), comm->GetCommPort());
}

void CPrintoutDevice::CompleteRecord(int port)
{
    // The time is taken when the record completes, not when its first byte arrived. Without a host
    // the record is simply cleared.
    m_record.SetTimeNow();
    if (m_host)
        m_host->QueueRecord(m_record, ComPortName(port));
    m_record.Clear();
}

void CPrintoutDevice::PostState(bool started, int port)
{
    if (m_host)
        m_host->PostReadingState(started, port);
}

// --- simple-printout dataloggers ---------------------------------------------------

CLogger4479Device::CLogger4479Device()
{
    SetLine(Rates({ "1200", "2400", "4800", "9600" }), QStringLiteral("1200"), QStringLiteral("8"),
        QStringLiteral("None"), QStringLiteral("1"));
    m_typeName = QStringLiteral("Datalogger 4479 - Simple Printout");
    m_bitmapId = 100;
}

std::unique_ptr<CComDevice> CLogger4479Device::Clone() const
{
    return std::make_unique<CLogger4479Device>();
}

void CLogger4479Device::dropLine(int port)
{
    PostState(false, port);
    m_record.Clear();
    m_receiveBuffer.clear();
}

void CLogger4479Device::ForgetReceived()
{
    CPrintoutDevice::ForgetReceived();
    m_skippingLine = false;
    m_crAlone = false;
    m_lastByte = 0;
}

void CLogger4479Device::Feed(const QByteArray& bytes, int port)
{
    for (const char byte : bytes)
        take(byte, port);
}

void CLogger4479Device::take(char byte, int port)
{
    // The flag is cleared on every byte, so only the byte right after a lone CR can be swallowed
    // as that line's LF.
    if (std::exchange(m_crAlone, false) && byte == '\n')
        return; // the CR LF end of a line already dropped
    const char before = std::exchange(m_lastByte, byte);
    if (m_skippingLine) {
        if (byte == '\r') {
            m_skippingLine = false;
            // The skipped line ended on a CR with no LF before it, so an LF that follows still
            // belongs to that line.
            m_crAlone = before != '\n';
        }
        return;
    }
    const bool accepted = byte == '\n' || byte == '\r' || byte == ' ' || (byte >= '0' && byte <= '9');
    // The length cap is not applied to a CR, so a full line can still end and be judged. Any byte
    // other than a digit, blank, CR or LF drops the line, and the rest is skipped up to the next
    // CR.
    if (!accepted || (byte != '\r' && m_receiveBuffer.size() >= kMaxLineBytes)) {
        dropLine(port);
        m_skippingLine = true;
        return;
    }
    m_receiveBuffer.append(byte);
    // The first byte of a line posts that reading has started. dropLine() posts its end.
    if (m_receiveBuffer.size() == 1)
        PostState(true, port);
    if (byte == '\r')
        endLine(port);
}

void CLogger4479Device::endLine(int port)
{
    // Only a line ending in LF CR is judged. For example " 1234 0042\n\r" chops to 10 bytes and
    // yields "1234" and "0042".
    if (m_receiveBuffer.endsWith("\n\r")) {
        QStringList values;
        // A length that is not a multiple of 5 adds nothing. A record that matches no definition
        // is cleared by dropLine() below.
        if (SimplePrintoutValues(m_receiveBuffer.chopped(2), &values)) {
            for (const QString& value : values)
                m_record.AddValue(value);
            if (MatchRecordDefinition(m_record, true))
                CompleteRecord(port);
        }
    } else {
        m_crAlone = true;
    }
    m_lastByte = 0;
    // Runs for judged lines too: the end of the reading is posted and the buffer and record are
    // emptied.
    dropLine(port);
}

CLogger4471Device::CLogger4471Device()
{
    m_typeName = QStringLiteral("Datalogger 4471 - Simple Printout");
    m_bitmapId = 101;
}

std::unique_ptr<CComDevice> CLogger4471Device::Clone() const
{
    return std::make_unique<CLogger4471Device>();
}

// --- deck unit ---------------------------------------------------------------------

CDeckUnitDevice::CDeckUnitDevice()
{
    SetLine(Rates({ "300", "1200" }), QStringLiteral("1200"), QStringLiteral("8"), QStringLiteral("None"),
        QStringLiteral("2"));
    m_typeName = QStringLiteral("Deck Unit 4482");
    m_bitmapId = 226;
}

std::unique_ptr<CComDevice> CDeckUnitDevice::Clone() const
{
    return std::make_unique<CDeckUnitDevice>();
}

void CDeckUnitDevice::Feed(const QByteArray& bytes, int port)
{
    // Any non-empty batch re-arms the timer, with 7 s for the deck unit and 20 s for the cascade.
    m_receiveBuffer += bytes;
    if (!bytes.isEmpty() && m_host)
        m_host->SetReadingTimer(port, ReadingTimerMs());
    bool timerKilled = false;
    // Byte 5 of a group must be a blank or CR. Otherwise one byte is dropped and the check
    // repeats, so noise before a group is shed byte by byte. A '*' at byte 4 marks a missing
    // value.
    while (m_receiveBuffer.size() >= 7) {
        const char separator = m_receiveBuffer.at(5);
        if (separator != '\r' && separator != ' ') {
            m_receiveBuffer.remove(0, 1);
            continue;
        }
        const QByteArray group = m_receiveBuffer.left(7);
        m_receiveBuffer.remove(0, 7);
        m_record.AddValue(group.at(4) == '*' ? kMissingValue : PrintoutFieldValue(group));
        // A CR always ends the record. The record is queued only if it matches (or there are no
        // definitions), and it is cleared either way.
        if (separator == '\r') {
            timerKilled = true;
            if (m_host)
                m_host->KillReadingTimer(port);
            if (MatchRecordDefinition(m_record, true))
                CompleteRecord(port);
            PostState(false, port);
            m_record.Clear();
        } else if (MatchRecordDefinition(m_record, false)) {
            CompleteRecord(port);
            PostState(false, port);
            m_record.Clear();
            if (IsCascade())
                PostState(true, port);
        } else if (m_record.GetValueCount() <= 1) {
            PostState(true, port);
        }
    }
    // Bytes that came after a line's end in the same batch wait under the
    // timer, as they would had they come a moment later.
    if (timerKilled && m_host && (!m_receiveBuffer.isEmpty() || m_record.GetValueCount() > 0))
        m_host->SetReadingTimer(port, ReadingTimerMs());
}

void CDeckUnitDevice::EndAssembly(int port, bool notify)
{
    // A forced end still queues a record that fits a definition exactly. A partial record is
    // dropped.
    if (IsExactDefinition(m_record)) {
        CompleteRecord(port);
        PostState(false, port);
    } else if (notify) {
        PostState(false, port);
    }
    m_record.Clear();
    m_receiveBuffer.clear();
}

void CDeckUnitDevice::EndReading(CMSComm* comm, bool notify)
{
    // Input length is set back to 0, so GetInput returns all waiting bytes, before the shared end.
    comm->SetInputLen(0);
    CPrintoutDevice::EndReading(comm, notify);
}

CDeckUnitCascadeDevice::CDeckUnitCascadeDevice()
{
    m_typeName = QStringLiteral("DU4482 w/Cascade");
    m_bitmapId = 113;
}

std::unique_ptr<CComDevice> CDeckUnitCascadeDevice::Clone() const
{
    return std::make_unique<CDeckUnitCascadeDevice>();
}

// --- sensor scanning unit ------------------------------------------------------------

CScanningUnitDevice::CScanningUnitDevice()
{
    SetLine(Rates({ "300", "1200" }), QStringLiteral("1200"), QStringLiteral("8"), QStringLiteral("None"),
        QStringLiteral("2"));
    m_typeName = QStringLiteral("Sensor Scanning Unit 4501");
    m_bitmapId = 228;
}

std::unique_ptr<CComDevice> CScanningUnitDevice::Clone() const
{
    return std::make_unique<CScanningUnitDevice>();
}

void CScanningUnitDevice::Feed(const QByteArray& bytes, int port)
{
    m_receiveBuffer += bytes;
    // Groups are six bytes, with the separator at index 5. A blank continues the record and an LF
    // ends it.
    while (m_receiveBuffer.size() >= 6) {
        const char separator = m_receiveBuffer.at(5);
        if (separator != '\n' && separator != ' ') {
            m_receiveBuffer.remove(0, 1); // out of step with the fields
            continue;
        }
        m_record.AddValue(PrintoutFieldValue(m_receiveBuffer.left(6)));
        m_receiveBuffer.remove(0, 6);
        // An LF kills the timer and ends the record whether it matched or not. The `continue`
        // skips the re-arm below.
        if (separator == '\n') {
            if (m_host)
                m_host->KillReadingTimer(port);
            if (MatchRecordDefinition(m_record, true))
                CompleteRecord(port);
            PostState(false, port);
            m_record.Clear();
            continue;
        }
        if (MatchRecordDefinition(m_record, false)) {
            CompleteRecord(port);
            PostState(false, port);
            m_record.Clear();
        }
        // Also runs after a match has cleared the record, when the count is 0. That posts the
        // start of the following record right after the end of the last.
        if (m_record.GetValueCount() <= 1)
            PostState(true, port);
        // Each blank-ended value re-arms the timer with 7000 ms.
        if (m_host)
            m_host->SetReadingTimer(port, kReadingTimerMs);
    }
    // Bytes that wait (part of a value, the start of the next record after
    // an LF, noise on an idle line, bytes out of step) keep the timer
    // running: if the line goes quiet now, they go when it runs out, and
    // the next record is read as printed. Whether they came in this batch
    // or the last makes no difference.
    if (!m_receiveBuffer.isEmpty() && m_host)
        m_host->SetReadingTimer(port, kReadingTimerMs);
}

CPlugInBoardDevice::CPlugInBoardDevice()
{
    // The plug-in board has one fixed line: 300 baud, 7 data bits, even parity, 2 stop bits.
    SetLine(Rates({ "300" }), QStringLiteral("300"), QStringLiteral("7"), QStringLiteral("Even"), QStringLiteral("2"));
    m_typeName = QStringLiteral("Sensor Plug-in Board 4501");
    m_bitmapId = 114;
}

std::unique_ptr<CComDevice> CPlugInBoardDevice::Clone() const
{
    return std::make_unique<CPlugInBoardDevice>();
}
