#include "kvbreaderdevice.h"

#include "devicehost.h"
#include "kvbprotocol.h"
#include "readerline.h"

#include "platform/serialcomm.h"
#include "platform/wait.h"

#include <QDateTime>
#include <QTimer>

namespace {

qint64 WholeSeconds()
{
    return QDateTime::currentSecsSinceEpoch();
}

QString PortName(CMSComm* comm)
{
    return ComPortName(comm->GetCommPort());
}

using Stream = CReaderLine::Stream;

} // namespace

CKVBReaderDevice::CKVBReaderDevice()
{
    m_allowedBaudRates = { QStringLiteral("9600") };
    m_allowedDataBits = { QStringLiteral("8") };
    m_allowedFlowControls = { QStringLiteral("None") };
    m_allowedParities = { QStringLiteral("None") };
    m_allowedStopBits = { QStringLiteral("2") };
    m_normalBaudRate = m_highBaudRate = QStringLiteral("9600");
    m_dataBits = QStringLiteral("8");
    m_flowControl = QStringLiteral("None");
    m_parity = QStringLiteral("None");
    m_stopBits = QStringLiteral("2");
    m_typeName = QStringLiteral("KVB 4490 -> KVB Reader 4495");
    m_bitmapId = 106;
    m_kind = KindReader;
}

CKVBReaderDevice::~CKVBReaderDevice()
{
    Abandon();
    m_line->Leave(this);
}

void CKVBReaderDevice::LeavePort()
{
    m_line->Leave(this);
}

QString CKVBReaderDevice::LineSetup() const
{
    return m_typeName + QLatin1Char('|') + BuildSettingsString(false) + QLatin1Char('|')
        + QString::number(GetFlowControlCode());
}

std::unique_ptr<CComDevice> CKVBReaderDevice::Clone() const
{
    return std::make_unique<CKVBReaderDevice>();
}

CKVBReaderEDevice::CKVBReaderEDevice()
{
    m_typeName = QStringLiteral("KVB 4490E -> KVB Reader 4495");
    m_bitmapId = 107;
    m_eraseSeconds = 60;
    m_selfCheckSeconds = 800;
    m_passMarker = QStringLiteral("65535  65535  65535  65535  65535  65535  \r\n");
}

std::unique_ptr<CComDevice> CKVBReaderEDevice::Clone() const
{
    return std::make_unique<CKVBReaderEDevice>();
}

void CKVBReaderDevice::ConfigurePort(CMSComm* comm)
{
    // Closed for its new settings, the port reads nothing for a while.
    m_line->Leave(this);
    ClosePortForConfiguring(comm);
    comm->SetSettings(BuildSettingsString(false));
    comm->SetHandshaking(GetFlowControlCode());
    comm->SetInputMode(CMSComm::comInputModeBinary);
    comm->SetInBufferSize(1024);
    comm->SetInputLen(0);
    comm->SetRThreshold(1);
    comm->SetInBufferCount(0);
    comm->SetSThreshold(0);
    comm->SetOutBufferSize(512);
    comm->SetOutBufferCount(0);
    comm->SetEOFEnable(true);
    m_sendBuffer.clear();
    m_enabled = true;
    comm->SetPortOpen(true);
    // The reader on the line is the one some control left halted, maybe
    // inside a record, unless the line was set up for another device or
    // other settings since, or left while its reader was sending: then
    // nothing half-received before can be continued. A port reopened after
    // its device went away may find another device node: a reader plugged
    // in anew.
    if (comm->GetPortOpen()) {
        const bool lost = m_line->history() == CReaderLine::History::Lost;
        m_line = CReaderLine::Open(ComPortPath(comm->GetCommPort()), LineSetup(), this, lost);
    }
}

void CKVBReaderDevice::OnReceive(CMSComm* comm)
{
    switch (m_mode) {
    case ModeIdle:
        if (m_line->stream == Stream::Answering)
            comm->GetInput(); // the halted reader answering a command: no record data
        else
            parseStream(comm);
        if (m_host)
            m_host->SetReadingTimer(comm->GetCommPort(), kReadingTimerMs);
        break;
    case ModeSelfCheck: {
        const QByteArray bytes = comm->GetInput();
        if (m_selfCheckText.size() + bytes.size() > kSelfCheckMaxText) {
            // Far more than any answer: it can no longer pass; keep the tail to show.
            m_selfCheckOverflow = true;
            m_selfCheckText = m_selfCheckText.right(kSelfCheckMaxText / 2);
        }
        m_selfCheckText += QString::fromLatin1(bytes);
        const bool done = !m_selfCheckOverflow && m_selfCheckText == m_passMarker;
        if (m_host)
            m_host->SelfCheckProgress(m_commPort, m_selfCheckText, done);
        break;
    }
    default:
        break; // erase and clock commands read the input themselves
    }
}

void CKVBReaderDevice::parseStream(CMSComm* comm)
{
    // Parse from a buffer of our own: the host may issue commands from its
    // record handler, and a reset among them drops what is left of this
    // input.
    // The line stays alive while it is parsed, whatever the handler does.
    const std::shared_ptr<CReaderLine> line = m_line;
    QByteArray work = std::move(line->buffer);
    line->buffer.clear();
    work += comm->GetInput();
    const quint64 generation = line->Generation();
    if (work.size() >= 7)
        kvb::ParseStream(work, line->record, [&](CRawRecord& r) {
            recordEnd(comm, r);
            return generation == line->Generation() && line == m_line;
        });
    if (generation == line->Generation())
        line->buffer = work;
}

void CKVBReaderDevice::beforeCommand(CMSComm* comm)
{
    // A reader stops on XOFF at a byte: the last bytes of its stream may
    // still wait in the port. They join the record under assembly now, so
    // that the command may empty the input; the half record and its
    // unfinished value group wait there for the stream to go on. From here
    // on a halted reader sends nothing but its answers.
    if (m_mode == ModeIdle && m_line->stream != Stream::Answering && comm->GetInBufferCount() > 0)
        parseStream(comm);
    if (m_line->stream == Stream::Halted)
        m_line->stream = Stream::Answering;
}

void CKVBReaderDevice::recordEnd(CMSComm* comm, CRawRecord& record)
{
    // What the port hands out counts as sent, whether a host takes it or
    // not: a document whose last record is an earlier one does not follow
    // the reader any more. A record of missing words only is handed out
    // (without definitions) and counts. A record the port refuses (with
    // definitions, one that none matches; a lone missing word) is handed
    // to nobody, so no document can hold it: it does not count.
    if (MatchRecordDefinition(record, true)) {
        if (kvb::IsTimeStampRecord(record))
            kvb::ApplyTimeStamp(record);
        m_line->RecordSent(record);
        if (m_host)
            m_host->QueueRecord(record, PortName(comm));
    }
    record.Clear();
}

bool CKVBReaderDevice::MatchRecordDefinition(CRawRecord& record, bool acceptIfNone) const
{
    if (acceptIfNone && m_definitions.isEmpty() && kvb::IsBlankRecord(record))
        return true;
    return CComDevice::MatchRecordDefinition(record, acceptIfNone);
}

void CKVBReaderDevice::EndReading(CMSComm* comm, bool notify)
{
    if (m_reading)
        OnReceive(comm); // the last bytes, fewer than the threshold
    comm->SetRThreshold(1);
    comm->SetInputLen(0);
    m_sendBuffer.clear();
    // A quiet line is not the end of the stream: a reader pausing inside a
    // record sends the rest later, and it joins the record under assembly
    // with the bytes of the value group begun. Only a port that is gone
    // ends the stream for good.
    if (!comm->GetPortOpen())
        m_line->Break(CReaderLine::History::Lost);
    m_reading = false;
    if (m_highSpeed)
        SetHighSpeed(comm, false);
    if (m_host && notify)
        m_host->PostReadingState(false, comm->GetCommPort());
}

void CKVBReaderDevice::SetHighSpeed(CMSComm* comm, bool on)
{
    if (on == m_highSpeed)
        return;
    beforeCommand(comm);
    m_sendBuffer.clear();
    SendByte(comm, kvb::kSpeed);
    m_highSpeed = on;
    WaitMilliseconds(kCommandPauseMs);
}

void CKVBReaderDevice::ToggleSpeed(CMSComm* comm)
{
    if (IsBusy())
        return;
    beforeCommand(comm);
    m_sendBuffer.clear();
    SendByte(comm, kvb::kSpeed);
    WaitMilliseconds(kCommandPauseMs);
}

bool CKVBReaderDevice::StartReading(CMSComm* comm)
{
    // A port whose device went away reads nothing: say so instead of
    // waiting for records that cannot come.
    if (IsBusy() || !comm->GetPortOpen())
        return false;
    SetHighSpeed(comm, true);
    // The reader stops on XOFF at a byte, not at a record's end: a reading
    // that resumes goes on with the record under assembly and every byte
    // of the stream not parsed yet, those still waiting in the port
    // included. Once a command went to the halted reader, those were parsed
    // before it, and what waits now is answers. A download from the start
    // resets the reader first, which drops them all.
    if (m_line->stream == Stream::Answering)
        comm->SetInBufferCount(0);
    comm->SetInputLen(0);
    comm->SetRThreshold(kReadingThreshold);
    m_reading = true;
    m_mode = ModeIdle;
    if (m_host) {
        m_host->SetReadingTimer(comm->GetCommPort(), kReadingTimerMs);
        m_host->PostReadingState(true, comm->GetCommPort());
    }
    m_sendBuffer.clear();
    m_line->stream = Stream::Sending;
    SendByte(comm, kvb::kXon);
    return true;
}

bool CKVBReaderDevice::StopReading(CMSComm* comm)
{
    if (IsBusy())
        return false;
    m_sendBuffer.clear();
    SendByte(comm, kvb::kXoff);
    if (m_line->stream == Stream::Sending)
        m_line->stream = Stream::Halted;
    comm->SetRThreshold(1);
    comm->SetInputLen(0);
    m_reading = false;
    WaitMilliseconds(kCommandPauseMs);
    // What came before the reader stopped may hold whole records (fewer
    // bytes than the threshold never gave a notice): they go to the host
    // now, not at a resume that may never come. The 'H' parses them before
    // it goes out (and what answers it is dropped); without one, they are
    // parsed here.
    SetHighSpeed(comm, false);
    if (m_mode == ModeIdle && comm->GetInBufferCount() > 0)
        OnReceive(comm);
    if (m_host) {
        m_host->PostReadingState(false, comm->GetCommPort());
        m_host->KillReadingTimer(comm->GetCommPort());
    }
    return true;
}

bool CKVBReaderDevice::Reset(CMSComm* comm)
{
    if (IsBusy())
        return false;
    m_sendBuffer.clear();
    if (m_reading)
        StopReading(comm);
    SendByte(comm, kvb::kReset);
    // The reader starts again at its first record, and sends it only after
    // XON: the record under assembly is dropped.
    m_line->Reset();
    m_mode = ModeIdle;
    WaitMilliseconds(kCommandPauseMs);
    // Nor is what it sent before the reset any part of the next reading.
    comm->SetInBufferCount(0);
    return true;
}

// --- clock -----------------------------------------------------------------

bool CKVBReaderDevice::parseReply(CMSComm* comm, double* date)
{
    const qint64 start = WholeSeconds();
    QElapsedTimer elapsed;
    elapsed.start();
    kvb::ClockReplyCollector reply;
    // No part of the reply went to the receive buffer: what is there is the
    // stream's, and stays.
    auto fail = [&] {
        m_sendBuffer.clear();
        m_mode = ModeIdle;
        *date = 0.0;
        return false;
    };
    while (reply.state() == kvb::ClockReplyCollector::State::Collecting) {
        while (comm->GetInBufferCount() < 1) {
            WaitMilliseconds(kClockPollMs);
            if (WholeSeconds() - start >= kClockReplySeconds || !comm->GetPortOpen())
                return fail();
        }
        reply.feed(comm->GetInput());
        if (elapsed.hasExpired(kClockDeadlineMs))
            return fail();
    }
    if (reply.state() != kvb::ClockReplyCollector::State::Complete || !kvb::ParseClockReply(reply.text(), date)) {
        *date = 0.0;
        return false;
    }
    return true;
}

bool CKVBReaderDevice::GetClock(CMSComm* comm, double* date)
{
    if (m_reading || IsBusy()) {
        *date = 0.0;
        return false;
    }
    beforeCommand(comm);
    m_mode = ModeCommand;
    comm->SetInBufferCount(0);
    m_sendBuffer.clear();
    SendByte(comm, kvb::kReadClock);
    const bool ok = parseReply(comm, date);
    m_mode = ModeIdle;
    return ok;
}

bool CKVBReaderDevice::SetClock(CMSComm* comm, double* date)
{
    if (m_reading || IsBusy()) {
        *date = 0.0;
        return false;
    }
    const QByteArray command = kvb::BuildSetClockCommand(*date);
    if (command.isEmpty()) {
        *date = 0.0;
        return false;
    }
    beforeCommand(comm);
    m_mode = ModeCommand;
    comm->SetInBufferCount(0);
    comm->SetInputLen(1);
    m_sendBuffer.clear();
    for (const char byte : command) {
        SendByte(comm, byte);
        WaitMilliseconds(kSetClockBytePauseMs);
    }
    m_sendBuffer.clear();
    WaitMilliseconds(kSetClockReplyPauseMs);
    // Skip the echo of the command up to its LF.
    for (int skipped = 0;; ++skipped) {
        if (comm->GetInBufferCount() < 1 || skipped > kvb::ClockReplyCollector::kMaxReplyBytes) {
            comm->SetInputLen(0);
            m_mode = ModeIdle;
            *date = 0.0;
            return false;
        }
        if (comm->GetInput() == "\n")
            break;
    }
    comm->SetInputLen(0);
    const bool ok = parseReply(comm, date);
    m_mode = ModeIdle;
    return ok;
}

// --- erase and self-check ------------------------------------------------------

void CKVBReaderDevice::beginFlow()
{
    m_flow = std::make_unique<QObject>();
}

void CKVBReaderDevice::after(int ms, std::function<void()> step)
{
    if (!m_flow)
        return;
    // A timer of the flow: stopped when the flow ends, gone with it.
    auto* timer = new QTimer(m_flow.get());
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, m_flow.get(), [timer, step = std::move(step)] {
        timer->deleteLater();
        step();
    });
    timer->start(ms);
}

void CKVBReaderDevice::dropFlow()
{
    if (!m_flow)
        return;
    // No step of the ended flow may run any more; the object itself goes
    // later, since we may be inside one of its steps.
    for (QTimer* timer : m_flow->findChildren<QTimer*>())
        timer->stop();
    m_flow.release()->deleteLater();
}

void CKVBReaderDevice::finishFlow(Command command, bool result)
{
    dropFlow();
    m_mode = ModeIdle;
    if (m_commandDone)
        m_commandDone(command, result);
}

void CKVBReaderDevice::Abandon()
{
    if (!m_flow)
        return;
    if (m_host)
        m_host->AbandonCommandWindows(m_commPort);
    dropFlow();
    m_mode = ModeIdle;
    m_sendBuffer.clear();
    m_eraseReply.clear();
}

std::optional<CKVBReaderDevice::Command> CKVBReaderDevice::StartedCommand() const
{
    if (!m_flow)
        return std::nullopt;
    if (m_mode == ModeErasing)
        return Command::Erase;
    if (m_mode == ModeSelfCheck)
        return Command::SelfCheck;
    return std::nullopt; // the erase question is still up
}

bool CKVBReaderDevice::Erase(CMSComm* comm)
{
    if (m_reading || IsBusy())
        return false;
    m_commPort = comm->GetCommPort();
    beginFlow(); // refuses other commands from here on, also while the question is up
    // The box runs an event loop: the device may be removed, or the control
    // destroyed, while it is up. Nothing of this object is touched then.
    const std::weak_ptr<void> alive = m_alive;
    const bool yes = m_host && m_host->ShowMessage(kEraseQuestion, ISerialDeviceHost::Box::YesNoQuestion);
    if (alive.expired())
        return false;
    if (!m_flow)
        return false; // abandoned while the question was up
    if (!yes) {
        dropFlow();
        return false;
    }
    // The reading timer is left alone: an end of reading it has pending
    // (an idle byte) still posts its Passive.
    beforeCommand(comm);
    m_mode = ModeErasing;
    m_sendBuffer = QByteArray(1, kvb::kErase);
    SendBytes(comm, m_sendBuffer);
    // The records the record under assembly belonged to are being erased.
    m_line->Break(CReaderLine::History::Erased);
    // Nor is any byte of the stream it sent before a record once the erase
    // is over: the reader sends records again only after XON.
    m_line->stream = Stream::Answering;
    m_eraseStartSecs = WholeSeconds();
    m_eraseElapsed.start();
    after(0, [this, comm] { erasePoll(comm); });
    return true;
}

void CKVBReaderDevice::erasePoll(CMSComm* comm)
{
    auto timedOut = [&] {
        if (m_host) {
            // A modal box: the device may go while it is up.
            const std::weak_ptr<void> alive = m_alive;
            m_host->ShowMessage(kEraseTimeout, ISerialDeviceHost::Box::Information);
            if (alive.expired() || !m_flow)
                return;
        }
        m_sendBuffer.clear();
        m_eraseReply.clear();
        finishFlow(Command::Erase, false);
    };
    if (comm->GetInBufferCount() < 1) {
        if (WholeSeconds() - m_eraseStartSecs >= kEraseReplySeconds || !comm->GetPortOpen()
            || m_eraseElapsed.hasExpired(kEraseDeadlineMs)) {
            timedOut();
            return;
        }
        after(kErasePollMs, [this, comm] { erasePoll(comm); });
        return;
    }
    const QByteArray bytes = comm->GetInput();
    const qsizetype prompt = bytes.indexOf('?');
    if (prompt >= 0) {
        m_eraseReply += bytes.left(prompt);
        after(kEraseConfirmPauseMs, [this, comm] { eraseConfirm(comm); });
        return;
    }
    m_eraseReply += bytes;
    if (m_eraseReply.size() > kEraseMaxReplyBytes || m_eraseElapsed.hasExpired(kEraseDeadlineMs)) {
        timedOut();
        return;
    }
    // Bytes keep coming: look again after the usual poll interval.
    after(kErasePollMs, [this, comm] { erasePoll(comm); });
}

void CKVBReaderDevice::eraseConfirm(CMSComm* comm)
{
    m_sendBuffer = QByteArray(1, kvb::kConfirm);
    SendBytes(comm, m_sendBuffer);
    auto closed = [this] {
        if (!m_flow)
            return;
        m_eraseReply.clear();
        finishFlow(Command::Erase, true);
    };
    if (!m_host || !m_host->RunEraseStatus(comm->GetCommPort(), m_eraseSeconds, closed))
        closed();
}

bool CKVBReaderDevice::SelfCheck(CMSComm* comm)
{
    if (m_reading || IsBusy())
        return false;
    m_commPort = comm->GetCommPort();
    beginFlow(); // the reading timer is left alone, as for the erase
    beforeCommand(comm);
    // Listen before asking, so that an early answer is not lost.
    m_mode = ModeSelfCheck;
    m_sendBuffer.clear();
    m_selfCheckText.clear();
    m_selfCheckOverflow = false;
    comm->SetInBufferCount(0);
    SendByte(comm, kvb::kSelfCheck);
    auto closed = [this](bool passed) {
        if (m_flow)
            finishFlow(Command::SelfCheck, passed);
    };
    if (!m_host || !m_host->RunSelfCheck(comm->GetCommPort(), m_selfCheckSeconds, closed))
        finishFlow(Command::SelfCheck, false);
    return true;
}
